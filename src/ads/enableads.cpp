/*
 * Requests the interstitial, then the rectangle, or neither without a manager.
 */
#include "ads/enableads.h"

#include "ads/admanager.h"

void EnableAds::onStart() {
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowSequence(1);
        ads->ShowAdmobBannerRectangle();
    }
}
