// The hours plan of a course part week by week, as the hours detail dialog
// shows it: one hours text per week of the part ("0" for a week without
// hours), and the plan rebuilt from such texts.
#pragma once

#include <string>
#include <vector>

struct DurationDetail;

// Texts for the weeks first..last (none when last is before first).
std::vector<std::string> planWeekTexts(const DurationDetail *plan, int firstWeek, int lastWeek);
// The plan emptied and rebuilt from the texts of the weeks firstWeek on:
// equal neighbouring texts form one entry; "0" and empty texts leave gaps.
void readPlanFromWeekTexts(DurationDetail *plan, int firstWeek, const std::vector<std::string> &texts);
// The first row (1-based) whose text is no week's hours: neither empty nor
// starting with 0 (no hours) nor a sum of whole hours such as 2 or 2+2. A
// text like "2x" or "1-5:2" would be stored as it is and written into the
// document's compact plan, where it reads back as another plan. 0 when every
// row is fine.
int firstWrongHoursRow(const std::vector<std::string> &texts);
// Writes the text of row `row` (1-based) into rows row + step, row + 2 step,
// ... up to the last; rows in between stay. A step below 1 is taken as 1, so
// the copy always ends. Returns how many rows were written; 0 for a row
// outside the texts.
int copyTextToEveryStep(std::vector<std::string> &texts, int row, int step);
