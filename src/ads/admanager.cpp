/*
 * Loads and shows banners, interstitials and rewarded videos through the ad SDK, with one manager
 * registered in _instance and kept across scene loads when it is a root. ShowSequence picks the
 * next network in a rotation and hands it to showAdNetwork, trying a fail-over network when that
 * shows nothing. SDK callbacks come back through guarded(), which drops them once the manager is
 * gone. A rewarded video that starts records a debt in rewardOwed_, and the first report of a
 * finished watch settles it, paying only if no other scene has been loaded since.
 */
#include "ads/admanager.h"

#include <algorithm>

#include "ads/ad_reward_payee.h"
#include "ads/admob_wrapper.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/profile/profile_store.h"
#include "platform/ui/ui_system.h"
#include "state/run_state.h"

using kestrel::AdPosition;
using kestrel::AdSize;

// Not an owner. claim() sets it, and onDestroy() clears it only when it still points at the object
// going away.
AdManager* AdManager::_instance = nullptr;

namespace {

// The placement of the Pellar network whose videos pay.
const char* const kRewardedPlacement = "rewardedVideo";

}  // namespace

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::describe(kestrel::Describe<AdManager>& d) {
    d.field("adSequences", &AdManager::adSequences)
        .field("admobBanner", &AdManager::admobBanner)
        .field("admobBannerSize", &AdManager::admobBannerSize)
        .field("admobBannerPosition", &AdManager::admobBannerPosition)
        .field("admobBannerPosition02", &AdManager::admobBannerPosition02)
        .field("admobBannerRectanglePosition", &AdManager::admobBannerRectanglePosition)
        .field("aSAdmobBannerID", &AdManager::aSAdmobBannerID)
        .field("aSAdmobBannerID02", &AdManager::aSAdmobBannerID02)
        .field("aSAdmobRectangleBannerID", &AdManager::aSAdmobRectangleBannerID)
        .field("aSAdmobInterstitialID", &AdManager::aSAdmobInterstitialID)
        .field("aSAdmobRewardedID", &AdManager::aSAdmobRewardedID)
        .field("aSPellarAdsID", &AdManager::aSPellarAdsID)
        .field("FbInterstitialID", &AdManager::FbInterstitialID)
        .op("ShowSequence", &AdManager::ShowSequence)
        .op("ShowBanner", &AdManager::ShowBanner)
        .op("HideBanner", &AdManager::HideBanner)
        .op("ShowAdmobBannerRectangle", &AdManager::ShowAdmobBannerRectangle)
        .op("HideAdmobBannerRectangle", &AdManager::HideAdmobBannerRectangle)
        .op("ShowBanner02", &AdManager::ShowBanner02)
        .op("HideBanner02", &AdManager::HideBanner02)
        .op("LoadFbInterstitial", &AdManager::LoadFbInterstitial)
        .op("RequestRewardBasedVideo", &AdManager::RequestRewardBasedVideo);
}

void AdManager::describeRunState(RunState& state) {
    state.cache(_instance);
}

// ---- the singleton ------------------------------------------------------------------------------

AdManager* AdManager::Instance() {
    // Covers a call made before a manager's onCreate has run: the one found in the current engine
    // is claimed now. With no engine or no manager the result is null, so callers must check it.
    if (!_instance)
        if (kestrel::Engine* engine = kestrel::Engine::current())
            if (AdManager* found = engine->findObjectOfType<AdManager>()) found->claim();
    if (_instance) _instance->initialize();
    return _instance;
}

void AdManager::claim() {
    _instance = this;
    // Only a root can be kept; a manager placed deeper lives with its scene.
    if (!gameObject().transform().parent()) engine().keepAcrossLoads(gameObject());
}

void AdManager::onCreate() {
    // Must come before any guarded() call: a handler made from an empty self_ holds an expired
    // pointer and would never run.
    self_ = std::make_shared<AdManager*>(this);
    if (!_instance) {
        claim();
        initialize();
        return;
    }
    // A second manager (a scene that holds one, loaded again) gives way to the first.
    if (_instance != this) engine().destroy(gameObject());
}

void AdManager::onStart() {
    claim();
    initialize();
    schedule("LoadFbInterstitial", 2);
    kestrel::AdMob& admob = sdk().admob();
    admob.initialize();
    // Until this is set, RequestRewardBasedVideo() returns without doing anything, so the
    // assignment precedes the first request.
    rewardBasedVideo = &admob.rewardBasedVideo();
    RequestRewardBasedVideo();
    rewardBasedVideo->rewarded = guarded<const kestrel::AdReward&>(
        [](AdManager& self, const kestrel::AdReward&) { self.RewardedAdReward(); });
    // A closed video has paid what it owed; the next one loads at once.
    rewardBasedVideo->listeners.closed = guarded<>([](AdManager& self) {
        // From here a late reward report finds no debt and pays nothing.
        self.rewardOwed_ = false;
        self.RequestRewardBasedVideo();
    });
}

