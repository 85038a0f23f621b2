/*
 * Registers the text with the renderer while it is enabled.
 */
#include "platform/render/text_mesh.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace kestrel {

void TextMesh::describe(Describe<TextMesh>& d) {
    d.field("text", &TextMesh::text)
        .field("color", &TextMesh::color)
        .field("characterSize", &TextMesh::characterSize);
}

void TextMesh::onEnable() {
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->add(*this);
}

void TextMesh::onDisable() {
    // The pointer is set only while joined, so disabling without a prior enable does nothing.
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

}  // namespace kestrel
