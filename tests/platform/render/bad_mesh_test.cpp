// Composed models past their limits (tests/fixtures/bad/mesh_file/, written by
// tools/make_bad_assets.py): each is one printable line with the file and the JSON place, the
// object is the magenta placeholder box, and the scene runs on without paying for the model.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

// Loads a set of broken model files twice over: first straight through loadMeshFile, then as the
// meshes of objects in a running scene. Both tests walk the same table, which pairs each file with
// the start of the message it must give, so a new bad model needs just a row there and a fixture
// in the folder. The first test looks at the returned Status, the second at the engine's log, the
// placeholder flag and the memory used.
const std::string kFolder = std::string(KESTREL_TEST_FIXTURES) + "/bad/mesh_file/";

struct BadMesh {
    const char* file;
    const char* why;
};
// Each text follows the file name and ": " in the message. 1e+39 is past the largest float (about
// 3.4e+38) while 3e+38 still fits, so the two rows reach the 10000 limit from either side of float
// overflow.
const BadMesh kBadMeshes[] = {
    {"too-many-parts.json", "/parts: 1025 parts, more than the 1024 a model may have"},
    {"too-many-vertices.json",
     "/parts: the parts make 97500 vertices, more than the 65536 a model may have"},
    {"beyond-float.json",
     "/parts/0/position: bad numbers [0,1e+39,0] (each a number within 10000)"},
    {"far-away.json", "/parts/0/position: bad numbers [0,3e+38,0] (each a number within 10000)"},
    {"flat.json",
     "/parts/0/scale: a scale of [1,0,1] flattens the part to nothing (each at least 0.0001 in "
     "size)"},
    {"control-bytes-in-key.json", "/parts/0/sc\\nale\\x1b\\x7f: unknown key"},
};

TEST(MeshFile, EachModelPastItsLimitsIsRefusedInOneLineWithTheFileAndPlace) {
    for (const BadMesh& bad : kBadMeshes) {
        SCOPED_TRACE(bad.file);
        MeshData mesh;
        const Status status = loadMeshFile(kFolder + bad.file, mesh);
        ASSERT_FALSE(status);
        // Searching backwards from position 0 can match just at the start, so the message must
        // begin with path and reason but may go on after them.
        EXPECT_EQ(status.message().rfind(kFolder + bad.file + ": " + bad.why, 0), 0u)
            << status.message();
        // The cast matters where char is signed: a UTF-8 byte above 0x7F would be negative and
        // fail the test against 0x20.
        for (char c : status.message())
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << status.message();
    }
}

TEST(MeshFile, EachIsThePlaceholderBoxInAScene) {
    TempFolder content;
    fs::create_directories(fs::path(content.path()) / "meshes");
    std::string objects = R"({"name": "Camera", "components": [{"type": "Camera"}]})";
    for (const BadMesh& bad : kBadMeshes) {
        fs::copy_file(kFolder + bad.file, fs::path(content.path()) / "meshes" / bad.file);
        const std::string stem = fs::path(bad.file).stem().string();
        // The camera is already in the list, so each object can start with a comma and the JSON
        // stays valid.
        objects += R"(,{"name": ")" + stem +
                   R"(", "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" + stem +
                   R"("}}]})";
    }
    EngineOptions options;
    options.echoLog = false;
    options.contentDir = content.path();
    Engine engine(options);
    engine.makeCurrent();
    const Status opened =
        engine.openSceneText(R"({"name": "S", "objects": [)" + objects + "]}", "meshes.json");
    ASSERT_TRUE(opened) << opened.message();
    engine.runFrames(3);
    for (const BadMesh& bad : kBadMeshes) {
        SCOPED_TRACE(bad.file);
        const std::string stem = fs::path(bad.file).stem().string();
        EXPECT_TRUE(engine.find(stem)->getComponent<MeshRenderer>()->isPlaceholder());
        int lines = 0;
        // The comparison adds 0 or 1 a line. A total of 1 after three frames means the failure is
        // logged once, not once a frame.
        for (const LogLine& line : engine.log().lines())
            lines += line.text.find("meshes/" + std::string(bad.file) + ": " + bad.why) !=
                     std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    // ru_maxrss is the peak of the whole process in kilobytes, so tests run earlier in the same
    // process count too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 300) << "megabytes at the peak";
}

}  // namespace
