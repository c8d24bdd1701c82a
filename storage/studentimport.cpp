#include "storage/studentimport.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <memory>

#include "model/enrolmentcheck.h"
#include "model/records.h"
#include "platform/textconv.h"

namespace {

// Windows-1250 leaves these five codes unassigned.
bool unassignedCp1250(unsigned char c)
{
    return c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98;
}

// Control characters and unassigned codes become '?'.
std::string cleanCp1250(std::string text)
{
    for (char &c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || unassignedCp1250(u))
            c = '?';
    }
    return text;
}

std::string cut(std::string_view text, std::size_t width)
{
    return std::string(text.substr(0, width));
}

// A field as a message quotes it: a number of thousands of digits would
// make a message box wider than any screen.
std::string quoted(std::string_view field)
{
    constexpr std::size_t SHOWN = 20;
    return field.size() <= SHOWN ? std::string(field) : std::string(field.substr(0, SHOWN)) + "...";
}

bool blank(std::string_view line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// The enrolment number of a field: blanks, an optional sign, digits,
// blanks; an empty field is 0. -1 when the field holds anything else
// ("E1234", "63 251001": a number read from its start would be another
// student's) or a number that does not fit an int.
int readLeadingInt(std::string_view field, int &value)
{
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        i++;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        i++;
    }
    long long number = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; i++) {
        number = number * 10 + (field[i] - '0');
        if (number > static_cast<long long>(INT_MAX) + 1)
            return -1;
    }
    bool digits = i > 0 && field[i - 1] >= '0' && field[i - 1] <= '9';
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        i++;
    if (i < field.size() || (!digits && !blank(field)))
        return -1;
    if (negative)
        number = -number;
    if (number > INT_MAX || number < INT_MIN)
        return -1;
    value = static_cast<int>(number);
    return 0;
}

// The length of a valid UTF-8 sequence starting at i, 0 when invalid.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t length;
    unsigned int min;
    unsigned int code;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; k++) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

int countUtf8(std::string_view bytes, int *invalid)
{
    int multiByte = 0;
    *invalid = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            ++*invalid;
            i++;
            continue;
        }
        if (length > 1)
            multiByte++;
        i += length;
    }
    return multiByte;
}

int looksLikeUtf8(std::string_view bytes)
{
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return 0;
        if (length > 1)
            multiByte = true;
        i += length;
    }
    return multiByte ? 1 : 0;
}

namespace {

struct StudentFields {
    std::string_view number, surname, name;
};

// The three fields of a line, or false when it has no three. The
// separators are ASCII, so a line splits the same before and after its
// conversion to Windows-1250.
bool splitStudentFields(std::string_view line, StudentFields &fields)
{
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    for (char c : line) {
        commas += c == ',';
        semicolons += c == ';';
    }
    // Only one kind of separator may split the line; the other one is then
    // part of a name. Two of each leave no way to tell which is meant.
    char separator;
    if (commas == 2 && semicolons != 2)
        separator = ',';
    else if (semicolons == 2 && commas != 2)
        separator = ';';
    else
        return false;
    std::size_t first = line.find(separator);
    std::size_t second = line.find(separator, first + 1);
    fields.number = line.substr(0, first);
    fields.surname = line.substr(first + 1, second - first - 1);
    fields.name = line.substr(second + 1);
    return true;
}

}  // namespace

int parseStudentImportLine(std::string_view line, ImportedStudent &student)
{
    StudentFields fields;
    if (!splitStudentFields(line, fields))
        return STUDENT_IMPORT_BAD_LINE;
    const std::string_view number = fields.number, surname = fields.surname, name = fields.name;
    int enrol = 0;
    if (readLeadingInt(number, enrol) != 0)
        return STUDENT_IMPORT_BAD_NUMBER;
    student.enrolNum = enrol;
    student.numbered = !blank(number);
    student.surname = cut(surname, STUDENT_SURNAME_LENGTH);
    student.name = cut(name, STUDENT_NAME_LENGTH);
    student.cut = surname.size() > STUDENT_SURNAME_LENGTH || name.size() > STUDENT_NAME_LENGTH;
    return STUDENT_IMPORT_DONE;
}

