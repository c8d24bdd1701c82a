#include "model/options.h"

#include <cstdio>
#include <cstring>

int viewMode = 0;
int defaultSeats = 30;
int primaryFromUnit = 2;
int primaryToUnit = 9;
int secondaryFromUnit = 0;
int secondaryToUnit = 13;
int lecturerMode = 0;
int useTimeline = 1;
int optIterations = 100;
int printSaturdays = 0;
int genSaturdays = 0;
int quickInsert = 0;

// The seat and iteration limits are generous bounds of what the options
// screen lets the planner enter.
const MiscOption miscOptions[MISC_OPTION_COUNT] = {
    {&viewMode, 0, 0, 2},
    {&defaultSeats, 30, 0, 10000},
    {&primaryFromUnit, 2, 0, TIME_LABEL_UNITS - 1},
    {&primaryToUnit, 9, 0, TIME_LABEL_UNITS - 1},
    {&secondaryFromUnit, 0, 0, TIME_LABEL_UNITS - 1},
    {&secondaryToUnit, 13, 0, TIME_LABEL_UNITS - 1},
    {&lecturerMode, 0, 0, 1},
    {&useTimeline, 1, 0, 1},
    {&optIterations, 100, 0, 1000000},
    {&printSaturdays, 0, 0, 1},
    {&genSaturdays, 0, 0, 1},
    {&quickInsert, 0, 0, 1},
};

char startTimeLabels[TIME_LABEL_UNITS][TIME_LABEL_LENGTH + 1] = {};
char endTimeLabels[TIME_LABEL_UNITS][TIME_LABEL_LENGTH + 1] = {};

void setDefaultMiscSettings()
{
    for (const MiscOption &option : miscOptions)
        *option.value = option.defaultValue;
}

int checkedOptionValue(int option, int value)
{
    if (option < 0 || option >= MISC_OPTION_COUNT)
        return value;
    const MiscOption &o = miscOptions[option];
    // The tutor-name mode shows first names for 1 alone; any other value
    // shows surnames, as it always has on screen and in the exports.
    if (o.value == &lecturerMode)
        return value == 1 ? 1 : 0;
    // A switch stored by another program or typed by hand as 2 or -1 was
    // meant as "on": every reader of these switches asks only whether they
    // are not 0.
    if (o.minimum == 0 && o.maximum == 1)
        return value != 0 ? 1 : 0;
    return value >= o.minimum && value <= o.maximum ? value : o.defaultValue;
}

int keepUnitWindowsForward()
{
    int replaced = 0;
    if (primaryFromUnit > primaryToUnit) {
        primaryFromUnit = miscOptions[2].defaultValue;
        primaryToUnit = miscOptions[3].defaultValue;
        replaced++;
    }
    if (secondaryFromUnit > secondaryToUnit) {
        secondaryFromUnit = miscOptions[4].defaultValue;
        secondaryToUnit = miscOptions[5].defaultValue;
        replaced++;
    }
    return replaced;
}

void checkMiscSettings()
{
    for (int i = 0; i < MISC_OPTION_COUNT; i++)
        *miscOptions[i].value = checkedOptionValue(i, *miscOptions[i].value);
}

void setDefaultTimeLabels()
{
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++) {
        int start = 7 * 60 + 30 * unit;
        int end = start + 30;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", start / 60, start % 60);
        setTimeLabel(startTimeLabels[unit], text);
        std::snprintf(text, sizeof text, "%02d:%02d", end / 60, end % 60);
        setTimeLabel(endTimeLabels[unit], text);
    }
}

void setTimeLabel(char *label, const char *text)
{
    if (!label)
        return;
    size_t length = text ? std::strlen(text) : 0;
    if (length > TIME_LABEL_LENGTH)
        length = TIME_LABEL_LENGTH;
    if (length > 0)
        std::memcpy(label, text, length);
    label[length] = '\0';
}
