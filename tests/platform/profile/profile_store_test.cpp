/*
 * Exercises the profile store through its public calls, both purely in memory and against a file
 * in a temporary folder. The persistence tests share one path: open, set values, save, then open
 * the same file in a second store with its own log and compare what comes back. The log is part of
 * the result, since a load or save that works must leave it empty. A parameterised suite then
 * makes the save itself fail, and the last test checks where the default profile path lands by
 * changing environment variables, which it has to put back.
 */
#include "platform/profile/profile_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/profile/profile_format.h"
#include "platform/profile/profile_test_files.h"
#include "platform/profile/user_data_folder.h"

namespace kestrel {
namespace {

using namespace std::string_literals;

// Built by appending: GCC 12 gives a false -Wrestrict on `"literal" + std::to_string(i)`.
std::string numbered(const char* prefix, size_t i) {
    // The save loop and the check loop both build their keys here, so the same prefix and index
    // must give the same text: "f" and 3 give "f3" each time.
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

class ProfileStoreTest : public testing::Test {
protected:
    // Turning the echo off does not stop the recording: the save failure test does the same and
    // still counts its error line.
    ProfileStoreTest() { log.setEcho(false); }

    // A second store on the same file, as the next start of the game would see it.
    void reopen(ProfileStore& into, Log& intoLog) {
        // The path is taken from the fixture's store, so a test must have opened that store first.
        // The echo goes off before the open because the open may already log.
        intoLog.setEcho(false);
        into.open(store.path());
    }

    // Declaration order matters here: the store is built with the log, and the path from the
    // folder. Destruction runs backwards, so the store is gone before the log it was given.
    Log log;
    ProfileStore store{log};
    TempFolder folder;
    // Only a name at first: no file exists there until a test saves. The store is not opened on it
    // by the fixture, so tests that skip open() run without a file.
    const std::string path = folder.file("profile.kestrel");
};

TEST_F(ProfileStoreTest, AbsentKeysReadAsTheTypeDefaultsOrTheGivenFallback) {
    store.open(path);
    EXPECT_EQ(store.getInt("coins"), 0);
    EXPECT_EQ(store.getFloat("CoinCollected"), 0.0f);
    EXPECT_EQ(store.getString("GameMode"), "");
    EXPECT_EQ(store.getInt("coins", 7), 7);
    EXPECT_EQ(store.getFloat("CoinCollected", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("GameMode", "none"), "none");
    // The reads above, with and without a fallback, must not have stored anything: a getter that
    // inserted its default would show up in all three checks.
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(log.lines().size(), 0u) << "a missing file is a fresh profile, not an error";
}

// The store is never opened here, so this also shows that values can be set and read with no file
// behind them.
TEST_F(ProfileStoreTest, ASetIsLiveAtOnceAndAReadOfAnotherTypeGivesTheFallback) {
    store.setInt("coins", 83886080);
    store.setFloat("CoinCollected", 350.5f);
    store.setString("GameMode", "FirstPerson");
    EXPECT_EQ(store.getInt("coins"), 83886080);
    EXPECT_EQ(store.getFloat("CoinCollected"), 350.5f);
    EXPECT_EQ(store.getString("GameMode"), "FirstPerson");

    // 83886080 is 5 * 2^24 and fits a float exactly, so even a lossless conversion is refused. The
    // fallback of -1 tells a refusal apart from a converted value.
    EXPECT_EQ(store.getFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(store.getString("coins", "x"), "x");
    EXPECT_EQ(store.getInt("CoinCollected", -1), -1) << "no conversion of 350.5 to 350";
    EXPECT_EQ(store.getString("CoinCollected"), "");
    EXPECT_EQ(store.getInt("GameMode"), 0);
    EXPECT_EQ(store.getFloat("GameMode"), 0.0f);
}

TEST_F(ProfileStoreTest, ASetReplacesAValueOfAnyType) {
    store.setInt("key", 5);
    store.setString("key", "text");
    EXPECT_EQ(store.getInt("key"), 0);
    EXPECT_EQ(store.getString("key"), "text");
    store.setFloat("key", 1.5f);
    EXPECT_EQ(store.getString("key"), "");
    EXPECT_EQ(store.getFloat("key"), 1.5f);
    // A key has one entry whatever its type: int, then string, then float leave a single one,
    // holding the last type. The size is an ASSERT because the next line indexes the first
    // element.
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].type, ProfileValueType::Float);
}

TEST_F(ProfileStoreTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEvery) {
    store.setInt("Gun5", 1);
    store.setInt("Gun10", 1);
    store.setString("tutorial", "true");
    store.deleteKey("Gun5");
    // Deleting a key that was never set must do nothing, and in particular must leave "Gun10"
    // alone.
    store.deleteKey("never-set");
    EXPECT_FALSE(store.hasKey("Gun5"));
    EXPECT_EQ(store.getInt("Gun5"), 0);
    EXPECT_EQ(store.getInt("Gun10"), 1);

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("Gun10"));
    EXPECT_FALSE(store.hasKey("tutorial"));
    EXPECT_TRUE(store.entries().empty());
    store.setInt("Gun5", 1);
    EXPECT_EQ(store.getInt("Gun5"), 1) << "the store stays usable after a wipe";
}

// Each stage starts from a clean, saved state, so a dirty flag seen afterwards can only come from
// the call just made. That is why the saves are ASSERTs.
TEST_F(ProfileStoreTest, DirtyTracksRealChangesSinceTheLastSave) {
    store.open(path);
    store.setInt("coins", 10);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());

