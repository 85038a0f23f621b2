// Every reader fails in one shape: a kind the code can act on, the place (file, line and column,
// or JSON path) and one log line that names them, the same line each reader gave before.

#include "platform/core/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/png_file.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_format.h"

using namespace kestrel;

TEST(Status, EachReaderGivesItsKindPlaceAndLine) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    struct Case {
        const char* reader;
        Status status;
        FailureKind kind;
        // 0 when the failure has no line to give, as with a bad value in JSON that parsed.
        size_t line;
        // Null and empty differ: null expects no path at all, while "" is the path of the whole
        // document, as for "[]" where an object belongs.
        const char* jsonPath;  // null: none
        const char* message;
    };
    ScriptedInput script;
    std::vector<ProfileEntry> entries;
    PngImage image;
    const Case cases[] = {
        {"scene, not JSON", engine.openSceneText("{\n  \"name\": }", "yard.json"),
         FailureKind::NotJson, 2, nullptr, "yard.json: not valid JSON: parse error at line 2"},
        {"scene, a bad value",
         engine.openSceneText(R"({"name": "Yard", "objects": 3})", "yard.json"),
         FailureKind::Malformed, 0, "/objects", "yard.json: /objects: "},
        {"scene, the whole document", engine.openSceneText("[]", "yard.json"),
         FailureKind::Malformed, 0, "", "yard.json: top level: expected an object"},
        {"timeline, a bad value",
         script.addTimeline(R"({"events": [{"frame": -1}]})", "input.json"), FailureKind::Malformed,
         0, "/events/0/frame", "input.json: /events/0/frame: "},
        {"timeline, not JSON", script.addTimeline("{\n\n  x", "input.json"), FailureKind::NotJson,
         3, nullptr, "input.json: line 3, column"},
        {"profile, cut short", decodeProfile("kestrel-profile 1", entries), FailureKind::Malformed,
         0, nullptr, "is truncated"},
        {"image, not a PNG", decodePng("GIF89a", "sky.png", PngLimits{}, image),
         FailureKind::Unsupported, 0, nullptr, "sky.png: not a PNG"},
        {"image, no file", readPngFile("/nonexistent/sky.png", PngLimits{}, image),
         FailureKind::Unreadable, 0, nullptr, "/nonexistent/sky.png: can't be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        EXPECT_FALSE(c.status.ok());
        EXPECT_EQ(c.status.kind(), c.kind) << c.status.message();
        EXPECT_EQ(c.status.place().line, c.line);
        if (c.jsonPath) {
            EXPECT_EQ(c.status.place().jsonPath, std::string(c.jsonPath));
        } else {
            // The path is read in the failure message alone, which is built when the check fails,
            // that is, when there is a path to print.
            EXPECT_FALSE(c.status.place().jsonPath) << *c.status.place().jsonPath;
        }
        // rfind from position 0 matches at the start only, so this is a prefix test: the wording
        // after the prefix, such as a column number, is left open.
        EXPECT_EQ(c.status.message().rfind(c.message, 0), 0u) << c.status.message();
    }
}

TEST(Status, AFailureFoundInAFileNamesTheFileAndKeepsItsKind) {
    // The text ends in a real newline and the place is empty, so both the escaping and the added
    // file name show below.
    const Status inner = Status::failure(FailureKind::TooLarge, {}, "byte 8: too wide\n");
    const Status found = inner.inFile("sky.png");
    EXPECT_EQ(found.kind(), FailureKind::TooLarge);
    EXPECT_EQ(found.place().file, "sky.png");
    EXPECT_EQ(found.message(), "sky.png: byte 8: too wide\\n") << "one line, made printable";
    // A success stays a success, so a result can be passed through inFile without checking it
    // first.
    EXPECT_TRUE(Status::success().inFile("sky.png").ok());
}
