#pragma once
// The ad networks a sequence names, and the sizes of the main banner. Scenes name both by their
// value names ("ADMOBINTERSTITIAL", "AdaptiveBanner"), read when a request needs them, so a
// misspelt one costs only that request (one warning line naming the setting), not the scene.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class AdNetwork : int32_t {
    EMPTY = -1,  // nothing, and counts as shown
    ADMOBINTERSTITIAL = 0,
    PELLARADS = 1,  // the Pellar video network's default placement
    FACEBOOKINTERSTITIAL = 2,
    ADMOBREWARDEDVIDEO = 3,
    PELLARADSREWARDEDVIDEO = 4,  // placement "rewardedVideo", with its result report
};

enum class BannerSize : int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,  // the full-size IAB banner
    Leaderboard = 3,
    SmartBanner = 4,
    AdaptiveBanner = 5,  // anchored adaptive: as wide as the safe area
};

std::optional<AdNetwork> adNetworkNamed(std::string_view name);
const char* adNetworkName(AdNetwork network);
// "EMPTY, ADMOBINTERSTITIAL, ...", for warning lines.
const char* adNetworkNames();

std::optional<BannerSize> bannerSizeNamed(std::string_view name);
const char* bannerSizeNames();
