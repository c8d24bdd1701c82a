/*
 * Writes the document's timetable as semicolon-separated text from the global arrays (courseMap,
 * scheduleEntityArray, executionTypes, studyProgramArray). Every piece of output goes through one
 * CsvWriter, which buffers it and remembers any failed write until finish() reports it. The branch
 * export computes the type columns once, then writes one heading and type row per programme and
 * year, and one block per course from writeCourseBlock. The tutor export scans every lesson for
 * each day and unit. The cell helpers follow a lesson to its turn part, turn and course part, and
 * give an empty text wherever a link is missing.
 */
#include "storage/csvexport.h"

#include <algorithm>
#include <cerrno>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/properties.h"
#include "model/records.h"
#include "storage/filereplace.h"

namespace {

// Size of the stack buffer that csvTurnPartCell hands to formatGroupNames; the buffer is
// zero-filled, so it holds an empty string if nothing is written into it.
constexpr int GROUP_NAMES_BUFFER = 512;

// Collects the whole output of one export and writes it in large pieces, so
// a failed write is noticed once and reported, never silently dropped.
class CsvWriter {
public:
    // The file may be null: every flush then marks the writer failed, and finish() returns -1.
    explicit CsvWriter(std::FILE *file) : file_(file) {}

    void text(const std::string &s) { buffer_ += s; flushIfLarge(); }
    void text(const char *s) { buffer_ += s; flushIfLarge(); }
    void quoted(const std::string &s) { buffer_ += csvQuoted(s); flushIfLarge(); }
    void lineEnd() { buffer_ += '\n'; flushIfLarge(); }

    // Must be called once, after the last piece of text, or up to 64 KiB of buffered text is never
    // written. It also checks ferror, so a failure reported only by the stdio buffer still gives
    // -1.
    int finish()
    {
        flush();
        if (file_ == nullptr || std::fflush(file_) != 0 || std::ferror(file_))
            failed_ = true;
        return failed_ ? -1 : 0;
    }

private:
    void flushIfLarge()
    {
        // 1 << 16 = 65536 bytes: the buffer is written as soon as it reaches that size, so memory
        // stays near one threshold plus the last piece appended.
        if (buffer_.size() >= 1 << 16)
            flush();
    }
    void flush()
    {
        if (buffer_.empty())
            return;
        // A short write marks failure, but the buffer is cleared either way, so the export goes on
        // to the end and the failure surfaces only in finish().
        if (file_ == nullptr || std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
    }

    std::FILE *file_;
    std::string buffer_;
    bool failed_ = false;
};

// Null when getTurnPartOfCourse finds no turn part for the lesson's course and id, or the part has
// no turn.
const Turn *turnOfLesson(const ScheduleEntity *lesson)
{
    const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
    return turnPart != nullptr ? turnPart->turn : nullptr;
}

const CoursePart *coursePartOfLesson(const ScheduleEntity *lesson)
{
    const Turn *turn = turnOfLesson(lesson);
    return turn != nullptr ? turn->coursePart : nullptr;
}

// A unit outside the day (a damaged lesson) has no label.
std::string timeLabel(const char (*labels)[TIME_LABEL_LENGTH + 1], int unit)
{
    if (unit < 0 || unit >= TIME_LABEL_UNITS)
        return {};
    return labels[unit];
}

// The six quoted cells of one lesson, each followed by ";", and the empty
// column that separates execution types.
void writeLessonCells(CsvWriter &out, const ScheduleEntity *lesson, const CsvTexts &texts)
{
    out.quoted(csvTutorsCell(lesson));
    out.text(";");
    out.quoted(csvTurnPartCell(lesson));
    out.text(";");
    out.quoted(csvWeeksCell(lesson, texts));
    out.text(";");
    out.quoted(csvDayCell(lesson, texts));
    out.text(";");
    out.quoted(csvTimeCell(lesson));
    out.text(";");
    out.quoted(csvRoomCell(lesson));
    out.text(";;");
}

// One column block per execution type, in list order, then one per type id
// that a course part still holds after its type was deleted (ascending):
// such a part's lessons are exported under an empty type name.
struct TypeColumn {
    int id = 0;
    std::string name;
};

// Deleted type ids are collected without duplicates by a linear search and then sorted. Example:
// listed types 1 and 2, with parts of types 5, 3 and 5, give the columns 1, 2, 3, 5.
std::vector<TypeColumn> typeColumns()
{
    std::vector<TypeColumn> columns;
    for (int k = 0; k < executionTypes.count; k++) {
        const char *name = executionTypes.entries[k].name;
        columns.push_back({executionTypes.entries[k].id, name != nullptr ? name : ""});
    }
    std::vector<int> unnamed;
    for (int c = 0; c < courseMap.count; c++) {
        const auto *course = static_cast<const Course *>(GetElementByIndex(&courseMap, c));
        for (int p = 0; course != nullptr && p < course->courseParts.count; p++) {
            const int type = static_cast<const CoursePart *>(GetElementByIndex(&course->courseParts, p))->type;
            if (getPropertyNameById(&executionTypes, type) == nullptr &&
                std::find(unnamed.begin(), unnamed.end(), type) == unnamed.end())
                unnamed.push_back(type);
        }
    }
    std::sort(unnamed.begin(), unnamed.end());
    for (int type : unnamed)
        columns.push_back({type, ""});
    return columns;
}

// Writes the quoted course name, then a label row, then the lesson rows, then a blank line. Each
// type takes field 0 as empty, then six label or cell fields and one empty field, so the labels
// line up with the cells and with the type names above.
void writeCourseBlock(CsvWriter &out, const Course *course, const std::vector<TypeColumn> &types,
                      const CsvTexts &texts)
{
    out.quoted(course->name.value_or(""));
    out.lineEnd();

    const std::string *labels[6] = {&texts.lecturer, &texts.group, &texts.week,
                                    &texts.day,      &texts.time,  &texts.room};
    const int typeCount = static_cast<int>(types.size());
    for (int k = 0; k < typeCount; k++) {
        out.text(";");
        for (int l = 0; l < 6; l++) {
            if (l > 0)
                out.text(";");
            out.quoted(*labels[l]);
        }
        out.text(";");
    }
    out.lineEnd();

    // The lessons of each execution type's part, in array order.
    std::vector<std::vector<const ScheduleEntity *>> columns(types.size());
    size_t rows = 0;
    for (int k = 0; k < typeCount; k++) {
        // The part is looked up by the column's type id as its element id; a course without such a
        // part leaves that column empty.
        const CoursePart *part = static_cast<const CoursePart *>(GetElementById(&course->courseParts, types[k].id));
        if (part == nullptr)
            continue;
        // Every lesson is scanned once per type column; a lesson counts only when its course
        // matches and its turn resolves to exactly this part.
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity *lesson = &scheduleEntityArray[i];
            if (lesson->course_id == course->id && coursePartOfLesson(lesson) == part)
                columns[k].push_back(lesson);
        }
        rows = std::max(rows, columns[k].size());
    }
    // Columns of different length are padded. Example: three lessons under the first type and one
    // under the second give three rows; rows two and three write filler for the second type.
    for (size_t r = 0; r < rows; r++) {
        out.text(";");
        for (int k = 0; k < typeCount; k++) {
            if (r < columns[k].size())
                writeLessonCells(out, columns[k][r], texts);
            else
                out.text(";;;;;;;");
        }
        out.lineEnd();
    }
    out.lineEnd();
}

}  // namespace

