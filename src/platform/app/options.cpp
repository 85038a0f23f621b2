#include "platform/app/options.h"

#include <charconv>

namespace kestrel {

const char* optionsHelp() {
    return "usage: kestrel [options]\n"
           "  --headless          no window and no sound device (the default where there is no "
           "display)\n"
           "  --frames N          run N frames, then exit (default: until the game quits or "
           "Ctrl-C)\n"
           "  --scene S           start in scene S: a name or build index from content/build.json, "
           "or a file\n"
           "  --seed N            seed of the game's random numbers (default 0)\n"
           "  --profile PATH      profile file (default: the user's data folder)\n"
           "  --input FILE        scripted input timeline (JSON) to play\n"
           "  --dump FILE         at exit, write the profile, the run state and the log as JSON\n"
           "  --content DIR       content folder (default: the one the game was built with)\n"
           "  --size WxH          window size, or the screen size headless (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 toggles it)\n"
           "  --fps N             cap the frame rate at N (default: vsync only)\n"
           "  --screenshot FILE   write the last frame of --frames N as a PNG\n"
           "  --gl es|core        use only an OpenGL ES 3.0 or only a GL 3.3 core context\n"
           "  --help              this text\n"
           "With a display (DISPLAY or WAYLAND_DISPLAY) kestrel opens a window and runs in real "
           "time.\n"
           "In headless mode every frame advances 1/60 s; the same seed and input give the same "
           "run.\n";
}

template <class Number>
static bool parseNumber(const std::string& text, Number& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(text)) return std::nullopt;
            if (!parseNumber(text, frames) || frames < 0) {
                error = "--frames needs a whole number of frames, got \"" + text + "\"";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            if (!parseNumber(text, options.seed)) {
                error = "--seed needs a whole non-negative number, got \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else if (arg == "--profile") {
            if (!value(options.profilePath)) return std::nullopt;
        } else if (arg == "--input") {
            if (!value(options.inputPath)) return std::nullopt;
        } else if (arg == "--dump") {
            if (!value(options.dumpPath)) return std::nullopt;
        } else if (arg == "--content") {
            if (!value(options.contentDir)) return std::nullopt;
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            size_t x = text.find('x');
            if (x == std::string::npos || !parseNumber(text.substr(0, x), options.width) ||
                !parseNumber(text.substr(x + 1), options.height) || options.width < 1 ||
                options.height < 1) {
                error = "--size needs WIDTHxHEIGHT in pixels, got \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--fps") {
            if (!value(text)) return std::nullopt;
            if (!parseNumber(text, options.fps) || options.fps < 1) {
                error = "--fps needs a whole number of frames a second, got \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotPath)) return std::nullopt;
        } else if (arg == "--gl") {
            if (!value(options.gl)) return std::nullopt;
            if (options.gl != "es" && options.gl != "core") {
                error = "--gl needs es or core, got \"" + options.gl + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + arg + "\" (kestrel --help lists them)";
            return std::nullopt;
        }
    }
    if (!options.screenshotPath.empty() && !options.frames) {
        error = "--screenshot needs --frames N: the picture is of the last frame";
        return std::nullopt;
    }
    return options;
}

}  // namespace kestrel
