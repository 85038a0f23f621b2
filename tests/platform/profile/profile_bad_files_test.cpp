// What the store does with files it cannot trust: each one is reported once, by name, moved
// aside untouched for inspection, and replaced by the backup or an empty profile.

#include <gtest/gtest.h>

#include <string>

#include "platform/profile/crc32.h"
#include "platform/profile/profile_format.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/profile_test_files.h"
#include "support/fixture_file.h"

namespace kestrel {
namespace {

// A frame with a correct header around any payload, to reach the checks behind the checksum.
std::string framed(const std::string& payload) {
    return profileHeader(payload) + "\n" + payload;
}

// The file a real save of a small profile makes.
std::string goodFile() {
    std::vector<ProfileEntry> entries(3);
    entries[0].key = "CoinCollected";
    entries[0].type = ProfileValueType::Float;
    entries[0].floatValue = 350;
    entries[1].key = "GameMode";
    entries[1].type = ProfileValueType::String;
    entries[1].stringValue = "FirstPerson";
    entries[2].key = "coins";
    entries[2].type = ProfileValueType::Int;
    entries[2].intValue = 83886080;
    return encodeProfile(entries);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct BadFileCase {
    const char* name;
    std::string contents;
    const char* problem;  // part of the log line that says what is wrong
};

std::vector<BadFileCase> badFiles() {
    const std::string good = goodFile();
    return {
        {"Empty", "", "is empty"},
        {"TruncatedPayload", good.substr(0, good.size() / 2), "is truncated"},
        {"TruncatedLastByte", good.substr(0, good.size() - 1), "is truncated"},
        {"TruncatedInHeader", good.substr(0, 20), "is truncated"},
        {"NotTheFormat", "{\"coins\": 83886080}\n", "is not a profile file"},
        {"BinaryGarbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "is not a profile file"},
        {"TamperedValue", replaced(good, "83886080", "99999999"), "fails its checksum"},
        {"TamperedKey", replaced(good, "\"coins\"", "\"Coins\""), "fails its checksum"},
        {"StrayBytesAfterTheEnd", good + "\n", "1 stray byte after its end"},
        {"DamagedHeader", replaced(good, "crc32=", "crc32=+"), "damaged header"},
        {"NewerFormat", replaced(good, "kestrel-profile 1 ", "kestrel-profile 2 "),
         "format version 2"},
        {"PayloadNotJson", framed("{\"entries\": [\n"), "not valid JSON"},
        {"PayloadNumberBeyondADouble",
         framed("{\"entries\": [{\"key\": \"a\", \"int\": 1e400}]}\n"),
         "not valid JSON (payload line 1, column 34: number overflow parsing '1e400')"},
        {"FuzzRawByteInString", framed(fixtureFile("bad/profile_file/raw-byte-in-string.json")),
         "invalid string: missing closing quote; last read: '\"\\x7fL'"},
        {"PayloadNestedTooDeep", framed(std::string(100000, '[') + std::string(100000, ']')),
         "not valid JSON (payload line 1, column 513: nested deeper than 512 levels)"},
        {"ControlCharactersInAFieldName",
         framed("{\"entries\": [{\"key\": \"a\", \"int\": 1, \"\\n\\u001b\": 2}]}\n"),
         "at entries[0].\\n\\x1b: is not a known field"},
        {"PayloadWithoutEntries", framed("{\"coins\": 5}\n"),
         "at the top level: is not an object with an \"entries\" array"},
        {"DuplicateKey",
         framed("{\"entries\": [{\"key\": \"a\", \"int\": 1}, {\"key\": \"a\", \"int\": 2}]}\n"),
         "at entries[1]: repeats the key of entries[0]"},
        {"IntOutOfRange", framed("{\"entries\": [{\"key\": \"a\", \"int\": 2147483648}]}\n"),
         "at entries[0].int: is not a 32-bit integer"},
        {"IntWithFraction", framed("{\"entries\": [{\"key\": \"a\", \"int\": 1.5}]}\n"),
         "at entries[0].int: is not a 32-bit integer"},
        {"FloatNotANumber", framed("{\"entries\": [{\"key\": \"a\", \"float\": \"1.5x\"}]}\n"),
         "at entries[0].float: is not a 32-bit float"},
        {"TwoValues", framed("{\"entries\": [{\"key\": \"a\", \"int\": 1, \"string\": \"\"}]}\n"),
         "at entries[0]: needs exactly one of"},
        {"NoKey", framed("{\"entries\": [{\"int\": 1}]}\n"), "at entries[0]: has no \"key\""},
        {"BadHex", framed("{\"entries\": [{\"key\": \"a\", \"stringHex\": \"abc\"}]}\n"),
         "at entries[0].stringHex: is not a string of hex byte pairs"},
    };
}

struct Scenario {
    BadFileCase file;
    bool goodBackup;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.file.name << (scenario.goodBackup ? " with a good backup" : " without backup");
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> all;
    for (const BadFileCase& file : badFiles()) {
        all.push_back({file, true});
        all.push_back({file, false});
    }
    return all;
}

class ProfileBadFileTest : public testing::TestWithParam<Scenario> {
protected:
    ProfileBadFileTest() { log.setEcho(false); }

    // Makes a backup the way the store does: two saves, the first becomes "<path>.bak".
    void saveABackupWithCoins(int coins) {
        Log saveLog;
        saveLog.setEcho(false);
        ProfileStore writer(saveLog);
        writer.open(path);
        writer.setInt("coins", coins);
        ASSERT_TRUE(writer.save());
        writer.setInt("coins", coins + 1);
        ASSERT_TRUE(writer.save());
        ASSERT_TRUE(exists(path + ".bak"));
    }

    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    Log log;
    ProfileStore store{log};
};

TEST_P(ProfileBadFileTest, IsLoggedOnceKeptAsideAndReplacedByTheBackupOrAFreshProfile) {
    const Scenario& scenario = GetParam();
    if (scenario.goodBackup) saveABackupWithCoins(42);
    writeFile(path, scenario.file.contents);

    store.open(path);

    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("profile: " + path + " ", LogLevel::Error));
    EXPECT_TRUE(log.contains(scenario.file.problem, LogLevel::Error))
        << (log.lines().empty() ? "no line" : log.lines()[0].text);

    const std::vector<std::string> kept = folder.namesStartingWith("profile.kestrel.bad-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(folder.file(kept[0])), scenario.file.contents) << "kept as it was found";
    EXPECT_TRUE(log.contains(kept[0], LogLevel::Error)) << "the line says where it went";

    if (scenario.goodBackup) {
        EXPECT_EQ(store.getInt("coins"), 42);
        EXPECT_EQ(store.entries().size(), 1u);
        EXPECT_TRUE(log.contains("loaded the backup", LogLevel::Error));
    } else {
        EXPECT_TRUE(store.entries().empty());
        EXPECT_TRUE(log.contains("starts empty", LogLevel::Error));
    }
    EXPECT_FALSE(store.dirty());

    // A good main file is back at once, so the next start finds it even if this run never
    // saves, and says nothing.
    Log nextLog;
    nextLog.setEcho(false);
    ProfileStore next(nextLog);
    next.open(path);
    EXPECT_EQ(nextLog.lines().size(), 0u);
    EXPECT_EQ(next.getInt("coins"), scenario.goodBackup ? 42 : 0);
    EXPECT_EQ(next.entries().size(), scenario.goodBackup ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileBadFileTest, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& param) {
                             return std::string(param.param.file.name) +
                                    (param.param.goodBackup ? "_WithBackup" : "_NoBackup");
                         });

class ProfileOpenTest : public testing::Test {
protected:
    ProfileOpenTest() { log.setEcho(false); }
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    Log log;
    ProfileStore store{log};
};

TEST_F(ProfileOpenTest, AMissingFileIsAFreshProfileWithoutComplaint) {
    writeFile(path + ".bak", goodFile());  // a missing main file is not a reason to use it
    store.open(path);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(folder.namesStartingWith("profile.kestrel.bad-").empty());
}

TEST_F(ProfileOpenTest, AFolderInPlaceOfTheFileIsReportedAndMovedAside) {
    std::filesystem::create_directory(path);
    store.open(path);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains(path + " cannot be read", LogLevel::Error));
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel.bad-").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "a real profile file took its place";
}

TEST_F(ProfileOpenTest, ABadBackupBehindABadFileIsReportedTooAndTheProfileStartsEmpty) {
    writeFile(path, "");
    writeFile(path + ".bak", replaced(goodFile(), "83886080", "12345678"));
    store.open(path);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 2u) << "one line per bad file";
    EXPECT_TRUE(log.contains(path + " is empty", LogLevel::Error));
    EXPECT_TRUE(log.contains(path + ".bak fails its checksum", LogLevel::Error));
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel.bad-").size(), 1u);
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel.bak.bad-").size(), 1u);
    EXPECT_FALSE(exists(path + ".bak")) << "a bad backup is kept aside too, not used again";
}

TEST_F(ProfileOpenTest, EachBadFileIsKeptWithoutReplacingOneKeptBefore) {
    const std::string contents[] = {"first bad", "second bad", "third bad"};
    for (const std::string& text : contents) {
        writeFile(path, text);
        store.open(path);  // all within the same second, so the names share a time stamp
    }
    const std::vector<std::string> kept = folder.namesStartingWith("profile.kestrel.bad-");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> keptContents;
    for (const std::string& name : kept)
        keptContents.push_back(readFile(folder.file(name)));
    std::sort(keptContents.begin(), keptContents.end());
    EXPECT_EQ(keptContents, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
}

TEST_F(ProfileOpenTest, TheBackupSurvivesTheRestoreAndTheBadFileNeverBecomesOne) {
    Log saveLog;
    saveLog.setEcho(false);
    ProfileStore writer(saveLog);
    writer.open(path);
    writer.setInt("coins", 1);
    ASSERT_TRUE(writer.save());
    writer.setInt("coins", 2);
    ASSERT_TRUE(writer.save());
    const std::string backup = readFile(path + ".bak");
    writeFile(path, "garbage");

    store.open(path);
    ASSERT_EQ(store.getInt("coins"), 1);
    EXPECT_EQ(readFile(path), backup) << "the main file is the backup's profile again";
    EXPECT_EQ(readFile(path + ".bak"), backup) << "the restore must not replace the backup";

    store.setInt("coins", 3);
    ASSERT_TRUE(store.save());
    std::vector<ProfileEntry> entries;
    ASSERT_TRUE(decodeProfile(readFile(path + ".bak"), entries).ok);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].intValue, 1);
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel").size(), 3u)
        << "the main file, its backup and the kept bad file";
}

TEST(Crc32, MatchesTheStandardCheckValue) {
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32(std::string("\0", 1)), 0xD202EF8Du);
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

}  // namespace
}  // namespace kestrel
