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
// Writes the text of row `row` (1-based) into rows row + step, row + 2 step,
// ... up to the last; rows in between stay. A step below 1 is taken as 1, so
// the copy always ends. Returns how many rows were written; 0 for a row
// outside the texts.
int copyTextToEveryStep(std::vector<std::string> &texts, int row, int step);
