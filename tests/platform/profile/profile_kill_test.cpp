// A save killed at any moment must leave the profile as it was before that save or as that save
// made it, never a mix, a cut-off file or no file. A child process saves two different profiles
// in turn as fast as it can; the parent kills it with SIGKILL at a random moment, reopens the
// profile and checks it, hundreds of times. The second half does the same to the recovery from
// a damaged file: killed at any moment of it, the next start must still find the last good
// profile. (A kill loses no written data, so this proves the order of the steps, not the fsyncs;
// those matter only when the machine itself goes down.)

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <functional>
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
constexpr int kRecoveryKills = 300;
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

// Runs `work` in a child process, which first tells the parent it has started, kills the child
// with SIGKILL `delay` later and reaps it. `work` never returns; it ends the child with an exit
// status of its own (>= 2) when it finds something wrong.
void runAndKill(const std::function<void()>& work, std::chrono::microseconds delay) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that died
        ::close(pipeEnds[0]);
        const char ready = 1;
        if (::write(pipeEnds[1], &ready, 1) != 1) ::_exit(3);
        work();
        ::_exit(4);
    }
    ::close(pipeEnds[1]);
    char ready = 0;
    const bool started = ::read(pipeEnds[0], &ready, 1) == 1;
    ::close(pipeEnds[0]);
    if (started) std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child died before it began";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself (exit status " << WEXITSTATUS(status)
        << ": 2 = a save failed, 4 = never killed, 5 = a recovery found the wrong profile)";
}

