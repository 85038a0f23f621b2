// What the store does with files and paths it cannot trust: a bad file is reported once, by
// name, kept aside untouched for inspection, and replaced by the backup or an empty profile;
// anything that is not a regular file, or cannot be opened, is reported and left alone.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/core/escape.h"
#include "platform/profile/crc32.h"
#include "platform/profile/profile_format.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/profile_test_files.h"
#include "support/fixture_file.h"

namespace kestrel {
namespace {

// A frame with a correct header around any payload, to reach the checks behind the checksum.
std::string framed(const std::string& payload) {
    // The line break ends the header line, and what follows it is the payload.
    return profileHeader(payload) + "\n" + payload;
}

// The file a real save of a small profile makes.
std::string goodFile() {
    // One entry of each of three value types. Several bad-file cases search this text for 83886080
    // and "coins", so changing either here breaks them.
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

// Changes the first match alone. When `from` isn't found, a failure is recorded and the text comes
// back as it was.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct BadFileCase {
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* name;
    std::string contents;
    const char* problem;  // part of the log line that says what is wrong
};

std::vector<BadFileCase> badFiles() {
    const std::string good = goodFile();
    // Cases made from `good` damage the file itself, while framed() ones carry a matching header
    // so that the payload gets judged. The tampered value and key keep their length, which leaves
    // the checksum as the check that notices. The binary case passes its length of 10 because it
    // contains zero bytes. 2147483648 is one more than a 32-bit integer holds.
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
        // What the file quotes reaches the log line escaped: no line break, no terminal command.
        {"EscapeSequenceInAFieldName",
         framed("{\"entries\": [{\"key\": \"a\", \"int\": 1, \"x\\u001b[2J\\ny\": 2}]}\n"),
         "at entries[0].x\\x1b[2J\\ny: is not a known field"},
        {"C1ControlInAFieldName",
         framed("{\"entries\": [{\"key\": \"a\", \"int\": 1, \"\xc2\x9b"
                "31m\": 2}]}\n"),
         "at entries[0].\\xc2\\x9b31m: is not a known field"},
        // The JSON parser's own message quotes what it read, C1 controls untouched.
        {"RawC1ControlInThePayload", framed("{\"entries\": [\"\xc2\x9b\x1b\"]}\n"),
         "last read: '\"\\xc2\\x9b<U+001B>'"},
    };
}

struct Scenario {
    BadFileCase file;
    // Whether a good backup lies beside the bad file, which decides between recovery and an empty
    // profile.
    bool goodBackup;
};

// GoogleTest finds this by the argument's type and prints the case by name in failure messages.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.file.name << (scenario.goodBackup ? " with a good backup" : " without backup");
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> all;
    // Each bad file runs twice, as what the store should end up with differs by backup.
    for (const BadFileCase& file : badFiles()) {
        all.push_back({file, true});
        all.push_back({file, false});
    }
    return all;
}

class ProfileBadFileTest : public testing::TestWithParam<Scenario> {
protected:
    // The errors are expected here. They are still recorded in the log for the checks, just not
    // echoed.
    ProfileBadFileTest() { log.setEcho(false); }

    // Makes a backup the way the store does: two saves, the first becomes "<path>.bak".
    void saveABackupWithCoins(int coins) {
        // A log of its own, because the test counts the lines in the fixture's log and the saves
        // must not add to them.
        Log saveLog;
        saveLog.setEcho(false);
        ProfileStore writer(saveLog);
        writer.open(path);
        writer.setInt("coins", coins);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(writer.save());
        // The second save pushes the first value into the backup. With 42 passed in, the main file
        // holds 43, so reading 42 later proves that the value came from the backup.
        writer.setInt("coins", coins + 1);
        ASSERT_TRUE(writer.save());
        ASSERT_TRUE(exists(path + ".bak"));
    }

    // Declaration order matters below: `path` is built from `folder` and `store` is constructed
    // with `log`, so each must come after what it uses.
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    Log log;
    ProfileStore store{log};
};

