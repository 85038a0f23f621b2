#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/json_reader.h"
#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace kestrel {
namespace {

// Reads [x, y, z] (or [r, g, b(, a)] with `allowFourth`) into `out`; false on anything else.
bool readNumbers(const Json& value, size_t count, bool allowFourth, float* out) {
    if (!value.is_array() || (value.size() != count && !(allowFourth && value.size() == 4)))
        return false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

}  // namespace

Status loadMeshFile(const std::string& path, MeshData& out) {
    std::string text, error;
    Json root;
    if (!readTextFile(path, text)) return Status::failure(path + ": can't be read");
    if (!parseJsonText(text, path, root, error)) return Status::failure(error);
    auto fail = [&](const std::string& at, const std::string& why) {
        return Status::failure(path + jsonPlace(at) + ": " + why);
    };
    if (!root.is_object() || !root.contains("parts") || !root["parts"].is_array() ||
        root["parts"].empty())
        return fail("", "a mesh file holds {\"parts\": [...]} with one part or more");
    out = {};
    out.closed = true;
    const Json& parts = root["parts"];
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string at = jsonChild("/parts", i);
        const Json& part = parts[i];
        if (!part.is_object()) return fail(at, "expected an object, got " + jsonShown(part));
        MeshData primitive;
        auto kind = part.find("primitive");
        if (kind == part.end() || !kind->is_string() ||
            !makePrimitive(kind->get<std::string>(), primitive))
            return fail(jsonChild(at, "primitive"),
                        "expected box, sphere, capsule, cylinder or plane");
        float position[3] = {0, 0, 0}, rotation[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
        float color[4] = {1, 1, 1, 1};
        for (auto& [key, value] : part.items()) {
            bool good = true;
            if (key == "primitive") continue;
            if (key == "position")
                good = readNumbers(value, 3, false, position);
            else if (key == "rotation")
                good = readNumbers(value, 3, false, rotation);
            else if (key == "scale")
                good = readNumbers(value, 3, false, scale);
            else if (key == "color")
                good = readNumbers(value, 3, true, color);
            else
                return fail(jsonChild(at, key),
                            "unknown key (a part has primitive, position, rotation, scale, color)");
            if (!good) return fail(jsonChild(at, key), "bad numbers " + jsonShown(value));
        }
        glm::mat4 placement =
            glm::translate(glm::mat4(1), Vector3(position[0], position[1], position[2])) *
            glm::mat4_cast(math::fromEuler(rotation[0], rotation[1], rotation[2])) *
            glm::scale(glm::mat4(1), Vector3(scale[0], scale[1], scale[2]));
        appendMesh(out, primitive, placement, {color[0], color[1], color[2], color[3]});
        out.closed = out.closed && primitive.closed;
    }
    return Status::success();
}

}  // namespace kestrel
