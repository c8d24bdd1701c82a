#include "storage/dbimport.h"

#include "model/coursetree.h"
#include "model/enrolmentcheck.h"
#include "model/map.h"
#include "model/newid.h"
#include "model/records.h"
#include "platform/textconv.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace {

// Widths of the course texts the import takes (the tree keeps heap texts).
constexpr std::size_t COURSE_NAME_WIDTH = 100;
constexpr std::size_t COURSE_CODE_WIDTH = 16;
// The tutor's code column holds at most this many characters.
constexpr std::size_t TUTOR_CODE_WIDTH = 40;
// The years of study a record holds.
constexpr long long YEAR_OF_STUDY_MAX = 99;

constexpr const char *DB_STOPPED_IMPORT_TEXT = "The import was stopped; nothing was added.";

enum RowAnswer { ROW_TAKEN = 0, ROW_LIMIT = 1, ROW_LEFT_OUT = 2, ROW_ERROR = -1 };

// Reading one result: statement errors and failed fetches are failures; only
// the driver's "no more rows" ends the rows.
class ImportQuery {
public:
    ImportQuery(DbImportReport &report, const DbExchangeControl &control) : report_(report), control_(control) {}

    // Runs the call; onRow reads the current row through text() and
    // number(). `logged`: the statement goes to the log first.
    int run(const char *key, const SqlCall &call, bool logged, const std::function<int(ImportQuery &)> &onRow)
    {
        if (call.sql.empty())
            return fail(std::string("dbsettings.ini has no ") + key + " in section [sql]", call);
        DbStatement statement(importConnection());
        statement_ = &statement;
        key_ = key;
        int result = runOn(statement, call, logged, onRow);
        statement_ = nullptr;
        return result;
    }

