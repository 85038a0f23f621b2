#include "ads/admanager.h"

#include "platform/core/engine.h"
#include "state/run_state.h"

AdManager* AdManager::_instance = nullptr;

void AdManager::describe(kestrel::Describe<AdManager>& d) {
    d.op("ShowSequence", &AdManager::ShowSequence)
        .op("ShowAdmobBannerRectangle", &AdManager::ShowAdmobBannerRectangle)
        .op("HideAdmobBannerRectangle", &AdManager::HideAdmobBannerRectangle)
        .op("ShowBanner", &AdManager::ShowBanner);
}

void AdManager::describeRunState(RunState& state) {
    state.cache(_instance);
}

AdManager* AdManager::Instance() {
    if (!_instance)
        if (kestrel::Engine* engine = kestrel::Engine::current())
            if (AdManager* found = engine->findObjectOfType<AdManager>()) found->claim();
    return _instance;
}

void AdManager::claim() {
    _instance = this;
    // Only a root can be kept; a manager placed deeper lives with its scene.
    if (!gameObject().transform().parent()) engine().keepAcrossLoads(gameObject());
}

void AdManager::onCreate() {
    if (!_instance) {
        claim();
        return;
    }
    // A second manager (a scene that holds one, loaded again) gives way to the first.
    if (_instance != this) engine().destroy(gameObject());
}

void AdManager::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

// The networks fill these in; with no networks there is nothing to show.
void AdManager::ShowSequence(int) {}
void AdManager::ShowAdmobBannerRectangle() {}
void AdManager::HideAdmobBannerRectangle() {}
void AdManager::ShowBanner() {}
