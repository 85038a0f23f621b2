/*
 * Adds the ad components to the shared class registry; scenes refer to these strings, so changing
 * one breaks scenes using the old name.
 */
#include "ads/ads_classes.h"

#include "ads/admanager.h"
#include "ads/adsequence.h"
#include "ads/enableads.h"
#include "ads/onclickad.h"
#include "platform/core/reflection.h"

void registerAdsClasses() {
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<AdManager>("AdManager");
    registry.add<AdSequence>("AdSequence");
    registry.add<OnClickAd>("OnClickAd");
    registry.add<EnableAds>("EnableAds");
}
