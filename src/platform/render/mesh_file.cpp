/*
 * Turns the JSON text of a composed model into one mesh. Loading from a path checks the size,
 * reads the file and passes its text to the parser. The parser goes over the parts twice: first it
 * only adds up their vertices, then it checks each part strictly, makes its primitive and appends
 * it to the result. The first fault found ends the work with a status that names the place in the
 * file.
 */
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/core/json_reader.h"
#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace kestrel {
namespace {

// Reads [x, y, z] (or [r, g, b(, a)] with `allowFourth`) into `out`, each number within
// `limit` in size; false on anything else.
bool readNumbers(const Json& value, size_t count, bool allowFourth, double limit, float* out) {
    // With `allowFourth`, four numbers are accepted as well as `count`, so `out` needs room for
    // four.
    if (!value.is_array() || (value.size() != count && !(allowFourth && value.size() == 4)))
        return false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        const double number = value[i].get<double>();
        // Written as a negated <= so that a NaN, which fails every comparison, is refused too.
        if (!(std::abs(number) <= limit)) return false;
        // Numbers before a bad one are already written here, so a caller must not use `out` after
        // false.
        out[i] = float(number);
    }
    return true;
}

// Vertices each primitive adds, made once.
size_t verticesOf(const std::string& primitive) {
    static std::map<std::string, size_t, std::less<>> counts;
    // One lookup both finds and inserts. An unknown name keeps its 0 and adds nothing to the
    // count; the parser's second pass reports it.
    auto [it, added] = counts.try_emplace(primitive, 0);
    if (added) {
        MeshData made;
        if (makePrimitive(primitive, made)) it->second = made.vertices.size();
    }
    return it->second;
}

}  // namespace

Status loadMeshFile(const std::string& path, MeshData& out) {
    std::error_code unknown;
    // Checked before reading, so an oversized file is never loaded. If the size can't be had, the
    // read below decides.
    if (const auto size = std::filesystem::file_size(path, unknown);
        !unknown && size > MeshLimits::kMaxFileBytes)
        return Status::failure(FailureKind::TooLarge, {path, 0, 0, {}},
                               "larger than the 1 MB a mesh file may be");
    std::string text;
    if (!readTextFile(path, text)) return unreadable(path, "can't be read");
    return parseMeshText(text, path, out);
}

Status parseMeshText(std::string_view text, const std::string& path, MeshData& out) {
    auto fail = [&](const std::string& at, const std::string& why) {
        return jsonFailure(path, at, why);
    };
    // Repeated here because text may be passed in directly, without the file check.
    if (text.size() > MeshLimits::kMaxFileBytes)
        return Status::failure(FailureKind::TooLarge, {path, 0, 0, {}},
                               "larger than the 1 MB a mesh file may be");
    Json root;
    if (Status parsed = parseJsonText(text, path, root); !parsed) return parsed;
    if (!root.is_object() || !root.contains("parts") || !root["parts"].is_array() ||
        root["parts"].empty())
        return fail("", "a mesh file holds {\"parts\": [...]} with one part or more");
    const Json& parts = root["parts"];
    if (parts.size() > MeshLimits::kMaxParts) {
        return fail("/parts", std::to_string(parts.size()) + " parts, more than the " +
                                  std::to_string(MeshLimits::kMaxParts) + " a model may have");
    }
    // The parts' vertices are counted before any is made, so an oversized model costs nothing.
    size_t vertices = 0;
    // A sphere has 13 rings of 25 vertices, 325 in all, so 201 spheres (65325) fit and 202 (65650)
    // are refused.
    for (size_t i = 0; i < parts.size(); ++i) {
        const Json& part = parts[i];
        // Malformed parts are passed over quietly here; the second pass refuses them with their
        // exact place.
        if (!part.is_object()) continue;
        auto kind = part.find("primitive");
        if (kind != part.end() && kind->is_string())
            vertices += verticesOf(kind->get<std::string>());
    }
    if (vertices > MeshLimits::kMaxVertices) {
        return fail("/parts", "the parts make " + std::to_string(vertices) +
                                  " vertices, more than the " +
                                  std::to_string(MeshLimits::kMaxVertices) + " a model may have");
    }
    // Emptied only now: a failure above leaves the caller's mesh as it was, while one below leaves
    // it holding the parts before the bad one.
    out = {};
    // Starts true and is and-ed with each part, so a single plane makes the whole model open.
    out.closed = true;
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
        // What a part gets for a key it leaves out: at the origin, unturned, at full size and
        // white.
        float position[3] = {0, 0, 0}, rotation[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
        // The fourth number stays 1 when a colour gives three.
        float color[4] = {1, 1, 1, 1};
        for (auto& [key, value] : part.items()) {
            bool good = true;
            if (key == "primitive") continue;
            if (key == "position")
                good = readNumbers(value, 3, false, MeshLimits::kMaxExtent, position);
            else if (key == "rotation")
                good = readNumbers(value, 3, false, MeshLimits::kMaxDegrees, rotation);
            else if (key == "scale")
                good = readNumbers(value, 3, false, MeshLimits::kMaxExtent, scale);
            else if (key == "color")
                good = readNumbers(value, 3, true, MeshLimits::kMaxColor, color);
            else
                return fail(jsonChild(at, key),
                            "unknown key (a part has primitive, position, rotation, scale, color)");
            if (!good) {
                const std::string within = key == "rotation" ? "36000 degrees"
                                           : key == "color"  ? "100"
                                                             : "10000";
                return fail(jsonChild(at, key), "bad numbers " + jsonShown(value) +
                                                    " (each a number within " + within + ")");
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            // The size is compared without its sign, so -2 passes and mirrors the part, while
            // 0.00005 is refused. A missing scale is 1 and never gets here, so part.at("scale")
            // below finds its key.
            if (std::abs(scale[axis]) < MeshLimits::kMinScale) {
                return fail(jsonChild(at, "scale"),
                            "a scale of " + jsonShown(part.at("scale")) +
                                " flattens the part to nothing (each at least 0.0001 in size)");
            }
        }
        // Applied from right to left: scale, then rotation, then position. An unturned box corner
        // at x 0.5 with scale 2 and position 3 lands at 0.5 * 2 + 3 = 4.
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
