// Composed models, content/meshes/NAME.json.

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/render/mesh_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/meshes/fuzz.json";
    kestrel::MeshData mesh;
    const kestrel::Status status =
        kestrel::parseMeshText(kestrel::fuzz::asText(data, size), label, mesh);
    if (!status) {
        kestrel::fuzz::checkErrorLine(status.message(), label);
        return 0;
    }
    // Reached for accepted text only: exactly kMaxVertices vertices pass, one more aborts so that
    // libFuzzer keeps the input. What a refused text left in the mesh is not looked at.
    if (mesh.vertices.size() > kestrel::MeshLimits::kMaxVertices) {
        std::fprintf(stderr, "a model past the vertex limit was read\n");
        std::abort();
    }
    return 0;
}
