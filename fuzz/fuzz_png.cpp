// PNG files, as textures (content/textures/) and sprites (content/sprites/) read them: the header
// alone, then the whole image, under the limits of the largest GPU and of a small one.

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/core/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/textures/fuzz.png";
    const std::string_view bytes = kestrel::fuzz::asText(data, size);
    kestrel::PngLimits small;
    small.maxSide = 2048;
    for (const kestrel::PngLimits& limits : {kestrel::PngLimits{}, small}) {
        int width = 0, height = 0;
        const kestrel::Status header = kestrel::readPngHeader(bytes, label, limits, width, height);
        if (!header) kestrel::fuzz::checkErrorLine(header.message(), label);
        kestrel::PngImage image;
        const kestrel::Status decoded = kestrel::decodePng(bytes, label, limits, image);
        if (!decoded) {
            kestrel::fuzz::checkErrorLine(decoded.message(), label);
            continue;
        }
        // What decodes had a good header of the same size, within the limits.
        if (!header || image.width != width || image.height != height ||
            image.width > limits.maxSide || image.height > limits.maxSide ||
            image.rgba.size() != size_t(width) * size_t(height) * 4) {
            std::fprintf(stderr, "a decoded image disagrees with its header\n");
            std::abort();
        }
    }
    return 0;
}