    store.setInt("coins", 10);
    store.deleteKey("absent");
    EXPECT_FALSE(store.dirty()) << "same value again, or deleting nothing, is no change";

    store.setFloat("coins", 10.0f);
    EXPECT_TRUE(store.dirty()) << "same number as another type is a change";
    ASSERT_TRUE(store.save());

    store.setFloat("f", 0.0f);
    ASSERT_TRUE(store.save());
    // 0.0f == -0.0f is true in C++, so a store that compared values with == would miss this change
    // and never write the sign. The comparison has to look at the bits.
    store.setFloat("f", -0.0f);
    EXPECT_TRUE(store.dirty()) << "-0 is a different float from 0";
    ASSERT_TRUE(store.save());

    store.deleteAll();
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    // The store is already empty, so this second wipe changes nothing, unlike the first one, which
    // removed "coins" and "f".
    store.deleteAll();
    EXPECT_FALSE(store.dirty());
}

TEST_F(ProfileStoreTest, SaveAndReopenGivesTheSameEntries) {
    store.open(path);
    store.setInt("coins", 83886080);
    store.setInt("Sound", 1);
    // The two ends of the int range. The minimum, -2147483648, has no positive counterpart in an
    // int, so reading the digits first and negating them afterwards would overflow.
    store.setInt("min", std::numeric_limits<int>::min());
    store.setInt("max", std::numeric_limits<int>::max());
    store.setFloat("CoinCollected", 350.0f);
    store.setString("GameMode", "FirstPerson");
    store.setString("empty", "");
    ASSERT_TRUE(store.save());
    EXPECT_EQ(log.lines().size(), 0u);

    Log otherLog;
    ProfileStore other(otherLog);
    reopen(other, otherLog);
    EXPECT_EQ(otherLog.lines().size(), 0u);
    EXPECT_FALSE(other.dirty());
    EXPECT_EQ(other.path(), path);
    EXPECT_EQ(other.getInt("coins"), 83886080);
    EXPECT_EQ(other.getInt("Sound"), 1);
    EXPECT_EQ(other.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(other.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(other.getFloat("CoinCollected"), 350.0f);
    EXPECT_EQ(other.getString("GameMode"), "FirstPerson");
    // Asked through hasKey because getString would return "" for an absent key too.
    EXPECT_TRUE(other.hasKey("empty")) << "an empty string is a stored value, not an absent key";

    std::vector<std::string> keys;
    // Keys were set in another order, starting with "coins". In byte order 'C', 'G' and 'S' (0x43,
    // 0x47, 0x53) come before 'c' (0x63).
    for (const ProfileEntry& e : other.entries())
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"CoinCollected", "GameMode", "Sound", "coins",
                                              "empty", "max", "min"}))
        << "sorted by bytes: upper case first";
}

