#include "platform/core/escape.h"

#include <cstdint>

namespace kestrel {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendByteEscape(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

void appendCodePointEscape(std::string& out, std::uint32_t codePoint) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(codePoint >> shift) & 0xF];
}

bool isControlOrSeparator(std::uint32_t codePoint) {
    // C1 controls include CSI (U+009B), which some terminals obey like ESC [.
    return (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029;
}

}  // namespace

size_t utf8SequenceAt(std::string_view text, size_t i, std::uint32_t& codePoint) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    std::uint32_t minimum = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2, codePoint = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, codePoint = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, codePoint = c & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') out += '\\';
            out += char(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    appendByteEscape(out, c);
            }
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const size_t length = utf8SequenceAt(text, i, codePoint);
        if (length == 0) {
            appendByteEscape(out, c);
            ++i;
        } else if (isControlOrSeparator(codePoint)) {
            appendCodePointEscape(out, codePoint);
            i += length;
        } else {
            out.append(text.data() + i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace kestrel
