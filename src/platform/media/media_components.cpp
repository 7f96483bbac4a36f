#include "platform/content/registry.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_renderer.h"

REGISTER_COMPONENT(AudioSource) {
    c.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume);
    c.op("play", &AudioSource::play).op("stop", &AudioSource::stop);
}

REGISTER_COMPONENT(MeshRenderer) {
    c.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("material", &MeshRenderer::material)
        .field("size", &MeshRenderer::size);
}

REGISTER_COMPONENT(Camera) {
    c.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip);
}
