// Broken PNG files (tests/fixtures/bad/png/, written by tools/make_bad_assets.py): each is
// refused in one printable line naming the file, the byte and what is wrong, before it costs
// more than its header; in a scene it is the magenta placeholder, as a texture and as a sprite,
// and the scene runs on.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/png_file.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "support/engine_fixture.h"
#include "support/offscreen_window.h"
#include "support/temp_folder.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

// Ends in a slash, so a file name can be appended directly.
const std::string kFolder = std::string(KESTREL_TEST_FIXTURES) + "/bad/png/";

struct BadPng {
    const char* file;
    // Matched as the start of what follows "path: " in the message, so an entry may stop early, as
    // the one for bad-body.png does.
    const char* why;
};
// Several cases break one limit while keeping within another. 16385 x 1 is tiny in pixels but one
// past the longest side; 4096 x 4096 is exactly the pixel limit, and would be exactly 64 MB at
// four channels of 8 bits, so only its 16-bit depth is too much. Byte 8 is the end of the PNG
// signature; byte 33 is where the IHDR chunk ends, 8 + 4 length + 4 type + 13 data + 4 checksum.
const BadPng kBadPngs[] = {
    {"too-large.png",
     "byte 8: 16000 x 16000 pixels: more than the 4096 x 4096 (16777216 pixels) an image may have"},
    {"too-wide-for-gl.png",
     "byte 8: 16385 x 1 pixels: a side longer than 16384, the largest texture the GPU takes"},
    {"too-deep.png",
     "byte 8: 4096 x 4096 pixels at 16 bits a channel: more than the 64 MB an image may unpack "
     "to"},
    {"header-only.png", "byte 33: the file ends with no image data (IDAT)"},
    {"bad-body.png", "the image data does not unpack: "},
    {"unpacks-to-more.png", "the image data unpacks to more than its 4 x 4 pixels need"},
    {"unknown-chunk.png", "byte 33: an unknown critical chunk \"ZZZZ\""},
    {"control-bytes-in-chunk-type.png",
     "byte 33: a chunk type \"\\x00\\n\\x1bA\" that is not four letters"},
    {"not-a-png.png", "not a PNG (the file does not start with the PNG signature)"},
};

bool onePrintableLine(const std::string& text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and count
    // as a control character. A newline is below 0x20, so the same test also ensures a single
    // line.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// Linux gives ru_maxrss in kilobytes, hence the division. It is the highest value the process has
// ever reached and never falls, so tests run earlier in the same process count too. For scale,
// 16000 x 16000 pixels at 4 bytes each would take about 976 MB.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

TEST(PngFile, EachBrokenFileIsRefusedInOneLineSayingWhereAndWhy) {
    for (const BadPng& bad : kBadPngs) {
        SCOPED_TRACE(bad.file);
        const std::string path = kFolder + bad.file;
        // A new image for each file, so the check that it is empty cannot be affected by an
        // earlier round.
        PngImage image;
        const Status status = readPngFile(path, PngLimits{}, image);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.message().rfind(path + ": " + bad.why, 0), 0u) << status.message();
        EXPECT_TRUE(onePrintableLine(status.message())) << status.message();
        EXPECT_TRUE(image.rgba.empty());
    }
    // The counterpart to the refusals: a reader that rejected everything would pass the loop
    // above. 2 x 2 pixels at 4 bytes each make the 16 bytes expected.
    PngImage good;
    const Status status = readPngFile(kFolder + "good.png", PngLimits{}, good);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(good.width, 2);
    EXPECT_EQ(good.height, 2);
    EXPECT_EQ(good.rgba.size(), 16u);
    EXPECT_EQ(good.rgba[0], 128);

    // A GPU that takes less than the largest texture the reader allows refuses from the header.
    PngLimits small;
    // The same 2 x 2 file that was just accepted now breaks the limit, and the message must quote
    // the limit passed in, 1, not the default.
    small.maxSide = 1;
    EXPECT_EQ(readPngFile(kFolder + "good.png", small, good).message(),
              kFolder +
                  "good.png: byte 8: 2 x 2 pixels: a side longer than 1, the largest "
                  "texture the GPU takes");
}

