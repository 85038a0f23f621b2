#pragma once
// The start-up checks the vehicles share. A vehicle set up wrong in a scene (no waypoints, a
// turret without its aiming nodes, a jet without a target, a template that is not there) must
// not take the frame loop down: it says once what is missing and then idles.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

namespace vehicles {

// Writes one error line: `TankBehaviour on "Tank 1": WHAT; it stays idle`. Returns false, so a
// check reads `if (!ok) return reportIdle(*this, "...")`.
bool reportIdle(const kestrel::Behaviour& vehicle, std::string_view what);

// True when the field names a template that can be read; otherwise one error line naming the
// field (see reportIdle).
bool templateReady(const kestrel::Behaviour& vehicle, std::string_view field,
                   const kestrel::TemplateRef& ref);

}  // namespace vehicles