int parseStudentImportText(std::string_view bytes, StudentImportReport &report)
{
    report = StudentImportReport();
    // No text in either encoding holds a NUL byte; UTF-16 holds one beside
    // every Latin letter and would otherwise pass the separator counts and
    // give names like "?N?o?v?a?k".
    if (bytes.find('\0') != std::string_view::npos) {
        report.result = STUDENT_IMPORT_CANNOT_READ;
        report.why = "it is no text in UTF-8 or Windows-1250 (a UTF-16 file must be saved as UTF-8 first)";
        return report.result;
    }
    bool bom = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom)
        bytes.remove_prefix(3);
    // A file that is UTF-8 but for a few bytes (one bad byte pasted in) is
    // still UTF-8: every accented name would be garbled as Windows-1250.
    // A Windows-1250 file has no valid multi-byte sequences to speak of,
    // but one invalid byte per accented letter.
    int invalid = 0;
    int multiByte = countUtf8(bytes, &invalid);
    report.utf8 = bom || multiByte > invalid ? 1 : 0;
    if (report.utf8)
        report.invalidBytes = invalid;

    int lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A line ends at LF, CR-LF or a lone CR (older Mac spreadsheets).
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view raw = bytes.substr(start, end - start);
        start = end + 1;
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            start++;
        lineNumber++;
        if (blank(raw)) {
            report.emptyLines++;
            continue;
        }
        std::string line = report.utf8 ? utf8ToCp1250(raw) : std::string(raw);
        line = cleanCp1250(std::move(line));
        ImportedStudent student;
        int result = parseStudentImportLine(line, student);
        if (result != STUDENT_IMPORT_DONE) {
            report.result = result;
            report.stopLine = lineNumber;
            report.stopText = result == STUDENT_IMPORT_BAD_NUMBER ? quoted(line.substr(0, line.find_first_of(",;")))
                                                                  : line;
            return result;
        }
        student.line = lineNumber;
        // The letters Windows-1250 has no place for are named from the line
        // as the file holds it: the converted one has only '?' left.
        StudentFields typed;
        if (report.utf8 && splitStudentFields(raw, typed)) {
            student.surnameLetters = lettersOutsideCp1250(typed.surname);
            student.nameLetters = lettersOutsideCp1250(typed.name);
            if (!student.surnameLetters.empty())
                student.surnameTyped = typed.surname;
            if (!student.nameLetters.empty())
                student.nameTyped = typed.name;
        }
        report.cutNames += student.cut ? 1 : 0;
        report.students.push_back(std::move(student));
    }
    return report.result;
}

int readStudentImportFile(const std::string &path, StudentImportReport &report)
{
    report = StudentImportReport();
    // Only a regular file is read: opening a named pipe waits for a writer
    // that may never come, and a device may never end.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        report.result = STUDENT_IMPORT_CANNOT_READ;
        report.why = "not a file";
        return report.result;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        report.result = STUDENT_IMPORT_CANNOT_READ;
        report.why = std::strerror(errno);
        return report.result;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // A year holds at most 10,000 students: a file many times that size
        // is no student list, and reading it whole would only stall.
        if (bytes.size() + got > STUDENT_IMPORT_MAX_BYTES) {
            report.result = STUDENT_IMPORT_CANNOT_READ;
            report.why = "the file is larger than " + std::to_string(STUDENT_IMPORT_MAX_BYTES / (1024 * 1024)) + " MB";
            return report.result;
        }
        bytes.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        int error = errno;
        report.result = STUDENT_IMPORT_CANNOT_READ;
        report.why = std::strerror(error);
        return report.result;
    }
    return parseStudentImportText(bytes, report);
}

void refuseUnusableEnrolments(StudentImportReport &report, const std::map<int, std::string> &inUse)
{
    std::vector<ImportedStudent> kept;
    EnrolmentCheck enrolments(inUse);
    report.cutNames = 0;
    for (ImportedStudent &student : report.students) {
        const EnrolmentCheckResult result =
            enrolments.check(student.numbered ? std::optional<long long>(student.enrolNum) : std::nullopt);
        if (result.verdict == ENROLMENT_TAKEN) {
            enrolments.take(student.enrolNum, student.line);
            report.cutNames += student.cut ? 1 : 0;
            kept.push_back(std::move(student));
            continue;
        }
        RefusedStudent refused;
        refused.line = student.line;
        refused.enrolNum = student.enrolNum;
        refused.holder = result.holder;
        refused.earlierLine = result.earlier;
        switch (result.verdict) {
        case ENROLMENT_MISSING: refused.reason = STUDENT_REFUSED_NO_NUMBER; break;
        case ENROLMENT_OUT_OF_RANGE: refused.reason = STUDENT_REFUSED_NEGATIVE; break;
        case ENROLMENT_IN_YEAR: refused.reason = STUDENT_REFUSED_TAKEN; break;
        default: refused.reason = STUDENT_REFUSED_REPEATED; break;
        }
        report.refused.push_back(std::move(refused));
    }
    report.students = std::move(kept);
}
