/*
 * Turns the mesh and texture names into the renderer's indices, on enabling and again when a
 * setter changes a name while registered.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace kestrel {

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("emission", &MeshRenderer::emission)
        .field("castShadows", &MeshRenderer::castShadows);
}

void MeshRenderer::onEnable() {
    renderer_ = &engine().subsystem<Renderer>();
    // Needs renderer_ set, and runs before add so the renderer receives resolved indices.
    resolve();
    renderer_->add(*this);
}

void MeshRenderer::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

void MeshRenderer::resolve() {
    meshMissing_ = !renderer_->meshIndex(mesh, meshIndex_);
    // Reset first, so an emptied name drops the earlier texture; having none doesn't count as
    // missing.
    textureIndex_ = -1;
    textureMissing_ = !texture.empty() && !renderer_->textureIndex(texture, textureIndex_);
}

void MeshRenderer::setMesh(std::string name) {
    mesh = std::move(name);
    // While disabled only the name changes; onEnable resolves it.
    if (renderer_) resolve();
}

void MeshRenderer::setTexture(std::string name) {
    texture = std::move(name);
    if (renderer_) resolve();
}

}  // namespace kestrel