TEST(PngFile, AFileCutAnywhereIsRefusedNeverHalfRead) {
    std::ifstream in(kFolder + "good.png", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    // Runs from an empty file to one lacking only its last byte, so cuts inside the signature,
    // within chunks and in the closing checksum are all covered. The complete file is left out,
    // since it is valid.
    for (size_t length = 0; length < whole.size(); ++length) {
        PngImage image;
        const Status status = decodePng(whole.substr(0, length), "cut.png", PngLimits{}, image);
        EXPECT_FALSE(status) << length;
        EXPECT_TRUE(onePrintableLine(status.message())) << status.message();
    }
}

class BadImagesInAScene : public EngineTest {
protected:
    // Each file goes into both folders because the scene uses it once as a texture and once as a
    // sprite. The files must be in place before the engine is built on that folder, and the engine
    // is reset first so that the old one is gone before the new one is constructed.
    BadImagesInAScene() {
        fs::create_directories(fs::path(content.path()) / "textures");
        fs::create_directories(fs::path(content.path()) / "sprites");
        for (const BadPng& bad : kBadPngs) {
            fs::copy_file(kFolder + bad.file, fs::path(content.path()) / "textures" / bad.file);
            fs::copy_file(kFolder + bad.file, fs::path(content.path()) / "sprites" / bad.file);
        }
        EngineOptions options;
        options.echoLog = false;
        options.contentDir = content.path();
        engine.reset();
        engine = std::make_unique<Engine>(options);
        engine->makeCurrent();
    }
    // The engine belongs to the base class and would otherwise outlive the content folder, which
    // is destroyed as soon as this body ends.
    ~BadImagesInAScene() override { engine.reset(); }
    int linesNaming(const std::string& word) {
        int count = 0;
        // Adds one for each line that holds the word, however often it occurs within that line.
        for (const LogLine& line : log().lines())
            count += line.text.find(word) != std::string::npos;
        return count;
    }
    TempFolder content;
};

TEST_F(BadImagesInAScene, EachIsAMagentaPlaceholderWithOneLineAndTheSceneRuns) {
    std::string objects = R"({"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    std::string meshes;
    for (const BadPng& bad : kBadPngs) {
        const std::string stem = fs::path(bad.file).stem().string();
        // The first sprite follows the '[' that opens the canvas's children and takes no comma;
        // later ones do. A sprite is named without its extension, a texture with it.
        objects +=
            std::string(objects.back() == '[' ? "" : ",") + R"({"name": "Sprite )" + stem +
            R"(", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [32, 32]}},
                    {"type": "Image", "fields": {"sprite": ")" +
            stem + R"("}}]})";
        meshes += R"(,{"name": "Mesh )" + stem +
                  R"(", "components": [{"type": "MeshRenderer", "fields": {"texture": ")" +
                  bad.file + R"("}}]})";
    }
    // The "]}" after the sprites closes the children and the canvas. Each mesh brings its own
    // leading comma, so the meshes follow the canvas as objects of the scene.
    openScene(R"({"name": "S", "objects": [)" + objects + "]}" + meshes + "]}");
    // Several frames are run so that the counts of 1 below also show that a refusal is not logged
    // again on each frame.
    frames(3);
    Renderer& renderer = engine->subsystem<Renderer>();
    const Pass2D& overlay = renderer.lastFrame().overlay;
    for (const BadPng& bad : kBadPngs) {
        SCOPED_TRACE(bad.file);
        const std::string stem = fs::path(bad.file).stem().string();
        EXPECT_TRUE(engine->find("Mesh " + stem)->getComponent<MeshRenderer>()->isPlaceholder());
        // One line for each folder: the same bad file is reported once as a texture and once as a
        // sprite.
        EXPECT_EQ(linesNaming("textures/" + std::string(bad.file) + ": " + bad.why), 1);
        EXPECT_EQ(linesNaming("sprites/" + std::string(bad.file) + ": " + bad.why), 1);
        EXPECT_FALSE(engine->subsystem<UiSystem>().sprite(stem).found);
        bool drawn = false;
        for (const Batch2D& batch : overlay.batches) {
            // Batches carry the name of the object they came from, which is how each sprite's own
            // vertices are found. Without a batch that has vertices, drawn stays false and the
            // test fails, so an invisible placeholder does not pass.
            if (batch.source != "Sprite " + stem) continue;
            drawn = batch.vertexCount > 0;
            for (uint32_t i = 0; i < batch.vertexCount; ++i)
                EXPECT_EQ(overlay.vertices[batch.firstVertex + i].color, (Color{1, 0, 1, 1}));
        }
        EXPECT_TRUE(drawn);
    }
    for (const LogLine& line : log().lines())
        EXPECT_TRUE(onePrintableLine(line.text)) << line.text;
    // Not one of them costs more than its header: the whole test process stays small.
    EXPECT_LT(peakMegabytes(), 300);
}

// On a GPU (an offscreen context of Mesa's): the side is held to what the GPU takes, the texture
// past it refused before decoding, the good one drawn, and the frame saved as a picture.
TEST(BadImagesOnAGpu, ATexturePastTheGpusLimitIsRefusedAndTheFrameStillDraws) {
    std::string why;
    std::unique_ptr<Window> window = openOffscreenWindow(64, 64, why);
    if (!window) GTEST_SKIP() << "no GL context here: " << why;
    TempFolder content;
    fs::create_directories(fs::path(content.path()) / "textures");
    for (const char* file : {"good.png", "too-wide-for-gl.png"})
        fs::copy_file(kFolder + file, fs::path(content.path()) / "textures" / file);
    EngineOptions options;
    options.echoLog = false;
    options.devices = Devices::Real;
    options.contentDir = content.path();
    // Declared after the window and the content folder, so it is destroyed before them, while the
    // GL context and the files still exist.
    Engine engine(options);
    engine.makeCurrent();
    Renderer& renderer = engine.subsystem<Renderer>();
    // An engine that fell back to running without a GPU would make the rest of the test
    // meaningless, so it stops here.
    ASSERT_FALSE(renderer.headless());
    const Status opened = engine.openSceneText(R"({"name": "S", "objects": [
        {"name": "Camera", "position": [0, 0, -3], "components": [{"type": "Camera"}]},
        {"name": "Good", "components": [{"type": "MeshRenderer", "fields": {"texture": "good.png"}}]},
        {"name": "Wide", "components": [
            {"type": "MeshRenderer", "fields": {"texture": "too-wide-for-gl.png"}}]}]})",
                                               "gpu.json");
    ASSERT_TRUE(opened) << opened.message();
    engine.runFrames(2);
    EXPECT_FALSE(engine.find("Good")->getComponent<MeshRenderer>()->isPlaceholder());
    EXPECT_TRUE(engine.find("Wide")->getComponent<MeshRenderer>()->isPlaceholder());
    int refusals = 0;
    // The text searched for stops before the limit's number, because that depends on the GPU in
    // use. Two frames were run, and still only one refusal may appear.
    for (const LogLine& line : engine.log().lines())
        refusals += line.text.find(
                        "too-wide-for-gl.png: byte 8: 16385 x 1 pixels: a side longer "
                        "than ") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    const Status saved = renderer.saveScreenshot(content.file("shot.png"));
    EXPECT_TRUE(saved) << saved.message();
}

}  // namespace
