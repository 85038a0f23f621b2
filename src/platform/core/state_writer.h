#pragma once
// What a component or subsystem shows of itself, written as named values: the text a widget
// shows, the clips a source plays, the fog of the scene. The runner's --dump writes them as JSON
// under the object or subsystem. Each class knows its own visible state, so the dump needs no
// list of classes, and a new component shows up in it by writing its own.
//
//     void Text::describeState(StateWriter& out) const {
//         out.text("text", text);
//         out.number("fontSize", fontSize);
//     }
//
// Keys are plain ASCII names, unique within one writer; values may be any bytes (a writer that
// needs UTF-8 escapes what isn't).

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class StateWriter {
public:
    virtual ~StateWriter() = default;

    virtual void text(std::string_view key, std::string_view value) = 0;
    virtual void number(std::string_view key, double value) = 0;
    virtual void flag(std::string_view key, bool value) = 0;
    virtual void texts(std::string_view key, const std::vector<std::string>& values) = 0;
    virtual void numbers(std::string_view key, const std::vector<double>& values) = 0;
    // A record appended to the list under `key` (one play of a sound, one binding). The returned
    // writer is valid until the next call on this one.
    virtual StateWriter& item(std::string_view key) = 0;
};

}  // namespace kestrel
