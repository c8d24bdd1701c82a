#include "storage/mailhandover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/records.h"

namespace {

int fail(std::string *error, const std::string &what, int err)
{
    if (error != nullptr)
        *error = err != 0 ? what + ": " + std::strerror(err) : what;
    return -1;
}

std::string folderOf(const std::string &path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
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

    // The temporary lives beside the file, so the rename stays on one file
    // system and replaces the old file in one step.
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail(error, "cannot create a file in " + folderOf(path), errno);
    // mkstemp makes the file private; the mailed file gets what the
    // user's umask allows, as any other file the program writes.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    std::FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        int err = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(error, "cannot write " + temporary, err);
    }
    int err = 0;
    errno = 0;
    if (std::fwrite(title.data(), 1, title.size(), file) != title.size() || std::fputs("\n\n", file) == EOF)
        err = errno ? errno : EIO;
    if (!err && exportTutorDuzudoder(file, tutorId, texts) != 0)
        err = errno ? errno : EIO;
    if (!err && std::fflush(file) != 0)
        err = errno ? errno : EIO;
    if (!err && fsync(fileno(file)) != 0)
        err = errno ? errno : EIO;
    // errno is kept from the failing step: fclose may overwrite it.
    if (std::fclose(file) != 0 && !err)
        err = errno ? errno : EIO;
    if (err) {
        unlink(temporary.c_str());
        return fail(error, "cannot write " + path, err);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        err = errno;
        unlink(temporary.c_str());
        return fail(error, "cannot replace " + path, err);
    }
    return 0;
}

std::vector<std::string> mailpostArguments(const std::string &path, const std::string &subject,
                                           const std::string &body)
{
    return {MAILPOST_PROGRAM, path, subject, body};
}
