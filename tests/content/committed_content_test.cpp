// The committed content against the game's design: loading a scene proves it parses, not that a
// soldier has its hit points or its head is where the player's bullets look for it. Every scene
// and template is read as committed, and each rule below is checked on every object it concerns.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kContent = KESTREL_CONTENT_DIR;

// The design's numbers: a soldier's hit points, a civilian's (at 0, any hit on one is a forbidden
// one), and each vehicle's and target's.
const std::map<std::string, float> kSoldierHitPoints = {
    {"Soldier", 100}, {"RivalSoldier", 100}, {"Raider", 100}, {"People", 0}};
const std::map<std::string, float> kVehicleHitPoints = {
    {"tank", 300}, {"turret", 200}, {"helicopter", 150}, {"jet", 100}, {"Plane", 50}};
const int kBodyPartLayer = 13;  // where the player's bullets and the NPCs' shots look for flesh

struct Place {
    std::string file;  // under content/
    std::string path;  // the object's names from the root
    const Json* object;
};

Json readJson(const fs::path& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Json::parse(text, nullptr, false, /*ignore_comments=*/true);
}

// Every object of a tree, depth first.
void eachObject(const Json& object, const std::string& file, const std::string& path,
                const std::function<void(const Place&)>& visit) {
    const std::string here = path + "/" + object.value("name", std::string("?"));
    visit({file, here, &object});
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const Json& child : *children)
            eachObject(child, file, here, visit);
}

const Json* component(const Json& object, const std::string& type) {
    if (auto list = object.find("components"); list != object.end() && list->is_array())
        for (const Json& each : *list)
            if (each.value("type", std::string()) == type) return &each;
    return nullptr;
}

bool hasCollider(const Json& object) {
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        if (component(object, type)) return true;
    return false;
}

class CommittedContent : public testing::Test {
protected:
    CommittedContent() {
        for (const char* folder : {"scenes", "templates"})
            for (const auto& entry : fs::directory_iterator(kContent / folder))
                if (entry.path().extension() == ".json")
                    files_[std::string(folder) + "/" + entry.path().filename().string()] =
                        readJson(entry.path());
    }
    // Every object of every scene and template.
    void eachPlace(const std::function<void(const Place&)>& visit) const {
        for (const auto& [file, json] : files_) {
            if (file.rfind("templates/", 0) == 0) {
                eachObject(json, file, "", visit);
            } else if (auto roots = json.find("objects"); roots != json.end()) {
                for (const Json& root : *roots)
                    eachObject(root, file, "", visit);
            }
        }
    }
    const Json& templateNamed(const std::string& name) const {
        return files_.at("templates/" + name + ".json");
    }
    bool templateExists(const std::string& name) const {
        return files_.count("templates/" + name + ".json") > 0;
    }

    std::map<std::string, Json> files_;
};

}  // namespace

TEST_F(CommittedContent, EveryBodyPartIsFleshOnTheBodyPartLayerWithACollider) {
    int parts = 0;
    eachPlace([&](const Place& place) {
        if (!component(*place.object, "LocationDamage")) return;
        ++parts;
        SCOPED_TRACE(place.file + ": " + place.path);
        EXPECT_EQ(place.object->value("layer", 0), kBodyPartLayer);
        EXPECT_EQ(place.object->value("tag", std::string("Untagged")), "Flesh");
        EXPECT_TRUE(hasCollider(*place.object)) << "a part nothing can hit";
    });
    EXPECT_GT(parts, 0) << "no body part found: has the soldier's layout changed?";
}

TEST_F(CommittedContent, SoldiersAndVehiclesHaveTheirDesignedHitPoints) {
    for (const auto& [name, hitPoints] : kSoldierHitPoints) {
        SCOPED_TRACE(name);
        const Json* damage = component(templateNamed(name), "CharacterDamage");
        ASSERT_NE(damage, nullptr);
        EXPECT_FLOAT_EQ(damage->at("fields").value("hitPoints", -1.0f), hitPoints);
    }
    for (const auto& [name, hitPoints] : kVehicleHitPoints) {
        SCOPED_TRACE(name);
        const Json* damage = component(templateNamed(name), "EnemyDamage");
        ASSERT_NE(damage, nullptr);
        EXPECT_FLOAT_EQ(damage->at("fields").value("hitpoints", -1.0f), hitPoints);
    }
}

// A hit on any part of a vehicle reaches it only when the part is tagged "Plane" like the root.
TEST_F(CommittedContent, EveryColliderOfAVehicleIsTaggedPlane) {
    for (const auto& [name, hitPoints] : kVehicleHitPoints) {
        SCOPED_TRACE(name);
        EXPECT_EQ(templateNamed(name).value("tag", std::string()), "Plane");
        eachObject(templateNamed(name), name, "", [&](const Place& place) {
            if (hasCollider(*place.object) && !component(*place.object, "LocationDamage")) {
                EXPECT_EQ(place.object->value("tag", std::string()), "Plane") << place.path;
            }
        });
    }
}

// The player's far shot counts a forbidden hit on a bystander through the bystander's damage
// receiver: an object tagged "People" without one could be shot freely.
TEST_F(CommittedContent, EveryBystanderCarriesItsDamageReceiver) {
    int bystanders = 0;
    eachPlace([&](const Place& place) {
        if (place.object->value("tag", std::string()) != "People") return;
        ++bystanders;
        EXPECT_NE(component(*place.object, "CharacterDamage"), nullptr)
            << place.file << ": " << place.path;
    });
    EXPECT_GT(bystanders, 0);
}

// What a scene places, and what a component makes by name, is a committed template.
TEST_F(CommittedContent, EveryTemplateNamedIsThere) {
    const std::map<std::string, std::vector<std::string>> fieldsNamingTemplates = {
        {"EnemyDamage", {"deadbody"}},
        {"CharacterDamage", {"gunItem", "deadReplacement"}},
        {"NpcSpawner", {"npcTemplate"}},
    };
    eachPlace([&](const Place& place) {
        const Json& object = *place.object;
        if (auto used = object.find("template"); used != object.end()) {
            EXPECT_TRUE(templateExists(*used))
                << place.file << ": " << place.path << " places " << *used;
        }
        for (const auto& [type, fields] : fieldsNamingTemplates) {
            const Json* found = component(object, type);
            if (!found) continue;
            const Json values = found->value("fields", Json::object());
            for (const std::string& field : fields) {
                const Json value = values.value(field, Json());
                if (value.is_string() && !value.get<std::string>().empty()) {
                    EXPECT_TRUE(templateExists(value))
                        << place.file << ": " << place.path << " " << type << "." << field
                        << " names " << value;
                }
            }
        }
    });
}
