// scripts/bench's own arguments: --help tells how it works and what its exit codes mean without
// building or running anything; an argument it does not know is refused with the usage.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Ran {
    int exitCode;
    std::string output;  // stdout and stderr together
};

Ran bench(const std::string& args) {
    const std::string command = "'" KESTREL_SOURCE_DIR "/scripts/bench' " + args + " 2>&1";
    Ran ran{-1, ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        ran.output += char(c);
    const int status = ::pclose(pipe);
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(BenchCommand, HelpSaysHowAndTheExitCodesWithoutBuilding) {
    for (const char* help : {"--help", "-h", "'Firing' --help"}) {
        const Ran ran = bench(help);
        EXPECT_EQ(ran.exitCode, 0) << help;
        EXPECT_EQ(ran.output.rfind("usage: scripts/bench [FILTER]", 0), 0u) << ran.output;
        EXPECT_NE(ran.output.find("Exit: 0 every goal measured was met"), std::string::npos);
        EXPECT_NE(ran.output.find("3 a goal missed"), std::string::npos);
        EXPECT_EQ(ran.output.find("build:"), std::string::npos) << help << ": " << ran.output;
    }
}

TEST(BenchCommand, AnArgumentItDoesNotKnowIsRefusedWithTheUsage) {
    const Ran ran = bench("Firing --rounds=3 --fast");
    EXPECT_EQ(ran.exitCode, 1);
    EXPECT_EQ(ran.output.rfind("scripts/bench: unknown argument '--fast'\nusage:", 0), 0u)
        << ran.output;
}

}  // namespace
