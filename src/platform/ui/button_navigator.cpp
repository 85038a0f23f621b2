#include "platform/ui/button_navigator.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/draw_list_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace kestrel {

namespace {

// An arrow key reads 1; a stick counts as pressed past half way.
constexpr float kPressed = 0.5f;

bool below(const Transform& node, const Transform& ancestor) {
    for (const Transform* at = &node; at; at = at->parent())
        if (at == &ancestor) return true;
    return false;
}

UiRect rectOf(const Button& button) {
    const RectTransform* layout = button.gameObject().getComponent<RectTransform>();
    return layout ? layout->screenRect() : UiRect{};
}

}  // namespace

bool ButtonNavigator::reachable(Button& button) const {
    if (!button.interactable || !button.gameObject().activeInHierarchy()) return false;
    if (!below(button.transform(), transform())) return false;
    const UiRect rect = rectOf(button);
    if (rect.width <= 0 || rect.height <= 0) return false;
    const UiSystem* ui = engine().findSubsystem<UiSystem>();
    return !ui || ui->topmostAt(rect.center()) == &button;
}

// Pressed this frame: the axis went past half way in either direction since the last frame.
bool ButtonNavigator::pressedEdge(const std::string& axis, float& last, float& value) const {
    value = engine().input().axisRaw(axis);
    const bool edge = std::abs(value) >= kPressed && std::abs(last) < kPressed;
    last = value;
    return edge;
}

void ButtonNavigator::onFrame() {
    if (Button* button = focused_.get(); button && !reachable(*button)) focused_ = Ref<Button>();
    float horizontal = 0, vertical = 0;
    if (pressedEdge(horizontalAxis, lastHorizontal_, horizontal))
        move({horizontal > 0 ? 1.0f : -1.0f, 0});
    // The axis reads up as positive; the screen's y grows downwards.
    if (pressedEdge(verticalAxis, lastVertical_, vertical)) move({0, vertical > 0 ? -1.0f : 1.0f});
    // Enter with nothing focused shows where the focus starts; the next one clicks there.
    if (engine().input().buttonDown(submitButton)) {
        if (Button* button = focused_.get())
            button->click();
        else
            move({0, 1});
    }
}

void ButtonNavigator::move(Vector2 direction) {
    Button* from = focused_.get();
    const Vector2 start = from ? rectOf(*from).center() : Vector2{0, 0};
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : engine().findObjectsOfType<Button>()) {
        if (button == from || !reachable(*button)) continue;
        const Vector2 offset = rectOf(*button).center() - start;
        float score = 0;
        if (from) {
            const float along = offset.x * direction.x + offset.y * direction.y;
            const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
            // Ahead of the focus only; a button off to the side counts as further away.
            if (along <= 1) continue;
            score = along + 2 * across;
        } else {
            score = offset.x + offset.y;  // nearest the top left
        }
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    if (best) focused_ = Ref<Button>(best);
}

void ButtonNavigator::onGui() {
    const Button* button = focused_.get();
    UiSystem* ui = engine().findSubsystem<UiSystem>();
    if (!button || !ui) return;
    const UiRect r = rectOf(*button);
    const float w = outlineWidth;
    DrawList2D& list = ui->drawList();
    DrawCommand2D& command = list.begin(DrawCommand2D::Kind::Rectangle, r, focusColor);
    command.source = gameObject().name();
    list.quad({r.x - w, r.y - w, r.width + 2 * w, w}, focusColor);
    list.quad({r.x - w, r.y + r.height, r.width + 2 * w, w}, focusColor);
    list.quad({r.x - w, r.y, w, r.height}, focusColor);
    list.quad({r.x + r.width, r.y, w, r.height}, focusColor);
}

}  // namespace kestrel