// Example: Seminar "B" becomes "Seminar ""B""". The reserve covers the text and its two outer
// quotes; each inner quote grows the result by one.
std::string csvQuoted(const std::string &text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    for (char c : text) {
        if (c == '"')
            result += '"';
        result += c;
    }
    result += '"';
    return result;
}

std::string csvTutorsCell(const ScheduleEntity *lesson)
{
    const Turn *turn = turnOfLesson(lesson);
    if (turn == nullptr)
        return {};
    // Any lecturerMode other than 1 is passed on as 0.
    return newTutorNamesText(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0);
}

std::string csvTurnPartCell(const ScheduleEntity *lesson)
{
    const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
    if (turnPart == nullptr)
        return {};
    // A non-empty display name wins; otherwise the part's groups are formatted into the buffer.
    if (turnPart->display_name.has_value() && !turnPart->display_name->empty())
        return *turnPart->display_name;
    char buffer[GROUP_NAMES_BUFFER] = {};
    formatGroupNames(buffer, GROUP_NAMES_BUFFER, turnPart->groups.items, turnPart->groups.count);
    return buffer;
}

std::string csvWeeksCell(const ScheduleEntity *lesson, const CsvTexts &texts)
{
    // Example: weeks 3 to 7 give "<from> 3. <to> 7. <weekL2>". When toWeek is equal to or below
    // fromWeek, only fromWeek is shown: "3. <weekL>".
    if (lesson->toWeek > lesson->fromWeek)
        return texts.from + " " + std::to_string(lesson->fromWeek) + ". " + texts.to + " " +
               std::to_string(lesson->toWeek) + ". " + texts.weekL2;
    return std::to_string(lesson->fromWeek) + ". " + texts.weekL;
}

std::string csvDayCell(const ScheduleEntity *lesson, const CsvTexts &texts)
{
    // Only days 0 to 5 have a name; any other day gives an empty cell.
    if (lesson->day < 0 || lesson->day > 5)
        return {};
    return texts.dow[lesson->day];
}

