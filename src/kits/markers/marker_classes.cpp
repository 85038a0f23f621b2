/*
 * Adds the marker behaviour to the shared class registry under its class name.
 */
#include "kits/markers/marker_classes.h"

#include "kits/markers/objective_marker.h"
#include "platform/core/reflection.h"

void registerMarkerClasses() {
    kestrel::ClassRegistry::instance().add<kestrel::ObjectiveMarker>("ObjectiveMarker");
}