void AdManager::onDestroy() {
    if (interstitialAd) interstitialAd->dispose();
    // The rewarded-video object is the SDK's and outlives this manager.
    if (rewardBasedVideo) {
        rewardBasedVideo->rewarded = nullptr;
        rewardBasedVideo->listeners = {};
    }
    // Expires the weak pointers in handlers the SDK may still hold, such as the one given to the
    // Pellar video, so a late report does nothing.
    self_.reset();
    // A duplicate destroyed by onCreate() must not unregister the first manager.
    if (_instance == this) _instance = nullptr;
}

// Wraps a handler for the SDK to keep. It holds a weak pointer to the cell in self_, which stores
// the manager's address without owning the manager, so a stored handler neither extends the
// manager's life nor reaches it after onDestroy().
template <class... Args, class Handler>
std::function<void(Args...)> AdManager::guarded(Handler handler) {
    std::weak_ptr<AdManager*> weak = self_;
    return [weak, handler](Args... args) {
        if (std::shared_ptr<AdManager*> self = weak.lock()) handler(**self, args...);
    };
}

void AdManager::initialize() {
    engine().log().info("initialize called...");
    if (initialized) return;
    // These four units are copied once, so later changes to their aS fields have no effect. The
    // rectangle, rewarded and Facebook units are read from their fields at each request.
    admobBannerID = aSAdmobBannerID;
    admobBannerID02 = aSAdmobBannerID02;
    admobInterstitialID = aSAdmobInterstitialID;
    pellarAdsID = aSPellarAdsID;
    if (admobBanner) requestMainBanner();
    initialized = true;
}

kestrel::AdSdk& AdManager::sdk() {
    return engine().subsystem<kestrel::AdSdk>();
}

AdMobWrapper& AdManager::adMobWrapper() {
    // Made on first use. The calls that show the main banner or hide any banner test adMob
    // directly, so they do not create a wrapper just to find that it has no banner.
    if (!adMob) adMob = std::make_unique<AdMobWrapper>(sdk().admob());
    return *adMob;
}

// ---- settings -----------------------------------------------------------------------------------

void AdManager::warnOnce(const std::string& line) {
    // The whole text is compared, so ShowSequence(7) and ShowSequence(8) are each reported once,
    // while a repeated bad call stays quiet.
    if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
    warned_.push_back(line);
    engine().log().warning(line);
}

bool AdManager::hasUnit(const char* setting, const std::string& unit) {
    if (!unit.empty()) return true;
    warnOnce(std::string("AdManager: ") + setting + " is empty, so that ad is not requested");
    return false;
}

std::optional<AdPosition> AdManager::position(const char* setting, const std::string& name) {
    std::optional<AdPosition> found = kestrel::adPositionNamed(name);
    if (!found)
        warnOnce(std::string("AdManager: ") + setting + " \"" + name +
                 "\" is no banner position (Top, Bottom, TopLeft, TopRight, BottomLeft, "
                 "BottomRight or Center), so that banner is not requested");
    return found;
}

// ---- banners ------------------------------------------------------------------------------------

void AdManager::requestMainBanner() {
    if (initAdmobBanner) return;
    // Set before the settings are checked: a wrong size, position or unit is not tried again for
    // this manager.
    initAdmobBanner = true;
    const std::optional<BannerSize> size = bannerSizeNamed(admobBannerSize);
    if (!size) {
        warnOnce("AdManager: admobBannerSize \"" + admobBannerSize + "\" is no banner size (" +
                 bannerSizeNames() + "), so the main banner is not requested");
        return;
    }
    const std::optional<AdPosition> at = position("admobBannerPosition", admobBannerPosition);
    if (!at || !hasUnit("aSAdmobBannerID", admobBannerID)) return;
    kestrel::AdMob& admob = sdk().admob();
    AdSize chosen = AdSize::banner();
    switch (*size) {
        case BannerSize::Banner:
            chosen = AdSize::banner();
            break;
        case BannerSize::MediumRectangle:
            chosen = AdSize::mediumRectangle();
            break;
        case BannerSize::IABBanner:
            chosen = AdSize::iabBanner();
            break;
        case BannerSize::Leaderboard:
            chosen = AdSize::leaderboard();
            break;
        case BannerSize::SmartBanner:
            chosen = AdSize::smartBanner();
            break;
        case BannerSize::AdaptiveBanner: {
            // As wide as the part of the screen clear of notches, in the SDK's units.
            kestrel::UiSystem& ui = engine().subsystem<kestrel::UiSystem>();
            const float safeWidth = ui.safeArea().width;
            // A safe area without width falls back to the whole screen.
            const float width = safeWidth > 0 ? safeWidth : ui.screenSize().x;
            // The fraction is cut off: 1080 wide at a scale of 2.625 is 411.4, which becomes 411.
            const int widthDp = int(width / admob.deviceScale());
            chosen = admob.anchoredAdaptiveBannerSize(admob.orientation(), widthDp);
            break;
        }
    }
    adMobWrapper().requestBanner(BannerSlot::Main, admobBannerID, chosen, *at);
}

