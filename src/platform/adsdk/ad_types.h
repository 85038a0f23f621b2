#pragma once
// What every ad network of the SDK layer shares: where a banner sits and how big it is, the
// errors a load fails with, the reward a watched video reports, and how the simulated networks
// behave (AdsConfig, from the runner's --ads option).

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// Where a banner sits on the screen, as mobile ad SDKs place them.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// "Top", "BottomLeft" ...; nothing for another name.
std::optional<AdPosition> adPositionNamed(std::string_view name);
const char* adPositionName(AdPosition position);

// A banner's size in device-independent units (dp); the screen's scale turns them into pixels.
// A width of kFullWidth spans the screen (the smart banner).
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    const char* name = "banner";

    static AdSize banner() { return {320, 50, "banner"}; }
    static AdSize mediumRectangle() { return {300, 250, "medium rectangle"}; }
    static AdSize iabBanner() { return {468, 60, "IAB banner"}; }
    static AdSize leaderboard() { return {728, 90, "leaderboard"}; }
    static AdSize smartBanner() { return {kFullWidth, 0, "smart banner"}; }
    bool operator==(const AdSize& other) const {
        return width == other.width && height == other.height;
    }
};

enum class Orientation { Portrait, Landscape };

// Why a load failed; the text is what the SDK reports to its listener.
enum class AdError { NoFill, NetworkError, InternalError, InvalidRequest, AdsOff };
const char* adErrorText(AdError error);

// The reward a rewarded video reports when it has been watched to the end.
struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

// The end of a video of the video network, reported to the one who showed it.
enum class ShowResult { Failed, Skipped, Finished };

// Who closes a full-screen ad: the player (with the close control), or a simulated viewer that
// waits for the close control of an interstitial and watches a video to its end (Watch) or closes
// the video as soon as it can (Skip). Headless runs have nobody to press, so they watch.
enum class AdViewer { Player, Watch, Skip };

// How the simulated networks behave.
struct AdsConfig {
    bool enabled = true;          // false: every load fails at once, nothing is shown
    double fill = 1.0;            // share of loads that get an ad, 0..1
    double latencySeconds = 0.5;  // from a load to its report, on the unscaled clock
    // Faults of a real SDK and its bridge to the game:
    bool duplicate = false;          // every report arrives twice
    bool late = false;               // every report arrives once more, kLateSeconds later
    bool foreignThread = false;      // reports come from a thread of the SDK's own
    bool errors = false;             // some unfilled loads fail with network or internal errors
    std::optional<AdViewer> viewer;  // none: the player with a window, Watch when headless
    double videoSeconds = 15;        // length of a rewarded video
    double countdownSeconds = 5;     // an interstitial's wait before its close control shows

    static constexpr double kLateSeconds = 3;
};

// Parses the --ads option: "off", or settings separated by commas:
//   fill=0.5 (or 50%)  latency=2s (or 100ms)  faults=dup+late+thread+error viewer=player|watch|skip
//   video=15s  countdown=5s
// Starts from `config` (the defaults) and returns the result; on a bad setting returns nothing and
// sets `error` to one line naming it.
std::optional<AdsConfig> parseAdsOption(std::string_view text, std::string& error,
                                        AdsConfig config = {});
// The --ads text that parses back to exactly `config` with `viewer` as its viewer: "off", or
// every setting ("fill=0.5,latency=2s,faults=dup+late,viewer=watch,video=15s,countdown=5s").
// A recorded run keeps it, so its replay meets the same ads whatever the defaults become.
std::string formatAdsOption(const AdsConfig& config, AdViewer viewer);

}  // namespace kestrel
