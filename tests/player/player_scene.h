#pragma once
// A small level for the player's scenario tests: a floor, a player with the mover, the
// controller, the body turn and the inventory, a camera with the recoil, a health text, a pain
// flash and two sound sources. `extra` adds objects (a ceiling, a ladder) to the level.

#include <map>
#include <string>

// controllerFields: JSON text of the controller's fields, each replacing the level's own value
// of that name; a value of "" leaves the field unset.
inline std::string playerScene(const std::map<std::string, std::string>& controllerFields = {},
                               const std::string& extra = "") {
    std::map<std::string, std::string> values = {{"mycamera", R"({"ref": "Player/Camera"})"},
                                                 {"healthtext", R"({"ref": "HUD/Health"})"},
                                                 {"recoilCamera", R"({"ref": "Player/Camera"})"},
                                                 {"hurtsounds", R"(["pain1", "pain2", "pain3"])"},
                                                 {"myAudioSource", R"({"ref": "Player"})"},
                                                 {"myAudioSource2", R"({"ref": "Player/Voice"})"},
                                                 {"walkloop", R"("walk_loop")"},
                                                 {"runloop", R"("run_loop")"},
                                                 {"crouchloop", R"("crouch_loop")"},
                                                 {"climbloop", R"("climb_loop")"},
                                                 {"jumpclip", R"("jump")"},
                                                 {"landclip", R"("land")"},
                                                 {"PainFadeObject", R"({"ref": "HUD/PainFlash"})"},
                                                 {"mask", "256"}};
    for (const auto& [name, value] : controllerFields)
        values[name] = value;
    std::string fields;
    for (const auto& [name, value] : values) {
        if (value.empty()) continue;
        if (!fields.empty()) fields += ", ";
        fields += "\"" + name + "\": " + value;
    }
    return R"({"name": "PlayerTest", "objects": [
      {"name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
      {"name": "Player", "tag": "Player", "position": [0, 0.05, 0], "components": [
        {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
        {"type": "AudioSource"},
        {"type": "weaponselector"},
        {"type": "playerrotate"},
        {"type": "playercontroller", "fields": {)" +
           fields + R"(}}],
       "children": [
        {"name": "Camera", "position": [0, 1.75, 0], "components": [{"type": "CameraRecoil"}]},
        {"name": "Voice", "components": [{"type": "AudioSource"}]}]},
      {"name": "HUD", "children": [
        {"name": "Health", "components": [{"type": "Text"}]},
        {"name": "PainFlash", "components": [
          {"type": "Image", "fields": {"color": [1, 0, 0, 0.6]}}, {"type": "PainFade"}]}]})" +
           extra + "]}";
}
