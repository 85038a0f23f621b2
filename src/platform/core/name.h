#pragma once
// Interned names: a message or operation name turned into a small integer once, so that code which
// sends the same message every frame compares integers instead of strings.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

class Name {
public:
    Name() = default;
    Name(std::string_view text);  // interns; cost of a hash lookup
    Name(const char* text) : Name(std::string_view(text)) {}
    // The name if the text was ever interned, else the empty name. Adds nothing and allocates
    // nothing, so a query by a text nobody interned costs no memory.
    static Name find(std::string_view text);

    uint32_t id() const { return id_; }
    const std::string& str() const;
    bool operator==(const Name&) const = default;

    bool empty() const { return id_ == 0; }

private:
    uint32_t id_ = 0;  // 0 is the empty name
};

}  // namespace kestrel
