/*
 * Moves the player from input axes that a scripted timeline can feed, and tallies the messages it
 * receives. The timeline is added as an input source at creation, and onFrame then reads the
 * shared axes without knowing where they come from. The tallies go into the state dump.
 */
#include "enemies/range_player.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/state_writer.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

using namespace kestrel;

void RangePlayer::describe(Describe<RangePlayer>& d) {
    d.field("moveSpeed", &RangePlayer::moveSpeed)
        .field("inputTimeline", &RangePlayer::inputTimeline)
        .field("hitPoints", &RangePlayer::hitPoints)
        .op("Damage", &RangePlayer::Damage)
        .op("OnHealthCalc", &RangePlayer::OnHealthCalc);
}

void RangePlayer::onCreate() {
    if (inputTimeline.empty()) return;
    std::string path = engine().contentPath(inputTimeline);
    if (path.empty()) {
        engine().log().error("RangePlayer on \"" + gameObject().name() + "\": inputTimeline \"" +
                             inputTimeline + "\" is not under content/; it stands still");
        return;
    }
    // The input system takes ownership only if the file loads; otherwise the script is freed on
    // return and no source is added.
    auto script = std::make_unique<ScriptedInput>();
    // A bad file is reported by the parser as one line naming the file and the place.
    if (script->addTimelineFile(path, &engine().log()))
        engine().input().addSource(std::move(script));
}

void RangePlayer::onFrame() {
    Input& input = engine().input();
    // The two axes are not normalised: with both at 1 and moveSpeed 6, the walk covers about 8.5
    // units per second.
    Vector3 walk{input.axis("Horizontal"), 0, input.axis("Vertical")};
    transform().translate(walk * (moveSpeed * engine().time().deltaTime()), Space::World);
}

void RangePlayer::Damage(float amount) {
    hitPoints -= amount;
    ++hits;
}

void RangePlayer::OnHealthCalc() {
    ++missileReports;
}

void RangePlayer::describeState(StateWriter& out) const {
    out.number("hitPoints", hitPoints);
    out.number("hits", hits);
    out.number("missileReports", missileReports);
}
