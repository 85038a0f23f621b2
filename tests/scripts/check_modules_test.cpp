// scripts/check-modules on small trees: a platform whose modules list exactly what they include,
// with no circle, passes; an unlisted include, a stale listing and a circle each fail, naming the
// place and the fix.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile/profile_test_files.h"
#include "support/run_command.h"

namespace {

using kestrel::TempFolder;
using kestrel::writeFile;

// As in the include tests, the checkout's script looks at the tree given in single quotes, and
// stderr joins the output.
kestrel::CommandResult checkModules(const std::string& root) {
    return kestrel::runCommand("'" KESTREL_SOURCE_DIR "/scripts/check-modules' '" + root +
                               "' 2>&1");
}

// core at the bottom, input on core, render on both; a case changes one line or one file.
class ModuleTree {
public:
    ModuleTree() {
        // The strings are pasted directly after the module's name, so each needs its leading
        // space, and an empty one means no DEPENDS at all.
        modules_ = {{"core", ""}, {"input", " DEPENDS core"}, {"render", " DEPENDS core input"}};
        write("src/platform/core/engine.h", "#pragma once\n#include <vector>\n");
        // Input includes core, which it lists, and a header of its own, which needs no listing.
        write("src/platform/input/input.h",
              "#pragma once\n#include \"platform/core/engine.h\"\n"
              "#include \"platform/input/input_source.h\"\n");
        write("src/platform/input/input_source.h", "#pragma once\n");
        // Render uses both modules it lists. The stale case rewrites this file without the input
        // include, which leaves that listing with nothing behind it.
        write("src/platform/render/renderer.cpp",
              "#include \"platform/core/engine.h\"\n#include \"platform/input/input.h\"\n");
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(folder_.path()) / path;
        std::filesystem::create_directories(file.parent_path());
        writeFile(file.string(), text);
    }
    // The new text replaces the whole DEPENDS part, leading space included. A name that is not in
    // the list changes nothing and gives no error.
    void setDepends(const std::string& module, const std::string& depends) {
        for (auto& [name, line] : modules_)
            if (name == module) line = depends;
    }
    // CMakeLists.txt is written here and not in the constructor, so changes made through
    // setDepends count as long as they come before this call. Its first line is a comment that
    // looks like a call for a module NAME; the passing tree has it too, so the script must not
    // take it for a listing.
    kestrel::CommandResult check() {
        std::string cmake = "# kestrel_module(NAME [DEPENDS module...])\n";
        // Input becomes "kestrel_module(input DEPENDS core", then PRIVATE_LIBS on the next line,
        // so the list of modules has to end at that keyword and not at the bracket.
        for (const auto& [name, depends] : modules_)
            cmake += "kestrel_module(" + name + depends + "\n    PRIVATE_LIBS some::lib)\n";
        write("CMakeLists.txt", cmake);
        return checkModules(folder_.path());
    }

private:
    TempFolder folder_;
    std::vector<std::pair<std::string, std::string>> modules_;
};

TEST(CheckModules, ModulesThatListWhatTheyIncludeWithNoCirclePass) {
    ModuleTree tree;
    kestrel::CommandResult result = tree.check();
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
}

TEST(CheckModules, EachUntrueGraphFailsNamingThePlaceAndTheFix) {
    struct Case {
        // Shown by SCOPED_TRACE when a case fails; the script never sees it.
        const char* name;
        const char* module;   // whose DEPENDS changes, if any
        const char* depends;  // its new DEPENDS
        const char* file;     // a file written, if any
        const char* text;
        const char* expected;  // part of the fault line
    };
    // The circle case changes two things on purpose: core lists input and also includes it, so the
    // listing is true and the circle is what remains wrong. The last case keeps core in input's
    // list for the same reason, leaving sound as the one untrue name.
    const Case cases[] = {
        {"an include the module does not list", nullptr, nullptr, "src/platform/input/touch.cpp",
         "#include <cmath>\n#include \"platform/render/r.h\"\n",
         "src/platform/input/touch.cpp:2: input includes platform/render/ but does not list it"},
        {"a listed module nothing includes", nullptr, nullptr, "src/platform/render/renderer.cpp",
         "#include \"platform/core/engine.h\"\n", "render lists input but includes nothing of it"},
        {"a module that depends on itself through another", "core", " DEPENDS input",
         "src/platform/core/engine.cpp", "#include \"platform/input/input.h\"\n",
         "in a circle: core -> input -> core"},
        {"a listed module with no folder", "input", " DEPENDS core sound", nullptr, nullptr,
         "input lists sound, which is no module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleTree tree;
        // A null module or file means the case leaves that side of the tree as the constructor
        // made it.
        if (c.module) tree.setDepends(c.module, c.depends);
        if (c.file) tree.write(c.file, c.text);
        kestrel::CommandResult result = tree.check();
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
    }
}

}  // namespace
