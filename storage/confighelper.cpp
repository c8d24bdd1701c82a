#include "storage/confighelper.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

const char pathKey[] = "last_file=";  // 10 characters
const char languageKey[] = "language=";  // 9 characters
constexpr size_t pathKeyLength = sizeof(pathKey) - 1;
constexpr size_t languageKeyLength = sizeof(languageKey) - 1;

// A line longer than any path the system allows is damage, not a path.
constexpr size_t maxLineLength = 4096 + pathKeyLength;
// Language numbers name the language files; anything beyond this is damage.
constexpr int maxLanguage = 9999;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int negativeErrno()
{
    return errno > 0 ? -errno : -1;
}

// One line without its line end ("\n", or "\r\n" from a file edited
// elsewhere). false at the end of the file or for an overlong line (the rest
// of such a line is skipped).
bool readLine(std::FILE *file, std::string &line)
{
    line.clear();
    bool any = false;
    bool tooLong = false;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < maxLineLength)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any && !tooLong;
}

// The number after the key: optional spaces, digits, optional trailing
// spaces; -1 for anything else.
int parseLanguage(const std::string &text)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        pos++;
    int value = 0;
    size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value > maxLanguage)
            return -1;
        pos++;
        digits++;
    }
    while (pos < text.size() && text[pos] == ' ')
        pos++;
    if (digits == 0 || pos != text.size() || value < 1)
        return -1;
    return value;
}

bool fileExists(const std::string &path)
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

} // namespace

int readConfig(const std::string &fileName, std::string *path, int *language, int *damaged)
{
    if (damaged)
        *damaged = 0;
    File file(std::fopen(fileName.c_str(), "r"));
    if (!file) {
        int result = negativeErrno();
        if (language)
            *language = CONFIG_DEFAULT_LANGUAGE;
        return result;
    }
    // Each line must begin with its key: a first line of anything else
    // would give a garbled path (and start-up would name a file that is
    // not there). What does not read keeps its default, and is told.
    std::string line;
    std::string readPath;
    bool bad = false;
    bool havePath = readLine(file.get(), line) && line.compare(0, pathKeyLength, pathKey) == 0;
    if (havePath)
        readPath = line.substr(pathKeyLength);
    else
        bad = true;
    int readLanguage = CONFIG_DEFAULT_LANGUAGE;
    if (readLine(file.get(), line) && line.compare(0, languageKeyLength, languageKey) == 0) {
        int number = parseLanguage(line.substr(languageKeyLength));
        if (number > 0)
            readLanguage = number;
        else
            bad = true;
    } else {
        bad = true;
    }
    if (damaged)
        *damaged = bad ? 1 : 0;

    if (havePath && path)
        *path = readPath;
    if (language)
        *language = readLanguage;
    return fileExists(havePath ? readPath : (path ? *path : std::string())) ? 1 : 0;
}

int writeConfig(const std::string &fileName, const std::string &path, int language)
{
    File file(std::fopen(fileName.c_str(), "w"));
    if (!file)
        return negativeErrno();
    // A line break inside the path would shift the language into a third
    // line; such a path is not kept (start-up then opens no last document).
    std::string safePath = path.find_first_of("\r\n") == std::string::npos ? path : std::string();
    bool written = std::fprintf(file.get(), "%s%s\n%s%d\n", pathKey, safePath.c_str(), languageKey, language) >= 0;
    int closed = std::fclose(file.release());
    if (!written || closed != 0)
        return negativeErrno();
    return 0;
}