    // Column texts in Windows-1250, cut to width (0: no cut); a cut is
    // noted under `field`, and so are letters replaced by '?'. `asRead`
    // receives the text as the database gave it (UTF-8, never cut).
    bool text(int column, std::optional<std::string> &value, std::size_t width = 0, const char *field = "",
              std::optional<std::string> *asRead = nullptr)
    {
        std::optional<std::string> utf8;
        lastReplaced_ = 0;
        if (statement_->getText(column, utf8) != DB_SUCCESS)
            return false;
        if (asRead)
            *asRead = utf8;
        if (!utf8) {
            value.reset();
            return true;
        }
        std::string converted = utf8ToCp1250(*utf8, &lastReplaced_);
        if (lastReplaced_ > 0)
            noteReplaced(field);
        if (width > 0 && converted.size() > width) {
            converted.resize(width);
            rowCuts_ += rowCuts_.empty() ? field : std::string(", ") + field;
        }
        value = converted;
        return true;
    }
    // How many letters the last text() replaced by '?'.
    int lastReplaced() const { return lastReplaced_; }
    // Notes that the current row's `what` had letters replaced.
    void noteReplaced(const std::string &what)
    {
        rowReplaced_ += rowReplaced_.empty() ? what : ", " + what;
    }
    // A whole number in [low, high], read as text. False only on a read
    // error; `value` is nullopt (and `problem` says why) when the column
    // holds no such number; `missing`, when given, tells a NULL apart.
    bool number(int column, const char *field, long long low, long long high, std::optional<long long> &value,
                std::string &problem, bool *missing = nullptr)
    {
        std::optional<std::string> read;
        if (statement_->getText(column, read) != DB_SUCCESS)
            return false;
        value.reset();
        if (missing)
            *missing = !read;
        long long parsed = 0;
        if (!read)
            problem = std::string(field) + " is missing";
        else if (!parseWholeNumber(*read, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(),
                                   parsed))
            problem = std::string(field) + " \"" + *read + "\" is not a whole number";
        else if (parsed < low || parsed > high)
            problem = std::string(field) + " " + *read + " is outside " + std::to_string(low) + " to " +
                      std::to_string(high);
        else
            value = parsed;
        return true;
    }
    // Leaves the current row out, saying why; the row's answer.
    RowAnswer leaveOut(const std::string &why)
    {
        report_.leftOut++;
        if (static_cast<int>(report_.leftOutRows.size()) < DB_IMPORT_ROWS_NAMED)
            report_.leftOutRows.push_back(rowName() + ": " + why);
        return ROW_LEFT_OUT;
    }
    // Leaves the current row out: its key is held by `holder`.
    RowAnswer leaveOutRepeated(const std::string &key, const std::string &holder)
    {
        report_.repeated++;
        if (static_cast<int>(report_.repeatedRows.size()) < DB_IMPORT_ROWS_NAMED)
            report_.repeatedRows.push_back(rowName() + ": " + key + " is held by " + holder);
        return ROW_LEFT_OUT;
    }
    // The current row's number in the result, from 1.
    int rowNumber() const { return report_.rows + 1; }
    std::string rowName() const
    {
        std::string name = "row " + std::to_string(rowNumber());
        return key_ && std::string(key_) != "import_course_branches" ? name : name + " of " + key_;
    }
    const DbError &statementError() const { return statement_->lastError(); }

private:
    int runOn(DbStatement &statement, const SqlCall &call, bool logged, const std::function<int(ImportQuery &)> &onRow)
    {
        if (logged)
            logSql(describeSqlCall(call));
        std::string error;
        if (prepareSqlCall(statement, call, error) != 0) {
            report_.markers = lastMarkerMismatch();
            if (report_.markers.found >= 0)
                report_.markersKey = key_;
            return fail(error, call);
        }
        if (statement.execute() == DB_FAILURE)
            return fail(statement.lastError().text, call);
        for (;;) {
            int rc = statement.fetch();
            // Stop or the bound: the rows read so far are never the result,
            // whatever the fetch returned (a cancelled one fails anyway).
            if (control_.endRequested()) {
                report_.stopped = control_.stopRequested();
                return fail(report_.stopped ? DB_STOPPED_IMPORT_TEXT
                            : rc == DB_FAILURE ? statement.lastError().text
                                               : DB_TIMED_OUT_TEXT,
                            call);
            }
            if (rc == DB_NO_DATA)
                break;
            if (rc == DB_FAILURE)
                return fail(statement.lastError().text, call);
            rowCuts_.clear();
            rowReplaced_.clear();
            int answer = onRow(*this);
            if (answer == ROW_ERROR)
                return fail(statement.lastError().text, call);
            if (answer == ROW_LIMIT) {
                report_.limitReached = true;
                break;
            }
            if (answer == ROW_TAKEN && !rowCuts_.empty()) {
                report_.cut++;
                if (static_cast<int>(report_.cutRows.size()) < DB_IMPORT_ROWS_NAMED)
                    report_.cutRows.push_back(rowName() + ": " + rowCuts_);
            }
            if (answer == ROW_TAKEN && !rowReplaced_.empty()) {
                report_.replaced++;
                if (static_cast<int>(report_.replacedRows.size()) < DB_IMPORT_ROWS_NAMED)
                    report_.replacedRows.push_back(rowName() + ": " + rowReplaced_);
            }
            report_.rows++;
            control_.record(report_.rows, 0);
        }
        if (statement.closeCursor() != DB_SUCCESS)
            return fail(statement.lastError().text, call);
        return 0;
    }

    int fail(const std::string &error, const SqlCall &call)
    {
        if (report_.error.empty())
            report_.error = maskSecrets(error, &call);
        setDbLastError(report_.error);
        logSqlWithError("SQL error", report_.error);
        return -1;
    }

    DbImportReport &report_;
    const DbExchangeControl &control_;
    DbStatement *statement_ = nullptr;
    const char *key_ = "";
    std::string rowCuts_;      // the fields of the current row cut to their width
    std::string rowReplaced_;  // the fields of the current row with letters replaced
    int lastReplaced_ = 0;
};

bool blank(const std::optional<std::string> &text)
{
    return !text || text->find_first_not_of(' ') == std::string::npos;
}

std::string orEmpty(const std::optional<std::string> &text)
{
    return text.value_or(std::string());
}

// The codes an import has taken, each with the row that took it: a later row
// with the same code is left out, and so is one whose code a record of the
// year holds. A blank code is no key.
class TakenKeys {
public:
    // Who holds `code` already: an earlier row, or a record of the year
    // (named `yearRecord`) when `inYear` finds one; "" when nobody does, and
    // the code is then taken for `row`.
    std::string claim(const std::optional<std::string> &code, int row, const std::function<bool()> &inYear,
                      const char *yearRecord)
    {
        if (blank(code))
            return "";
        if (auto found = rows_.find(*code); found != rows_.end())
            return "row " + std::to_string(found->second);
        if (inYear())
            return yearRecord;
        rows_.emplace(*code, row);
        return "";
    }

private:
    std::map<std::string, int> rows_;
};

