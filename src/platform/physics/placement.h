// placement.h — puts an object into a zone: the scenario runner's `enter OBJECT ZONE`.
#pragma once

class Object;

// Moves `obj`'s root (without turning it) so that the centre of obj's collider lands on the
// centre of the zone's collider; its bodies arrive at rest, and the next physics step
// reports the overlap. Triggers are preferred on both sides, then the object's own
// colliders over its children's. False when either has no enabled collider or both share a root.
bool placeOverlapping(Object& obj, Object& zone);