void AdManager::ShowBanner() {
    // The setting is checked here but not in HideBanner(), so a banner already made can still be
    // hidden after the setting is turned off.
    if (admobBanner && adMob && adMob->hasBanner(BannerSlot::Main))
        adMob->showBanner(BannerSlot::Main);
}

void AdManager::HideBanner() {
    if (adMob && adMob->hasBanner(BannerSlot::Main)) adMob->hideBanner(BannerSlot::Main);
}

void AdManager::ShowAdmobBannerRectangle() {
    // Without this a second call would request the banner again while it is up. The flag is set
    // only after a request, so a call refused for its settings can be tried again.
    if (isShowingRectangle) return;
    const std::optional<AdPosition> at =
        position("admobBannerRectanglePosition", admobBannerRectanglePosition);
    if (!at || !hasUnit("aSAdmobRectangleBannerID", aSAdmobRectangleBannerID)) return;
    adMobWrapper().requestBanner(BannerSlot::Rectangle, aSAdmobRectangleBannerID,
                                 AdSize::mediumRectangle(), *at);
    adMob->showBanner(BannerSlot::Rectangle);
    isShowingRectangle = true;
}

void AdManager::HideAdmobBannerRectangle() {
    if (!adMob || !adMob->hasBanner(BannerSlot::Rectangle)) return;
    adMob->hideBanner(BannerSlot::Rectangle);
    isShowingRectangle = false;
}

void AdManager::ShowBanner02() {
    if (isShowingBanner02) return;
    initialize();  // the second banner's unit is taken at start
    const std::optional<AdPosition> at = position("admobBannerPosition02", admobBannerPosition02);
    if (!at || !hasUnit("aSAdmobBannerID02", admobBannerID02)) return;
    adMobWrapper().requestBanner(BannerSlot::Second, admobBannerID02, AdSize::banner(), *at);
    adMob->showBanner(BannerSlot::Second);
    isShowingBanner02 = true;
}

void AdManager::HideBanner02() {
    if (!adMob || !adMob->hasBanner(BannerSlot::Second)) return;
    adMob->hideBanner(BannerSlot::Second);
    isShowingBanner02 = false;
}

// ---- sequences ----------------------------------------------------------------------------------

void AdManager::ShowSequence(int sequenceId) {
    // -1 for an empty list, which makes every id fail the range check.
    const int last = int(adSequences.size()) - 1;
    if (sequenceId < 0 || sequenceId > last) {
        warnOnce("AdManager: ShowSequence(" + std::to_string(sequenceId) +
                 ") names no ad sequence: adSequences holds " +
                 (last < 0 ? std::string("none") : "0 to " + std::to_string(last)));
        return;
    }
    // Remembered for ShowDefaultFailover(), even when the entry turns out to be null or empty.
    currentSeqNum = sequenceId;
    AdSequence* sequence = adSequences[size_t(sequenceId)].get();
    const std::string setting = "adSequences[" + std::to_string(sequenceId) + "]";
    if (!sequence) {
        warnOnce("AdManager: " + setting + " names no AdSequence, so it shows nothing");
        return;
    }
    // Also keeps the remainders below from dividing by zero.
    if (sequence->adSequence.empty()) {
        warnOnce("AdManager: " + setting + ".adSequence is empty, so it shows nothing");
        return;
    }
    const int length = int(sequence->adSequence.size());
    // A position the scene or code left beyond the list starts over rather than read past it.
    const int at = ((sequence->Count() % length) + length) % length;
    // With three names a count of 5 gives 5 % 3 = 2, and -1 gives (-1 + 3) % 3 = 2, so the index
    // is inside the list.
    const std::string& name = sequence->adSequence[size_t(at)];
    // The first request of a skip-first sequence shows nothing and leaves the rotation alone.
    if (sequence->skipFirst && sequence->IsFirst()) return;
    // The turn is used up before the ad is tried, so a name that is unknown or shows nothing does
    // not hold up the rotation. With three names, 2 is followed by 0.
    sequence->setCount((at + 1) % length);
    engine().log().info("ad sequence " + std::to_string(sequenceId) + ": next " +
                        std::to_string(sequence->Count()) + ", showing " + name);
    const std::optional<AdNetwork> network = adNetworkNamed(name);
    if (!network) {
        warnOnce("AdManager: " + setting + ".adSequence[" + std::to_string(at) + "] \"" + name +
                 "\" is no ad network (" + adNetworkNames() + "), so it shows nothing");
        return;
    }
    if (showAdNetwork(*network)) return;
    const std::optional<AdNetwork> failOver = adNetworkNamed(sequence->failOver);
    if (!failOver) {
        warnOnce("AdManager: " + setting + ".failOver \"" + sequence->failOver +
                 "\" is no ad network (" + adNetworkNames() + "), so there is no second try");
        return;
    }
    // A fail-over equal to the first network has just failed and is not tried twice; whether the
    // second try shows anything is not reported.
    if (*failOver != *network) showAdNetwork(*failOver);
}

