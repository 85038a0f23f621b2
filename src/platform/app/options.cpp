/*
 * Turns the command line into an Options value and holds the help text. parseOptions goes through
 * the arguments once from left to right; an option either sets a field by itself or takes the next
 * argument as its value, and whole numbers go through parseNumber, which checks their range. Rules
 * between options are checked after the loop, so their order on the command line doesn't matter.
 * The first problem found ends the parse with nullopt and a message in `error`, so no half-filled
 * Options gets out. Paths and scene names are stored as given, without a look at whether they
 * exist.
 */
#include "platform/app/options.h"

#include <charconv>
#include <limits>

namespace kestrel {

// Adjacent literals join into one string with static lifetime, so the caller has nothing to free.
// Nothing ties the text to parseOptions: when an option is added there, or a limit changes, the
// lines here have to be changed by hand.
const char* optionsHelp() {
    return "usage: kestrel [options]\n"
           "  --headless          no window and no sound device (the default where there is no "
           "display)\n"
           "  --frames N          run N frames, then exit (default: until the game quits or "
           "Ctrl-C)\n"
           "  --scene S           start in scene S: a name or build index from content/build.json, "
           "or a file\n"
           "  --seed N            seed of the game's random numbers (default 0)\n"
           "  --run-value N=V     set the game's run value N before the first scene loads, e.g.\n"
           "                      MainMenu.CurrentLevel=5 plays mission 6 in Industrial_map\n"
           "  --until COND        headless: end the run on the first frame at which the run value\n"
           "                      condition COND holds, NAME=VALUE or NAME>=VALUE (VALUE a "
           "number,\n"
           "                      true/false, a text, or another run value's name); may be "
           "repeated,\n"
           "                      e.g. --until "
           "GameManager.EnemiesKill>=GameManager.EnemiesToBeKilled\n"
           "  --profile PATH      profile file (default: profile.kestrel in the user's data "
           "folder,\n"
           "                      $XDG_DATA_HOME/kestrel or ~/.local/share/kestrel, beside "
           "kestrel.log)\n"
           "  --input FILE        scripted input timeline (JSON) to play\n"
           "  --bot               the autoplay bot plays: it walks, aims, fires and presses the\n"
           "                      panels' buttons through the same controls as a player, its\n"
           "                      choices drawn from --seed (e.g. --headless --bot --scene\n"
           "                      Industrial_map --run-value MainMenu.CurrentLevel=0)\n"
           "  --record FILE       write every input the game reads, frame by frame, with the "
           "seed, the\n"
           "                      profile, the content's version and a digest of each frame's "
           "state\n"
           "  --replay FILE       play a recording back (headless or in a window) and check "
           "every frame's\n"
           "                      digest: the run stops at the first frame that differs and "
           "says what\n"
           "                      differs (exit 3); --frames N replays the first N frames\n"
           "  --dump FILE         at exit, write the scene tree and what each part shows, the "
           "profile,\n"
           "                      the run state and the log as JSON\n"
           "  --content DIR       content folder (default: the one the game was built with)\n"
           "  --size WxH          window size, or the screen size headless (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 toggles it)\n"
           "  --fps N             cap the frame rate at N (default: vsync only)\n"
           "  --screenshot FILE   write the last frame of --frames N as a PNG: in the window, or "
           "drawn\n"
           "                      offscreen where there is no display (not with --headless)\n"
           "  --gl es|core        use only an OpenGL ES 3.0 or only a GL 3.3 core context\n"
           "  --touch             show the on-screen controls and let the mouse work them as a "
           "finger\n"
           "                      (they show by themselves on a touch screen, or from the first "
           "touch)\n"
           "  --no-touch-controls hide the on-screen controls, even on a touch screen\n"
           "  --ads SETTINGS      how the simulated ad networks behave: \"off\" (no ads), or "
           "settings\n"
           "                      joined by commas: fill=0.5 (or 50%: share of loads that get "
           "an ad),\n"
           "                      latency=2s (or 100ms: from a load to its answer),\n"
           "                      faults=dup+late+thread+error (answers that come twice, late, "
           "from the\n"
           "                      SDK's own thread; load errors), viewer=player|watch|skip (who "
           "closes\n"
           "                      full-screen ads; headless default: watch), video=15s (the "
           "rewarded\n"
           "                      video), countdown=5s (until an interstitial can be closed).\n"
           "                      Default fill=1,latency=0.5s,faults=none; for example\n"
           "                      --ads fill=0.5,latency=2s,faults=dup+late+thread, --ads off\n"
           "  --help              this text\n"
           "With a display (DISPLAY or WAYLAND_DISPLAY) kestrel opens a window and runs in real "
           "time.\n"
           "A picture: kestrel --frames 120 --screenshot shot.png. Without a display it is drawn "
           "offscreen,\n"
           "where frames advance 1/60 s each as headless ones do.\n"
           "In headless mode the first frame advances one physics step (0.02 s of game time) and "
           "every\n"
           "later frame 1/60 s, so the same seed and input give the same run.\n"
           "Exit: 0 a normal end; 1 a wrong argument (an unknown option, a bad value, a scene "
           "that is not\n"
           "there, a file that can't be read or written); 2 a scene that could not be loaded; 3 "
           "a replay\n"
           "that diverged from its recording.\n";
}

// A whole number within [least, most]; otherwise `error` says what the option needs.
template <class Number>
static bool parseNumber(const std::string& option, const std::string& text, Number least,
                        Number most, Number& out, std::string& error) {
    // `least`, `most` and `out` all deduce Number, so a call must give them one type. That is why
    // callers write 0L and uint64_t(0), where a plain 0 would not compile.
    Number parsed{};
    // from_chars skips no spaces, takes no leading plus, and takes a minus only for signed types,
    // so --seed -1 fails here as no number at all.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that doesn't fit and still reports success, so
    // "12abc" gives 12 with `end` at the a. Only an `end` at the end of the text counts as whole.
    const bool whole = !text.empty() && end == text.data() + text.size();
    if (ec == std::errc() && whole && parsed >= least && parsed <= most) {
        // `out` is written only on success, so a failed parse leaves the caller's value alone.
        out = parsed;
        return true;
    }
    error = option + " needs a whole number from " + std::to_string(least) + " to " +
            std::to_string(most) + ", got \"" + text + "\"";
    // Tells a number of the wrong size from text that is no number: --fps 2000 parses whole but
    // lies above 1000 and gets the suffix, while --fps 12abc doesn't. A number too large for the
    // type gets it too.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && whole))
        error += " (out of range)";
    return false;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    // A repeated option overwrites its earlier value, except --run-value and --until, which add to
    // a list.
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value, whatever it looks like: in "--scene --bot" the
        // scene is named --bot. Moving `i` on makes the loop skip the value afterwards, while
        // `arg` still refers to the option itself and names it in messages.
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
        } else if (arg == "--bot") {
            options.bot = true;
        } else if (arg == "--touch") {
            options.mouseIsFinger = true;
        } else if (arg == "--no-touch-controls") {
            options.touchControls = false;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a wrong argument elsewhere still gives an error.
            options.help = true;
        } else if (arg == "--frames") {
            long frames = 0;
            // value() has to run first because it fills `text`; when it fails, the || keeps
            // parseNumber from replacing its message.
            if (!value(text) ||
                !parseNumber(arg, text, 0L, std::numeric_limits<long>::max(), frames, error))
                return std::nullopt;
            options.frames = frames;
        } else if (arg == "--seed") {
            if (!value(text) ||
                !parseNumber(arg, text, uint64_t(0), std::numeric_limits<uint64_t>::max(),
                             options.seed, error))
                return std::nullopt;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else if (arg == "--profile") {
            if (!value(options.profilePath)) return std::nullopt;
        } else if (arg == "--input") {
            if (!value(options.inputPath)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(options.recordPath)) return std::nullopt;
        } else if (arg == "--replay") {
            if (!value(options.replayPath)) return std::nullopt;
        } else if (arg == "--dump") {
            if (!value(options.dumpPath)) return std::nullopt;
        } else if (arg == "--content") {
            if (!value(options.contentDir)) return std::nullopt;
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            // Splits at the first x: 1280x720 gives "1280" and "720", while 1x2x3 leaves "2x3" as
            // the height, which is refused as no whole number.
            const size_t x = text.find('x');
            // A window from 1x1 up to 16384x16384 pixels.
            if (x == std::string::npos ||
                !parseNumber("--size width", text.substr(0, x), 1, 16384, options.width, error) ||
                !parseNumber("--size height", text.substr(x + 1), 1, 16384, options.height,
                             error)) {
                // Replaces the message parseNumber may have left, which would speak of one side
                // only.
                error =
                    "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each), got \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--run-value") {
            if (!value(text)) return std::nullopt;
            // Only the first equals sign splits, so A=B=C sets A to "B=C". A= is allowed and gives
            // an empty value; =5 has no name and is refused. Repeated values are kept in the order
            // given.
            const size_t equals = text.find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "--run-value needs NAME=VALUE, got \"" + text + "\"";
                return std::nullopt;
            }
            options.runValues.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        } else if (arg == "--until") {
            if (!value(text)) return std::nullopt;
            // Kept as plain text: the condition isn't checked here, so a malformed one passes the
            // parse.
            options.untilConditions.push_back(text);
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--fps") {
            if (!value(text) || !parseNumber("--fps", text, 1, 1000, options.fps, error))
                return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotPath)) return std::nullopt;
        } else if (arg == "--ads") {
            if (!value(text)) return std::nullopt;
            // The settings have a parser of their own, which gets `error` as well; an empty result
            // ends the parse here.
            options.ads = parseAdsOption(text, error);
            if (!options.ads) return std::nullopt;
        } else if (arg == "--gl") {
            if (!value(options.gl)) return std::nullopt;
            // Past this test `gl` is es or core; without the option it keeps its default.
            if (options.gl != "es" && options.gl != "core") {
                error = "--gl needs es or core, got \"" + options.gl + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    if (!options.replayPath.empty()) {
        // A replay starts from what its file recorded; anything that would change the run is
        // refused rather than quietly ignored.
        const std::pair<bool, const char*> clashes[] = {
            {options.bot, "--bot"},
            {!options.inputPath.empty(), "--input"},
            {!options.recordPath.empty(), "--record"},
            {!options.scene.empty(), "--scene"},
            {!options.runValues.empty(), "--run-value"},
            {!options.profilePath.empty(), "--profile"},
            {options.seed != 0, "--seed"},
            {options.mouseIsFinger, "--touch"},
            {!options.touchControls, "--no-touch-controls"},
            {options.ads.has_value(), "--ads"},
        };
        // The table is searched in its own order and the first clash is the one named: "--replay f
        // --seed 5 --bot" complains of --bot. A field still at its default counts as not given. A
        // new option that can change the run needs a row in the table.
        for (const auto& [given, option] : clashes)
            if (given) {
                error = std::string("--replay plays the run its file recorded: leave out ") +
                        option + " (the recording sets it)";
                return std::nullopt;
            }
    }
    if (!options.screenshotPath.empty() && !options.frames) {
        error = "--screenshot needs --frames N: the picture is of the last frame";
        return std::nullopt;
    }
    // Tests only the option itself: a run on a machine without a display passes when --headless
    // wasn't given, and is the offscreen case the message speaks of.
    if (!options.screenshotPath.empty() && options.headless) {
        error =
            "--screenshot draws the last frame and --headless draws none: leave out "
            "--headless (without a display the picture is drawn offscreen)";
        return std::nullopt;
    }
    return options;
}

}  // namespace kestrel
