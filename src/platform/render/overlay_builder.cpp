// The 2D pass of a frame: the UI's draw list, then the touch controls, turned into batches of
// triangles with the renderer's texture indices. Retained text is laid out here in the GUI's
// font, so every word on screen comes from one atlas.

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/touch_overlay.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_system.h"

namespace kestrel {
namespace {

// A sprite that could not be found shows as flat magenta, like a missing mesh texture.
const Color kPlaceholder{1, 0, 1, 1};

}  // namespace

void Renderer::buildOverlay() {
    Pass2D& overlay = frame_->overlay;
    overlay.vertices.clear();
    overlay.batches.clear();
    if (UiSystem* ui = engine_.findSubsystem<UiSystem>()) addToOverlay(ui->drawList());
    if (touch_) {
        touchList_->clear();
        drawTouchControls(*touch_, {float(frame_->width), float(frame_->height)}, *touchList_);
        addToOverlay(*touchList_);
    }
}

void Renderer::addToOverlay(const DrawList2D& list) {
    Pass2D& overlay = frame_->overlay;
    const std::vector<DrawVertex2D>& vertices = list.vertices();
    for (const DrawCommand2D& command : list.commands()) {
        Batch2D batch;
        batch.kind = command.kind;
        batch.source = command.source;
        batch.firstVertex = uint32_t(overlay.vertices.size());
        using Kind = DrawCommand2D::Kind;
        if (command.kind == Kind::Text) {
            batch.texture = guiFontTexture();
            engine_.subsystem<ImmediateGui>().layoutText(command, overlay.vertices);
        } else {
            const auto first = vertices.begin() + command.firstVertex;
            overlay.vertices.insert(overlay.vertices.end(), first, first + command.vertexCount);
            if (command.placeholder)
                for (size_t i = batch.firstVertex; i < overlay.vertices.size(); ++i)
                    overlay.vertices[i].color = kPlaceholder;
            else if (command.kind == Kind::GuiMesh)
                batch.texture = command.texture == DrawList2D::kGuiFont
                                    ? guiFontTexture()
                                    : spriteTexture(command.texture);
            else if (command.kind == Kind::Image)
                batch.texture = spriteTexture(command.texture);
            const bool textured = command.kind == Kind::GuiMesh || command.kind == Kind::Image;
            if (textured && !command.placeholder && batch.texture < 0)
                for (size_t i = batch.firstVertex; i < overlay.vertices.size(); ++i)
                    overlay.vertices[i].color = kPlaceholder;
        }
        batch.vertexCount = uint32_t(overlay.vertices.size()) - batch.firstVertex;
        overlay.batches.push_back(std::move(batch));
    }
}

int Renderer::spriteTexture(const std::string& name) {
    if (auto found = spriteTextures_.find(name); found != spriteTextures_.end())
        return found->second;
    // The UI has already said, once, which sprites are missing; -1 draws them flat.
    // The UI has read the file whole already; what can still fail is the upload, said here.
    const std::string path = engine_.contentPath("sprites/" + name + ".png");
    std::string error;
    const int index = path.empty() ? -1 : loadTexture(path, error);
    if (index < 0 && !path.empty())
        engine_.log().warning(printable("sprite \"" + name + "\" drawn as a placeholder: ") +
                              error);
    spriteTextures_.emplace(name, index);
    return index;
}

int Renderer::guiFontTexture() {
    if (guiFontTexture_ >= 0) return guiFontTexture_;
    const ImmediateGui::FontAtlas atlas = engine_.subsystem<ImmediateGui>().fontAtlas();
    std::string error;
    if (!backend_->addTexture(
            atlas.width, atlas.height,
            std::vector<uint8_t>(atlas.rgba,
                                 atlas.rgba + size_t(atlas.width) * size_t(atlas.height) * 4),
            RenderBackend::Sampling::Filtered, error))
        engine_.log().error("the GUI's font can't be drawn: " + error);
    guiFontTexture_ = textureCount_++;
    return guiFontTexture_;
}

}  // namespace kestrel