TEST_F(ProfileStoreTest, AWipeThatIsSavedStaysWiped) {
    store.open(path);
    store.setInt("Onetime", 10);
    ASSERT_TRUE(store.save());
    // The second save leaves the file with "Onetime" as the backup, so the reopen below also shows
    // that an empty profile is accepted as it is and not replaced from that backup.
    store.deleteAll();
    ASSERT_TRUE(store.save());

    Log otherLog;
    ProfileStore other(otherLog);
    reopen(other, otherLog);
    EXPECT_TRUE(other.entries().empty());
    EXPECT_EQ(otherLog.lines().size(), 0u);
}

TEST_F(ProfileStoreTest, FloatsComeBackBitForBit) {
    const float kTable[] = {
        0.0f,
        -0.0f,
        0.1f,
        1.0f / 3.0f,
        350.0f,
        -50.25f,
        16777217.0f,  // rounds to 16777216 on the way in; must not drift further
        3.4028235e38f,
        -3.4028235e38f,
        1.17549435e-38f,  // smallest normal
        1.4e-45f,         // smallest subnormal
        std::nextafter(1.0f, 2.0f),
        std::nextafter(0.1f, 0.0f),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
    };
    store.open(path);
    for (size_t i = 0; i < std::size(kTable); ++i)
        store.setFloat(numbered("f", i), kTable[i]);
    // Kept out of the table because only being a NaN is checked for it, not its exact bits.
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.save());

    Log otherLog;
    ProfileStore other(otherLog);
    reopen(other, otherLog);
    EXPECT_EQ(otherLog.lines().size(), 0u);
    for (size_t i = 0; i < std::size(kTable); ++i) {
        // The fallback 12345 is not in the table, so a lost key fails the comparison. With the
        // default of 0 a lost "f0" would pass unnoticed.
        const float back = other.getFloat(numbered("f", i), 12345.0f);
        // Compared as bits, since == would accept 0 in place of -0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(kTable[i]))
            << "value " << i << " (" << kTable[i] << ") came back as " << back;
    }
    EXPECT_TRUE(std::isnan(other.getFloat("nan")));
}

TEST(ProfileFormat, EveryFloatBitPatternSampledRoundTrips) {
    // A wide sample of the whole float range, through the text form and back.
    std::uint32_t bits = 0x2545F491u;
    // The fixed seed makes each run test the same values. It must not be zero, because xorshift
    // maps zero to itself and the sample would be 0.0f throughout.
    std::vector<ProfileEntry> entries;
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13, bits ^= bits >> 17, bits ^= bits << 5;  // xorshift32
        const float value = std::bit_cast<float>(bits);
        // Roughly one pattern in 256 is a NaN and is dropped, so the keys have gaps and a position
        // in the list is not the number in its key.
        if (std::isnan(value)) continue;
        ProfileEntry e;
        e.key = std::to_string(i);
        e.type = ProfileValueType::Float;
        e.floatValue = value;
        entries.push_back(e);
    }
    std::vector<ProfileEntry> back;
    ASSERT_TRUE(decodeProfile(encodeProfile(entries), back).ok());
    // The loop below pairs entries by position, so it needs equal sizes and the order given to the
    // encoder. That order is numeric, "2" before "10", not the byte order a store lists its keys
    // in.
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back[i].floatValue),
                  std::bit_cast<std::uint32_t>(entries[i].floatValue))
            << entries[i].floatValue;
    }
}

