/*
 * Walks a byte string one UTF-8 sequence at a time and builds text fit for a single line. For each
 * position printable asks utf8SequenceAt for a length, then either copies the sequence whole or
 * passes its bytes to appendHexByte. No state outlives a call.
 */
#include "platform/core/escape.h"

namespace kestrel {
namespace {

void appendHexByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    // The unsigned type keeps this index in 0..15; a signed byte of 0x80 or more would shift to a
    // negative one.
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

}  // namespace

size_t utf8SequenceAt(std::string_view text, size_t at, char32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop reads ahead; at < text.size() keeps the subtraction from wrapping.
    if (text.size() - at < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The bytes C0 AF decode to 0x2F, below the two-byte minimum 0x80, so they are refused.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        char32_t codePoint = 0;
        const size_t length = utf8SequenceAt(text, at, codePoint);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (length == 0) {
            appendHexByte(out, c);  // not UTF-8: the byte alone
        } else if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) ||
                   codePoint == 0x2028 || codePoint == 0x2029) {
            // U+0080..U+009F are control characters too: some terminals take U+009B as the
            // start of an escape sequence. The line and paragraph separators end a line for
            // many log readers.
            for (size_t k = 0; k < length; ++k)
                appendHexByte(out, static_cast<unsigned char>(text[at + k]));
        } else {
            out.append(text, at, length);
        }
        // Stepping one byte past a bad one guarantees progress and lets a valid sequence right
        // after it still be recognised.
        at += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace kestrel