// How long `step` takes here, the median of a few runs, so that the kill delays can cover whole
// runs of it rather than only their first part.
Clock::duration typicalDuration(const std::function<void(int)>& step) {
    std::vector<Clock::duration> runs;
    for (int i = 0; i < 7; ++i) {
        const Clock::time_point start = Clock::now();
        step(i);
        runs.push_back(Clock::now() - start);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Kill delays up to two runs of a step long: kills land in the first run, the second, and
// between them.
std::uniform_int_distribution<long> killDelays(Clock::duration typical, long atLeast) {
    using std::chrono::microseconds;
    return std::uniform_int_distribution<long>(
        200, std::clamp<long>(2 * std::chrono::duration_cast<microseconds>(typical).count(),
                              atLeast, 20000));
}

TEST(ProfileKillTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewProfile) {
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    const std::vector<ProfileEntry> a = profileA();
    const std::vector<ProfileEntry> b = profileB();

    // Start from a saved A, and learn how long one save takes here.
    Clock::duration typicalSave{};
    {
        Log log;
        log.setEcho(false);
        ProfileStore store(log);
        store.open(path);
        typicalSave = typicalDuration([&](int i) {
            fill(store, i % 2 ? b : a);
            ASSERT_TRUE(store.save());
        });
    }
    using std::chrono::microseconds;
    std::uniform_int_distribution<long> delay = killDelays(typicalSave, 3000);
    const long longestDelay = delay.max();

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // The exact bytes each profile saves as: every file the kills leave must be one of them.
    const std::string fileA = encodeProfile(a);
    const std::string fileB = encodeProfile(b);

    int sawA = 0, sawB = 0, leftTemporary = 0;
    const Clock::time_point start = Clock::now();
    auto current = std::make_unique<OpenedProfile>(path);
    for (int kill = 0; kill < kKills; ++kill) {
        // The child saves A and B in turn, starting with the one the parent did not just find.
        ProfileStore& store = current->store;
        ASSERT_NO_FATAL_FAILURE(runAndKill(
            [&] {
                bool nextIsA = !sameEntries(store.entries(), a);
                const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
                while (Clock::now() < giveUp) {
                    fill(store, nextIsA ? a : b);
                    if (!store.save()) ::_exit(2);
                    nextIsA = !nextIsA;
                }
            },
            microseconds(delay(random))));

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

// Generation `n` of the profile: A or B by turns, with its number, sorted by key.
std::vector<ProfileEntry> generation(int n) {
    std::vector<ProfileEntry> profile = n % 2 ? profileA() : profileB();
    profile.push_back(intEntry("generation", n));
    std::sort(profile.begin(), profile.end(),
              [](const ProfileEntry& x, const ProfileEntry& y) { return x.key < y.key; });
    return profile;
}

// Damage as a disk or a cut-short copy leaves it: the file's start only. Written in place, not
// atomically, so a kill can cut the damage short too.
bool damage(const std::string& path, const std::string& goodFile) {
    const std::string start = goodFile.substr(0, 100);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool wrote = std::fwrite(start.data(), 1, start.size(), file) == start.size();
    return std::fclose(file) == 0 && wrote;
}

TEST(ProfileKillTest, ARecoveryKilledAtAnyMomentLeavesTheLastGoodProfileToFind) {
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");

    // Learn how long one recovery (a damaged file, the backup read and copied back) takes here.
    Clock::duration typicalRecovery{};
    {
        Log log;
        log.setEcho(false);
        ProfileStore store(log);
        store.open(path);
        fill(store, generation(0));
        ASSERT_TRUE(store.save());
        ASSERT_TRUE(store.save());
        const std::string file = encodeProfile(generation(0));
        typicalRecovery = typicalDuration([&](int) {
            ASSERT_TRUE(damage(path, file));
            store.open(path);
        });
        ASSERT_TRUE(sameEntries(store.entries(), generation(0)));
    }
    using std::chrono::microseconds;
    std::uniform_int_distribution<long> delay = killDelays(typicalRecovery, 1000);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    int foundDamaged = 0, foundRestored = 0, foundMissing = 0, keptAside = 0;
    const Clock::time_point start = Clock::now();
    for (int kill = 0; kill < kRecoveryKills; ++kill) {
        // The state two saves leave, the last one then damaged: the backup holds generation
        // `expected`, the main file the start of the next one. The backup's generation is the last
        // good profile, and every start from here on must find it.
        const int expected = kill + 1;
        const std::vector<ProfileEntry> expectedProfile = generation(expected);
        const std::string expectedFile = encodeProfile(expectedProfile);
        writeFile(path + ".bak", expectedFile);
        ASSERT_TRUE(damage(path, encodeProfile(generation(expected + 1))));

        // The child starts the game on the damaged file, and again and again, damaging the
        // restored file each time, until killed.
        ASSERT_NO_FATAL_FAILURE(runAndKill(
            [&] {
                const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
                while (Clock::now() < giveUp) {
                    OpenedProfile started(path);
                    if (!sameEntries(started.store.entries(), expectedProfile)) ::_exit(5);
                    if (!damage(path, expectedFile)) ::_exit(6);
                }
            },
            microseconds(delay(random))));

        ASSERT_EQ(readFile(path + ".bak"), expectedFile)
            << "kill " << kill << ": the backup, the only good copy, changed";
        if (!exists(path)) {
            ++foundMissing;
        } else if (readFile(path) == expectedFile) {
            ++foundRestored;
        } else {
            std::vector<ProfileEntry> ignored;
            ASSERT_FALSE(decodeProfile(readFile(path), ignored).ok())
                << "kill " << kill << " left a good main file that is not the last good profile";
            ++foundDamaged;
        }
        // Copies of the damaged file pile up with every recovery; they are not the subject here.
        for (const std::string& name : folder.namesStartingWith("profile.kestrel.bad-")) {
            std::filesystem::remove(folder.file(name));
            ++keptAside;
        }

        const OpenedProfile next(path);
        const std::vector<LogLine> lines = next.log.lines();
        ASSERT_TRUE(sameEntries(next.store.entries(), expectedProfile))
            << "kill " << kill << ": the next start found " << next.store.entries().size()
            << " entries, generation " << next.store.getInt("generation", -1) << ", not "
            << expected << (lines.empty() ? "" : ": " + lines[0].text);
        ASSERT_EQ(readFile(path), expectedFile) << "kill " << kill << ": not restored at open";
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Kills must have landed before the restore's rename and after it, or the test proved less
    // than it claims.
    EXPECT_GT(foundDamaged, 0);
    EXPECT_GT(foundRestored, 0);
    std::printf(
        "[ kill test ] %d kills during recovery in %.2f s (one recovery takes %.2f ms, delays 0.2 "
        "to %.1f ms): main file found damaged %d, restored %d, missing %d times; %d bad copies "
        "kept\n",
        kRecoveryKills, seconds, std::chrono::duration<double, std::milli>(typicalRecovery).count(),
        delay.max() / 1000.0, foundDamaged, foundRestored, foundMissing, keptAside);
    RecordProperty("recoveryKills", kRecoveryKills);
}

}  // namespace
}  // namespace kestrel