std::string csvTimeCell(const ScheduleEntity *lesson)
{
    // The end label is that of the last unit taken. Example: unit 4 with duration 2 joins start
    // label 4 and end label 5. An index out of range gives an empty half, so the cell may read
    // only "-".
    return timeLabel(startTimeLabels, lesson->units_in_day) + "-" +
           timeLabel(endTimeLabels, lesson->units_in_day + lesson->duration - 1);
}

std::string csvRoomCell(const ScheduleEntity *lesson)
{
    const Room *room = getRoomById(roomArray, roomCount, lesson->room_id);
    return room != nullptr ? std::string(room->name) : std::string();
}

std::string csvCourseCell(const ScheduleEntity *lesson)
{
    const Course *course = getCourseById(lesson->course_id);
    return course != nullptr ? course->name.value_or("") : std::string();
}

std::string csvExecutionTypeCell(const ScheduleEntity *lesson)
{
    const CoursePart *part = coursePartOfLesson(lesson);
    return part != nullptr ? std::string(getExecutionTypeName(part->type)) : std::string();
}

// Null entries of courseMap are skipped; selection by programme and year is left to
// courseHasProgramYear.
std::vector<Course *> collectCoursesOfBranch(int programId, int year)
{
    std::vector<Course *> courses;
    for (int i = 0; i < courseMap.count; i++) {
        Course *course = static_cast<Course *>(GetElementByIndex(&courseMap, i));
        if (course != nullptr && courseHasProgramYear(course, programId, year))
            courses.push_back(course);
    }
    // courseMap is sorted by id, so a stable sort by order keeps ascending ids
    // among equal orders.
    std::stable_sort(courses.begin(), courses.end(),
                     [](const Course *a, const Course *b) { return a->order < b->order; });
    return courses;
}

int exportBranchDuzudoders(std::FILE *file, const CsvTexts &texts)
{
    CsvWriter out(file);
    const std::vector<TypeColumn> types = typeColumns();
    // Programmes start at index 1, so entry 0 of studyProgramArray is never exported; a programme
    // with zero years writes nothing.
    for (int p = 1; p < studyProgramCount; p++) {
        const StudyProgram &program = studyProgramArray[p];
        for (int year = 1; year <= program.years; year++) {
            out.quoted(std::string(program.name) + ", " + texts.year + " " + std::to_string(year));
            out.lineEnd();
            // The leading ";" and the seven separators before each later name put every type name
            // above the first label of its column block.
            out.text(";");
            for (size_t k = 0; k < types.size(); k++) {
                if (k > 0)
                    out.text(";;;;;;;");
                out.quoted(types[k].name);
            }
            out.lineEnd();
            for (const Course *course : collectCoursesOfBranch(program.id, year))
                writeCourseBlock(out, course, types, texts);
        }
    }
    return out.finish();
}

// Lessons come out ordered by day, then by start unit, then by array position. A lesson whose day
// lies outside 0 to 5 or whose start unit lies outside 0 to 29 never appears. Day names are
// written unquoted; each day ends with a blank line.
int exportTutorDuzudoder(std::FILE *file, int tutorId, const CsvTexts &texts)
{
    CsvWriter out(file);
    for (int day = 0; day < 6; day++) {
        out.text(texts.dow[day]);
        out.lineEnd();
        for (int unit = 0; unit < 30; unit++) {
            for (int i = 0; i < scheduleEntityCount; i++) {
                const ScheduleEntity *lesson = &scheduleEntityArray[i];
                if (lesson->day != day || lesson->units_in_day != unit)
                    continue;
                // A lesson whose turn part is gone has no tutors: it belongs to nobody.
                const Turn *turn = turnOfLesson(lesson);
                if (turn == nullptr || !IntListContains(&turn->tutors, tutorId))
                    continue;
                out.quoted(csvTimeCell(lesson));
                out.text(";");
                out.quoted(csvRoomCell(lesson));
                out.text(";");
                out.quoted(csvWeeksCell(lesson, texts));
                out.text(";");
                out.quoted(csvCourseCell(lesson));
                out.text(";");
                out.quoted(csvExecutionTypeCell(lesson));
                out.text(";");
                out.quoted(csvTurnPartCell(lesson));
                out.lineEnd();
            }
        }
        out.lineEnd();
    }
    return out.finish();
}

int exportCsvFile(const std::string &path, const CsvTexts &texts, std::string *error)
{
    return replaceChosenFile(path, error, [&texts](std::FILE *file) {
        // errno is cleared first, so a failed write's own errno is returned to replaceChosenFile;
        // when the failure left none, EIO stands in so the result is never 0 after a failure.
        errno = 0;
        return exportBranchDuzudoders(file, texts) != 0 ? (errno ? errno : EIO) : 0;
    });
}
