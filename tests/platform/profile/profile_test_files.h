#pragma once
// File helpers shared by the profile store's tests: a private temporary folder per test
// (support/temp_folder.h), and whole-file reads and writes.

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

}  // namespace kestrel