// A code as the report names it (the code is Windows-1250).
std::string quotedCode(const char *what, const std::string &code)
{
    return std::string(what) + " \"" + cp1250ToUtf8(code) + "\"";
}

struct TutorRow {
    std::string name, surname;
    std::optional<std::string> code;
};

struct StudentRow {
    long long enrolment = 0, year = 0;  // checked: they fit the record
    std::string surname, name, code;
};

struct BranchRow {
    std::string name, code;
};

struct CourseRow {
    std::optional<std::string> name, code;
    std::vector<int> branchIds;
};

// What every import shares: its section of the progress, the settings, the
// rows staged so far and the codes they took.
//
// addAll gives NO_IDS_LEFT, having written nothing, when the new records
// cannot all get an id (newRecordIds). run() reads the statement's
// rows through readRow; addAll then puts the staged rows into the year on
// the window's thread and gives how many records it made. `logged`: the
// statement and that count go to the log.
constexpr int NO_IDS_LEFT = -1;

// The ids of `n` new records by the one rule (model/newid.h), all taken
// before the first record is written: clear of every id the year holds or
// names of the kind when `array` is the year's own, else of the array's
// ids. Fewer than `n` when there are not that many.
template <class T>
std::vector<int> newRecordIds(IdKind kind, const T *array, int count, bool yearsOwn, std::size_t n)
{
    IdClaims claims = yearsOwn ? yearIdClaims(kind) : IdClaims{};
    for (int i = 0; array && i < count; i++)
        claims.add(array[i].id);
    std::vector<int> ids;
    ids.reserve(n);
    while (ids.size() < n) {
        const int id = claims.take();
        if (id == NO_FREE_ID)
            break;
        ids.push_back(id);
    }
    return ids;
}

template <class Row>
struct Import {
    Import(DbImportReport *given, const DbExchangeControl &control, const char *section)
        : report(given ? *given : local), control(control)
    {
        report = DbImportReport();
        control.beginSection(section, 0);
        readDbSettings(settings);
    }

    int run(const char *key, const SqlCall &call, bool logged, const std::function<int(ImportQuery &)> &readRow,
            const std::function<int()> &addAll)
    {
        ImportQuery query(report, control);
        if (query.run(key, call, logged, readRow) != 0 || !control.apply([&] { report.added = addAll(); }))
            return -1;
        if (report.added == NO_IDS_LEFT) {
            // Refused before the first record was written.
            report.added = 0;
            report.error = "every id from 1 to " + std::to_string(MAX_RECORD_ID) +
                           " is held or named by a record of the school year: nothing was added";
            return -1;
        }
        if (logged)
            logSql(std::to_string(report.added) + " records processed");
        return 0;
    }
    int held(int count) const { return count + static_cast<int>(staged.size()); }

    DbImportReport local;  // the report when the caller wants none
    DbImportReport &report;
    const DbExchangeControl &control;
    DbSettings settings;
    std::vector<Row> staged;
    TakenKeys taken;
};

} // namespace

int importTutorsFromDatabase(Tutor *array, int &count, DbImportReport *report, const DbExchangeControl &control)
{
    Import<TutorRow> im(report, control, "DBX_IMPORTING_TUTORS");
    // What the rows are checked against is read before the statement runs,
    // while the window's thread waits for the exchange: a row still being
    // read after the exchange was given up at its bound must not touch the
    // year, which the window's thread is free to change by then.
    const int held = count;
    std::set<std::string> yearCodes;
    for (int i = 0; i < count; i++)
        if (array[i].code)
            yearCodes.insert(*array[i].code);
    auto readRow = [&](ImportQuery &q) {
        if (!hasFreeSlot(im.held(held), TUTOR_CAPACITY))
            return ROW_LIMIT;
        std::optional<std::string> name, surname, code;
        if (!q.text(1, name, TUTOR_NAME_LENGTH, "first name") || !q.text(2, surname, TUTOR_SURNAME_LENGTH, "surname") ||
            !q.text(3, code, TUTOR_CODE_WIDTH, "code"))
            return ROW_ERROR;
        if (blank(name) && blank(surname))
            return q.leaveOut("no first name and no surname");
        const std::string holder =
            im.taken.claim(code, q.rowNumber(), [&] { return yearCodes.count(*code) > 0; }, "a tutor of the year");
        if (!holder.empty())
            return q.leaveOutRepeated(quotedCode("code", *code), holder);
        im.staged.push_back({orEmpty(name), orEmpty(surname), code});
        return ROW_TAKEN;
    };
    return im.run("import_tutors", {im.settings.importTutors, {}}, true, readRow, [&] {
        const std::vector<int> ids = newRecordIds(ID_TUTOR, array, count, array == tutorArray, im.staged.size());
        if (ids.size() < im.staged.size())
            return NO_IDS_LEFT;
        for (std::size_t k = 0; k < im.staged.size(); k++) {
            Tutor *tutor = &array[count];
            initTutor(tutor);
            tutor->id = ids[k];
            setFixedText(tutor->name, im.staged[k].name);
            setFixedText(tutor->surname, im.staged[k].surname);
            tutor->code = im.staged[k].code;
            count++;
        }
        return static_cast<int>(im.staged.size());
    });
}

