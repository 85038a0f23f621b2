#include "platform/profile/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrel {

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

// Keeps errno from the failing call, closes, and reports.
bool closeAndFail(int fd, std::string& reason) {
    const int error = errno;
    ::close(fd);
    reason = errnoText(error);
    return false;
}

}  // namespace

ReadStatus readWholeFile(const std::string& path, std::string& contents, std::string& reason) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        reason = errnoText(errno);
        return ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) contents.reserve(size_t(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            closeAndFail(fd, reason);
            return ReadStatus::Failed;
        }
        contents.append(buffer, size_t(got));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool writeFileSynced(const std::string& path, std::string_view contents, std::string& reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = errnoText(errno);
        return false;
    }
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return closeAndFail(fd, reason);
        }
        done += size_t(wrote);
    }
    if (::fsync(fd) != 0) return closeAndFail(fd, reason);
    // close() can report a delayed write error on some file systems (NFS); that is a failure too.
    if (::close(fd) != 0) {
        reason = errnoText(errno);
        return false;
    }
    return true;
}

bool syncFolderOf(const std::string& path, std::string& reason) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = errnoText(errno);
        return false;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) return closeAndFail(fd, reason);
    ::close(fd);
    return true;
}

bool linkOrCopy(const std::string& from, const std::string& to, std::string& reason) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
        reason = errnoText(errno);
        return false;
    }
    if (pathExists(to)) {
        reason = errnoText(EEXIST);
        return false;
    }
    std::string contents;
    if (readWholeFile(from, contents, reason) != ReadStatus::Ok) {
        if (reason.empty()) reason = errnoText(ENOENT);
        return false;
    }
    return writeFileSynced(to, contents, reason);
}

bool renameOver(const std::string& from, const std::string& to, std::string& reason) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = errnoText(errno);
    return false;
}

void removeIfPresent(const std::string& path) {
    ::unlink(path.c_str());
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace kestrel
