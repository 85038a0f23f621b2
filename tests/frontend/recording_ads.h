#pragma once
// An ad manager that shows nothing and notes each request the front end makes, with the game
// time it came at, so a test can check what a screen asked for and when.

#include <string>
#include <vector>

#include "ads/admanager.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

class RecordingAds : public AdManager {
public:
    struct Request {
        std::string call;
        double time;
    };
    std::vector<Request> requests;

    std::vector<std::string> calls() const {
        std::vector<std::string> names;
        for (const Request& request : requests)
            names.push_back(request.call);
        return names;
    }
    void ShowSequence(int sequenceId) override {
        note("ShowSequence " + std::to_string(sequenceId));
    }
    void ShowAdmobBannerRectangle() override { note("ShowAdmobBannerRectangle"); }
    void HideAdmobBannerRectangle() override { note("HideAdmobBannerRectangle"); }
    void ShowBanner() override { note("ShowBanner"); }
    static void describe(kestrel::Describe<RecordingAds>&) {}

    // A manager on a root of the open scene; it claims the singleton and outlives scene loads.
    static RecordingAds& addTo(kestrel::Engine& engine) {
        kestrel::ClassRegistry::instance().add<RecordingAds>("RecordingAds");
        return engine.createObject("Ads").addComponent<RecordingAds>();
    }

private:
    void note(std::string call) {
        requests.push_back({std::move(call), engine().time().timeAsDouble()});
    }
};
