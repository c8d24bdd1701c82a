// The twelve options and the sixty time labels: settings of the running
// program that many parts read directly. Their files ("misc", "times") and
// screens live in the user interface; every saved document carries them too.
#pragma once

// In the order of the options file "misc" (line 1 first).
extern int viewMode;           // compact grid: 0 lock marks, 1 group names, 2 cell notes
extern int defaultSeats;       // seats of a new room
extern int primaryFromUnit;    // primary hours the optimiser fills first (units 0..29)
extern int primaryToUnit;
extern int secondaryFromUnit;  // the band the optimiser uses next
extern int secondaryToUnit;
extern int lecturerMode;       // 1 surname and first name, else surname alone
extern int useTimeline;        // 0 or 1; stored and edited only
extern int optIterations;      // optimiser improvement iterations per week
extern int printSaturdays;     // 0 or 1
extern int genSaturdays;       // 0 or 1
extern int quickInsert;        // 0 or 1

constexpr int MISC_OPTION_COUNT = 12;

// One option: its global, default and the values it may take. Readers of
// "misc" and of a document fill the globals in this order and then call
// checkMiscSettings.
struct MiscOption {
    int *value;
    int defaultValue;
    int minimum;
    int maximum;
};
extern const MiscOption miscOptions[MISC_OPTION_COUNT];

// Sets all twelve options to their defaults.
void setDefaultMiscSettings();
// The value when it lies in the option's range, else the option's default;
// an on/off switch (range 0 to 1) is on for every value but 0.
int checkedOptionValue(int option, int value);
// Puts every option whose value (read from a file or a document) lies
// outside its range back to its default (a switch holding another number
// than 0 or 1 is on): a unit index past 29 would reach
// past the label arrays, a negative iteration count would stall the
// optimiser. Backward unit ranges are kept: the options screen shows and
// refuses them.
void checkMiscSettings();
// Primary or secondary hours that end before they start (as a file or a
// document may hold them) go back to their defaults; the result is how
// many of the two did.
int keepUnitWindowsForward();

// Time labels: unit 0 is the first half hour of the day. A label is at most
// 5 characters; nothing computes with them.
constexpr int TIME_LABEL_UNITS = 30;
constexpr int TIME_LABEL_LENGTH = 5;
extern char startTimeLabels[TIME_LABEL_UNITS][TIME_LABEL_LENGTH + 1];
extern char endTimeLabels[TIME_LABEL_UNITS][TIME_LABEL_LENGTH + 1];

// Unit u from 07:00 + 30 u minutes to 30 minutes later: "07:00" to "07:30"
// for unit 0, "21:30" to "22:00" for unit 29.
void setDefaultTimeLabels();
// Copies text into a label, cut at 5 characters (a longer line of "times"
// or of a document must not overrun the label). NULL gives the empty text.
void setTimeLabel(char *label, const char *text);
