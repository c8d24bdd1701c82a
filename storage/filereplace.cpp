#include "storage/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

int fail(std::string *error, const std::string &what, int err)
{
    if (error != nullptr)
        *error = what + ": " + std::strerror(err);
    return -1;
}

// The umask the program started with. umask() is read only by setting it,
// and for that moment a file any other thread creates (the exchange's
// thread opens "sql.log") would get the mask set meanwhile; here that
// happens once, as the program is loaded, before any thread of its own runs.
const mode_t startingUmask = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}();

// The umask as it is now, read without changing it: Linux shows it in
// /proc/self/status ("Umask:\t0022"); without that line, the one the
// program started with (nothing in the program sets another).
mode_t currentUmask()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return startingUmask;
    mode_t mask = startingUmask;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value & 0777);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

}  // namespace

mode_t newFileMode()
{
    return 0666 & ~currentUmask();
}

int replaceFileContents(const std::string &path, mode_t mode, const std::string &folder, std::string *error,
                        const std::function<int(std::FILE *)> &write)
{
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail(error, "cannot create a file in " + folder, errno);
    // mkstemp makes the file private; it gets the mode asked for.
    fchmod(fd, mode);

    std::FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        int err = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(error, "cannot write " + temporary, err);
    }
    int err = write(file);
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

int replaceChosenFile(const std::string &path, std::string *error, const std::function<int(std::FILE *)> &write)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return fail(error, "no file name", EINVAL);

    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0)
        return fail(error, "cannot write " + target.string(), errno);
    struct stat old;
    mode_t mode = stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : newFileMode();
    if (replaceFileContents(target.string(), mode, "the folder of " + target.string(), error, write) != 0)
        return -1;
    // A failure here still leaves a complete file.
    int dir = open(target.parent_path().empty() ? "." : target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}
