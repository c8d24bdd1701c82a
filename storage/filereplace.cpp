#include "storage/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int fail(std::string *error, const std::string &what, int err)
{
    if (error != nullptr)
        *error = what + ": " + std::strerror(err);
    return -1;
}

}  // namespace

mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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
