#pragma once
// Draws its object's node with a mesh (a primitive or a composed model), a colour, an optional
// texture and an emission that shines without light. Objects with the same mesh and texture are
// drawn together in one instanced draw call, whatever their colours.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class Renderer;

class MeshRenderer final : public Behaviour {
public:
    std::string mesh = "box";  // a primitive or content/meshes/NAME.json
    Color color{1, 1, 1, 1};
    std::string texture;  // a PNG under content/textures/; empty: none
    Color emission{0, 0, 0, 1};
    bool castShadows = true;

    // Changes the mesh or texture while shown (the fields are read when it is enabled).
    void setMesh(std::string name);
    void setTexture(std::string name);
    // True when the mesh or texture failed to load and a magenta placeholder is drawn.
    bool isPlaceholder() const { return meshMissing_ || textureMissing_; }

    static void describe(Describe<MeshRenderer>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    void resolve();

    Renderer* renderer_ = nullptr;
    int meshIndex_ = 0, textureIndex_ = -1;
    bool meshMissing_ = false, textureMissing_ = false;
};

}  // namespace kestrel
