#pragma once
// An ad manager that shows nothing and notes each request a screen makes, with what the test
// wants to know of the moment it came at (the game time, whether a panel was showing, the time
// scale...), taken by the test's own snapshot, so a test can check what a screen asked for and
// when:
//
//     auto& ads = RecordingAds<double>::addTo(
//         *engine, [](Engine& e) { return e.time().timeAsDouble(); });
//     ... ads.calls() == {"ShowAdmobBannerRectangle"}, ads.requests[0].seen == 3.0

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ads/admanager.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

template <class Seen>
class RecordingAds : public AdManager {
public:
    using Snapshot = std::function<Seen(kestrel::Engine&)>;
    struct Request {
        std::string call;
        Seen seen;  // the snapshot taken as the request came
    };
    std::vector<Request> requests;
    Snapshot snapshot;

    std::vector<std::string> calls() const {
        std::vector<std::string> names;
        for (const Request& request : requests)
            names.push_back(request.call);
        return names;
    }

    void ShowSequence(int sequenceId) override {
        note("ShowSequence " + std::to_string(sequenceId));
    }
    void ShowBanner() override { note("ShowBanner"); }
    void HideBanner() override { note("HideBanner"); }
    void ShowAdmobBannerRectangle() override { note("ShowAdmobBannerRectangle"); }
    void HideAdmobBannerRectangle() override { note("HideAdmobBannerRectangle"); }
    void ShowBanner02() override { note("ShowBanner02"); }
    void HideBanner02() override { note("HideBanner02"); }
    static void describe(kestrel::Describe<RecordingAds>&) {}

    // A manager on a root of the open scene; it claims the singleton and outlives scene loads.
    static RecordingAds& addTo(kestrel::Engine& engine, Snapshot snapshot) {
        // One registered name for each kind of snapshot.
        kestrel::ClassRegistry::instance().add<RecordingAds>(std::string("RecordingAds ") +
                                                             typeid(Seen).name());
        RecordingAds& ads = engine.createObject("Ads").addComponent<RecordingAds>();
        ads.snapshot = std::move(snapshot);
        return ads;
    }

private:
    void note(std::string call) {
        requests.push_back({std::move(call), snapshot ? snapshot(engine()) : Seen{}});
    }
};
