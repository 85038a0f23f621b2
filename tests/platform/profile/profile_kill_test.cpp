// A save killed at any moment must leave the profile as it was before that save or as that save
// made it, never a mix, a cut-off file or no file. A child process saves two different profiles
// in turn as fast as it can; the parent kills it with SIGKILL at a random moment, reopens the
// profile and checks it, hundreds of times. (A kill loses no written data, so this proves the
// order of the steps, not the fsyncs; those matter only when the machine itself goes down.)

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/profile/profile_format.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/profile_test_files.h"

namespace kestrel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 250;
// Big enough that writing a save takes a while, so kills land inside the write as well as
// between the steps around it.
constexpr size_t kBigString = 64 * 1024;

ProfileEntry intEntry(std::string key, int value) {
    return {std::move(key), ProfileValueType::Int, value, 0, ""};
}
ProfileEntry floatEntry(std::string key, float value) {
    return {std::move(key), ProfileValueType::Float, 0, value, ""};
}
ProfileEntry stringEntry(std::string key, std::string value) {
    return {std::move(key), ProfileValueType::String, 0, 0, std::move(value)};
}

// Two profiles that differ in every key they share, in their key sets and in their sizes, so any
// mix of the two, and any cut, shows. Sorted by key, as entries() returns them.
std::vector<ProfileEntry> profileA() {
    return {floatEntry("CoinCollected", 1.5f),
            stringEntry("GameMode", "FirstPerson"),
            intEntry("Gun5", 1),
            stringEntry("big", std::string(kBigString, 'a') + "\"end A\"\n"),
            intEntry("coins", 1111),
            intEntry("onlyInA", 1)};
}
std::vector<ProfileEntry> profileB() {
    return {floatEntry("CoinCollected", -2.25f),
            stringEntry("GameMode", "B \"mode\"\n"),
            intEntry("Gun5", 0),
            stringEntry("big", std::string(kBigString + 4321, 'b')),
            intEntry("coins", 2222),
            floatEntry("onlyInB", 7.0f)};
}

bool sameEntries(const std::vector<ProfileEntry>& a, const std::vector<ProfileEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].intValue != b[i].intValue ||
            std::bit_cast<std::uint32_t>(a[i].floatValue) !=
                std::bit_cast<std::uint32_t>(b[i].floatValue) ||
            a[i].stringValue != b[i].stringValue)
            return false;
    }
    return true;
}

void fill(ProfileStore& store, const std::vector<ProfileEntry>& profile) {
    store.deleteAll();
    for (const ProfileEntry& e : profile) {
        switch (e.type) {
            case ProfileValueType::Int:
                store.setInt(e.key, e.intValue);
                break;
            case ProfileValueType::Float:
                store.setFloat(e.key, e.floatValue);
                break;
            case ProfileValueType::String:
                store.setString(e.key, e.stringValue);
                break;
        }
    }
}

// The child: with the store the parent just opened and checked, say so through the pipe, then
// save A and B in turn until killed.
[[noreturn]] void saveForever(ProfileStore& store, int readyPipe) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that died
    const std::vector<ProfileEntry> a = profileA();
    const std::vector<ProfileEntry> b = profileB();
    bool nextIsA = !sameEntries(store.entries(), a);
    const char ready = 1;
    if (::write(readyPipe, &ready, 1) != 1) ::_exit(3);
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < giveUp) {
        fill(store, nextIsA ? a : b);
        if (!store.save()) ::_exit(2);
        nextIsA = !nextIsA;
    }
    ::_exit(4);
}

// A store with its own quiet log, as one start of the game has.
struct OpenedProfile {
    explicit OpenedProfile(const std::string& path) {
        log.setEcho(false);
        store.open(path);
    }
    Log log;
    ProfileStore store{log};
};

TEST(ProfileKillTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewProfile) {
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    const std::vector<ProfileEntry> a = profileA();
    const std::vector<ProfileEntry> b = profileB();

    // Start from a saved A, and learn how long one save takes here so the kill delays cover
    // whole saves rather than only their first part.
    std::vector<Clock::duration> saves;
    {
        Log log;
        log.setEcho(false);
        ProfileStore store(log);
        store.open(path);
        for (int i = 0; i < 7; ++i) {
            fill(store, i % 2 ? b : a);
            const Clock::time_point start = Clock::now();
            ASSERT_TRUE(store.save());
            saves.push_back(Clock::now() - start);
        }
    }
    std::sort(saves.begin(), saves.end());
    const Clock::duration typicalSave = saves[saves.size() / 2];
    using std::chrono::microseconds;
    // Up to two saves long: kills land in the first save, the second, and between them.
    const long longestDelay = std::clamp<long>(
        2 * std::chrono::duration_cast<microseconds>(typicalSave).count(), 3000, 20000);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(200, longestDelay);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // The exact bytes each profile saves as: every file the kills leave must be one of them.
    const std::string fileA = encodeProfile(a);
    const std::string fileB = encodeProfile(b);

    int sawA = 0, sawB = 0, leftTemporary = 0;
    const Clock::time_point start = Clock::now();
    auto current = std::make_unique<OpenedProfile>(path);
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            saveForever(current->store, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char ready = 0;
        const bool started = ::read(pipeEnds[0], &ready, 1) == 1;
        ::close(pipeEnds[0]);
        if (started) std::this_thread::sleep_for(microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the saving child died before it began";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child stopped by itself (exit status " << WEXITSTATUS(status)
            << ": 2 = a save failed)";

        if (exists(path + ".tmp") || exists(path + ".bak.tmp")) ++leftTemporary;
        const std::string mainFile = readFile(path);
        ASSERT_TRUE(mainFile == fileA || mainFile == fileB)
            << "kill " << kill << " left a main file of " << mainFile.size() << " bytes";
        // The backup must be whole too: it is what a later bad file falls back to.
        if (exists(path + ".bak")) {
            const std::string backup = readFile(path + ".bak");
            ASSERT_TRUE(backup == fileA || backup == fileB)
                << "kill " << kill << " left a backup of " << backup.size() << " bytes";
        }

        // What the next start of the game sees; the next child carries on from it.
        current = std::make_unique<OpenedProfile>(path);
        ASSERT_EQ(current->log.lines().size(), 0u)
            << "kill " << kill << ": " << current->log.lines()[0].text;
        const std::vector<ProfileEntry> found = current->store.entries();
        const bool isA = sameEntries(found, a);
        const bool isB = sameEntries(found, b);
        ASSERT_TRUE(isA || isB) << "kill " << kill << " left " << found.size()
                                << " entries that are neither profile";
        sawA += isA;
        sawB += isB;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Both outcomes must occur, or the kills never landed after a finished save and the test
    // proved less than it claims.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    std::printf(
        "[ kill test ] %d kills in %.2f s (one save takes %.2f ms, delays 0.2 to %.1f ms): "
        "%d found A, %d found B, %d left a temporary file behind\n",
        kKills, seconds, std::chrono::duration<double, std::milli>(typicalSave).count(),
        longestDelay / 1000.0, sawA, sawB, leftTemporary);
    RecordProperty("kills", kKills);
    RecordProperty("killsMidWrite", leftTemporary);
}

}  // namespace
}  // namespace kestrel