TEST_P(ProfileBadFileTest, IsLoggedOnceKeptAsideAndReplacedByTheBackupOrAFreshProfile) {
    const Scenario& scenario = GetParam();
    // Has to come before the bad contents are written, since the saves in it write the main file
    // too.
    if (scenario.goodBackup) saveABackupWithCoins(42);
    writeFile(path, scenario.file.contents);

    store.open(path);

    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    // Together with the check above, this rules out extra lines of any other level.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("profile: " + path + " ", LogLevel::Error));
    EXPECT_TRUE(log.contains(scenario.file.problem, LogLevel::Error))
        << (log.lines().empty() ? "no line" : log.lines()[0].text);
    // File contents can end up quoted in the line, so it is checked for raw control characters.
    for (const LogLine& line : log.lines())
        EXPECT_TRUE(hasNoControlCharacters(line.text)) << line.text;

    const std::vector<std::string> kept = folder.namesStartingWith("profile.kestrel.bad-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(folder.file(kept[0])), scenario.file.contents) << "kept as it was found";
    EXPECT_TRUE(log.contains(kept[0], LogLevel::Error)) << "the line says where it went";

    if (scenario.goodBackup) {
        EXPECT_EQ(store.getInt("coins"), 42);
        // The backup was written with "coins" alone, so a second entry would have come from the
        // bad file.
        EXPECT_EQ(store.entries().size(), 1u);
        EXPECT_TRUE(log.contains("loaded the backup", LogLevel::Error));
    } else {
        EXPECT_TRUE(store.entries().empty());
        EXPECT_TRUE(log.contains("starts empty", LogLevel::Error));
    }
    // Nothing is left to save: either the backup's profile is already back in the main file, or
    // there is no profile to write.
    EXPECT_FALSE(store.dirty());

    // A good main file is back at once, so the next start finds it even if this run never
    // saves, and says nothing.
    const OpenedProfile next(path);
    EXPECT_EQ(next.log.lines().size(), 0u);
    EXPECT_EQ(next.store.getInt("coins"), scenario.goodBackup ? 42 : 0);
    EXPECT_EQ(next.store.entries().size(), scenario.goodBackup ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileBadFileTest, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& param) {
                             // The suffix keeps the two runs of one bad file apart, as test names
                             // must be unique.
                             return std::string(param.param.file.name) +
                                    (param.param.goodBackup ? "_WithBackup" : "_NoBackup");
                         });

// The same members as the fixture above, for tests that set up their own sequence of files instead
// of taking a case from a table.
class ProfileOpenTest : public testing::Test {
protected:
    ProfileOpenTest() { log.setEcho(false); }
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    Log log;
    ProfileStore store{log};
};

TEST_F(ProfileOpenTest, ABadBackupBehindABadFileIsReportedTooAndTheProfileStartsEmpty) {
    writeFile(path, "");
    // The new value is as long as the old one, so the checksum is what fails.
    writeFile(path + ".bak", replaced(goodFile(), "83886080", "12345678"));
    store.open(path);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 2u) << "one line per bad file";
    EXPECT_TRUE(log.contains(path + " is empty", LogLevel::Error));
    EXPECT_TRUE(log.contains(path + ".bak fails its checksum", LogLevel::Error));
    // This prefix doesn't match the name of a kept backup, which has ".bak" before ".bad-", so the
    // two counts stay separate.
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel.bad-").size(), 1u);
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel.bak.bad-").size(), 1u);
    EXPECT_FALSE(exists(path + ".bak")) << "a bad backup is kept aside too, not used again";
}

