/*
 * Turns a part's hours plan into one text per week and rebuilds the plan from such texts; it also
 * checks the texts for a row that is not an hours sum, and copies one row's text down to every
 * step-th row.
 */
#include "engine/hoursrows.h"

#include "model/durationdetail.h"

std::vector<std::string> planWeekTexts(const DurationDetail *plan, int firstWeek, int lastWeek)
{
    std::vector<std::string> texts;
    for (int week = firstWeek; week <= lastWeek; ++week) {
        const char *hours = getHoursTextForWeek(plan, week);
        // A null or empty text becomes "0", so each week in range yields exactly one row.
        texts.push_back(hours && *hours ? hours : "0");
    }
    return texts;
}

void readPlanFromWeekTexts(DurationDetail *plan, int firstWeek, const std::vector<std::string> &texts)
{
    if (!plan)
        return;
    // The plan is emptied first; row r then goes back to week firstWeek + r.
    freeDurationDetail(plan);
    for (std::size_t r = 0; r < texts.size(); ++r)
        addDurationWeek(plan, firstWeek + static_cast<int>(r), texts[r].c_str());
}

int firstWrongHoursRow(const std::vector<std::string> &texts)
{
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const std::string &text = texts[r];
        // A leading '0' means no hours, so "0" or "05" is skipped without parsing.
        if (text.empty() || text[0] == '0')
            continue;
        if (parseHoursSum(text.c_str(), 0) < 1)
            return static_cast<int>(r) + 1;
    }
    return 0;
}

int copyTextToEveryStep(std::vector<std::string> &texts, int row, int step)
{
    int n = static_cast<int>(texts.size());
    if (row < 1 || row > n)
        return 0;
    if (step < 1)
        step = 1;
    int written = 0;
    // For 10 rows, row 2 and step 3, rows 5 and 8 are written and 2 is returned.
    for (int r = row + step; r <= n; r += step, ++written)
        texts[r - 1] = texts[row - 1];
    return written;
}
