/*
 * Adds ten behaviours to the shared class registry, each under a string spelled exactly like its
 * class, odd spellings such as "destoryDisplayBG" included. Scene files refer to the classes by
 * these strings, so a renamed class has to keep its old string unless the scenes change with it.
 */
#include "mission/mission_classes.h"

#include "mission/buttonenable.h"
#include "mission/cointxt.h"
#include "mission/descripotion.h"
#include "mission/destorydisplaybg.h"
#include "mission/destroyskip.h"
#include "mission/hitpointslider.h"
#include "mission/playercontroll.h"
#include "mission/playerhealth.h"
#include "mission/rewarduser.h"
#include "mission/timer.h"
#include "platform/core/reflection.h"

void registerMissionClasses() {
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<PlayerControll>("PlayerControll");
    registry.add<timer>("timer");
    registry.add<cointxt>("cointxt");
    registry.add<PlayerHealth>("PlayerHealth");
    registry.add<HitPointSlider>("HitPointSlider");
    registry.add<RewardUser>("RewardUser");
    registry.add<ButtonEnable>("ButtonEnable");
    registry.add<destoryDisplayBG>("destoryDisplayBG");
    registry.add<destroySkip>("destroySkip");
    registry.add<descripotion>("descripotion");
}
