/*
 * Replaces a file by writing a sibling .tmp, syncing it, then renaming it over the target, so
 * readers find the old content or the new, not a mixture. A failure before the rename leaves the
 * target as it was.
 */
#include "platform/services/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take less than asked: if 6 of 10 bytes go, the next call sends the last 4.
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const fs::path& file, const std::string& data, std::string& error, int* errorNumber) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    auto fail = [&](const char* step) {
        if (errorNumber) *errorNumber = errno;
        error = std::string(step) + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        // close may change errno, which fail reads for its message and number.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("write");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("rename");
    // The new name is an entry in the directory, so that is synced too, on a best-effort basis.
    const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