TEST_F(ProfileStoreTest, KeysAndStringsOfAnyBytesComeBackUnchanged) {
    // The case with a NUL needs the s suffix: built from a plain literal, the string would end at
    // the NUL and test nothing.
    const std::string kTable[] = {
        "",
        "plain",
        "quote \" and backslash \\ and slash /",
        "line one\nline two\r\n\ttabbed",
        "nul\0inside"s,
        "\x01\x02\x1f\x7f control bytes",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf",     // valid UTF-8: é € 🎯
        "\xff\xfe not UTF-8",                            // bytes no UTF-8 text has
        "cut \xe2\x82",                                  // a sequence cut short
        "\xed\xa0\x80 surrogate",                        // UTF-16 surrogate, invalid in UTF-8
        "\xc0\xaf overlong slash",                       // overlong form
        "\"}, {\"key\": \"injected\", \"int\": 1}]}\n",  // looks like the file's own syntax
        "kestrel-profile 1 crc32=00000000 bytes=0\n",    // looks like the header line
        std::string(100000, 'x') + "\xff",
    };
    store.open(path);
    for (size_t i = 0; i < std::size(kTable); ++i) {
        store.setString(numbered("s", i), kTable[i]);
        // The same bytes are tried as a key too. The suffix turns the empty case into the key
        // "#key" and keeps these keys apart from the numbered ones.
        store.setInt(kTable[i] + "#key", int(i));
    }
    ASSERT_TRUE(store.save());

    Log otherLog;
    ProfileStore other(otherLog);
    reopen(other, otherLog);
    EXPECT_EQ(otherLog.lines().size(), 0u);
    // 14 cases give 28 entries. Text that escaped its quotes, such as the "injected" case, would
    // change this count.
    EXPECT_EQ(other.entries().size(), 2 * std::size(kTable));
    for (size_t i = 0; i < std::size(kTable); ++i) {
        // The fallback "<absent>" separates a lost key from case 0, whose stored value really is
        // empty.
        EXPECT_EQ(other.getString(numbered("s", i), "<absent>"), kTable[i]) << "case " << i;
        EXPECT_EQ(other.getInt(kTable[i] + "#key", -1), int(i)) << "key case " << i;
    }
}

TEST_F(ProfileStoreTest, TheFileIsReadableText) {
    store.open(path);
    store.setInt("coins", 83886080);
    store.setFloat("CoinCollected", 0.1f);
    store.setString("GameMode", "FirstPerson");
    ASSERT_TRUE(store.save());
    const std::string text = readFile(path);
    // rfind with position 0 can only match at the very start, so this asks whether the text begins
    // with the header.
    EXPECT_EQ(text.rfind("kestrel-profile 1 crc32=", 0), 0u) << text;
    EXPECT_NE(text.find("{\"key\": \"coins\", \"int\": 83886080}"), std::string::npos) << text;
    // A float is written as quoted text, and in short form: "0.1", not the 0.100000001 that nine
    // digits would give. Ints stand bare.
    EXPECT_NE(text.find("{\"key\": \"CoinCollected\", \"float\": \"0.1\"}"), std::string::npos)
        << text;
    EXPECT_NE(text.find("{\"key\": \"GameMode\", \"string\": \"FirstPerson\"}"), std::string::npos)
        << text;
}

TEST_F(ProfileStoreTest, EachSaveKeepsThePreviousFileAsTheBackup) {
    store.open(path);
    store.setInt("round", 1);
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(exists(path + ".bak")) << "nothing to back up before the first file exists";
    const std::string first = readFile(path);

    store.setInt("round", 2);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readFile(path + ".bak"), first);
    const std::string second = readFile(path);

    // The third save shows that an existing backup is replaced: it must now hold round 2, where
    // keeping the oldest file would leave round 1.
    store.setInt("round", 3);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readFile(path + ".bak"), second);
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel"),
              (std::vector<std::string>{"profile.kestrel", "profile.kestrel.bak"}))
        << "no temporary files left behind";
}

TEST_F(ProfileStoreTest, OpenRemovesTheLeftoversOfASaveCutShort) {
    store.open(path);
    store.setInt("coins", 1);
    ASSERT_TRUE(store.save());
    // Written by hand to stand for a save that was interrupted. Their contents are no profile, so
    // the reopen must read the main file and not be misled by them.
    writeFile(path + ".tmp", "half a profile");
    writeFile(path + ".bak.tmp", "half a backup");

    Log otherLog;
    ProfileStore other(otherLog);
    reopen(other, otherLog);
    EXPECT_EQ(other.getInt("coins"), 1);
    EXPECT_FALSE(exists(path + ".tmp"));
    EXPECT_FALSE(exists(path + ".bak.tmp"));
}

