/*
 * Reads, writes, links and renames files through POSIX calls, turning errno into a readable
 * reason. Replacing a file so that it survives a crash takes three steps in order:
 * writeFileSynced() to a temporary name, renameOver() onto the real one, then syncFolderOf() to
 * make the new name durable. The functions share no state and enforce no order, so the sequence is
 * up to the caller.
 */
#include "platform/profile/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

// How a log line names what sits where a file was expected.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a fifo";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

// Empties `contents` before anything can fail, but after ReadFailed it may hold the bytes read so
// far.
Status readWholeFile(const std::string& path, std::string& contents) {
    contents.clear();
    auto fail = [](FailureKind kind, std::string why) {
        return Status::failure(kind, {}, std::move(why));
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return fail(FailureKind::Missing, "");
        return fail(FailureKind::Unreadable, errnoText(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(FailureKind::NotAFile, kindOf(info.st_mode));
    }
    // O_NONBLOCK: should a fifo take the name between the stat and the open, the open must not
    // wait for a writer; the fstat below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail(FailureKind::Missing, "");
        return fail(FailureKind::Unreadable, errnoText(errno));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(FailureKind::NotAFile, kindOf(info.st_mode));
    }
    // The size is only a hint for the allocation; the loop reads to end of file even if the length
    // has changed since.
    if (info.st_size > 0) contents.reserve(size_t(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            std::string reason;
            closeAndFail(fd, reason);
            return fail(FailureKind::ReadFailed, reason);
        }
        contents.append(buffer, size_t(got));
    }
    ::close(fd);
    return Status::success();
}

// Follows links by hand to get the final name, even of a file not there yet. A rename onto the
// link's own name would replace the link instead of its target.
bool resolveLinks(const std::string& path, std::string& target, std::string& reason) {
    // The kernel's own limit on links followed in one lookup.
    constexpr int kMaxLinks = 40;
    target = path;
    // Forty links pass, since the 41st readlink finds the plain name; a 41st link ends in ELOOP.
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        char text[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), text, sizeof text);
        if (length < 0) {
            // Not a link (EINVAL) or nothing there yet (ENOENT, ENOTDIR): this is the name.
            if (errno == EINVAL || errno == ENOENT || errno == ENOTDIR) return true;
            reason = errnoText(errno);
            return false;
        }
        // readlink() cuts long text silently, so a full buffer may be a truncated name.
        if (size_t(length) == sizeof text) {
            reason = errnoText(ENAMETOOLONG);
            return false;
        }
        const std::string linkText(text, size_t(length));
        const size_t slash = target.rfind('/');
        // Relative link text counts from the link's own folder: "/a/b" holding "c/d" becomes
        // "/a/c/d".
        if (linkText[0] == '/' || slash == std::string::npos)
            target = linkText;
        else
            target = target.substr(0, slash + 1) + linkText;
    }
    reason = errnoText(ELOOP);
    return false;
}

FileIdentity fileIdentity(const std::string& path) {
    struct stat info {};
    FileIdentity identity;
    // lstat describes a link itself, not what it points to.
    if (::lstat(path.c_str(), &info) != 0) return identity;
    identity.known = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = (unsigned long long)info.st_size;
    identity.modifiedSeconds = (unsigned long long)info.st_mtim.tv_sec;
    identity.modifiedNanoseconds = (unsigned long long)info.st_mtim.tv_nsec;
    return identity;
}

// Truncates in place, so a failure can leave a partial file under `path`.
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
        // write() may accept fewer bytes than asked; the loop resumes after them.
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

// Syncing a file does not guarantee its folder entry. "x" syncs ".", "/x" syncs "/", and "/a/x"
// syncs "/a".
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
    // Some file systems cannot sync a folder and answer with these errors, which count as success.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) return closeAndFail(fd, reason);
    ::close(fd);
    return true;
}

// After a successful link both names share one inode, so writing in place through one changes the
// other; renaming over one does not.
bool linkOrCopy(const std::string& from, const std::string& to, std::string& reason) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
        reason = errnoText(errno);
        return false;
    }
    // link() refuses an existing target, but writeFileSynced() would truncate it, so the copy path
    // checks first.
    if (pathExists(to)) {
        reason = errnoText(EEXIST);
        return false;
    }
    std::string contents;
    if (Status read = readWholeFile(from, contents); !read) {
        reason = read.message().empty() ? errnoText(ENOENT) : read.message();
        return false;
    }
    return writeFileSynced(to, contents, reason);
}

// Both names must be on one file system, otherwise rename() fails with EXDEV.
bool renameOver(const std::string& from, const std::string& to, std::string& reason) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = errnoText(errno);
    return false;
}

void removeIfPresent(const std::string& path) {
    ::unlink(path.c_str());
}

// Uses lstat, so a dangling link counts as present.
bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace kestrel
