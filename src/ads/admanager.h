#pragma once
// The one advertising component of the process, reached through `AdManager::Instance()`. The
// first scene that holds one creates it; it survives every later load, and a manager in a later
// scene gives way to it. It drives three ad networks through the SDK layer (AdMob banners,
// interstitials and rewarded videos; Facebook interstitials; the Pellar video network):
//
// - Screens ask for an ad by sequence number (`ShowSequence`: 0 menu screens, 1 mission screens,
//   2 the rewarded video); each sequence rotates through the networks the scene lists for it,
//   with one fail-over network for when the current one has nothing to show.
// - Banners are shown and hidden by direct calls: the main banner (made once, at start), a
//   second standard banner and the medium rectangle (each made anew on a show after a hide).
// - A rewarded video watched to the end pays the reward the profile key "RewardType" names,
//   through the first active AdRewardPayee that pays it (ads/ad_reward_payee.h: the menu pays
//   coins, the mission's controller its doubled reward and extra health): once per video shown,
//   and only while the scene it was shown in is still the one loaded.
//
// Bad settings (a sequence number outside the table, an empty sequence, a network, size or
// position that does not exist, a missing unit id) cost one warning line naming the setting and
// that request; the game goes on. The requests are virtual so a test can stand a listening
// manager in for the networks.

#include <memory>
#include <string>
#include <vector>

#include "ads/adnetwork.h"
#include "ads/adsequence.h"
#include "platform/adsdk/ad_types.h"
#include "platform/core/behaviour.h"

namespace kestrel {
class AdSdk;
class RewardBasedVideoAd;
class FacebookInterstitialAd;
}  // namespace kestrel
class AdMobWrapper;
class RunState;

class AdManager : public kestrel::Behaviour {
public:
    AdManager();
    ~AdManager() override;

    // ---- scene settings
    // The sequence table, indexed by sequence number.
    std::vector<kestrel::Ref<AdSequence>> adSequences;
    bool admobBanner = false;                   // the main banner is used
    std::string admobBannerSize = "Banner";     // a BannerSize name
    std::string admobBannerPosition = "Top";    // positions: Top, Bottom, TopLeft, TopRight,
    std::string admobBannerPosition02 = "Top";  // BottomLeft, BottomRight, Center
    std::string admobBannerRectanglePosition = "BottomLeft";
    // AdMob ad units: main banner, second banner, rectangle banner, interstitial, rewarded video.
    std::string aSAdmobBannerID, aSAdmobBannerID02, aSAdmobRectangleBannerID, aSAdmobInterstitialID,
        aSAdmobRewardedID;
    std::string aSPellarAdsID;     // the Pellar video network's game id
    std::string FbInterstitialID;  // the Facebook interstitial placement

    // The manager of the process, initialised; none when no scene holds one.
    static AdManager* Instance();

    // Shows one ad of sequence `sequenceId`.
    virtual void ShowSequence(int sequenceId);
    // The main banner: shown when the scene uses one (`admobBanner`); hidden on request.
    virtual void ShowBanner();
    virtual void HideBanner();
    // The medium-rectangle banner of the pause panel and the loading screens.
    virtual void ShowAdmobBannerRectangle();
    virtual void HideAdmobBannerRectangle();
    // A second standard banner.
    virtual void ShowBanner02();
    virtual void HideBanner02();
    // Preloads one network.
    void initAdNetwork(AdNetwork network);
    // Shows `failOver` when it differs from `current`.
    void ShowFailover(AdNetwork current, AdNetwork failOver);
    // The same with the fail-over of the sequence asked for last.
    void ShowDefaultFailover(AdNetwork current);

    // Loads a new Facebook interstitial in place of the last one (scheduled by name).
    void LoadFbInterstitial();
    // Loads an AdMob rewarded video.
    void RequestRewardBasedVideo();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static void describe(kestrel::Describe<AdManager>& d);
    // The singleton, for the reset at application start (state/run_state.h).
    static void describeRunState(RunState& state);

private:
    // Becomes the singleton and survives scene loads with its object.
    void claim();
    void initialize();
    kestrel::AdSdk& sdk();
    AdMobWrapper& adMobWrapper();
    void requestMainBanner();
    bool showAdNetwork(AdNetwork network);
    void requestAdmobInterstitialOnce();
    void startPellar();
    // A rewarded video has been shown: it owes its reward, in this scene.
    void owesReward();
    void RewardedAdReward();
    void AdCallbackhandler(kestrel::ShowResult result);
    // Reads a position setting; warns once and gives none for a name that is no position.
    std::optional<kestrel::AdPosition> position(const char* setting, const std::string& name);
    // False (and one warning) when the unit id setting is empty.
    bool hasUnit(const char* setting, const std::string& unit);
    void warnOnce(const std::string& line);
    // Wraps a report handler so that it does nothing once this manager is gone.
    template <class... Args, class Handler>
    std::function<void(Args...)> guarded(Handler handler);

    int currentSeqNum = 0;
    bool isShowingBanner02 = false;
    bool isShowingRectangle = false;
    kestrel::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    bool initialized = false;
    std::unique_ptr<kestrel::FacebookInterstitialAd> interstitialAd;
    bool isLoaded = false;
    bool didClose = false;
    std::string admobBannerID, admobBannerID02, admobInterstitialID, pellarAdsID;
    bool initAdmobBanner = false, initAdmobInterstitial = false;
    std::unique_ptr<AdMobWrapper> adMob;

    bool rewardOwed_ = false;
    long rewardScene_ = 0;
    std::vector<std::string> warned_;
    std::shared_ptr<AdManager*> self_;  // the report handlers' way back, none once destroyed

    static AdManager* _instance;
};
