// Buttons bound in scene files: a click reaches each bound operation with its argument, in
// order, and a binding that can't work is refused when the scene loads. Single-binding files
// (the older form, used by most cases here) still read.

#include "platform/ui/button.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// The target of the bindings in these scenes. Each operation appends a line to heard, so one
// comparison checks which operations ran, in what order and with which argument.
class Panel : public Behaviour {
public:
    std::vector<std::string> heard;
    void Open() { heard.push_back("open"); }
    void Buy(int slot) { heard.push_back("buy " + std::to_string(slot)); }
    // The strings given here are the names a scene's "operation" is matched against. "Close" is
    // left out of them, which is what the refusal cases at the end rely on.
    static void describe(Describe<Panel>& d) { d.op("Open", &Panel::Open).op("Buy", &Panel::Buy); }
};

// The object declared with this type registers Panel in its constructor, during static
// initialisation, so "TestPanel" is known before a test opens a scene that uses it.
struct RegisterPanel {
    RegisterPanel() { ClassRegistry::instance().add<Panel>("TestPanel"); }
} registerPanel;

// The text is spliced in unquoted as the value of onClick, so a caller can pass one binding, a
// list or something malformed. Shop is object 0 and BuyButton object 1 with the Button as its
// component 0, so error paths start with /objects/1/components/0; adding or reordering objects
// here changes the expected messages.
std::string sceneWithBinding(const std::string& binding) {
    return R"({"name": "ui", "objects": [
        {"name": "Shop", "components": [{"type": "TestPanel"}]},
        {"name": "BuyButton", "components": [{"type": "Button", "fields": {"inputButton": "Submit",
            "onClick": )" +
           binding + "}}]}]}";
}

class Buttons : public EngineTest {};

}  // namespace

TEST_F(Buttons, ClickInvokesTheBoundOperationWithItsArgument) {
    openScene(
        sceneWithBinding(R"({"target": {"ref": "Shop"}, "operation": "Buy", "argument": 3})"));
    Panel* shop = engine->findObjectOfType<Panel>();
    Button* button = engine->findObjectOfType<Button>();
    button->click();
    EXPECT_EQ(shop->heard, std::vector<std::string>{"buy 3"});
    // The three clicks differ in one condition at a time: interactable is restored before the
    // object is hidden, so the last click is refused for being hidden and not for being disabled.
    // The count stays at the 1 left by the first click.
    button->interactable = false;
    button->click();
    button->interactable = true;
    button->gameObject().setActive(false);
    button->click();
    EXPECT_EQ(shop->heard.size(), 1u) << "neither a disabled nor a hidden button clicks";
}

TEST_F(Buttons, ClickInvokesEachBindingInOrderEvenAfterOneHidesTheButton) {
    // The middle binding deactivates the object whose button is running the list. A loop that
    // checked the button's state again between bindings would stop there, and "buy 2" would be
    // missing.
    openScene(sceneWithBinding(R"([
        {"target": {"ref": "Shop"}, "operation": "Open"},
        {"target": {"ref": "BuyButton"}, "operation": "SetActive", "argument": false},
        {"target": {"ref": "Shop"}, "operation": "Buy", "argument": 2}])"));
    Panel* shop = engine->findObjectOfType<Panel>();
    engine->findObjectOfType<Button>()->click();
    EXPECT_EQ(shop->heard, (std::vector<std::string>{"open", "buy 2"}));
    // The lookup passes over inactive objects, so a null result here means hidden, not destroyed.
    EXPECT_FALSE(engine->find("/BuyButton")) << "SetActive false hid the button's own object";
}

TEST_F(Buttons, TheInputButtonItListensToClicksItOncePerPress) {
    auto input = std::make_unique<ScriptedInput>();
    // The hold starts at frame 3 and lasts 5 frames, so the 12 frames run below take in the press,
    // the hold and the release. A button that answered the held state instead of the press would
    // record "open" several times.
    input->hold(ScriptedInput::At::frame(3), ScriptedInput::For::frames(5), "Submit");
    engine->input().addSource(std::move(input));
    openScene(sceneWithBinding(R"({"target": {"ref": "Shop"}, "operation": "Open"})"));
    frames(12);
    EXPECT_EQ(engine->findObjectOfType<Panel>()->heard, std::vector<std::string>{"open"});
}

// A key stands in for a tap on a button's middle: one under another panel does not answer it,
// so a press takes only the main button of the panel on top; a button may answer two keys.
TEST_F(Buttons, AKeyClicksOnlyTheButtonATapWouldReachAndASecondKeyClicksToo) {
    auto made = std::make_unique<ScriptedInput>();
    // The source is moved into the engine on the next line, so this plain pointer is kept to
    // script presses later. The engine owns the object.
    ScriptedInput* input = made.get();
    engine->input().addSource(std::move(made));
    openScene(R"({"name": "ui", "objects": [
        {"name": "Shop", "components": [{"type": "TestPanel"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Under", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}}, {"type": "Image"},
            {"type": "Button", "fields": {"inputButton": "Submit",
              "onClick": {"target": {"ref": "Shop"}, "operation": "Buy", "argument": 1}}}]},
          {"name": "Cover", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "sizeDelta": [0, 0]}}, {"type": "Image"}],
           "children": [{"name": "Over", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 60],
                                                 "anchoredPosition": [0, 150]}}, {"type": "Image"},
            {"type": "Button", "fields": {"inputButton": "Submit", "secondInputButton": "Pause",
              "onClick": {"target": {"ref": "Shop"}, "operation": "Buy", "argument": 2}}}]}]}]}]})");
    Panel* shop = engine->findObjectOfType<Panel>();
    // The widgets need to be laid out before the first press, because which button answers depends
    // on what lies over its middle.
    frames(2);
    // The press is set for one frame past the current count, so it is still to come when scripted,
    // and the two frames run next include it.
    input->press(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Submit");
    frames(2);
    // Both buttons listen to Submit. Over sits 150 units from the middle and is 60 high, so it
    // does not overlap Under; it is the full-size image of Cover that keeps Under from answering.
    EXPECT_EQ(shop->heard, std::vector<std::string>{"buy 2"}) << "only the button on top";
    input->press(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Pause");
    frames(2);
    EXPECT_EQ(shop->heard, (std::vector<std::string>{"buy 2", "buy 2"})) << "its second key";
    // Over is a child of Cover and goes with it, which leaves Under as the one button that can
    // answer Submit. The frame after this brings the layout up to date before the press.
    engine->find("Canvas/Cover")->setActive(false);
    frames(1);
    input->press(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Submit");
    frames(2);
    EXPECT_EQ(shop->heard.back(), "buy 1") << "uncovered, the button beneath answers";
}

TEST_F(Buttons, BindingsThatCannotWorkAreRefusedAtLoad) {
    struct Case {
        const char* binding;
        const char* says;
    };
    // Each expected text is a part of the message, given with its full path where the path itself
    // is under test. A list adds the index of the faulty binding, as in onClick/1/operation for
    // the second; the single form has no index.
    const Case cases[] = {
        {R"({"target": {"ref": "Shop"}, "operation": "Close"})",
         "/objects/1/components/0/fields/onClick/operation: object \"Shop\" has no operation "
         "\"Close\""},
        {R"({"target": {"ref": "Shop"}, "operation": "Buy"})",
         "/objects/1/components/0/fields/onClick/argument: operation \"Buy\" of \"Shop\" can't "
         "take none"},
        {R"({"target": {"ref": "Shop"}, "operation": "Buy", "argument": "x"})",
         "can't take string"},
        {R"({"target": {"ref": "Mall"}, "operation": "Open"})",
         "onClick/target: no object \"Mall\""},
        {R"({"operation": "Open"})", "onClick: a binding needs a target"},
        {R"({"target": {"ref": "Shop"}, "operation": ""})",
         "onClick/operation: expected the name of an operation"},
        {R"({"target": {"ref": "Shop"}, "operation": "Open", "when": 1})",
         "onClick/when: unknown key"},
        {R"("Shop.Open")", "onClick: expected {"},
        {R"([{"target": {"ref": "Shop"}, "operation": "Open"},
             {"target": {"ref": "Shop"}, "operation": "Close"}])",
         "/objects/1/components/0/fields/onClick/1/operation: object \"Shop\" has no operation "
         "\"Close\""},
        {R"([{"target": {"ref": "Shop"}, "operation": "SetActive", "argument": 1}])",
         "onClick/0/argument: operation \"SetActive\" of \"Shop\" can't take int"},
        {R"([{"target": {"ref": "Shop"}, "operation": "SetActive"}])",
         "onClick/0/argument: operation \"SetActive\" of \"Shop\" can't take none"},
        {R"([3])", "onClick/0: expected {"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one error below belongs to this load alone.
        log().clear();
        Status status = engine->openSceneText(sceneWithBinding(c.binding), "ui.json");
        EXPECT_FALSE(status.ok()) << c.binding;
        EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this checks that the message begins with the file name.
        EXPECT_EQ(status.message().rfind("ui.json: ", 0), 0u) << status.message();
        EXPECT_EQ(log().count(LogLevel::Error), 1u) << c.binding;
    }
}