TEST_F(ProfileOpenTest, EachBadFileIsKeptWithoutReplacingOneKeptBefore) {
    const std::string contents[] = {"first bad", "second bad", "third bad"};
    for (const std::string& text : contents) {
        writeFile(path, text);
        // The same store opens the path again each time, and every round must move the bad file to
        // a name not yet taken.
        store.open(path);  // all within the same second, so the names share a time stamp
    }
    const std::vector<std::string> kept = folder.namesStartingWith("profile.kestrel.bad-");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> keptContents;
    for (const std::string& name : kept)
        keptContents.push_back(readFile(folder.file(name)));
    // Sorted because neither the folder listing nor the names promise the order in which the files
    // were kept.
    std::sort(keptContents.begin(), keptContents.end());
    EXPECT_EQ(keptContents, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
}

// Follows the backup through a whole round: two saves leave 1 in the backup and 2 in the main
// file, garbage replaces the main file, and the open brings 1 back. The save of 3 must then move
// the restored 1 into the backup, not the garbage.
TEST_F(ProfileOpenTest, TheBackupSurvivesTheRestoreAndTheBadFileNeverBecomesOne) {
    Log saveLog;
    saveLog.setEcho(false);
    ProfileStore writer(saveLog);
    writer.open(path);
    writer.setInt("coins", 1);
    ASSERT_TRUE(writer.save());
    writer.setInt("coins", 2);
    ASSERT_TRUE(writer.save());
    // Kept as bytes, so the checks after the open catch even a rewrite with equal values.
    const std::string backup = readFile(path + ".bak");
    writeFile(path, "garbage");

    store.open(path);
    ASSERT_EQ(store.getInt("coins"), 1);
    EXPECT_EQ(readFile(path), backup) << "the main file is the backup's profile again";
    EXPECT_EQ(readFile(path + ".bak"), backup) << "the restore must not replace the backup";

    store.setInt("coins", 3);
    ASSERT_TRUE(store.save());
    std::vector<ProfileEntry> entries;
    ASSERT_TRUE(decodeProfile(readFile(path + ".bak"), entries).ok());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].intValue, 1);
    // The prefix matches everything the store could have put beside the profile, so a leftover
    // temporary file would raise the count.
    EXPECT_EQ(folder.namesStartingWith("profile.kestrel").size(), 3u)
        << "the main file, its backup and the kept bad file";
}

// A small good profile file holding "coins" = `coins`.
std::string fileWithCoins(int coins) {
    // No type is set, so this relies on a new ProfileEntry being an integer.
    std::vector<ProfileEntry> entries(1);
    entries[0].key = "coins";
    entries[0].intValue = coins;
    return encodeProfile(entries);
}

// "coins" in a profile file, or -1 when the file is missing or bad.
int coinsIn(const std::string& file) {
    std::vector<ProfileEntry> entries;
    // -1 keeps a missing or bad file apart from a good one without the key, which gives 0.
    if (!exists(file) || !decodeProfile(readFile(file), entries).ok()) return -1;
    for (const ProfileEntry& entry : entries)
        if (entry.key == "coins") return entry.intValue;
    return 0;
}

// Everything below a folder, by name: its kind, inode and size, a regular file's bytes and a
// link's text. Equal snapshots mean nothing there was moved, replaced or written.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> found;
    // The iterator doesn't go into linked folders by default, so a link loop can't make it run on.
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        // lstat describes a link itself and not what it leads to, so it also works for links that
        // loop or lead nowhere.
        struct stat info {};
        ::lstat(item.path().c_str(), &info);
        // The inode number shows when a file was swapped for another with the same bytes. Times
        // are left out, so merely reading a file changes nothing here.
        std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_ino) + " " +
                           std::to_string(info.st_size);
        // Other kinds are not opened: reading a fifo would wait for a writer.
        if (S_ISREG(info.st_mode)) what += " " + readFile(item.path());
        if (S_ISLNK(info.st_mode))
            what += " -> " + std::filesystem::read_symlink(item.path()).string();
        // Keyed by the path below the root, so the entries don't carry the folder's own name.
        found[item.path().string().substr(root.size())] = what;
    }
    return found;
}