int importStudentsFromDatabase(Student *array, int &count, long long value, DbImportReport *report,
                               const DbExchangeControl &control)
{
    Import<StudentRow> im(report, control, "DBX_IMPORTING_STUDENTS");
    // The same numbers the student file import takes (model/enrolmentcheck.h).
    std::map<int, std::string> inYear;
    for (int i = 0; i < count; i++)
        inYear.emplace(array[i].enrol_num, cp1250ToUtf8(enrolmentHolderLabel(array[i].surname, array[i].name)));
    EnrolmentCheck enrolments(std::move(inYear));
    const int held = count;
    auto readRow = [&](ImportQuery &q) {
        if (!hasFreeSlot(im.held(held), STUDENT_CAPACITY))
            return ROW_LIMIT;
        StudentRow row;
        std::optional<std::string> surname, name, code;
        std::optional<long long> enrolment, year;
        std::string enrolmentProblem, yearProblem;
        bool noEnrolment = false;
        if (!q.number(1, "enrolment number", std::numeric_limits<long long>::min(),
                      std::numeric_limits<long long>::max(), enrolment, enrolmentProblem, &noEnrolment) ||
            !q.text(2, surname, STUDENT_SURNAME_LENGTH, "surname") ||
            !q.text(3, name, STUDENT_NAME_LENGTH, "first name") || !q.text(4, code, STUDENT_CODE_LENGTH, "branch code") ||
            !q.number(5, "year", 1, YEAR_OF_STUDY_MAX, year, yearProblem))
            return ROW_ERROR;
        if (!enrolment && !noEnrolment)
            return q.leaveOut(enrolmentProblem);  // no whole number
        const EnrolmentCheckResult verdict = enrolments.check(enrolment);
        const std::string number = enrolment ? std::to_string(*enrolment) : std::string();
        switch (verdict.verdict) {
        case ENROLMENT_TAKEN: break;
        case ENROLMENT_MISSING: return q.leaveOut("enrolment number is missing");
        case ENROLMENT_OUT_OF_RANGE:
            return q.leaveOut("enrolment number " + number + " is outside 0 to " + std::to_string(ENROLMENT_NUMBER_MAX));
        case ENROLMENT_IN_YEAR: return q.leaveOutRepeated("enrolment number " + number, verdict.holder);
        case ENROLMENT_REPEATED:
            return q.leaveOutRepeated("enrolment number " + number, "row " + std::to_string(verdict.earlier));
        }
        if (!year)
            return q.leaveOut(yearProblem);
        enrolments.take(*enrolment, q.rowNumber());
        row.enrolment = *enrolment;
        row.year = *year;
        row.surname = orEmpty(surname);
        row.name = orEmpty(name);
        row.code = orEmpty(code);
        im.staged.push_back(row);
        return ROW_TAKEN;
    };
    return im.run("import_students", {im.settings.importStudents, {sqlInt(value)}}, true, readRow, [&] {
        const std::vector<int> ids =
            newRecordIds(ID_STUDENT, array, count, array == studentArray, im.staged.size());
        if (ids.size() < im.staged.size())
            return NO_IDS_LEFT;
        for (std::size_t k = 0; k < im.staged.size(); k++) {
            Student *student = &array[count];
            initStudent(student);
            student->id = ids[k];
            student->enrol_num = static_cast<int>(im.staged[k].enrolment);
            student->year = static_cast<int>(im.staged[k].year);
            setFixedText(student->surname, im.staged[k].surname);
            setFixedText(student->name, im.staged[k].name);
            setFixedText(student->code, im.staged[k].code);
            count++;
        }
        return static_cast<int>(im.staged.size());
    });
}

