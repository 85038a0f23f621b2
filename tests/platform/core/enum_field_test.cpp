// Enum fields set from scene files, by a value's name or its number.

#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

enum class Gait { Idle, Walk, Run = 5 };  // a gap, so "in range" alone would not do
// The unnamed parameter carries no value; its type alone picks this overload for Gait. The order
// of the pairs matters to the tests below, as refusal messages list the names in the same order.
inline EnumNames<Gait> enumNames(Gait) {
    return {{"Idle", Gait::Idle}, {"Walk", Gait::Walk}, {"Run", Gait::Run}};
}

class Walker : public Behaviour {
public:
    Gait gait = Gait::Idle;
    std::vector<Gait> route;
    static void describe(Describe<Walker>& d) {
        d.field("gait", &Walker::gait).field("route", &Walker::route);
    }
};

class EnumFields : public EngineTest {
protected:
    // Registered in the fixture's constructor, before a test body runs, because the scene text
    // refers to the component by the string "Walker".
    EnumFields() { ClassRegistry::instance().add<Walker>("Walker"); }

    // Splices raw JSON members into a scene with one object and one component, and hands back the
    // status so that tests can check refusals as well as successes.
    Status load(const std::string& fields) {
        return engine->openSceneText(
            R"({"objects": [{"name": "W", "components": [{"type": "Walker", "fields": {)" + fields +
                "}}]}]}",
            "test-scene.json");
    }
    // Looks the component up afresh on each call, since another load replaces the scene and the
    // Walker in it. Check that the load succeeded before dereferencing the result.
    Walker* walker() { return engine->findObjectOfType<Walker>(); }
};

}  // namespace

TEST_F(EnumFields, SetByNameOrNumber) {
    struct Case {
        const char* json;
        Gait gait;
    };
    // A number counts by its value, not its spelling: 5.0 is accepted as Run just as 5 is, while
    // the 1.5 in the refusal test is not.
    const Case cases[] = {
        {R"("Walk")", Gait::Walk}, {R"("Run")", Gait::Run}, {"5", Gait::Run},
        {"1", Gait::Walk},         {"5.0", Gait::Run},      {"0", Gait::Idle},
    };
    for (const Case& c : cases) {
        Status status = load(std::string(R"("gait": )") + c.json);
        // Has to be fatal, because the next line dereferences a Walker that a refused load would
        // not have made.
        ASSERT_TRUE(status.ok()) << c.json << ": " << status.message();
        EXPECT_EQ(walker()->gait, c.gait) << c.json;
    }
}

TEST_F(EnumFields, ListsTakeNamesAndNumbersMixed) {
    ASSERT_TRUE(load(R"("route": ["Run", 0, "Walk"])").ok());
    EXPECT_EQ(walker()->route, (std::vector<Gait>{Gait::Run, Gait::Idle, Gait::Walk}));
}

TEST_F(EnumFields, AValueTheEnumDoesNotNameRefusesTheLoad) {
    const std::string allowed = R"(expected a Gait: "Idle" (0), "Walk" (1) or "Run" (5); got )";
    // The path counts from zero, so route/1 below is the second entry: "Run" at index 0 is
    // accepted and "Sprint" is the one reported.
    const std::string at = "scene load refused: test-scene.json: /objects/0/components/0/fields/";
    struct Case {
        const char* fields;
        std::string error;
    };
    const Case cases[] = {
        {R"("gait": "Jog")", at + "gait: " + allowed + R"("Jog")"},
        {R"("gait": "walk")", at + "gait: " + allowed + R"("walk")"},  // names are exact
        {R"("gait": 3)", at + "gait: " + allowed + "3"},               // inside the gap
        {R"("gait": 6)", at + "gait: " + allowed + "6"},
        {R"("gait": -1)", at + "gait: " + allowed + "-1"},
        {R"("gait": 1.5)", at + "gait: " + allowed + "1.5"},
        {R"("gait": true)", at + "gait: " + allowed + "true"},
        {R"("route": ["Run", "Sprint"])", at + "route/1: " + allowed + R"("Sprint")"},
    };
    // Gives the refused loads a scene to leave untouched; "Before" is looked up after each of
    // them.
    openScene(R"({"objects": [{"name": "Before"}]})");
    for (const Case& c : cases) {
        // Emptied per case so that the single line expected below can come from this load alone.
        log().clear();
        EXPECT_FALSE(load(c.fields).ok()) << c.fields;
        std::vector<LogLine> lines = log().lines();
        ASSERT_EQ(lines.size(), 1u) << c.fields;
        EXPECT_EQ(lines[0].text, c.error);
        EXPECT_NE(engine->find("Before"), nullptr) << "the scene that was there stays";
    }
}

TEST_F(EnumFields, ReadBackThroughReflection) {
    ASSERT_TRUE(load(R"("gait": "Run")").ok());
    Walker& w = *walker();
    const FieldInfo* field = w.classInfo().findField("gait");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->type->kind, FieldKind::Enum);
    // Reflection reads an enum as its underlying number, so Run comes back as 5 and not as its
    // position 2 in the name list.
    const int value = field->type->getEnum(field->address(w));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(field->type->enumeration->find(value)->name, "Run");
    field->type->setEnum(field->address(w), field->type->enumeration->find("Walk")->value);
    EXPECT_EQ(w.gait, Gait::Walk);
    // 3 lies between Walk (1) and Run (5) without a name, and the lookup answers null rather than
    // the nearest entry.
    EXPECT_EQ(field->type->enumeration->find(3), nullptr);
}
