/*
 * Enters the front-end classes in the shared class registry, each under a name spelled like its
 * type. The includes are needed because add takes the class itself as a template argument. A new
 * front-end class that is to be registered here needs both its include and its own line.
 */
#include "frontend/frontend_classes.h"

#include "frontend/gun_stand.h"
#include "frontend/gunspurchase.h"
#include "frontend/leveklselection.h"
#include "frontend/levelscontrol.h"
#include "frontend/levelselection.h"
#include "frontend/loading.h"
#include "frontend/loadingad.h"
#include "frontend/loadlevel.h"
#include "frontend/loadmenu.h"
#include "frontend/menucontroler.h"
#include "frontend/scene_opener.h"
#include "frontend/settings/hud_layout_editor.h"
#include "frontend/settings/layout_placed.h"
#include "frontend/settings/settings_panel.h"
#include "platform/core/reflection.h"

void registerFrontendClasses() {
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<loadmenu>("loadmenu");
    registry.add<loading>("loading");
    registry.add<LoadLevel>("LoadLevel");
    registry.add<LoadingAd>("LoadingAd");
    registry.add<SceneOpener>("SceneOpener");
    registry.add<GunStand>("GunStand");
    registry.add<menucontroler>("menucontroler");
    registry.add<GunsPurchase>("GunsPurchase");
    registry.add<LevelsControl>("LevelsControl");
    // This and the next entry are two separate classes whose names differ by a single letter, so
    // neither line is a duplicate.
    registry.add<levelselection>("levelselection");
    registry.add<leveklselection>("leveklselection");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<HudLayoutEditor>("HudLayoutEditor");
    registry.add<LayoutPlaced>("LayoutPlaced");
}