TEST_F(ProfileStoreTest, WithoutAPathSaveSucceedsAndWritesNothing) {
    store.setInt("coins", 1);
    EXPECT_TRUE(store.path().empty());
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.getInt("coins"), 1);
    EXPECT_EQ(log.lines().size(), 0u);
    // Every name starts with the empty prefix, so this says the folder holds nothing at all.
    EXPECT_TRUE(folder.namesStartingWith("").empty());
}

// No file exists at the path, yet the open still empties the store, and it clears the dirty flag
// the set had raised.
TEST_F(ProfileStoreTest, OpenReplacesWhatWasInMemory) {
    store.setInt("stale", 1);
    store.open(path);
    EXPECT_FALSE(store.hasKey("stale"));
    EXPECT_FALSE(store.dirty());
}

struct SaveFailureCase {
    const char* name;
    const char* target;  // inside the test's folder
    // Runs after open(), to change the world under the store's feet; may be null.
    void (*afterOpen)(const std::string& target);
    // A word the error line must contain, which pins down the step that failed and not just that
    // something did.
    const char* expectedStep;
};

// GoogleTest finds this by argument-dependent lookup and then shows the case's name in its
// messages instead of a dump of the struct's bytes.
void PrintTo(const SaveFailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class ProfileSaveFailureTest : public testing::TestWithParam<SaveFailureCase> {};

// The change to the disk has to come after the open and before the save, so that the open sees an
// ordinary missing file and only the save meets the obstacle. The counts ask for one line in
// total, which also rules out warnings beside the error. The store must stay dirty, since nothing
// reached the disk.
TEST_P(ProfileSaveFailureTest, ASaveThatFailsLogsOnceAndKeepsEverythingInMemory) {
    TempFolder folder;
    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    const std::string target = folder.file(GetParam().target);
    store.open(target);
    if (GetParam().afterOpen) GetParam().afterOpen(target);
    store.setInt("coins", 5);
    store.setString("GameMode", "FirstPerson");

    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(target, LogLevel::Error));
    EXPECT_TRUE(log.contains(GetParam().expectedStep, LogLevel::Error));
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInt("coins"), 5);
    EXPECT_EQ(store.getString("GameMode"), "FirstPerson");
    EXPECT_FALSE(exists(target + ".tmp"));
}

// The two cases stop at different steps. With its parent folder missing, the file cannot even be
// written; with a folder holding the target's name, the writing works and the final rename fails.
const SaveFailureCase kSaveFailures[] = {
    {"FolderMissing", "no-such-folder/profile.kestrel", nullptr, "writing"},
    {"TargetTurnedIntoAFolder", "profile.kestrel",
     [](const std::string& target) {
         // Something else takes the name after the open: the rename cannot replace a folder.
         std::filesystem::create_directories(target + "/inside");
     },
     "renaming"},
};

// The outer param is GoogleTest's description of the instance, the inner one the case itself.
// Names may hold only letters, digits and underscores, so the case names must keep to that.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileSaveFailureTest, testing::ValuesIn(kSaveFailures),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(UserDataFolder, UsesXdgDataHomeThenHomeAndCreatesTheFolder) {
    TempFolder folder;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the setenv calls below may invalidate what getenv returned. After
    // that the old pointers serve only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (folder.path() + "/xdg/").c_str(), 1);
    // The variable is given with a trailing slash, which must not become a double slash in the
    // result. The "xdg" folder does not exist yet either, so both levels have to be created.
    EXPECT_EQ(userDataFolder(), folder.path() + "/xdg/kestrel");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/xdg/kestrel"));
    EXPECT_EQ(defaultProfilePath(), folder.path() + "/xdg/kestrel/profile.kestrel");

    ::setenv("HOME", (folder.path() + "/home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", "relative/path", 1);  // invalid by the XDG rules: ignored
    EXPECT_EQ(userDataFolder(), folder.path() + "/home/.local/share/kestrel");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(userDataFolder(), folder.path() + "/home/.local/share/kestrel");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/home/.local/share/kestrel"));

    // XDG_DATA_HOME is already unset at this point, so it needs restoring only if it existed. HOME
    // was overwritten and has to be removed again if it was absent before.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
}  // namespace kestrel
