/*
 * Writes one tutor's timetable file for Mailpost and builds Mailpost's argument list.
 * writeMailFile checks the path and the tutor, then passes a writing lambda to
 * replaceFileContents, which fills a temporary file beside the path and renames it over the path.
 * folderOf only names the folder in the error message.
 */
#include "storage/mailhandover.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/records.h"
#include "storage/filereplace.h"

namespace {

int fail(std::string *error, const std::string &what, int err)
{
    // An err of 0 gives the bare text, as for a missing tutor, where no errno applies.
    if (error != nullptr)
        *error = err != 0 ? what + ": " + std::strerror(err) : what;
    return -1;
}

std::string folderOf(const std::string &path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a.csv" gives "/", "out/a.csv" gives "out", and a bare name gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string mailFileName(const std::string &translated)
{
    if (translated.empty() || translated == "." || translated == ".." ||
        translated.find('/') != std::string::npos)
        return MAIL_FILE_DEFAULT_NAME;
    return translated;
}

int writeMailFile(const std::string &path, const std::string &title, int tutorId, const CsvTexts &texts,
                  std::string *error)
{
    if (path.empty())
        return fail(error, "no file name", EINVAL);
    if (getTutorById(tutorId) == nullptr)
        return fail(error, "no such tutor", 0);

    // The mailed file gets what the user's umask allows, as any other file
    // the program writes.
    return replaceFileContents(path, newFileMode(), folderOf(path), error, [&](std::FILE *file) {
        // Cleared so that a failed write that sets no errno reports EIO rather than a stale code.
        errno = 0;
        if (std::fwrite(title.data(), 1, title.size(), file) != title.size() || std::fputs("\n\n", file) == EOF)
            return errno ? errno : EIO;
        if (exportTutorDuzudoder(file, tutorId, texts) != 0)
            return errno ? errno : EIO;
        return 0;
    });
}

std::vector<std::string> mailpostArguments(const std::string &path, const std::string &subject,
                                           const std::string &body)
{
    return {MAILPOST_PROGRAM, path, subject, body};
}
