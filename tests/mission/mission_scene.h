#pragma once
// Tests in the shipped mission scene: the chosen mission loaded through the real scene loader,
// scripted input, and its objects found by path whether shown or hidden.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_list.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

class MissionSceneTest : public EngineTest {
protected:
    MissionSceneTest() {
        auto input = std::make_unique<kestrel::ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
    }
    // Opens the mission scene on `mission`; call with ASSERT_NO_FATAL_FAILURE. The first frame
    // has not run yet.
    void openMission(int mission) {
        MainMenu::CurrentLevel = mission;
        kestrel::Status status = engine->openScene("MissionSetup");
        ASSERT_TRUE(status.ok()) << status.message();
    }
    // The build index of the scene named `name` in the shipped scene list; -1 when it has none.
    int buildIndex(std::string_view name) const {
        const kestrel::SceneEntry* entry = engine->sceneList().byName(name);
        return entry ? entry->index : -1;
    }
    // The object at a path of names from a root of the open scene, shown or hidden; null if none.
    kestrel::GameObject* object(std::string_view path) const {
        for (kestrel::GameObject* root : engine->activeScene()->roots()) {
            if (path == root->name()) return root;
            if (!path.starts_with(root->name() + "/")) continue;
            kestrel::Transform* node = root->transform().find(path.substr(root->name().size() + 1));
            if (node) return &node->gameObject();
        }
        return nullptr;
    }
    kestrel::GameObject& at(std::string_view path) const {
        kestrel::GameObject* found = object(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    bool shown(std::string_view path) const { return at(path).activeSelf(); }
    std::string text(std::string_view path) const {
        return at(path).getComponent<kestrel::Text>()->text;
    }
    kestrel::ScriptedInput::At next() const {
        return kestrel::ScriptedInput::At::frame(engine->time().frameCount() + 1);
    }

    kestrel::ScriptedInput* script = nullptr;
};
