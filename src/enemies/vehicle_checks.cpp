/*
 * Builds the shared error line and probes templates before a vehicle relies on them. The functions
 * only report; idling is left to the caller, which acts on the false result.
 */
#include "enemies/vehicle_checks.h"

#include <string>

#include "platform/core/engine.h"

using namespace kestrel;

namespace vehicles {

bool reportIdle(const Behaviour& vehicle, std::string_view what) {
    vehicle.engine().log().error(vehicle.classInfo().name + " on \"" + vehicle.gameObject().name() +
                                 "\": " + std::string(what) + "; it stays idle");
    return false;
}

bool templateReady(const Behaviour& vehicle, std::string_view field, const TemplateRef& ref) {
    if (ref.empty()) return reportIdle(vehicle, "no template in " + std::string(field));
    // The loaded template is not kept: the lookup only shows that it can be read, and status
    // supplies the reason when it can't.
    Status status = Status::success();
    if (!vehicle.engine().templates().get(ref.name, status))
        return reportIdle(vehicle, std::string(field) + " template \"" + ref.name +
                                       "\" can't be read (" + status.message() + ")");
    return true;
}

}  // namespace vehicles
