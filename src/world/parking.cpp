/*
 * Registers the four parking spot components, with no fields to set.
 */
#include "world/parking.h"

#include "platform/content/registry.h"

REGISTER_COMPONENT(parkingPoint) {}
REGISTER_COMPONENT(parkingPoint1) {}
REGISTER_COMPONENT(parkingPoint2) {}
REGISTER_COMPONENT(parkingPoint3) {}
