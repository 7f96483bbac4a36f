/*
 * Registers the sound, mesh, arrow and camera components with their fields; AudioSource alone also
 * lists operations, so play and stop are registered by name.
 */
#include "platform/content/registry.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/edge_arrow.h"
#include "platform/media/mesh_renderer.h"

REGISTER_COMPONENT(AudioSource) {
    FIELDS(clip, loop, playOnAwake, volume, music);
    OPS(play, stop);
}

REGISTER_COMPONENT(MeshRenderer) { FIELDS(mesh, color, material, size, surface); }

REGISTER_COMPONENT(EdgeArrow) { FIELDS(color); }

REGISTER_COMPONENT(Camera) { FIELDS(depth, fieldOfView, nearClip, farClip); }
