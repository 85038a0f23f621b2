/*
 * Turns the names scenes write into enum values, and networks back into names, by scanning two
 * constant tables from the top. An unmatched name gives nullopt, which leaves the response to the
 * caller. The name lists for warnings are separate literals, so a new value needs both its table
 * row and its list text.
 */
#include "ads/adnetwork.h"

#include <array>
#include <utility>

namespace {

// The row count is part of the type: with fewer than 6 rows the rest would hold null names, which
// the string_view comparison must not meet.
constexpr std::array<std::pair<const char*, AdNetwork>, 6> kNetworks{{
    {"EMPTY", AdNetwork::EMPTY},
    {"ADMOBINTERSTITIAL", AdNetwork::ADMOBINTERSTITIAL},
    {"PELLARADS", AdNetwork::PELLARADS},
    {"FACEBOOKINTERSTITIAL", AdNetwork::FACEBOOKINTERSTITIAL},
    {"ADMOBREWARDEDVIDEO", AdNetwork::ADMOBREWARDEDVIDEO},
    {"PELLARADSREWARDEDVIDEO", AdNetwork::PELLARADSREWARDEDVIDEO},
}};

constexpr std::array<std::pair<const char*, BannerSize>, 6> kSizes{{
    {"Banner", BannerSize::Banner},
    {"MediumRectangle", BannerSize::MediumRectangle},
    {"IABBanner", BannerSize::IABBanner},
    {"Leaderboard", BannerSize::Leaderboard},
    {"SmartBanner", BannerSize::SmartBanner},
    {"AdaptiveBanner", BannerSize::AdaptiveBanner},
}};

}  // namespace

// The match is exact and case-sensitive: "PELLARADS" gives value 1, "PellarAds" gives nullopt.
// "EMPTY" is a real result, -1, not a failed lookup.
std::optional<AdNetwork> adNetworkNamed(std::string_view name) {
    for (const auto& [each, network] : kNetworks)
        if (name == each) return network;
    return std::nullopt;
}

const char* adNetworkName(AdNetwork network) {
    for (const auto& [each, value] : kNetworks)
        if (value == network) return each;
    // Reached only by a number cast to AdNetwork that has no row, such as 9.
    return "?";
}

const char* adNetworkNames() {
    return "EMPTY, ADMOBINTERSTITIAL, PELLARADS, FACEBOOKINTERSTITIAL, ADMOBREWARDEDVIDEO or "
           "PELLARADSREWARDEDVIDEO";
}

std::optional<BannerSize> bannerSizeNamed(std::string_view name) {
    for (const auto& [each, size] : kSizes)
        if (name == each) return size;
    return std::nullopt;
}

const char* bannerSizeNames() {
    return "Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner or AdaptiveBanner";
}
