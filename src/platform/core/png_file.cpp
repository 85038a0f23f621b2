/*
 * Checks a PNG held in memory and decodes it to RGBA with 8 bits a channel. walkChunks makes one
 * pass over the chunks, applies the size limits and fills a PngLayout. readPngHeader needs no more
 * than that; decodePng also collects the image data, has checkUnpackedSize unpack it once just to
 * measure it, and only then gives the original bytes to stb_image. readPngFile puts the file size
 * limit and the disk read in front. Results are written to the caller's variables only after the
 * checks have passed.
 */
#include "platform/core/png_file.h"

#include <stb_image.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/core/escape.h"

namespace kestrel {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// The caller must know that four bytes exist from `at`; the view's index operator does not check.
uint32_t bigEndian(std::string_view bytes, size_t at) {
    // Goes through unsigned char because plain char may be signed: 0x89 would widen to 0xFFFFFF89
    // and spoil the higher bytes.
    auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(bytes[at + k])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Channels per pixel of a colour type, 0 for a colour type or bit depth PNG does not have.
int channelsOf(int colorType, int depth) {
    const bool paletteDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    switch (colorType) {
        case 0:
            return paletteDepth || depth == 16 ? 1 : 0;  // grey
        case 2:
            return depth == 8 || depth == 16 ? 3 : 0;  // RGB
        case 3:
            return paletteDepth ? 1 : 0;  // palette
        case 4:
            return depth == 8 || depth == 16 ? 2 : 0;  // grey and alpha
        case 6:
            return depth == 8 || depth == 16 ? 4 : 0;  // RGBA
        default:
            return 0;
    }
}

// What the image data must unpack to: every row's bytes and its filter byte, per pass of Adam7
// when interlaced.
size_t unpackedSize(size_t width, size_t height, int channels, int depth, bool interlaced) {
    auto rows = [&](size_t w, size_t h) {
        // Row bits are rounded up to whole bytes: 5 pixels of 1 bit take (5 + 7) / 8 = 1 byte, 2
        // with the filter byte. A pass without pixels has no rows, so no filter bytes either.
        return w == 0 || h == 0 ? 0 : h * (1 + (w * size_t(channels) * size_t(depth) + 7) / 8);
    };
    if (!interlaced) return rows(width, height);
    // Each pass as first column, first row, column step, row step.
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    size_t total = 0;
    for (const auto& [x0, y0, dx, dy] : kPasses) {
        // Columns of this pass, rounded up: at width 5 the second pass (start 4, step 8) has (5 -
        // 4 + 7) / 8 = 1, at width 4 none. The comparison comes first because the unsigned
        // subtraction would wrap.
        const size_t w =
            width > size_t(x0) ? (width - size_t(x0) + size_t(dx) - 1) / size_t(dx) : 0;
        const size_t h =
            height > size_t(y0) ? (height - size_t(y0) + size_t(dy) - 1) / size_t(dy) : 0;
        total += rows(w, h);
    }
    return total;
}

// What the walk of the chunks learns.
struct PngLayout {
    int width = 0, height = 0;
    size_t unpacked = 0;    // bytes the image data must unpack to
    std::string imageData;  // the IDAT chunks' bytes, joined
};

// Refusals carry the byte offset of the chunk at fault; a chunk type from the file may be any
// four bytes, so the whole line is escaped by the caller.
Status walkChunks(std::string_view bytes, const PngLimits& limits, PngLayout& out, bool keepData) {
    auto at = [](size_t offset, const std::string& why) {
        return Status::failure(FailureKind::Malformed, {},
                               "byte " + std::to_string(offset) + ": " + why);
    };
    if (bytes.substr(0, kSignature.size()) != kSignature)
        return Status::failure(FailureKind::Unsupported, {},
                               "not a PNG (the file does not start with the PNG signature)");
    size_t pos = kSignature.size();
    bool sawHeader = false, sawData = false;
    while (true) {
        // 12 bytes is the smallest chunk: length, type and checksum around no data. The
        // subtraction can't wrap, since pos starts after the matched signature and moves only past
        // chunks found to fit.
        if (bytes.size() - pos < 12) {
            return at(pos, sawData     ? "the file ends before its end chunk (IEND): cut off?"
                           : sawHeader ? "the file ends with no image data (IDAT)"
                                       : "the file ends before its header chunk (IHDR)");
        }
        const uint32_t length = bigEndian(bytes, pos);
        const std::string_view type = bytes.substr(pos + 4, 4);
        const std::string quoted = "\"" + std::string(type) + "\"";
        for (char c : type)
            if (!isLetter(c))
                return at(pos, "a chunk type " + quoted + " that is not four letters");
        // Compared with what is left rather than by adding to pos: with 20 bytes left, a length up
        // to 8 fits.
        if (length > 0x7FFFFFFFu || length > bytes.size() - pos - 12)
            return at(pos, "the " + quoted + " chunk runs past the end of the file: cut off?");
        const std::string_view data = bytes.substr(pos + 8, length);
        if (!sawHeader) {
            if (type != "IHDR" || length != 13)
                return at(pos, "the first chunk is " + quoted + ", not the 13-byte header (IHDR)");
            sawHeader = true;
            const uint32_t width = bigEndian(data, 0), height = bigEndian(data, 4);
            const int depth = static_cast<unsigned char>(data[8]);
            const int colorType = static_cast<unsigned char>(data[9]);
            const int interlace = static_cast<unsigned char>(data[12]);
            const std::string size = std::to_string(width) + " x " + std::to_string(height);
            if (width == 0 || height == 0) return at(pos, size + " pixels: an empty image");
            if (width > uint32_t(limits.maxSide) || height > uint32_t(limits.maxSide)) {
                return at(pos, size + " pixels: a side longer than " +
                                   std::to_string(limits.maxSide) +
                                   ", the largest texture the GPU takes");
            }
            // Multiplied in 64 bits: in 32 bits 65536 x 65536 would wrap to 0 and pass.
            if (uint64_t(width) * height > uint64_t(PngLimits::kMaxPixels)) {
                return at(pos, size + " pixels: more than the 4096 x 4096 (" +
                                   std::to_string(PngLimits::kMaxPixels) +
                                   " pixels) an image may have");
            }
            const int channels = channelsOf(colorType, depth);
            // Bytes 10 and 11 are the compression and filter methods, for which PNG defines only
            // 0; interlace is 0 for none or 1 for Adam7.
            if (channels == 0 || data[10] != 0 || data[11] != 0 || interlace > 1) {
                return at(pos, "a header of colour type " + std::to_string(colorType) +
                                   " at bit depth " + std::to_string(depth) +
                                   " that PNG does not have");
            }
            out.width = int(width);
            out.height = int(height);
            // For example, 4 x 2 RGBA pixels at 8 bits without interlace give 2 * (1 + 16) = 34
            // bytes.
            out.unpacked = unpackedSize(width, height, channels, depth, interlace == 1);
            // 16 bits a channel unpacks to twice the bytes of the picture the game keeps.
            if (out.unpacked > size_t(PngLimits::kMaxPixels) * 4 + (size_t(1) << 20)) {
                return at(pos, size + " pixels at " + std::to_string(depth) +
                                   " bits a channel: more than the 64 MB an image may unpack to");
            }
        } else if (type == "IDAT") {
            sawData = true;
            // A header query skips this copy and needs only to know that data is there.
            if (keepData) out.imageData.append(data);
        } else if (type == "IEND") {
            if (!sawData) return at(pos, "no image data (IDAT) before the end chunk");
            // The walk ends here; bytes after the end chunk are not looked at.
            return Status::success();
        } else if (type == "IHDR") {
            return at(pos, "a second header chunk (IHDR)");
        } else if (type[0] >= 'A' && type[0] <= 'Z' && type != "PLTE") {
            // An upper-case first letter marks a chunk a reader must understand to draw the image.
            return at(pos, "an unknown critical chunk " + quoted);
        }
        // The palette and chunks with a lower-case first letter also get here, stepped over
        // unread. The sum fits 32 bits because length is at most 0x7FFFFFFF.
        pos += 12 + length;
    }
}

Status checkUnpackedSize(const PngLayout& layout) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return Status::failure("out of memory to unpack the image");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(layout.imageData.data()));
    stream.avail_in = uInt(layout.imageData.size());
    // The same 64 KB is overwritten on each round and its content dropped, so memory use stays
    // flat however far the data expands.
    std::vector<Bytef> window(size_t(1) << 16);
    size_t total = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = window.data();
        stream.avail_out = uInt(window.size());
        result = inflate(&stream, Z_NO_FLUSH);
        total += window.size() - stream.avail_out;
        // Stops at the first window that passes the limit, so at most one window of excess is ever
        // unpacked.
        if (total > layout.unpacked) break;
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // the data stops short
    }
    // msg may be null, which a std::string can't be built from.
    const std::string why = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    // Tested before the result code: the loop may have left with Z_OK, which would otherwise be
    // reported below as data that stops short.
    if (total > layout.unpacked) {
        return Status::failure(FailureKind::TooLarge, {},
                               "the image data unpacks to more than its " +
                                   std::to_string(layout.width) + " x " +
                                   std::to_string(layout.height) + " pixels need");
    }
    // Only the upper bound is enforced: a stream that ends properly with fewer bytes than
    // layout.unpacked passes.
    if (result == Z_STREAM_END) return Status::success();
    if (result == Z_DATA_ERROR) return Status::failure("the image data does not unpack: " + why);
    if (result == Z_MEM_ERROR) return Status::failure("out of memory to unpack the image");
    return Status::failure("the image data stops short: cut off?");
}

