/*
 * Measures the distance from the soldier's body to the player each frame; that one result shows or
 * hides the muzzle flash and decides whether Attack runs. Attack animates and turns the body on
 * each such frame, while nextFire holds back the damage and the sound until the next hit is due.
 */
#include "enemies/enemyai.h"

#include "enemies/soldier_animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

using namespace kestrel;

void enemyai::describe(Describe<enemyai>& d) {
    d.field("attackDist", &enemyai::attackDist)
        .field("player", &enemyai::player)
        .field("fireRate", &enemyai::fireRate)
        .field("nextFire", &enemyai::nextFire)
        .field("damage", &enemyai::damage)
        .field("attackAnim", &enemyai::attackAnim)
        .field("enemy", &enemyai::enemy)
        .field("enemyattack", &enemyai::enemyattack)
        .field("mainSlider", &enemyai::mainSlider)
        .field("muzzle", &enemyai::muzzle);
}

void enemyai::onStart() {
    GameObject* found = engine().find("Player");
    // Replaces a player set in the scene, with null when the search fails; onFrame then warns
    // instead of attacking.
    player = found ? &found->transform() : nullptr;
    setMuzzle(false);
}

void enemyai::onFrame() {
    Transform* target = player.get();
    Transform* body = enemy.get();
    if (!target || !body) {
        warned_.warning(engine().log(), [&] {
            return "enemyai on \"" + gameObject().name() + "\" has no " +
                   (target ? "enemy" : "player (an object named \"Player\")") +
                   "; it does not attack";
        });
        return;
    }
    const bool inReach = glm::distance(target->position(), body->position()) <= attackDist;
    setMuzzle(inReach);
    if (inReach) Attack();
}

void enemyai::Attack() {
    Transform* target = player.get();
    Transform* body = enemy.get();
    if (!target || !body) return;
    playNamedClip(body->gameObject(), attackAnim);
    // Turn toward the player, then stand upright: only the yaw is kept.
    const float dt = engine().time().deltaTime();
    Quaternion facing = math::lookRotation(target->position() - body->position());
    // The step is a share of the angle still left: a frame of 0.02 s turns 0.18 of it, so the turn
    // slows as it nears the player.
    body->setRotation(math::slerp(body->rotation(), facing, dt * 9));
    Vector3 angles = body->eulerAngles();
    body->setEulerAngles({0, angles.y, 0});
    const float now = engine().time().time();
    if (now > nextFire) {
        // Counted from now, not from the old nextFire, so a long gap is followed by one hit, not a
        // burst: a hit at 10.2 s with fireRate 0.5 allows the next after 10.7 s.
        nextFire = now + fireRate;
        if (Slider* slider = mainSlider.get()) slider->setValue(slider->value - damage);
        PlayAudioClip(enemyattack, transform().position(), 0.1f);
    }
}

void enemyai::PlayAudioClip(const AudioClipRef& clip, Vector3 position, float volume) {
    if (!clip) return;
    GameObject& speaker = engine().createObject("One shot audio");
    speaker.transform().setPosition(position);
    auto& source = speaker.addComponent<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.minDistance = 20;
    source.play();
    if (auto* own = gameObject().getComponent<AudioSource>()) own->playOneShot(clip, 0.4f);
    // The temporary speaker is removed once the clip's length has passed, or each shot would leave
    // an object behind.
    engine().destroy(speaker, clip->length());
}

void enemyai::setMuzzle(bool shown) {
    if (GameObject* flash = muzzle.get()) flash->setActive(shown);
}
