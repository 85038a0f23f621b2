// scripts/check-content: the committed content is what the generators write, and a hand edit of
// a generated file, a generated file gone missing, or a file no generator writes any more each
// fail the check, naming the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/profile/profile_test_files.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using kestrel::TempFolder;

kestrel::CommandResult checkContent(const std::string& root) {
    return kestrel::runCommand("'" KESTREL_SOURCE_DIR "/scripts/check-content' '" + root +
                               "' 2>&1");
}

TEST(CheckContent, TheRepositoryHoldsWhatTheGeneratorsWrite) {
    kestrel::CommandResult result = checkContent(KESTREL_SOURCE_DIR);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
}

TEST(CheckContent, EditedMissingAndLeftoverFilesFailNamingEachFile) {
    // A copy of the repository's content in which one scene is edited by hand (a soldier's hit
    // points), one generated sound is gone and one scene no generator writes is left behind.
    TempFolder tree("kestrel-check-content-test");
    const fs::path root = tree.path();
    fs::create_directories(root / "tests/fixtures");
    fs::copy(fs::path(KESTREL_SOURCE_DIR) / "content", root / "content",
             fs::copy_options::recursive);
    fs::copy(fs::path(KESTREL_SOURCE_DIR) / "tests/fixtures/bad", root / "tests/fixtures/bad",
             fs::copy_options::recursive);
    const std::string scene = (root / "content/scenes/firing_range.json").string();
    std::string text = kestrel::readFile(scene);
    const size_t at = text.find("\"hitPoints\"");
    ASSERT_NE(at, std::string::npos) << "no hit points in the Firing Range scene";
    text.insert(text.find_first_of("0123456789", at), "1");
    kestrel::writeFile(scene, text);
    fs::remove(root / "content/sounds/click.wav");
    kestrel::writeFile((root / "content/scenes/retired.json").string(), "{}\n");

    kestrel::CommandResult result = checkContent(tree.path());
    EXPECT_EQ(result.exitCode, 1) << result.output;
    for (const char* expected :
         {"content/scenes/firing_range.json: differs from what tools/make_content.py writes (line ",
          "content/sounds/click.wav: tools/make_sounds.py writes it but it is not in the tree",
          "content/scenes/retired.json: no generator writes it",
          "check-content: 3 files out of step with the generators"})
        EXPECT_NE(result.output.find(expected), std::string::npos)
            << "expected \"" << expected << "\" in:\n"
            << result.output;
}

}  // namespace