int importBranchesFromDatabase(Branch *array, int &count, long long value, DbImportReport *report,
                               const DbExchangeControl &control)
{
    Import<BranchRow> im(report, control, "DBX_IMPORTING_BRANCHES");
    constexpr int YEARS = 4;
    // Read before the statement runs, as the tutors' codes are.
    const int held = count;
    std::set<std::string> yearCodes;
    for (int i = 0; i < count; i++)
        if (array[i].year >= 1 && array[i].year <= YEARS)
            yearCodes.insert(array[i].code);
    auto readRow = [&](ImportQuery &q) {
        // A row becomes four branches: all four must fit, or the row waits.
        if (held + YEARS * (static_cast<int>(im.staged.size()) + 1) > BRANCH_CAPACITY)
            return ROW_LIMIT;
        std::optional<std::string> name, code;
        if (!q.text(1, name, BRANCH_NAME_LENGTH, "name") || !q.text(2, code, BRANCH_CODE_LENGTH, "code"))
            return ROW_ERROR;
        if (blank(name) && blank(code))
            return q.leaveOut("no name and no code");
        const std::string holder =
            im.taken.claim(code, q.rowNumber(), [&] { return yearCodes.count(*code) > 0; }, "a branch of the year");
        if (!holder.empty())
            return q.leaveOutRepeated(quotedCode("code", *code), holder);
        im.staged.push_back({orEmpty(name), orEmpty(code)});
        return ROW_TAKEN;
    };
    return im.run("import_branches", {im.settings.importBranches, {sqlInt(value)}}, false, readRow, [&] {
        const std::size_t n = YEARS * im.staged.size();
        const std::vector<int> ids = newRecordIds(ID_BRANCH, array, count, array == branchArray, n);
        if (ids.size() < n)
            return NO_IDS_LEFT;
        std::size_t k = 0;
        for (const BranchRow &row : im.staged) {
            for (int year = 1; year <= YEARS; year++) {
                Branch *branch = &array[count];
                initBranch(branch);
                branch->id = ids[k++];
                setFixedText(branch->name, row.name);
                setFixedText(branch->code, row.code);
                branch->year = year;
                branch->program_id = 0;  // no programme until the planner gives one
                count++;
            }
        }
        return YEARS * static_cast<int>(im.staged.size());
    });
}

