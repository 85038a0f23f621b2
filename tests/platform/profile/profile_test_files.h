#pragma once
// File helpers shared by the profile store's tests: a private temporary folder per test
// (support/temp_folder.h), whole-file reads and writes, and two faults to inject: files that
// cannot be opened (even when the tests run as root) and writes that fail as on a full disk; and
// a store opened the way one start of the game opens it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/profile/profile_store.h"
#include "support/temp_folder.h"

namespace kestrel {

// Whole file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string contents(size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(contents.data(), std::streamsize(contents.size()));
    return in ? contents : std::string();
}

inline void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    ASSERT_TRUE(out.good()) << "could not write " << path;
}

inline bool exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// A store opened on `path` with its own quiet log, as one start of the game has.
struct OpenedProfile {
    explicit OpenedProfile(const std::string& path) {
        log.setEcho(false);
        store.open(path);
    }
    Log log;
    ProfileStore store{log};
};

// While alive, this thread obeys file permission bits even when it runs as root: root's override
// capabilities are dropped from the thread's effective set (they stay permitted, so the
// destructor can take them back). Capabilities belong to one thread, so nothing else changes.
class PermissionsEnforced {
public:
    PermissionsEnforced() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionsEnforced() {
        if (changed_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

    // True when `path` really cannot be opened for reading now; a test of an unreadable file
    // skips itself when this machine lets the read through anyway.
    static bool blocksReading(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return fd < 0;
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

// While alive, no file of this process can grow past `bytes`: a write beyond it fails with EFBIG,
// as one fails on a full disk, instead of raising SIGXFSZ.
class WritesLimitedTo {
public:
    explicit WritesLimitedTo(rlim_t bytes) {
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0) << "could not limit file sizes";
    }
    ~WritesLimitedTo() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    WritesLimitedTo(const WritesLimitedTo&) = delete;
    WritesLimitedTo& operator=(const WritesLimitedTo&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

// True when `text` holds no byte a terminal would act on: no C0 control, DEL or C1 control.
inline bool hasNoControlCharacters(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0)
            return false;
    }
    return true;
}

}  // namespace kestrel
