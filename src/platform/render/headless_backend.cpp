// The headless backend: draws nothing; the renderer keeps the frame, 2D pass included, for tests.

#include "platform/core/png_file.h"
#include "platform/render/render_backend.h"

namespace kestrel {
namespace {

class HeadlessBackend final : public RenderBackend {
public:
    bool headless() const override { return true; }
    std::string description() const override { return "headless"; }
    void addMesh(const MeshData&) override {}
    bool addTexture(int, int, const std::vector<uint8_t>&, Sampling, std::string&) override {
        return true;
    }
    // No GPU to ask: the limit of the desktop drivers the game is made on, so that content a
    // window would refuse is refused in tests too.
    int maxTextureSize() const override { return PngLimits::kMaxSide; }
    void draw(const Frame&) override {}
    void draw2D(const Pass2D&) override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&, std::string& why) override {
        why = "the headless renderer draws no picture";
        return false;
    }
};

}  // namespace

std::unique_ptr<RenderBackend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace kestrel
