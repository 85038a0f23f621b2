#pragma once
// A scene with an ad manager over the simulated networks, set per test: the networks' behaviour
// (as --ads gives it), the manager's settings and its sequence table.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/admanager.h"
#include "platform/adsdk/ad_sdk.h"
#include "support/engine_fixture.h"

struct SequenceSetting {
    std::vector<std::string> networks;
    std::string failOver = "EMPTY";
    bool skipFirst = false;
};

class AdsTest : public EngineTest {
protected:
    kestrel::AdSdk& sdk() { return engine->subsystem<kestrel::AdSdk>(); }

    // Sets the networks as the --ads option does; fails the test on a bad text.
    void networks(const std::string& text) {
        std::string error;
        std::optional<kestrel::AdsConfig> config = kestrel::parseAdsOption(text, error);
        ASSERT_TRUE(config) << error;
        sdk().configure(*config);
    }

    // The manager's JSON with the shipped unit ids unless `fields` (JSON members) say otherwise.
    static std::string manager(const std::vector<SequenceSetting>& sequences,
                               const std::string& fields = "") {
        std::string refs, children;
        for (size_t n = 0; n < sequences.size(); ++n) {
            const SequenceSetting& s = sequences[n];
            std::string list;
            for (const std::string& network : s.networks)
                list += (list.empty() ? "\"" : ", \"") + network + "\"";
            refs +=
                std::string(n ? ", " : "") + "{\"ref\": \"AdManager/S" + std::to_string(n) + "\"}";
            children += std::string(n ? ", " : "") + "{\"name\": \"S" + std::to_string(n) +
                        "\", \"components\": [{\"type\": \"AdSequence\", \"fields\": {" +
                        "\"adSequence\": [" + list + "], \"failOver\": \"" + s.failOver +
                        "\", \"skipFirst\": " + (s.skipFirst ? "true" : "false") + "}}]}";
        }
        return R"({"name": "AdManager", "components": [{"type": "AdManager", "fields": {
            "aSAdmobBannerID": "main", "aSAdmobBannerID02": "second",
            "aSAdmobRectangleBannerID": "rectangle", "aSAdmobInterstitialID": "interstitial",
            "aSAdmobRewardedID": "rewarded", "aSPellarAdsID": "game", "FbInterstitialID": "fb",
            "adSequences": [)" +
               refs + "]" + (fields.empty() ? "" : ", " + fields) + "}}], \"children\": [" +
               children + "]}";
    }

    // Opens a scene holding the manager and `others` (JSON objects, comma-separated).
    AdManager& open(const std::string& managerJson, const std::string& others = "",
                    const std::string& sceneName = "Ads") {
        const std::string json = "{\"name\": \"" + sceneName + "\", \"objects\": [" + managerJson +
                                 (others.empty() ? "" : ", " + others) + "]}";
        openScene(json);
        AdManager* ads = AdManager::Instance();
        EXPECT_NE(ads, nullptr);
        return *ads;
    }

    // Runs frames until `done` holds, at most `seconds` of frames; true when it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < int(seconds * 60) + 1; ++frame) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // Runs frames until no report is on its way (the SDK's thread takes real time), at most a
    // few seconds of the clock on the wall; then `seconds` of frames more when asked.
    void settle() {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (sdk().reportsInFlight() > 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
        frames(1);
    }
    // Seconds of frames, letting the reports sent meanwhile arrive as they would in real time.
    void play(double seconds) {
        for (double played = 0; played < seconds; played += 0.25) {
            engine->runSeconds(0.25);
            settle();
        }
    }

    // The kinds of ad on the screen now ("banner", "interstitial" ...), each with its network.
    std::vector<std::string> onScreen() {
        std::vector<std::string> shown;
        for (const kestrel::AdOnScreen& ad : sdk().onScreen())
            shown.push_back(ad.network + " " + ad.kind);
        return shown;
    }
    bool showing(const std::string& what) {
        for (const std::string& each : onScreen())
            if (each == what) return true;
        return false;
    }
};