void AdManager::ShowFailover(AdNetwork current, AdNetwork failOver) {
    if (current != failOver) showAdNetwork(failOver);
}

void AdManager::ShowDefaultFailover(AdNetwork current) {
    if (currentSeqNum < 0 || currentSeqNum >= int(adSequences.size())) return;
    const AdSequence* sequence = adSequences[size_t(currentSeqNum)].get();
    if (!sequence) return;
    if (std::optional<AdNetwork> failOver = adNetworkNamed(sequence->failOver))
        ShowFailover(current, *failOver);
}

// Starts a network's loading without showing anything. The AdMob interstitial is requested at most
// once, while the Facebook and AdMob rewarded cases ask for a new load at each call.
void AdManager::initAdNetwork(AdNetwork network) {
    switch (network) {
        case AdNetwork::ADMOBINTERSTITIAL:
            requestAdmobInterstitialOnce();
            break;
        case AdNetwork::PELLARADS:
        case AdNetwork::PELLARADSREWARDEDVIDEO:
            startPellar();
            break;
        case AdNetwork::FACEBOOKINTERSTITIAL:
            LoadFbInterstitial();
            break;
        case AdNetwork::ADMOBREWARDEDVIDEO:
            RequestRewardBasedVideo();
            break;
        case AdNetwork::EMPTY:
            break;
    }
}

// ---- the networks -------------------------------------------------------------------------------

void AdManager::requestAdmobInterstitialOnce() {
    if (initAdmobInterstitial) return;
    initAdmobInterstitial = true;
    if (hasUnit("aSAdmobInterstitialID", admobInterstitialID))
        adMobWrapper().requestInterstitial(admobInterstitialID);
}

void AdManager::startPellar() {
    kestrel::PellarAds& pellar = sdk().pellar();
    if (!pellar.isSupported() || pellar.isInitialized()) return;
    if (hasUnit("aSPellarAdsID", pellarAdsID)) pellar.initialize(pellarAdsID);
}

// True means the turn is settled; false lets ShowSequence() try the fail-over.
bool AdManager::showAdNetwork(AdNetwork network) {
    switch (network) {
        case AdNetwork::ADMOBINTERSTITIAL:
            requestAdmobInterstitialOnce();
            return adMobWrapper().showInterstitial();
        case AdNetwork::PELLARADS: {
            startPellar();
            kestrel::PellarAds& pellar = sdk().pellar();
            if (!pellar.isSupported() || !pellar.isReady()) return false;
            return pellar.show();
        }
        case AdNetwork::FACEBOOKINTERSTITIAL:
            // isLoaded is set by the didLoad handler, so a load started now can serve only a later
            // request; this one goes to the fail-over.
            if (!isLoaded) {
                LoadFbInterstitial();
                return false;
            }
            // Another full-screen ad may be up; the interstitial then waits for the next request.
            if (!interstitialAd || !interstitialAd->show()) return false;
            // The interstitial is spent once shown; clearing the flag keeps it from being offered
            // again before the scheduled load brings a new one.
            isLoaded = false;
            schedule("LoadFbInterstitial", 5);
            return true;
        case AdNetwork::ADMOBREWARDEDVIDEO:
            // The debt is recorded only when show() reports success; otherwise a new load is
            // requested and the fail-over gets the turn.
            if (rewardBasedVideo && rewardBasedVideo->isLoaded() && rewardBasedVideo->show()) {
                owesReward();
                return true;
            }
            RequestRewardBasedVideo();
            return false;
        case AdNetwork::PELLARADSREWARDEDVIDEO: {
            kestrel::PellarAds& pellar = sdk().pellar();
            if (!pellar.isReady(kRewardedPlacement)) return false;
            const bool shown = pellar.show(
                kRewardedPlacement,
                guarded<kestrel::ShowResult>([](AdManager& self, kestrel::ShowResult result) {
                    self.AdCallbackhandler(result);
                }));
            if (shown) owesReward();
            return shown;
        }
        case AdNetwork::EMPTY:
            // An empty turn counts as shown, so a sequence can hold a turn with no ad and the
            // fail-over does not fill it.
            return true;
    }
    return true;
}

