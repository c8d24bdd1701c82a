#include "storage/dbimport.h"

#include "model/coursetree.h"
#include "model/map.h"
#include "model/records.h"
#include "platform/textconv.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Widths of the course texts the import takes (the tree keeps heap texts).
constexpr std::size_t COURSE_NAME_WIDTH = 100;
constexpr std::size_t COURSE_CODE_WIDTH = 16;

enum RowAnswer { ROW_TAKEN = 0, ROW_LIMIT = 1, ROW_ERROR = -1 };

// Reading one result: statement errors and failed fetches are failures; only
// the driver's "no more rows" ends the rows.
class ImportQuery {
public:
    ImportQuery(DbImportReport &report) : report_(report) {}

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

    // Column texts in Windows-1250, cut to width (0: no cut).
    bool text(int column, std::optional<std::string> &value, std::size_t width = 0)
    {
        std::optional<std::string> utf8;
        if (statement_->getText(column, utf8) != DB_SUCCESS)
            return false;
        if (!utf8) {
            value.reset();
            return true;
        }
        std::string converted = utf8ToCp1250(*utf8);
        if (width > 0 && converted.size() > width)
            converted.resize(width);
        value = converted;
        return true;
    }
    bool number(int column, long long &value)
    {
        std::optional<long long> read;
        if (statement_->getInt(column, read) != DB_SUCCESS)
            return false;
        value = read.value_or(0);  // NULL is 0, never the previous row's value
        return true;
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
            if (rc == DB_NO_DATA)
                break;
            if (rc == DB_FAILURE)
                return fail(statement.lastError().text, call);
            int answer = onRow(*this);
            if (answer == ROW_ERROR)
                return fail(statement.lastError().text, call);
            if (answer == ROW_LIMIT) {
                report_.limitReached = true;
                break;
            }
            report_.rows++;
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
    DbStatement *statement_ = nullptr;
    const char *key_ = "";
};

std::string orEmpty(const std::optional<std::string> &text)
{
    return text.value_or(std::string());
}

struct TutorRow {
    std::string name, surname;
    std::optional<std::string> code;
};

struct StudentRow {
    long long enrolment = 0, year = 0;
    std::string surname, name, code;
};

struct BranchRow {
    std::string name, code;
};

struct CourseRow {
    std::optional<std::string> name, code;
    std::vector<int> branchIds;
};

DbImportReport &reportOrLocal(DbImportReport *report, DbImportReport &local)
{
    DbImportReport &r = report ? *report : local;
    r = DbImportReport();
    return r;
}

} // namespace

int importTutorsFromDatabase(Tutor *array, int &count, DbImportReport *report)
{
    DbImportReport local;
    DbImportReport &r = reportOrLocal(report, local);
    DbSettings settings;
    readDbSettings(settings);
    std::vector<TutorRow> staged;
    ImportQuery query(r);
    int rc = query.run("import_tutors", {settings.importTutors, {}}, true, [&](ImportQuery &q) {
        if (!hasFreeSlot(count + static_cast<int>(staged.size()), TUTOR_CAPACITY))
            return ROW_LIMIT;
        std::optional<std::string> name, surname, code;
        if (!q.text(1, name, TUTOR_NAME_LENGTH) || !q.text(2, surname, TUTOR_SURNAME_LENGTH) || !q.text(3, code))
            return ROW_ERROR;
        staged.push_back({orEmpty(name), orEmpty(surname), code});
        return ROW_TAKEN;
    });
    if (rc != 0)
        return -1;
    const int firstId = getNextTutorId(array, count);
    for (std::size_t k = 0; k < staged.size(); k++) {
        Tutor *tutor = &array[count];
        initTutor(tutor);
        tutor->id = firstId + static_cast<int>(k);
        setFixedText(tutor->name, staged[k].name);
        setFixedText(tutor->surname, staged[k].surname);
        tutor->code = staged[k].code;
        count++;
    }
    r.added = static_cast<int>(staged.size());
    logSql(std::to_string(r.added) + " records processed");
    return 0;
}

int importStudentsFromDatabase(Student *array, int &count, long long value, DbImportReport *report)
{
    DbImportReport local;
    DbImportReport &r = reportOrLocal(report, local);
    DbSettings settings;
    readDbSettings(settings);
    std::vector<StudentRow> staged;
    ImportQuery query(r);
    int rc = query.run("import_students", {settings.importStudents, {sqlInt(value)}}, true, [&](ImportQuery &q) {
        if (!hasFreeSlot(count + static_cast<int>(staged.size()), STUDENT_CAPACITY))
            return ROW_LIMIT;
        StudentRow row;
        std::optional<std::string> surname, name, code;
        if (!q.number(1, row.enrolment) || !q.text(2, surname, STUDENT_SURNAME_LENGTH) ||
            !q.text(3, name, STUDENT_NAME_LENGTH) || !q.text(4, code, STUDENT_CODE_LENGTH) || !q.number(5, row.year))
            return ROW_ERROR;
        row.surname = orEmpty(surname);
        row.name = orEmpty(name);
        row.code = orEmpty(code);
        staged.push_back(row);
        return ROW_TAKEN;
    });
    if (rc != 0)
        return -1;
    const int firstId = getNextStudentId(array, count);
    for (std::size_t k = 0; k < staged.size(); k++) {
        Student *student = &array[count];
        initStudent(student);
        student->id = firstId + static_cast<int>(k);
        student->enrol_num = static_cast<int>(staged[k].enrolment);
        student->year = static_cast<int>(staged[k].year);
        setFixedText(student->surname, staged[k].surname);
        setFixedText(student->name, staged[k].name);
        setFixedText(student->code, staged[k].code);
        count++;
    }
    r.added = static_cast<int>(staged.size());
    logSql(std::to_string(r.added) + " records processed");
    return 0;
}

