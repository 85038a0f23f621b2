/*
 * Turns four buttons into scene loads through one shared step: play the click, store the mission
 * in MainMenu::CurrentLevel, then ask for the scene. The click's object is made and marked as kept
 * before the load is requested, so that it outlives the old scene.
 */
#include "frontend/leveklselection.h"

#include "frontend/mainmenu.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

using namespace kestrel;

namespace {
constexpr int kStartScene = 0;
constexpr int kFirstChoiceScene = 3;  // level1 .. level4 load 3 .. 6
constexpr float kClickVolume = 2, kClickReach = 20;
}  // namespace

void leveklselection::describe(Describe<leveklselection>& d) {
    d.field("crash1", &leveklselection::crash1)
        .field("LevelMissions", &leveklselection::LevelMissions)
        .op("level1", &leveklselection::level1)
        .op("level2", &leveklselection::level2)
        .op("level3", &leveklselection::level3)
        .op("level4", &leveklselection::level4)
        .op("gotomenu", &leveklselection::gotomenu);
}

void leveklselection::onFrame() {
    if (engine().input().keyDown(Key::Escape)) engine().loadScene(kStartScene);
}

void leveklselection::level1() {
    choose(0);
}
void leveklselection::level2() {
    choose(1);
}
void leveklselection::level3() {
    choose(2);
}
void leveklselection::level4() {
    choose(3);
}

void leveklselection::gotomenu() {
    click();
    engine().loadScene(kStartScene);
}

void leveklselection::choose(int button) {
    click();
    // A button with no entry in LevelMissions leaves CurrentLevel unchanged, and its scene is
    // loaded all the same. Button 2 loads scene 3 + 2 = 5.
    if (size_t(button) < LevelMissions.size())
        MainMenu::CurrentLevel = LevelMissions[size_t(button)];
    engine().loadScene(kFirstChoiceScene + button);
}

void leveklselection::click() {
    PlayAudioClip(crash1, gameObject().transform().position(), kClickVolume);
    // PlayAudioClip has just put the new sound object in go, so this keeps the click that is
    // starting now.
    if (GameObject* sound = go.get()) engine().keepAcrossLoads(*sound);
}

void leveklselection::PlayAudioClip(const AudioClipRef& clip, Vector3 position, float volume) {
    // A root of the scene, so it can be kept across the coming load.
    GameObject& sound = engine().createObject("One shot audio");
    sound.transform().setPosition(position);
    go = Ref<GameObject>(&sound);
    AudioSource& source = sound.addComponent<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.minDistance = kClickReach;
    source.play();
    // The delay equals the clip's length, so the sound plays out before its object goes; without a
    // clip the delay is 0.
    engine().destroy(sound, clip ? clip->length() : 0.f);
}
