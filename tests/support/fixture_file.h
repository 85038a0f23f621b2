#pragma once
// The bytes of a file under tests/fixtures/ (such as the bad inputs fuzzing found, kept in
// tests/fixtures/bad/LOADER/), or "" with a test failure when it can't be read.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kestrel {

inline std::string fixtureFile(const std::string& relative) {
    const std::string path = std::string(KESTREL_TEST_FIXTURES) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "no fixture " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kestrel
