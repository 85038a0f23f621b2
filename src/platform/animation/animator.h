#pragma once
// The animator: named float, int, bool and trigger parameters that the game sets each frame
// ("speed", "grounded", "jump") and the renderer blends poses from. A parameter exists from the
// first time it is set; reading one never set gives 0 or false.
//
// setFloat(name, value, dampTime, deltaTime) moves the parameter one step of an exponential lag
// toward `value` (math::dampedFloat: `dampTime` is the lag's time scale), advanced by `deltaTime`,
// which the caller chooses: the game passes a fixed step rather than the frame time. A trigger
// stays set until the animation step after it was set has seen it, then clears itself.
//
// Values that are not finite (NaN, infinity) are refused with one warning per animator, so a bad
// input never spreads into the poses.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"

namespace kestrel {

class AnimationWorld;

class Animator final : public Behaviour {
public:
    enum class ParameterKind { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterKind kind;
        float value = 0;  // floats; ints and bools as whole numbers, 0 and 1
    };

    float speed = 1;  // playback speed of the poses; the parameters do not depend on it

    void setFloat(std::string_view name, float value);
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;  // triggers read as bools too
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // For named messages and bound controls.
    void setTriggerNamed(const std::string& name) { setTrigger(name); }

    const std::vector<Parameter>& parameters() const { return parameters_; }

    // The animation step (AnimationWorld): triggers set before it have now been seen.
    void endAnimationStep();

    static void describe(Describe<Animator>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Parameter* find(std::string_view name);
    const Parameter* find(std::string_view name) const;
    Parameter& slot(std::string_view name, ParameterKind kind);
    bool refuse(std::string_view name, float value);

    // A handful of parameters per animator: a flat list searched in order allocates nothing
    // once every parameter has been set once.
    std::vector<Parameter> parameters_;
    AnimationWorld* world_ = nullptr;
    LogOnce warnedNonFinite_;
};

}  // namespace kestrel
