#pragma once
// Who pays a rewarded video. The ad manager knows none of the screens that ask for one: a
// behaviour that pays rewards implements AdRewardPayee, and when a video is watched to the end the
// manager offers its reward to the active payees of the loaded scenes, in creation order, until
// one pays it.

#include <string>

class AdRewardPayee {
public:
    virtual ~AdRewardPayee() = default;
    // `type` is the profile's "RewardType" as the video was asked for. Pays that reward and says
    // true when this payee pays rewards of that type; says false, changing nothing, otherwise.
    virtual bool payAdReward(const std::string& type) = 0;
};