void AdManager::RequestRewardBasedVideo() {
    if (!rewardBasedVideo || !hasUnit("aSAdmobRewardedID", aSAdmobRewardedID)) return;
    rewardBasedVideo->loadAd(aSAdmobRewardedID);
}

void AdManager::LoadFbInterstitial() {
    // Checked before the old ad is disposed, so an empty unit leaves the current one as it is.
    if (!hasUnit("FbInterstitialID", FbInterstitialID)) return;
    // The new one replaces the last; what the last one still reports is let go with it.
    if (interstitialAd) interstitialAd->dispose();
    isLoaded = false;
    interstitialAd = sdk().facebook().createInterstitial(FbInterstitialID);
    kestrel::FacebookInterstitialAd& ad = *interstitialAd;
    ad.didLoad = guarded<>([](AdManager& self) {
        self.engine().log().info("Interstitial ad loaded.");
        self.isLoaded = true;
        self.didClose = false;
    });
    ad.didFailWithError = guarded<const std::string&>([](AdManager& self, const std::string& e) {
        self.engine().log().info("Interstitial ad failed to load with error: " + e);
    });
    ad.willLogImpression = guarded<>(
        [](AdManager& self) { self.engine().log().info("Interstitial ad logged impression."); });
    ad.didClick =
        guarded<>([](AdManager& self) { self.engine().log().info("Interstitial ad clicked."); });
    ad.didClose = guarded<>([](AdManager& self) {
        self.engine().log().info("Interstitial ad did close.");
        self.didClose = true;
        if (self.interstitialAd) self.interstitialAd->dispose();
    });
    ad.activityDestroyed = guarded<>([](AdManager& self) {
        // After a normal close didClose is already true, so only an activity that ended without
        // one is logged.
        if (self.didClose) return;
        self.engine().log().info("Interstitial activity destroyed without being closed first.");
        self.engine().log().info("Game should resume.");
    });
    // Last, once the handlers are in place, so no report of this load is missed.
    ad.loadAd();
}

// ---- the reward ---------------------------------------------------------------------------------

void AdManager::owesReward() {
    // A single flag, not a count: one payout clears it. The number of scene loads is kept beside
    // it, so a video shown at count 4 and reported at 5 pays nothing.
    rewardOwed_ = true;
    rewardScene_ = sdk().sceneLoads();
}

void AdManager::RewardedAdReward() {
    kestrel::Log& log = engine().log();
    if (!rewardOwed_) {
        log.info(
            "AdManager: a reward report came for no video shown since the last payout; "
            "ignored");
        return;
    }
    // Cleared before the scene check and the payout, so a repeated report cannot pay twice.
    rewardOwed_ = false;
    if (sdk().sceneLoads() != rewardScene_) {
        log.info(
            "AdManager: a reward report came after the scene it was asked for was left; "
            "ignored");
        return;
    }
    const std::string type = engine().profile().getString("RewardType");
    // The first payee that says true ends the search. If none does, nothing is paid and the debt
    // is already gone.
    for (AdRewardPayee* payee : engine().findObjectsOfType<AdRewardPayee>())
        if (payee->payAdReward(type)) break;
}

// Failed and skipped videos cancel the debt here; a finished one goes through RewardedAdReward(),
// which applies the same debt and scene checks as for AdMob.
void AdManager::AdCallbackhandler(kestrel::ShowResult result) {
    kestrel::Log& log = engine().log();
    switch (result) {
        case kestrel::ShowResult::Failed:
            rewardOwed_ = false;
            log.info("I swear this has never happened to me before");
            break;
        case kestrel::ShowResult::Skipped:
            rewardOwed_ = false;
            log.info("Ad skipped. Son, I am dissapointed in you");
            break;
        case kestrel::ShowResult::Finished:
            RewardedAdReward();
            log.info("Ad Finished. Rewarding player...");
            break;
    }
}
