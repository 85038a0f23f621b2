#pragma once
// PNG files read for the screen (textures, sprites): a PNG and nothing else, its size judged from
// its header before anything is decoded, then decoded whole, so that a file that is bad anywhere
// is refused at load, in one line, and never half drawn.
//
// The bounds follow from the devices the game runs on: a phone's GPU takes textures up to 4096 or
// 8192 texels a side, and nothing the game draws needs more than 4096 x 4096 pixels. The decoded
// image (RGBA, 8 bits a channel) is then at most 64 MB, and so is what the decoder unpacks first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace kestrel {

struct PngLimits {
    static constexpr long kMaxPixels = 4096L * 4096L;  // in any shape
    static constexpr int kMaxSide = 16384;             // the widest a desktop GPU takes
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;
    int maxSide = kMaxSide;  // lower for a GPU that takes less
};

struct PngImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

// The size from the header, the chunks walked (every type four letters, no unknown critical
// chunk, image data present, the end chunk reached) and nothing decoded. A fault is
// "LABEL: byte N: what" (or "LABEL: what" for the file as a whole), printable.
Status readPngHeader(std::string_view bytes, const std::string& label, const PngLimits& limits,
                     int& width, int& height);

// The header checked as above, then the image decoded to RGBA.
Status decodePng(std::string_view bytes, const std::string& label, const PngLimits& limits,
                 PngImage& out);

// The file read (refused past PngLimits::kMaxFileBytes) and decoded; the label is the path.
Status readPngFile(const std::string& path, const PngLimits& limits, PngImage& out);

}  // namespace kestrel
