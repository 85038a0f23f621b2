/*
 * Turns the --ads option into an AdsConfig and back into text, and gives ad positions and errors
 * their words. parseAdsOption() works through the settings from left to right, hands times and
 * shares to range-checking helpers, and writes into its own copy of the config, so a bad setting
 * returns nullopt and leaves the caller's config untouched. formatAdsOption() writes the same
 * NAME=VALUE form that the parser reads, so a name changed in one has to change in the other.
 */
#include "platform/adsdk/ad_types.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kestrel {
namespace {

// Serves both directions of the lookup. A position without an entry here prints as "?" and cannot
// be named; names must match exactly, including case.
constexpr std::array<std::pair<const char*, AdPosition>, 7> kPositions{{
    {"Top", AdPosition::Top},
    {"Bottom", AdPosition::Bottom},
    {"TopLeft", AdPosition::TopLeft},
    {"TopRight", AdPosition::TopRight},
    {"BottomLeft", AdPosition::BottomLeft},
    {"BottomRight", AdPosition::BottomRight},
    {"Center", AdPosition::Center},
}};

// "2s", "100ms", "2" (seconds) within [0, limit].
bool parseSeconds(std::string_view text, double limit, double& seconds) {
    double scale = 1;
    // "ms" has to be tried before "s": "100ms" also ends in s, and cutting only that would leave
    // "100m", which is then refused.
    if (text.ends_with("ms")) {
        scale = 0.001;
        text.remove_suffix(2);
    } else if (text.ends_with("s")) {
        text.remove_suffix(1);
    }
    double value = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "2x" fails, and so does a bare "s", which leaves
    // nothing to read.
    if (fault != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    value *= scale;
    // from_chars also accepts "inf" and "nan", and a NaN would slip past both comparisons, hence
    // the isfinite test. The limit applies after scaling: "30000ms" is 30 and fits a limit of 60.
    if (!std::isfinite(value) || value < 0 || value > limit) return false;
    // Written only on success; a refused text leaves the caller's value alone.
    seconds = value;
    return true;
}

// Accepts a plain share or a percentage: "80%" becomes 0.8, while "80" without the sign is above 1
// and refused.
bool parseShare(std::string_view text, double& share) {
    double scale = 1;
    if (text.ends_with("%")) {
        scale = 0.01;
        text.remove_suffix(1);
    }
    double value = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    value *= scale;
    if (!std::isfinite(value) || value < 0 || value > 1) return false;
    share = value;
    return true;
}

}  // namespace

std::optional<AdPosition> adPositionNamed(std::string_view name) {
    for (const auto& [each, position] : kPositions)
        if (name == each) return position;
    return std::nullopt;
}

const char* adPositionName(AdPosition position) {
    for (const auto& [each, value] : kPositions)
        if (value == position) return each;
    return "?";
}

const char* adErrorText(AdError error) {
    switch (error) {
        case AdError::NoFill:
            return "No fill";
        case AdError::NetworkError:
            return "Network error";
        case AdError::InternalError:
            return "Internal error";
        case AdError::InvalidRequest:
            return "Invalid request: no ad unit id";
        case AdError::AdsOff:
            return "Ads are off";
    }
    return "?";
}

std::optional<AdsConfig> parseAdsOption(std::string_view text, std::string& error,
                                        AdsConfig config) {
    // "off" counts only as the whole option; as one setting among others it has no equals sign and
    // is refused.
    if (text == "off") {
        config.enabled = false;
        return config;
    }
    if (text == "on") return config;
    // Settings not named keep the values passed in, and a repeated one takes its last value. An
    // empty text changes nothing, and a trailing comma is tolerated, but an empty setting between
    // two commas is an error.
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view setting = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const size_t equals = setting.find('=');
        const std::string_view key = setting.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : setting.substr(equals + 1);
        // Fills in the message and yields the nullopt to return, so error is touched only when
        // parsing fails. The message quotes just the setting at fault.
        auto bad = [&](const char* expected) {
            error = "--ads " + std::string(setting) + ": " + expected;
            return std::nullopt;
        };
        if (equals == std::string_view::npos)
            return bad(
                "expected NAME=VALUE (fill, latency, faults, viewer, video, countdown) "
                "or off");
        if (key == "fill") {
            if (!parseShare(value, config.fill))
                return bad("fill is a share from 0 to 1 (or 0% to 100%)");
        } else if (key == "latency") {
            if (!parseSeconds(value, 60, config.latencySeconds))
                return bad("latency is a time from 0 to 60 s, such as 2s or 100ms");
        } else if (key == "video") {
            // parseSeconds() lets 0 through, so it is refused separately here: AdScreen divides by
            // a video's length to get its progress.
            if (!parseSeconds(value, 600, config.videoSeconds) || config.videoSeconds <= 0)
                return bad("video is a length above 0 and up to 600 s, such as 15s");
        } else if (key == "countdown") {
            if (!parseSeconds(value, 60, config.countdownSeconds))
                return bad("countdown is a time from 0 to 60 s, such as 5s");
        } else if (key == "viewer") {
            if (value == "player")
                config.viewer = AdViewer::Player;
            else if (value == "watch")
                config.viewer = AdViewer::Watch;
            else if (value == "skip")
                config.viewer = AdViewer::Skip;
            else
                return bad("viewer is player, watch or skip");
        } else if (key == "faults") {
            // A faults setting replaces the whole set instead of adding to it:
            // "faults=dup,faults=late" leaves only late on. An empty value therefore clears them
            // all, just as "none" does.
            config.duplicate = config.late = config.foreignThread = config.errors = false;
            std::string_view faults = value;
            while (!faults.empty()) {
                const size_t plus = faults.find('+');
                const std::string_view fault = faults.substr(0, plus);
                faults =
                    plus == std::string_view::npos ? std::string_view{} : faults.substr(plus + 1);
                // "none" merely passes the check without switching anything off, so "dup+none"
                // still turns dup on.
                if (fault == "dup")
                    config.duplicate = true;
                else if (fault == "late")
                    config.late = true;
                else if (fault == "thread")
                    config.foreignThread = true;
                else if (fault == "error")
                    config.errors = true;
                else if (fault != "none")
                    return bad("faults are dup, late, thread, error or none, joined by +");
            }
        } else {
            return bad("unknown setting (fill, latency, faults, viewer, video, countdown)");
        }
    }
    return config;
}

namespace {

// The shortest text that reads back to the same double.
std::string exact(double value) {
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out and
    // the result's error code needs no test.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace

// The viewer comes as its own argument because the one in the config may be unset. A typical
// result is "fill=0.8,latency=2s,faults=dup+late,viewer=watch,video=15s,countdown=5s"; with ads
// disabled the other settings are left out.
std::string formatAdsOption(const AdsConfig& config, AdViewer viewer) {
    if (!config.enabled) return "off";
    std::string faults;
    const std::pair<bool, const char*> kinds[] = {{config.duplicate, "dup"},
                                                  {config.late, "late"},
                                                  {config.foreignThread, "thread"},
                                                  {config.errors, "error"}};
    for (const auto& [on, name] : kinds)
        if (on) faults += (faults.empty() ? "" : "+") + std::string(name);
    const char* who = viewer == AdViewer::Player  ? "player"
                      : viewer == AdViewer::Watch ? "watch"
                                                  : "skip";
    return "fill=" + exact(config.fill) + ",latency=" + exact(config.latencySeconds) +
           "s,faults=" + (faults.empty() ? "none" : faults) + ",viewer=" + who +
           ",video=" + exact(config.videoSeconds) +
           "s,countdown=" + exact(config.countdownSeconds) + "s";
}

}  // namespace kestrel