int importCoursesFromDatabase(Map *courses, long long firstValue, long long secondValue, Branch *branches,
                              int branchCount, DbImportReport *report, const DbExchangeControl &control)
{
    if (!courses) {
        if (report)
            *report = DbImportReport();
        return -1;
    }
    Import<CourseRow> im(report, control, "DBX_IMPORTING_COURSES");
    // Read before the statement runs, as the tutors' codes are: the courses'
    // codes, and the branch of each code and year (the first, as
    // findBranchByCodeAndYear finds it).
    std::set<std::string> yearCodes;
    for (int i = 0; i < courses->count; i++)
        if (const TreeText &code = static_cast<const Course *>(GetElementByIndex(courses, i))->code)
            yearCodes.insert(*code);
    std::map<std::pair<std::string, int>, int> branchOf;
    for (int i = 0; branches && i < branchCount; i++)
        branchOf.emplace(std::make_pair(std::string(branches[i].code), branches[i].year), branches[i].id);
    auto readRow = [&](ImportQuery &q) {
        std::optional<long long> yearOfStudy;
        std::string yearProblem;
        CourseRow row;
        std::optional<std::string> codeAsRead;
        if (!q.number(1, "year", 1, YEAR_OF_STUDY_MAX, yearOfStudy, yearProblem) ||
            !q.text(2, row.name, COURSE_NAME_WIDTH, "name") ||
            !q.text(3, row.code, COURSE_CODE_WIDTH, "code", &codeAsRead))
            return ROW_ERROR;
        if (!yearOfStudy)
            return q.leaveOut(yearProblem);
        if (blank(row.name))
            return q.leaveOut("no name");
        // Taken now: a row that fails later fails the whole import.
        const std::string holder = im.taken.claim(
            row.code, q.rowNumber(), [&] { return yearCodes.count(*row.code) > 0; }, "a course of the year");
        if (!holder.empty())
            return q.leaveOutRepeated(quotedCode("code", *row.code), holder);
        const int year = static_cast<int>(*yearOfStudy);
        // The branches are asked for with the code as the database holds
        // it: the stored one may have lost letters or been cut.
        SqlValue codeValue = sqlNull();
        if (codeAsRead) {
            codeValue.kind = SqlValue::Text;
            codeValue.text = *codeAsRead;
        }
        DbImportReport inner;
        ImportQuery branchQuery(inner, control);
        std::vector<std::string> changedCodes;
        std::string unknownCodes;  // codes that name no branch of the year: the course is added without them
        int branchRc = branchQuery.run(
            "import_course_branches", {im.settings.importCourseBranches, {codeValue, sqlInt(secondValue)}}, false,
            [&](ImportQuery &b) {
                std::optional<std::string> code;
                if (!b.text(1, code))
                    return ROW_ERROR;
                const auto found = branchOf.find({orEmpty(code), year});
                const int branchId = found == branchOf.end() ? 0 : found->second;
                if (!branchId)
                    unknownCodes += (unknownCodes.empty() ? "" : ", ") + quotedCode("branch code", orEmpty(code));
                // A branch code with replaced letters may no longer be the
                // code of its branch: the planner hears of it.
                if (b.lastReplaced() > 0)
                    changedCodes.push_back(branchId ? std::string("branch code")
                                                  : quotedCode("branch code", orEmpty(code)) + " (names no branch)");
                // A branch listed twice is still one branch of the course.
                if (branchId && std::find(row.branchIds.begin(), row.branchIds.end(), branchId) == row.branchIds.end())
                    row.branchIds.push_back(branchId);
                return ROW_TAKEN;
            });
        if (branchRc != 0) {
            im.report.stopped = inner.stopped;
            im.report.error = inner.error;
            im.report.markers = inner.markers;
            im.report.markersKey = inner.markersKey;
            return ROW_ERROR;
        }
        for (std::size_t k = 0; k < changedCodes.size(); k++)
            if (std::find(changedCodes.begin(), changedCodes.begin() + static_cast<std::ptrdiff_t>(k),
                          changedCodes[k]) == changedCodes.begin() + static_cast<std::ptrdiff_t>(k))
                q.noteReplaced(changedCodes[k]);
        if (!unknownCodes.empty()) {
            im.report.unlinked++;
            if (static_cast<int>(im.report.unlinkedRows.size()) < DB_IMPORT_ROWS_NAMED)
                im.report.unlinkedRows.push_back(q.rowName() + ": " + unknownCodes);
        }
        im.staged.push_back(std::move(row));
        return ROW_TAKEN;
    };
    return im.run("import_courses", {im.settings.importCourses, {sqlInt(firstValue), sqlInt(secondValue)}}, false,
                  readRow, [&] {
        // The year's course map: clear of every course id lessons and
        // students name too; another map: of its own ids and mark.
        IdClaims claims = courses == &courseMap ? yearIdClaims(ID_COURSE) : IdClaims{};
        claims.add(courses->lastId);
        for (int i = 0; i < courses->count; i++)
            claims.add(courses->ids[i]);
        std::vector<int> ids;
        for (std::size_t k = 0; k < im.staged.size(); k++) {
            const int id = claims.take();
            if (id == NO_FREE_ID)
                return NO_IDS_LEFT;
            ids.push_back(id);
        }
        int added = 0;
        std::size_t k = 0;
        for (CourseRow &row : im.staged) {
            const int id = ids[k++];
            Course *course = allocCourse(id);
            course->name = row.name;
            course->code = row.code;
            course->type = SEMESTER_COURSE;
            for (int branchId : row.branchIds)
                AddToIntList(&course->branches, branchId);
            if (AddElement(courses, id, course) != MAP_ADDED)
                freeCourse(course);
            else
                added++;
        }
        return added;
    });
}

bool parseWholeNumber(const std::string &text, long long low, long long high, long long &value)
{
    std::size_t at = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (at == std::string::npos)
        return false;
    std::string digits = text.substr(at, end - at + 1);
    // A number column of a decimal type comes as "12.00".
    std::size_t point = digits.find('.');
    if (point != std::string::npos) {
        if (digits.find_first_not_of('0', point + 1) != std::string::npos || point == 0)
            return false;
        digits.resize(point);
    }
    std::size_t i = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
    if (i == digits.size() || digits.find_first_not_of("0123456789", i) != std::string::npos)
        return false;
    errno = 0;
    char *stop = nullptr;
    const long long parsed = std::strtoll(digits.c_str(), &stop, 10);
    if (errno == ERANGE || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}
