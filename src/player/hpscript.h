#pragma once
// A hit-point counter that shows every change as a floating number where the hit landed: a popup
// made from a template, pushed once, turned to the camera and faded by its own script.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"
#include "platform/core/template_library.h"

class HPScript : public kestrel::Behaviour {
public:
    float HP = 0;  // every change adds its delta, without limits
    // The popup: a FaceCamera, a Rigidbody and a child "HPLabel" with a TextMesh.
    kestrel::TemplateRef HPParticle;
    kestrel::Vector3 DefaultForce{0, 1, 0};
    float DefaultForceScatter = 0.5f;

    void ChangeHP(float Delta);
    void ChangeHP(float Delta, kestrel::Vector3 Position);
    void ChangeHP(float Delta, kestrel::Vector3 Position, kestrel::Color ThisColor);
    void ChangeHP(float Delta, kestrel::Vector3 Position, const std::string& text);
    void ChangeHP(float Delta, kestrel::Vector3 Position, kestrel::Color ThisColor,
                  const std::string& text);
    void ChangeHP(float Delta, kestrel::Vector3 Position, kestrel::Vector3 Force,
                  float ForceScatter);
    void ChangeHP(float Delta, kestrel::Vector3 Position, kestrel::Vector3 Force,
                  float ForceScatter, kestrel::Color ThisColor);
    void ChangeHP(float Delta, kestrel::Vector3 Position, kestrel::Vector3 Force,
                  float ForceScatter, const std::string& text);
    void ChangeHP(float Delta, kestrel::Vector3 Position, kestrel::Vector3 Force,
                  float ForceScatter, kestrel::Color ThisColor, const std::string& text);

    static void describe(kestrel::Describe<HPScript>& d);

private:
    // The one popup every overload comes down to; an empty colour or text means "from Delta".
    struct Popup {
        kestrel::Vector3 force;
        float scatter;
        const kestrel::Color* color;
        const std::string* text;
    };
    void show(float Delta, kestrel::Vector3 Position, const Popup& popup);
};