// --- paths that hold no profile file: refused, left alone, and the run keeps its profile in memory

struct OddPathCase {
    // Used as the test's name, so letters, digits and underscores only.
    const char* name;
    const char* fileName;  // the profile's name inside the test's folder
    // Puts the odd thing at `path`; false when this machine cannot make it.
    bool (*make)(const std::string& path);
    // Which file (by suffix to the path: "" or ".bak") the open must find unreadable, or null.
    const char* unreadable;
    const char* problem;  // part of the one log line
};

// Without this GoogleTest would print the raw bytes of the struct, pointers included.
void PrintTo(const OddPathCase& odd, std::ostream* out) {
    *out << odd.name;
}

bool makeFolder(const std::string& path) {
    std::filesystem::create_directory(path);
    // The file inside makes the snapshot notice a folder that was emptied or replaced.
    writeFile(path + "/inside", "kept where it is");
    return true;
}

bool makeUnreadable(const std::string& path, const std::string& contents) {
    writeFile(path, contents);
    // Taken away after the contents are written. A process with root's rights can read the file
    // all the same, which is why the test checks for that before it relies on it.
    return ::chmod(path.c_str(), 0) == 0;
}

// The lambdas capture nothing, so they convert to the plain function pointer in `make`. Where the
// odd thing is the backup, it is made at path + ".bak", and the main file is bad or absent. Texts
// such as "Permission denied" come from the system's own error messages.
const OddPathCase kOddPaths[] = {
    {"Folder", "profile.kestrel", makeFolder, nullptr,
     "profile.kestrel is a folder, not a profile file"},
    {"FolderWithControlCharactersInItsName", "odd\nname\x1b[2J", makeFolder, nullptr,
     "/odd\\nname\\x1b[2J is a folder"},
    {"LinkToAFolder", "profile.kestrel",
     [](const std::string& path) {
         // The link leads to a folder with another name, and the log line is expected to name that
         // folder.
         return makeFolder(path + "-real") &&
                ::symlink((path + "-real").c_str(), path.c_str()) == 0;
     },
     nullptr, "profile.kestrel-real is a folder"},
    {"Fifo", "profile.kestrel",
     [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, nullptr,
     "profile.kestrel is a fifo"},
    {"Socket", "profile.kestrel",
     [](const std::string& path) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // sun_path is a short fixed array. The >= keeps room for the closing zero byte, and a
         // longer path makes the test skip.
         if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         // Binding is what creates the socket's node in the folder, and the node stays after the
         // descriptor is closed.
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return bound;
     },
     nullptr, "profile.kestrel is a socket"},
    {"Device", "profile.kestrel",
     [](const std::string& path) {
         // A node of its own (the null device's numbers), never the system's /dev/null.
         return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     nullptr, "profile.kestrel is a device"},
    {"LinkLoop", "profile.kestrel",
     [](const std::string& path) {
         // Each link leads to the other. The first can be made before its target exists because
         // symlink() doesn't look at the target.
         return ::symlink(path.c_str(), (path + "-other").c_str()) == 0 &&
                ::symlink((path + "-other").c_str(), path.c_str()) == 0;
     },
     nullptr, "cannot be followed to a file (Too many levels of symbolic links)"},
    {"UnreadableFile", "profile.kestrel",
     [](const std::string& path) { return makeUnreadable(path, goodFile()); }, "",
     "profile.kestrel cannot be opened (Permission denied), which is no sign of damage"},
    {"BadFileWithAFolderAsItsBackup", "profile.kestrel",
     [](const std::string& path) {
         // The main file is plainly bad, but it must stay where it is as well: the test compares
         // the whole folder, so moving it aside would fail.
         writeFile(path, "garbage");
         return makeFolder(path + ".bak");
     },
     nullptr, "is not a profile file (no \"kestrel-profile\" header line), and its backup"},
    {"BadFileWithAnUnreadableBackup", "profile.kestrel",
     [](const std::string& path) {
         // An empty main file would normally be kept aside. Here the backup can't be read, so it
         // isn't known whether a good profile is in there, and both files have to stay.
         writeFile(path, "");
         return makeUnreadable(path + ".bak", goodFile());
     },
     ".bak", "is empty, and its backup"},
    {"MissingFileWithAFifoAsItsBackup", "profile.kestrel",
     [](const std::string& path) { return ::mkfifo((path + ".bak").c_str(), 0600) == 0; }, nullptr,
     "profile.kestrel is missing and its backup"},
};

// Empty, since the folder and path depend on the case and are made in the test. The class name
// ties the table to the test.
class ProfileOddPathTest : public testing::TestWithParam<OddPathCase> {};

TEST_P(ProfileOddPathTest, IsRefusedInOneLineLeftAloneAndTheRunKeepsItsProfileInMemory) {
    const OddPathCase& odd = GetParam();
    TempFolder folder;
    const std::string path = folder.file(odd.fileName);
    if (!odd.make(path)) GTEST_SKIP() << "this machine cannot make the " << odd.name;
    // Taken after the odd thing is made and before the store sees it.
    const std::map<std::string, std::string> before = snapshot(folder.path());

    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    {
        // Filled just for the cases that need file permissions to count. It ends with this block,
        // so both snapshots are taken with the same rights.
        std::optional<PermissionsEnforced> enforced;
        if (odd.unreadable) {
            enforced.emplace();
            // Checks the very file that should be closed to the store. If it can still be read,
            // the case would prove nothing.
            if (!PermissionsEnforced::blocksReading(path + odd.unreadable))
                GTEST_SKIP() << "this process can read files whatever their permissions";
        }
        store.open(path);
        // Set and saved after the refusal, to show that the store goes on working without a file.
        store.setInt("coins", 5);
        EXPECT_TRUE(store.save()) << "an in-memory profile saves nowhere, and that is no failure";
    }

    // One line covers the main file and its backup together, and neither the set nor the save adds
    // another.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    // The log line holds the path in escaped form, so the expected folder is escaped the same way.
    EXPECT_NE(line.find("profile: " + printable(folder.path())), std::string::npos) << line;
    EXPECT_NE(line.find(odd.problem), std::string::npos) << line;
    EXPECT_NE(line.find("in memory only"), std::string::npos) << line;
    EXPECT_TRUE(hasNoControlCharacters(line)) << line;
    // An empty path is how the store shows that it has no file behind it.
    EXPECT_TRUE(store.path().empty());
    EXPECT_EQ(store.getInt("coins"), 5) << "the in-memory profile works as any other";
    EXPECT_EQ(snapshot(folder.path()), before) << "nothing was moved, replaced or written";
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileOddPathTest, testing::ValuesIn(kOddPaths),
                         [](const auto& param) { return std::string(param.param.name); });

// --- recovery when a file is missing or the disk is full -------------------------------------

enum class MainFile { Missing, Bad };
// Unlike MainFile this has a Good value: these cases begin with a main file that can't be used,
// and the backup is what may save the profile.
enum class BackupFile { Good, Missing, Bad };

struct RecoveryCase {
    const char* name;
    MainFile main;
    BackupFile backup;
    bool diskFull;  // no file can be written during the open
    // A missing main file with a good backup is a warning; once a bad file is involved it is an
    // error.
    LogLevel level;
    const char* logged;  // part of the one log line
};

void PrintTo(const RecoveryCase& recovery, std::ostream* out) {
    *out << recovery.name;
}

// A bad main file on a disk with room is left out, because the bad-file cases above already run it
// with and without a backup.
const RecoveryCase kRecoveries[] = {
    {"MissingFileWithAGoodBackup", MainFile::Missing, BackupFile::Good, false, LogLevel::Warning,
     "profile.kestrel is missing; loaded the backup"},
    {"MissingFileWithABadBackup", MainFile::Missing, BackupFile::Bad, false, LogLevel::Error,
     "profile.kestrel is missing and its backup"},
    {"MissingFileWithAGoodBackupOnAFullDisk", MainFile::Missing, BackupFile::Good, true,
     LogLevel::Warning, "no good file could be put at"},
    {"BadFileWithAGoodBackupOnAFullDisk", MainFile::Bad, BackupFile::Good, true, LogLevel::Error,
     "no good file could be put at"},
    {"BadFileWithoutBackupOnAFullDisk", MainFile::Bad, BackupFile::Missing, true, LogLevel::Error,
     "no good file could be put at"},
};

class ProfileRecoveryTest : public testing::TestWithParam<RecoveryCase> {};

TEST_P(ProfileRecoveryTest, NeverLosesTheLastGoodProfileAndTheSavesAfterKeepAGoodBackup) {
    const RecoveryCase& recovery = GetParam();
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    // The start of a header that breaks off after the checksum's name, enough to make the file
    // bad.
    const std::string badMain = "kestrel-profile 1 crc32=";
    const std::string goodBackup = fileWithCoins(42);
    if (recovery.main == MainFile::Bad) writeFile(path, badMain);
    if (recovery.backup == BackupFile::Good) writeFile(path + ".bak", goodBackup);
    // An empty file is the simplest bad backup.
    if (recovery.backup == BackupFile::Bad) writeFile(path + ".bak", "");
    const bool useBackup = recovery.backup == BackupFile::Good;

    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    {
        // The limit applies while the store opens and ends with the block, so the saves further
        // down have room again.
        std::optional<WritesLimitedTo> full;
        if (recovery.diskFull) full.emplace(1);
        store.open(path);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, recovery.level) << line;
    EXPECT_NE(line.find(recovery.logged), std::string::npos) << line;
    EXPECT_EQ(line.find("unchanged"), std::string::npos) << line;
    EXPECT_EQ(store.getInt("coins"), useBackup ? 42 : 0);
    EXPECT_EQ(store.entries().size(), useBackup ? 1u : 0u);
    // This goes for the empty profile too: with a full disk and no backup the bad file is still in
    // place, so a save is owed.
    EXPECT_EQ(store.dirty(), recovery.diskFull) << "a profile not yet back on disk needs a save";
    // A write that failed halfway must not leave its temporary file behind.
    EXPECT_FALSE(exists(path + ".tmp"));

    if (useBackup) {
        EXPECT_EQ(readFile(path + ".bak"), goodBackup) << "the backup is only read";
    }
    if (recovery.diskFull) {
        // Where nothing could be written, what was there stays, bad file included.
        EXPECT_EQ(exists(path), recovery.main == MainFile::Bad);
        // The bad file could not be replaced, so it must still be there byte for byte, under its
        // own name.
        if (recovery.main == MainFile::Bad) {
            EXPECT_EQ(readFile(path), badMain);
        }
    } else if (useBackup) {
        // Reached by the missing main file with a good backup, on a disk with room.
        EXPECT_EQ(readFile(path), goodBackup) << "the backup's profile is in place again";
    } else {
        EXPECT_FALSE(exists(path)) << "no good profile existed, so none is made up";
        // Reached by the missing main file with the bad backup, which has been moved aside.
        EXPECT_EQ(folder.namesStartingWith("profile.kestrel.bak.bad-").size(), 1u);
    }

    // Once the disk has room again, the next saves must never leave the backup worse than the
    // last good profile: the first replaces only the file in use, the next keeps that one.
    store.setInt("coins", 100);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(coinsIn(path), 100);
    // Either the restored main file with its 42 became the backup, or there was no good main file
    // and the old backup stayed. Both leave 42.
    if (useBackup) {
        EXPECT_EQ(coinsIn(path + ".bak"), 42);
    }
    store.setInt("coins", 101);
    ASSERT_TRUE(store.save());
    // From here on the cases behave alike: the main file written by the first save was good, so
    // the second save turns it into the backup.
    EXPECT_EQ(coinsIn(path + ".bak"), 100);
    EXPECT_EQ(coinsIn(path), 101);

    // A fresh start on the same path must load the last save and log nothing.
    const OpenedProfile next(path);
    EXPECT_EQ(next.log.lines().size(), 0u);
    EXPECT_EQ(next.store.getInt("coins"), 101);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileRecoveryTest, testing::ValuesIn(kRecoveries),
                         [](const auto& param) { return std::string(param.param.name); });

// --- the main file changes on disk while the game runs ---------------------------------------

struct ChangedFileCase {
    const char* name;
    std::string contents;  // what replaces the main file behind the store's back
    int backupCoins;       // "coins" in the backup after the next save
    const char* warning;   // part of the one warning line, or null for none
};

// Prints the case by name instead of dumping its file contents.
void PrintTo(const ChangedFileCase& changed, std::ostream* out) {
    *out << changed.name;
}

std::vector<ChangedFileCase> changedFiles() {
    // Cut to 30 bytes, the file is no longer a good profile, so the backup keeps its 1. The whole
    // file with 77 takes the backup's place, although this run never loaded that value.
    return {
        {"DamagedInPlace", fileWithCoins(2).substr(0, 30), 1,
         "changed on disk while the game ran and now is truncated"},
        {"RewrittenGoodByAnotherRun", fileWithCoins(77), 77, nullptr},
    };
}

class ProfileChangedFileTest : public testing::TestWithParam<ChangedFileCase> {};

// A save has to judge the main file as it is on disk at that moment, not as it was when opened,
// before letting it become the backup.
TEST_P(ProfileChangedFileTest, BecomesTheBackupOnlyWhenItIsStillAGoodProfile) {
    const ChangedFileCase& changed = GetParam();
    TempFolder folder;
    const std::string path = folder.file("profile.kestrel");
    // Three different values tell the sources apart: 1 is the old backup, 2 the profile that was
    // loaded and 3 the one saved below.
    writeFile(path + ".bak", fileWithCoins(1));
    writeFile(path, fileWithCoins(2));
    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    store.open(path);
    ASSERT_EQ(store.getInt("coins"), 2);

    writeFile(path, changed.contents);  // in place: same file, new bytes
    store.setInt("coins", 3);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(coinsIn(path), 3);
    EXPECT_EQ(coinsIn(path + ".bak"), changed.backupCoins);
    // A good file written by someone else is taken over without a word; a damaged one gets a
    // single warning.
    if (changed.warning) {
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(changed.warning, LogLevel::Warning)) << log.lines()[0].text;
    } else {
        EXPECT_EQ(log.lines().size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileChangedFileTest, testing::ValuesIn(changedFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

// --- a linked profile is saved through the link ------------------------------------------------

enum class LinkTarget { Good, Bad, Missing };

struct LinkCase {
    const char* name;
    // Makes `link` lead to `target`, which lives in another folder.
    bool (*make)(const std::string& link, const std::string& target);
    // The state of the file at the end of the link. For Bad, the test also puts a good backup
    // beside that file.
    LinkTarget target;
};

void PrintTo(const LinkCase& link, std::ostream* out) {
    *out << link.name;
}

// The link holds the full path, so it works from any folder.
bool absoluteLink(const std::string& link, const std::string& target) {
    return ::symlink(target.c_str(), link.c_str()) == 0;
}
bool relativeLink(const std::string& link, const std::string&) {
    // A relative link is followed from the folder it lies in, so this goes from links/ over to
    // real/. It takes no notice of the target passed in and depends on the test naming its folders
    // that way.
    return ::symlink("../real/profile.kestrel", link.c_str()) == 0;
}

const LinkCase kLinks[] = {
    {"AbsoluteLinkToAGoodFile", absoluteLink, LinkTarget::Good},
    {"RelativeLinkToAGoodFile", relativeLink, LinkTarget::Good},
    {"ChainOfLinksToAGoodFile",
     [](const std::string& link, const std::string& target) {
         // The outer link names the hop without a folder, which works because both lie side by
         // side. The store has to follow both to reach the file.
         const std::string hop = link + "-hop";
         return ::symlink(target.c_str(), hop.c_str()) == 0 &&
                ::symlink("profile.kestrel-hop", link.c_str()) == 0;
     },
     LinkTarget::Good},
    {"LinkToAMissingFile", absoluteLink, LinkTarget::Missing},
    {"RelativeLinkToABadFile", relativeLink, LinkTarget::Bad},
};

class ProfileLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(ProfileLinkTest, StaysALinkAndTheFileItPointsAtGetsTheSavesAndTheBackup) {
    const LinkCase& link = GetParam();
    TempFolder folder;
    // The links and the real file live in separate folders, so a file written beside the link
    // can't be mistaken for one beside its target.
    std::filesystem::create_directory(folder.file("links"));
    std::filesystem::create_directory(folder.file("real"));
    const std::string linkPath = folder.file("links/profile.kestrel");
    const std::string target = folder.file("real/profile.kestrel");
    if (link.target == LinkTarget::Good) writeFile(target, fileWithCoins(42));
    if (link.target == LinkTarget::Bad) {
        writeFile(target, "garbage");
        // Recovery has to look for the backup next to the real file, not next to the link.
        writeFile(target + ".bak", fileWithCoins(42));
    }
    ASSERT_TRUE(link.make(linkPath, target));
    // Taken before the store opens. It records the links' inodes and texts, so a link replaced by
    // a regular file would show.
    const std::map<std::string, std::string> links = snapshot(folder.file("links"));

    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    store.open(linkPath);
    // The store keeps reporting the path it was given, not the one behind the link.
    EXPECT_EQ(store.path(), linkPath);
    // Just the bad target gives a log line. A link to a missing file counts as a first start and
    // stays silent.
    EXPECT_EQ(log.lines().size(), link.target == LinkTarget::Bad ? 1u : 0u);
    EXPECT_EQ(store.getInt("coins"), link.target == LinkTarget::Missing ? 0 : 42);
    store.setInt("coins", 7);
    ASSERT_TRUE(store.save());
    // The second save is what turns 7 into the backup, whatever the target was at the start.
    store.setInt("coins", 8);
    ASSERT_TRUE(store.save());

    EXPECT_EQ(snapshot(folder.file("links")), links) << "the links stay links, nothing beside them";
    EXPECT_EQ(coinsIn(target), 8);
    EXPECT_EQ(coinsIn(target + ".bak"), 7);
    std::vector<std::string> real;
    // Lists the whole folder, so a stray temporary file is counted as well.
    for (const auto& item : std::filesystem::directory_iterator(folder.file("real")))
        real.push_back(item.path().filename().string());
    EXPECT_EQ(real.size(), link.target == LinkTarget::Bad ? 3u : 2u)
        << "the file, its backup and, for a bad file, the copy kept aside";

    // Opened through the link again, to show that it still leads to the saved profile.
    const OpenedProfile next(linkPath);
    EXPECT_EQ(next.log.lines().size(), 0u);
    EXPECT_EQ(next.store.getInt("coins"), 8);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileLinkTest, testing::ValuesIn(kLinks),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Crc32, MatchesTheStandardCheckValue) {
    // The published check value of the common CRC-32, the checksum of the nine digits as text.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    // For empty input the starting value and the final inversion cancel out, which leaves zero.
    EXPECT_EQ(crc32(""), 0u);
    // A zero byte has to count as data. The length is given because a plain literal would end at
    // the zero and be taken as empty.
    EXPECT_EQ(crc32(std::string("\0", 1)), 0xD202EF8Du);
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

}  // namespace
}  // namespace kestrel
