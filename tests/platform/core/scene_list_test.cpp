/*
 * Checks how a JSON list of scenes is read and then searched by build index or by text. A load
 * takes the JSON text plus a label that opens the error messages, and fills the list that the
 * lookups search. One test looks up scenes in a good list; another loads faulty texts over that
 * same good list and compares the whole message each time. A failed load has to leave the list
 * empty, including what an earlier load put there.
 */
#include "platform/core/scene_list.h"

#include <gtest/gtest.h>

#include "support/fixture_file.h"

namespace kestrel {
namespace {

const std::string kLabel = "content/build.json";

// The indices run 0, 2, 1, 3, so position and build index differ for the middle two. The last
// entry's name equals the file stem of the second apart from case, which makes "Industrial"
// ambiguous.
const char* const kList = R"({"scenes": [
    {"index": 0, "name": "Splash", "file": "scenes/splash.json"},
    {"index": 2, "name": "Industrial_map", "file": "scenes/industrial.json"},
    {"index": 1, "name": "MainMenu", "file": "scenes/menu/main_menu.json"},
    {"index": 3, "name": "industrial", "file": "scenes/other.json"}]})";

TEST(SceneList, FindsByIndexNamePathOrStem) {
    SceneList list;
    ASSERT_TRUE(list.loadText(kList, kLabel).ok());
    ASSERT_EQ(list.entries().size(), 4u);
    // Position 2 holds build index 1; a list sorted by index would have Industrial_map here
    // instead.
    EXPECT_EQ(list.entries()[2].name, "MainMenu") << "entries keep the file's order";
    EXPECT_EQ(list.byIndex(2)->name, "Industrial_map");
    EXPECT_EQ(list.byIndex(4), nullptr);

    struct Lookup {
        const char* query;
        const char* found;  // null: no match
    };
    // A query matches a whole name, a whole path with or without its extension, or the file's
    // stem, and case is ignored. Part of a path is not enough: "menu" and "scenes/menu" name only
    // a folder and find nothing.
    const Lookup lookups[] = {
        {"MainMenu", "MainMenu"},
        {"mainmenu", "MainMenu"},
        {"scenes/menu/main_menu.json", "MainMenu"},
        {"SCENES/MENU/MAIN_MENU", "MainMenu"},
        {"main_menu", "MainMenu"},
        {"industrial_MAP", "Industrial_map"},
        // The stem of entry 2 comes before the name of entry 3: first match in list order.
        {"Industrial", "Industrial_map"},
        {"other", "industrial"},
        {"menu", nullptr},
        {"scenes/menu", nullptr},
        {"", nullptr},
    };
    for (const Lookup& lookup : lookups) {
        const SceneEntry* entry = list.byName(lookup.query);
        if (!lookup.found) {
            EXPECT_EQ(entry, nullptr) << lookup.query;
        } else {
            // Ends the test here on a miss, before the next line would dereference null.
            ASSERT_NE(entry, nullptr) << lookup.query;
            EXPECT_EQ(entry->name, lookup.found) << lookup.query;
        }
    }
}

struct BadList {
    const char* json;
    std::string error;
};

TEST(SceneList, BadListsGiveOneErrorAndNoEntries) {
    // The strings built here must outlive cases, which keeps only the pointers from c_str().
    const std::string number = fixtureFile("bad/scene_list/number-overflow.json");
    const std::string rawByte = fixtureFile("bad/scene_list/raw-byte.json");
    // Three levels are already open when the run of brackets begins at column 23, so its 510th
    // bracket, at column 22 + 510 = 532, is the first to reach level 513. That is the column the
    // expected message names.
    const std::string deep =
        R"({"scenes": [{"index": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
    const BadList cases[] = {
        {R"([])", kLabel + ": top level: expected an object, got []"},
        {R"({})", kLabel + ": top level: the list needs \"scenes\""},
        {R"({"scenes": [], "extra": 1})",
         kLabel + ": /extra: unknown key (the list has \"scenes\")"},
        {R"({"scenes": {}})", kLabel + ": /scenes: expected an array, got {}"},
        {R"({"scenes": [{"index": 0, "name": "A"}]})",
         kLabel + ": /scenes/0: a scene needs \"file\""},
        {R"({"scenes": [{"index": 0.5, "name": "A", "file": "a.json"}]})",
         kLabel + ": /scenes/0/index: expected a build index (0 or more), got 0.5"},
        {R"({"scenes": [{"index": -1, "name": "A", "file": "a.json"}]})",
         kLabel + ": /scenes/0/index: expected a build index (0 or more), got -1"},
        {R"({"scenes": [{"index": 0, "name": "", "file": "a.json"}]})",
         kLabel + ": /scenes/0/name: expected a non-empty string, got \"\""},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "../a.json"}]})",
         kLabel + ": /scenes/0/file: expected a path under content/ (as \"scenes/x.json\"), got "
                  "\"../a.json\""},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "/etc/a.json"}]})",
         kLabel + ": /scenes/0/file: expected a path under content/ (as \"scenes/x.json\"), got "
                  "\"/etc/a.json\""},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json", "mode": 1}]})",
         kLabel + ": /scenes/0/mode: unknown key (a scene has index, name and file)"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"},
                        {"index": 1, "name": "B", "file": "b.json"},
                        {"index": 0, "name": "C", "file": "c.json"}]})",
         kLabel + ": /scenes/2/index: build index 0 is already \"A\""},
        {R"({"scenes": [{"index": 1e400, "name": "A", "file": "a.json"}]})",
         kLabel + ": not valid JSON: parse error at line 1, column 23: number overflow parsing "
                  "'1e400'"},
        // Found by fuzzing.
        {number.c_str(), kLabel + ": not valid JSON: parse error at line 1, column 1: number "
                                  "overflow parsing '2e681674'"},
        {rawByte.c_str(), kLabel +
                              ": not valid JSON: parse error at line 1, column 1: syntax error "
                              "while parsing value - invalid literal; last read: '\\x7f'"},
        {deep.c_str(),
         kLabel + ": not valid JSON: parse error at line 1, column 532: nested deeper than 512 "
                  "levels"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json", "\u001b]0;pwned\u0007": 1}]})",
         kLabel + ": /scenes/0/\\x1b]0;pwned\\x07: unknown key (a scene has index, name and "
                  "file)"},
    };
    for (const BadList& bad : cases) {
        SceneList list;
        // Fills the list first, so the empty check at the end proves that a failed load drops
        // earlier entries, not merely that it adds none.
        ASSERT_TRUE(list.loadText(kList, kLabel).ok());
        Status status = list.loadText(bad.json, kLabel);
        EXPECT_EQ(status.message(), bad.error) << bad.json;
        EXPECT_TRUE(list.entries().empty()) << bad.json;
    }
}

TEST(SceneList, MissingOrBrokenFile) {
    SceneList list;
    // When reading from disk, the path passed in takes the place of the label at the front of the
    // message.
    EXPECT_EQ(list.load("/nonexistent/build.json").message(),
              "/nonexistent/build.json: cannot read file");
    Status status = list.loadText(R"({"scenes": [)", kLabel);
    // With a start of 0, rfind can only match at the very front, so this is a prefix test that
    // leaves the column and the parser's own wording open.
    EXPECT_EQ(status.message().rfind(kLabel + ": not valid JSON: parse error at line 1, column", 0),
              0u)
        << status.message();
}

}  // namespace
}  // namespace kestrel