int importBranchesFromDatabase(Branch *array, int &count, long long value, DbImportReport *report)
{
    DbImportReport local;
    DbImportReport &r = reportOrLocal(report, local);
    DbSettings settings;
    readDbSettings(settings);
    std::vector<BranchRow> staged;
    ImportQuery query(r);
    constexpr int YEARS = 4;
    int rc = query.run("import_branches", {settings.importBranches, {sqlInt(value)}}, false, [&](ImportQuery &q) {
        // A row becomes four branches: all four must fit, or the row waits.
        if (count + YEARS * (static_cast<int>(staged.size()) + 1) > BRANCH_CAPACITY)
            return ROW_LIMIT;
        std::optional<std::string> name, code;
        if (!q.text(1, name, BRANCH_NAME_LENGTH) || !q.text(2, code, BRANCH_CODE_LENGTH))
            return ROW_ERROR;
        staged.push_back({orEmpty(name), orEmpty(code)});
        return ROW_TAKEN;
    });
    if (rc != 0)
        return -1;
    const int firstId = getNextBranchId(array, count);
    int id = firstId;
    for (const BranchRow &row : staged) {
        for (int year = 1; year <= YEARS; year++) {
            Branch *branch = &array[count];
            initBranch(branch);
            branch->id = id++;
            setFixedText(branch->name, row.name);
            setFixedText(branch->code, row.code);
            branch->year = year;
            branch->program_id = 0;  // no programme until the planner gives one
            count++;
        }
    }
    r.added = YEARS * static_cast<int>(staged.size());
    return 0;
}

int importCoursesFromDatabase(Map *courses, long long firstValue, long long secondValue, Branch *branches,
                              int branchCount, DbImportReport *report)
{
    DbImportReport local;
    DbImportReport &r = reportOrLocal(report, local);
    if (!courses)
        return -1;
    DbSettings settings;
    readDbSettings(settings);
    std::vector<CourseRow> staged;
    ImportQuery query(r);
    int rc = query.run("import_courses", {settings.importCourses, {sqlInt(firstValue), sqlInt(secondValue)}}, false,
                       [&](ImportQuery &q) {
                           std::optional<std::string> yearText;
                           CourseRow row;
                           if (!q.text(1, yearText) || !q.text(2, row.name, COURSE_NAME_WIDTH) ||
                               !q.text(3, row.code, COURSE_CODE_WIDTH))
                               return ROW_ERROR;
                           const int year = static_cast<int>(std::strtol(orEmpty(yearText).c_str(), nullptr, 10));
                           if (!row.name)
                               row.name = std::string();
                           DbImportReport inner;
                           ImportQuery branchQuery(inner);
                           int branchRc = branchQuery.run(
                               "import_course_branches", {settings.importCourseBranches, {sqlText(row.code), sqlInt(secondValue)}}, false,
                               [&](ImportQuery &b) {
                                   std::optional<std::string> code;
                                   if (!b.text(1, code))
                                       return ROW_ERROR;
                                   Branch *branch =
                                       findBranchByCodeAndYear(branches, branchCount, orEmpty(code).c_str(), year);
                                   // A branch listed twice is still one branch of the course.
                                   if (branch && std::find(row.branchIds.begin(), row.branchIds.end(),
                                                           branch->id) == row.branchIds.end())
                                       row.branchIds.push_back(branch->id);
                                   return ROW_TAKEN;
                               });
                           if (branchRc != 0) {
                               r.error = inner.error;
                               r.markers = inner.markers;
                               r.markersKey = inner.markersKey;
                               return ROW_ERROR;
                           }
                           staged.push_back(std::move(row));
                           return ROW_TAKEN;
                       });
    if (rc != 0)
        return -1;
    for (CourseRow &row : staged) {
        const int id = GetNextId(courses);
        Course *course = allocCourse(id);
        course->name = row.name;
        course->code = row.code;
        course->type = SEMESTER_COURSE;
        for (int branchId : row.branchIds)
            AddToIntList(&course->branches, branchId);
        if (AddElement(courses, id, course) != MAP_ADDED)
            freeCourse(course);
        else
            r.added++;
    }
    return 0;
}
