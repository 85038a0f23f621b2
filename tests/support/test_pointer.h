#pragma once
// A pointer a test moves and presses by hand, in GUI pixels (y down): it reports to the Input
// layer as a device does, with the origin at the bottom left of a screen `screenHeight` tall.

#include "platform/input/input_source.h"

class TestPointer final : public kestrel::InputSource {
public:
    explicit TestPointer(float screenHeight) : screenHeight_(screenHeight) {}

    void at(float x, float y, bool pressed) {
        x_ = x;
        y_ = y;
        pressed_ = pressed;
    }
    void poll(const kestrel::InputFrame&, kestrel::RawInput& into) override {
        into.setPointer({true, x_, screenHeight_ - y_, pressed_});
    }

private:
    float screenHeight_;
    float x_ = -1, y_ = -1;
    bool pressed_ = false;
};
