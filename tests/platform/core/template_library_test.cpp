/*
 * Checks how a template library turns names into parsed templates, from files in a temporary
 * folder or from text handed to add(). The file tests write JSON under templates/, ask the library
 * for it by name and compare the returned pointer and the whole message: a good template is kept
 * and not read again, a failed one is tried anew. The last test goes through an engine instead,
 * and checks that editing a number in a template reaches the copies made later and not the earlier
 * ones.
 */
#include "platform/core/template_library.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"

namespace kestrel {
namespace {

class TemplateFiles : public testing::Test {
protected:
    TemplateFiles()
        : folder_("kestrel-template-test"), dir_(folder_.path()), library_(dir_.string()) {
        // Needed before write(): opening a file stream doesn't create missing folders, and the
        // write would fail without a word.
        std::filesystem::create_directories(dir_ / "templates");
    }

    void write(const std::string& name, std::string_view json) {
        // The stream is a temporary, so the file is closed and complete when the statement ends.
        // An existing file of that name is overwritten.
        std::ofstream(dir_ / "templates" / (name + ".json")) << json;
    }

    // The order of these three matters: members are initialised as declared, dir_ from folder_ and
    // library_ from dir_. They go in reverse, so the library is gone before the folder object is.
    TempFolder folder_;
    std::filesystem::path dir_;
    TemplateLibrary library_;
};

TEST_F(TemplateFiles, RefusesNamesThatLeaveTheTemplatesFolder) {
    // A file the bad names would reach if they were joined to the folder as they are.
    std::ofstream(dir_ / "secret.json") << R"({"name": "Secret"})";
    // A real file behind "sub/x", so that its refusal can't be put down to a missing file.
    std::filesystem::create_directories(dir_ / "templates/sub");
    std::ofstream(dir_ / "templates/sub/x.json") << R"({"name": "X"})";
    for (const char* name : {"", "../secret", "sub/x", "sub\\x", "..", ".hidden", "a..b"}) {
        Status status = Status::success();
        EXPECT_EQ(library_.get(name, status), nullptr) << name;
        EXPECT_EQ(status.message(),
                  "bad template name \"" + std::string(name) +
                      "\": a template is named by its file name under templates/");
        // The JSON is valid here, so the name is the one thing add() can object to.
        EXPECT_FALSE(library_.add(name, R"({"name": "X"})").ok()) << name;
    }
}

TEST_F(TemplateFiles, ParsesOnceAndKeepsIt) {
    write("Crate", R"({"tag": "Prop", "children": [{"name": "Lid"}]})");
    Status status = Status::success();
    auto first = library_.get("Crate", status);
    ASSERT_NE(first, nullptr) << status.message();
    // The file gives no name of its own, so the template takes the file's.
    EXPECT_EQ(sceneDataName(*first), "Crate");
    // Reading the file again would now fail, so getting the same pointer back proves that the kept
    // template was used.
    write("Crate", "not json any more");
    EXPECT_EQ(library_.get("Crate", status), first);
    EXPECT_TRUE(status.ok());
}

TEST_F(TemplateFiles, FailuresAreReportedEachTimeAndNotKept) {
    Status status = Status::success();
    // Three tries at one name on one library: no file, a layer outside 0 to 31, then a good file.
    // The last succeeds only if neither failure was remembered.
    EXPECT_EQ(library_.get("Crate", status), nullptr);
    EXPECT_EQ(status.message(),
              "unknown template \"Crate\" (no file content/templates/Crate.json)");
    write("Crate", R"({"layer": 40})");
    EXPECT_EQ(library_.get("Crate", status), nullptr);
    EXPECT_EQ(status.message(),
              "content/templates/Crate.json: /layer: expected a layer from 0 to 31, got 40");
    write("Crate", R"({"layer": 4})");
    EXPECT_NE(library_.get("Crate", status), nullptr) << "a fixed file is read anew";
}

TEST_F(TemplateFiles, AddRegistersFromTextAndReplaces) {
    write("Crate", R"({"name": "FromFile"})");
    ASSERT_TRUE(library_.add("Crate", R"({"name": "FromText"})").ok());
    Status status = Status::success();
    auto added = library_.get("Crate", status);
    ASSERT_NE(added, nullptr);
    ASSERT_TRUE(library_.add("Crate", R"({"name": "Again"})").ok());
    // Pointers are compared: the second add() put a new template in place rather than leaving the
    // first one there.
    EXPECT_NE(library_.get("Crate", status), added);

    Status bad = library_.add("Broken", R"({"name": 3})");
    EXPECT_EQ(bad.message(), "content/templates/Broken.json: /name: expected a string, got 3");
    // There is no file of this name either, so a template here could come only from the refused
    // text.
    EXPECT_EQ(library_.get("Broken", status), nullptr);
}

struct BadTemplate {
    const char* name;
    std::string json;
    std::string error;
};

TEST_F(TemplateFiles, BadFilesGiveOneLineAndAreNotKept) {
    // Messages name the file by this path although the library reads from a temporary folder, so
    // the expected texts don't depend on where that folder is.
    const std::string label = "content/templates/Crate.json";
    // Columns count from 1. In the first case the number starts at column 18. In the nested case
    // 512 open brackets are allowed, so the 513th of the 600 is the one reported. The control
    // characters are JSON escapes that decode to a real newline and a null, and the message writes
    // them out again to stay on one line.
    const BadTemplate cases[] = {
        {"NumberBeyondADouble", R"({"position": [0, -1e400, 0]})",
         label + ": not valid JSON: parse error at line 1, column 18: number overflow parsing "
                 "'-1e400'"},
        {"FuzzNumberOverflow", fixtureFile("bad/template_file/number-overflow.json"),
         label +
             ": not valid JSON: parse error at line 1, column 1: number overflow parsing '2E707'"},
        {"FuzzRawByte", fixtureFile("bad/template_file/raw-byte.json"),
         label + ": not valid JSON: parse error at line 1, column 2: syntax error while parsing "
                 "value - invalid literal; last read: '0\\x7f'; expected end of input"},
        {"NestedTooDeep", std::string(600, '[') + std::string(600, ']'),
         label + ": not valid JSON: parse error at line 1, column 513: nested deeper than 512 "
                 "levels"},
        {"ControlCharactersInTemplateName", R"({"children": [{"template": "a\nb\u0000"}]})",
         label + ": /children/0/template: bad template name \"a\\nb\\u0000\": a template is "
                 "named by its file name under templates/"},
    };
    for (const BadTemplate& bad : cases) {
        // The same name serves for every case because a failed template isn't kept: each get()
        // reads the file just written.
        write("Crate", bad.json);
        Status status = Status::success();
        EXPECT_EQ(library_.get("Crate", status), nullptr) << bad.name;
        EXPECT_EQ(status.message(), bad.error) << bad.name;
        // The same text given directly must fail with the same message as when it is read from the
        // file.
        EXPECT_EQ(library_.add("Crate", bad.json).message(), bad.error) << bad.name;
    }
    Status status = Status::success();
    EXPECT_EQ(library_.get("a\nb", status), nullptr);
    EXPECT_EQ(status.message(),
              "bad template name \"a\\nb\": a template is named by its file name under templates/");
}

// A tuning panel's edit of a template: copies made afterwards start with the new value, copies
// made before keep theirs; what cannot be edited is refused, saying why.
TEST(TemplateNumbers, CopiesMadeAfterAnEditTakeItAndBadEditsAreRefused) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    ASSERT_TRUE(engine.templates()
                    .add("Lamp", R"({"components": [{"type": "Light", "fields": {"range": 4}}]})")
                    .ok());
    ASSERT_TRUE(engine.templates().add("Plain", R"({"name": "Plain"})").ok());
    // Made before the edits, to show below that an existing copy keeps its values.
    GameObject* before = engine.instantiate("Lamp");
    ASSERT_NE(before, nullptr);
    const ClassInfo& light = classInfoOf<Light>();
    // The template text has no intensity, so this edit has to add the field; the next one replaces
    // the 4 it has for range.
    ASSERT_TRUE(engine.templates().setNumber("Lamp", light, "intensity", 3).ok());
    ASSERT_TRUE(engine.templates().setNumber("Lamp", light, "range", 7).ok());
    GameObject* after = engine.instantiate("Lamp");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getComponent<Light>()->intensity, 3.0f) << "a field the file left out";
    EXPECT_EQ(after->getComponent<Light>()->range, 7.0f) << "a field the file set";
    // 1 is what a Light starts with when its template leaves the intensity out.
    EXPECT_EQ(before->getComponent<Light>()->intensity, 1.0f);
    EXPECT_EQ(before->getComponent<Light>()->range, 4.0f);

    struct Refused {
        const char* name;
        const char* field;
        std::string why;
    };
    // One row for each reason to refuse: no such template, no such field, "type", which stands
    // beside the fields in the JSON but isn't one, and a template without the component.
    for (const Refused& bad : {
             Refused{"Nothing", "intensity",
                     "unknown template \"Nothing\" (no file content/templates/Nothing.json)"},
             Refused{"Lamp", "brightness", "Light has no float field \"brightness\""},
             Refused{"Lamp", "type", "Light has no float field \"type\""},
             Refused{"Plain", "intensity", "template \"Plain\" has no Light on its root"},
         }) {
        const Status status = engine.templates().setNumber(bad.name, light, bad.field, 1);
        EXPECT_EQ(status.message(), bad.why) << bad.name << " " << bad.field;
    }
}

}  // namespace
}  // namespace kestrel