// Pixels from stb_image must go back through its own free function; as a unique_ptr deleter this
// happens on each way out of decodePng.
struct FreeStb {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

// Walks every chunk up to the end chunk, so a file cut off after its header is refused here too.
// The image data is not unpacked, so damage inside it shows only in decodePng.
Status readPngHeader(std::string_view bytes, const std::string& label, const PngLimits& limits,
                     int& width, int& height) {
    PngLayout layout;
    if (Status walked = walkChunks(bytes, limits, layout, false); !walked)
        return walked.inFile(label);
    width = layout.width;
    height = layout.height;
    return Status::success();
}

Status decodePng(std::string_view bytes, const std::string& label, const PngLimits& limits,
                 PngImage& out) {
    auto fail = [&](const std::string& why) {
        return Status::failure(FailureKind::Malformed, {label, 0, 0, {}}, why);
    };
    PngLayout layout;
    if (Status walked = walkChunks(bytes, limits, layout, true); !walked)
        return walked.inFile(label);
    // The decoder grows its buffer for whatever the compressed data unpacks to: unpacked first,
    // a window at a time, data that would unpack to more than the header allows is refused
    // before the decoder ever sees it.
    if (Status unpacked = checkUnpackedSize(layout); !unpacked) return unpacked.inFile(label);
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used further.
    std::unique_ptr<stbi_uc, FreeStb> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                              &width, &height, &channels, 4));
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        return fail(std::string("the image does not decode: ") + (reason ? reason : "bad data"));
    }
    // The limits were applied to the header's size, so the decoder must agree with it before its
    // width and height set the length of the copy.
    if (width != layout.width || height != layout.height)
        return fail("the image decodes to another size than its header's");
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels.get(), pixels.get() + size_t(width) * size_t(height) * 4);
    return Status::success();
}

Status readPngFile(const std::string& path, const PngLimits& limits, PngImage& out) {
    // Opened at the end so that tellg gives the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return unreadable(path, "can't be read");
    const std::streamoff size = in.tellg();
    // tellg reports failure as -1, which must be caught before the cast to size_t turns it into a
    // huge number.
    if (size < 0) return unreadable(path, "can't be read");
    // Refused before the buffer is allocated.
    if (size_t(size) > PngLimits::kMaxFileBytes)
        return Status::failure(FailureKind::TooLarge, {path, 0, 0, {}},
                               "larger than the 64 MB an image file may be");
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    // A read that comes up short also fails the stream, so a file that shrank since it was
    // measured is not decoded in part.
    if (!in.read(bytes.data(), size)) return unreadable(path, "can't be read");
    return decodePng(bytes, path, limits, out);
}

}  // namespace kestrel
