/*
 * Turns a scene into the flat lists one frame is drawn from. collect() empties the snapshot and
 * sends visit() down the object tree, which composes transforms, appends draw items and spawns
 * particles through emit() and blowPuff(). Repeated props are only gathered on the way and placed
 * after the walk, because they stand on terrains the walk has to find first; the particle and
 * debris fields are stepped after it for the same reason. What must last between frames (wheel
 * turns, effect plays, found links, prop copies) sits in maps keyed by address, so forget() has to
 * run before another scene is shown.
 */
#include "scene_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/edge_arrow.h"
#include "platform/media/mesh_renderer.h"
#include "platform/media/model_parts.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/terrain.h"

namespace tw::render {
namespace {

constexpr int kMaxPuffsPerPlay = 256;   // a mistyped count never floods the frame
constexpr int kMaxRepeatCopies = 4000;  // the same for props
constexpr int kMaxTrackLinks = 80;
constexpr float kTwoPi = 6.2831853f;

// A repeatable hash in 0..1, so strewn props and puffs land the same every run.
float unit(std::uint32_t a, std::uint32_t b) {
    // Unsigned arithmetic wraps by definition, so the mix gives the same result on each platform.
    // The low 16 bits are kept, which makes both ends reachable: unit(0, 0) is exactly 0.
    std::uint32_t h = a * 374761393u + b * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

glm::vec3 rgb(const glm::vec4& c) { return {c.r, c.g, c.b}; }

// Looks for the object named `name` among the descendants of `from`'s ancestors, nearest first.
Object* findNear(Object& from, const std::string& name) {
    if (name.empty()) return nullptr;
    // Depth first: a child's whole subtree is searched before its next sibling, so a deep match in
    // an earlier branch beats a shallow one in a later branch. The lambda receives itself as
    // `self` because it cannot name itself.
    const auto search = [&](auto&& self, Object& o) -> Object* {
        for (Object* c : o.children()) {
            if (c->name == name) return c;
            if (Object* f = self(self, *c)) return f;
        }
        return nullptr;
    };
    // The climb starts at the parent, so siblings and their descendants are tried before anything
    // further out. An object without a parent finds nothing, and the topmost ancestor's own name
    // is not compared.
    for (Object* up = from.parent(); up; up = up->parent())
        if (Object* f = search(search, *up)) return f;
    return nullptr;
}

// A unit cylinder (axis y) stretched from a to b.
glm::mat4 rodBetween(glm::vec3 a, glm::vec3 b, float thickness) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    const glm::vec3 y = len > 1e-5f ? d / len : glm::vec3{0, 1, 0};
    // The cross product below vanishes when both vectors are parallel, so a rod close to vertical
    // takes the x axis as its reference. For y = (0, 1, 0) this gives x = (0, 0, 1) and z = (-1,
    // 0, 0).
    const glm::vec3 ref = std::abs(y.y) < 0.95f ? glm::vec3{0, 1, 0} : glm::vec3{1, 0, 0};
    const glm::vec3 x = glm::normalize(glm::cross(ref, y));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m{1.0f};
    m[0] = glm::vec4(x * thickness, 0);
    // Coinciding ends give a zero length here and a flat matrix, but no NaN, because y fell back
    // to straight up.
    m[1] = glm::vec4(y * len, 0);
    m[2] = glm::vec4(z * thickness, 0);
    m[3] = glm::vec4((a + b) * 0.5f, 1);
    return m;
}

}  // namespace

// State of a single traversal. `items` is where meshes are written: visit() points it at a side
// list while it gathers a repeat's template or a broken object's parts, and compares it with
// &out.items to learn whether it is drawing straight into the frame.
struct SceneView::Walk {
    SceneSnapshot& out;
    float dt;
    double time;
    std::vector<DrawItem>* items;
    const Camera* camera = nullptr;
    struct PendingRepeat {
        const Repeat* repeat;
        glm::mat4 world;
        std::vector<DrawItem> parts;  // in the repeat object's frame
    };
    std::vector<PendingRepeat> repeats;
};

// Inverts the camera's pose, then flips z. With an unrotated camera at z = -20, the world origin
// lies 20 ahead and comes out at z = -20 in eye space, in front of GL's camera.
glm::mat4 viewFromPose(glm::vec3 position, glm::quat rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(world);
}

// The maps are keyed by address, and a new object may be allocated where an old one was; an entry
// left behind would then pass for the new object's history.
void SceneView::forget() {
    terrainMeshes_.clear();
    motion_.clear();
    effects_.clear();
    repeats_.clear();
    links_.clear();
    debrisStates_.clear();
    puffs_.clear();
    field_.clear();
    debris_.clear();
    shake_ = flash_ = 0.0f;
}

float SceneView::groundAt(glm::vec2 xz) const {
    // Starting from 0 makes height 0 the floor everywhere. A terrain at y = 2 with a local height
    // of 1.5 gives 3.5, one at y = -4 gives 0, and where terrains overlap the highest wins. Only a
    // terrain's position counts, not its rotation.
    float h = 0.0f;
    for (const ::Terrain* t : liveTerrains_) {
        const glm::vec3 at = t->transform().position();
        h = std::max(h, at.y + t->heightAt(xz - glm::vec2{at.x, at.z}));
    }
    return h;
}

void SceneView::collect(Scene* scene, float aspect, float dt, double time, SceneSnapshot& out) {
    out.items.clear();
    out.particles.clear();
    out.terrains.clear();
    out.arrows.clear();
    out.hasCamera = false;
    liveTerrains_.clear();
    // Raised before the walk, so a watch refreshed by visit() carries this frame's number and the
    // sweep further down can tell it from a stale one.
    ++frame_;
    time_ = static_cast<float>(time);
    Walk w{out, dt, time, &out.items, nullptr, {}};
    if (scene)
        for (Object* root : scene->roots()) visit(w, *root, glm::mat4(1.0f), false);

    // Props: copies made once per terrain shape, then drawn every frame.
    for (Walk::PendingRepeat& p : w.repeats) {
        const Repeat& r = *p.repeat;
        // Folds the terrains' versions into one key, in walk order: versions 2 and 3 give 2 * 31 +
        // 3 = 65. A fresh RepeatCopies holds ~0, so its first frame builds. The key covers terrain
        // alone; changes to the Repeat's fields or placement do not rebuild the copies.
        std::uint64_t version = 0;
        for (const ::Terrain* t : liveTerrains_) version = version * 31u + t->version();
        RepeatCopies& copies = repeats_[&r];
        if (copies.terrainVersion != version) {
            copies.copies.clear();
            copies.terrainVersion = version;
            const int count = std::clamp(r.count, 0, kMaxRepeatCopies);
            const bool strewn = r.area.x > 0.0f && r.area.y > 0.0f;
            const auto seed = static_cast<std::uint32_t>(r.seed);
            // `i` counts accepted copies and `tries` counts attempts. Height limits can reject
            // many spots, so the search ends after eight attempts per wanted copy: a count of 100
            // stops at 800 tries, perhaps with fewer than 100 placed.
            for (int i = 0, tries = 0; static_cast<int>(copies.copies.size()) < count && tries < count * 8; ++tries) {
                const auto k = static_cast<std::uint32_t>(tries);
                // Strewn copies spread over the area, centred on the object; otherwise they form a
                // row, `step` apart. Each try uses five hash inputs, k * 5 to k * 5 + 4, so
                // neighbouring tries share none.
                glm::vec3 local = strewn ? glm::vec3{(unit(seed, k * 5) - 0.5f) * r.area.x, 0.0f,
                                                     (unit(seed, k * 5 + 1) - 0.5f) * r.area.y}
                                         : r.step * static_cast<float>(i);
                local +=
                    (glm::vec3{unit(seed, k * 5 + 2), unit(seed, k * 5 + 3), unit(seed, k * 5 + 4)} * 2.0f - 1.0f) *
                    r.jitter;
                glm::vec3 world = glm::vec3(p.world * glm::vec4(local, 1.0f));
                const float ground = groundAt({world.x, world.z});
                // Only strewn copies are filtered by height. A row keeps all of its places, so no
                // gap appears in it.
                if (strewn && (ground < r.minHeight || ground > r.maxHeight)) continue;
                ++i;
                if (r.onGround) world.y = ground;
                // Keeps the object's rotation and scale and replaces only the place, which leaves
                // the stored matrix in world space. The shifted seeds 17 and 29 separate turn from
                // size; a yawJitter of 30 turns by -30 to 30 degrees, and a scaleJitter of 0.2
                // scales by 0.8 to 1.2.
                glm::mat4 m = p.world;
                m[3] = glm::vec4(world, 1.0f);
                m = glm::rotate(m, glm::radians(r.yawJitter * (unit(seed + 17, k) * 2.0f - 1.0f)), glm::vec3{0, 1, 0});
                m = glm::scale(m, glm::vec3{1.0f + r.scaleJitter * (unit(seed + 29, k) * 2.0f - 1.0f)});
                copies.copies.push_back(m);
            }
        }
        for (const glm::mat4& m : copies.copies)
            for (const DrawItem& part : p.parts) {
                DrawItem d = part;
                d.world = m * part.world;
                out.items.push_back(d);
            }
    }

    // The window's own particles move on by game time, so they pause with the game.
    field_.step(dt, [this](glm::vec2 xz) { return groundAt(xz); });
    field_.write(out.particles);
    debris_.step(dt, [this](glm::vec2 xz) { return groundAt(xz); });
    debris_.write(out.items);
    // Watched objects not met this frame went with their level or were destroyed: no puff.
    std::erase_if(puffs_, [this](const auto& entry) { return entry.second.frame != frame_; });

    // Exponential decay takes off the same share per second at any frame rate, and a dt of 0
    // leaves both values alone. After 0.2 s the shake is down to about 37 percent. The decay runs
    // after the walk, so a new blast's values are already slightly reduced when first used.
    shake_ *= std::exp(-dt * 5.0f);
    flash_ *= std::exp(-dt * 7.0f);
    out.flash = flash_;

    if (w.camera) {
        const Transform& t = w.camera->transform();
        glm::vec3 eye = t.position();
        if (shake_ > 0.002f) {
            // Three sines at unrelated rates keep the path from visibly repeating. They follow
            // game time, so a paused picture holds still, and shake_ bounds the offset on each
            // axis. Only the eye moves; the viewing direction stays.
            const float s = static_cast<float>(time) * 37.0f;
            eye += shake_ * glm::vec3{std::sin(s), std::sin(s * 1.31f + 1.7f), std::sin(s * 0.87f + 0.4f)};
        }
        out.camera.view = viewFromPose(eye, t.rotation());
        const Camera& cam = *w.camera;
        // A near plane at zero or a far plane at or before the near one would make the projection
        // degenerate. Near 0.3 with far 0.1 becomes 0.3 and 0.6.
        float nearClip = std::max(cam.nearClip, 0.01f);
        float farClip = std::max(cam.farClip, nearClip * 2.0f);
        out.camera.projection = glm::perspective(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)),
                                                 std::max(aspect, 0.01f), nearClip, farClip);
        out.hasCamera = true;
    } else {
        // Scenes without a camera (splash, menu) show the sky and ground behind their panels.
        out.camera.view = viewFromPose({0, 6, -20}, glm::quat(glm::radians(glm::vec3{12, 0, 0})));
        out.camera.projection = glm::perspective(glm::radians(60.0f), std::max(aspect, 0.01f), 0.3f, 2000.0f);
    }
}

// Goes over the components in three passes, so their order on the object does not matter: the
// first settles the base pose and finds Repeat and Debris, the second adds wheel and spinner
// turns, the third draws with the finished matrix. Children then inherit that matrix, turns
// included.
void SceneView::visit(Walk& w, Object& o, const glm::mat4& parentWorld, bool modelled) {
    if (!o.activeSelf()) {
        // Its parent is shown and it was last frame: it was knocked away just now.
        if (auto it = puffs_.find(&o); it != puffs_.end()) {
            // Uses the place stored while the object was last active. Erasing the watch afterwards
            // makes it puff once; it is watched again when it comes back.
            blowPuff(it->second);
            puffs_.erase(it);
        }
        return;
    }
    glm::mat4 world = parentWorld * o.transform().localMatrix();
    const Repeat* repeat = nullptr;
    const Debris* debris = nullptr;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* part = dynamic_cast<const ModelPart*>(c.get())) {
            // The search runs once per part and a miss is stored as null, so an unknown name does
            // not cost a tree search per frame. A target found replaces the composed matrix
            // completely, parent transform included.
            auto [it, added] = links_.try_emplace(part, nullptr);
            if (added) it->second = findNear(o, part->follow);
            if (it->second) world = it->second->transform().worldMatrix();
            modelled = true;
        } else if (auto* r = dynamic_cast<const Repeat*>(c.get())) {
            repeat = r;
        } else if (auto* d = dynamic_cast<const Debris*>(c.get())) {
            debris = d;
        }
    }
    // From its blast on, what is drawn under a Debris goes to its pieces instead of the frame.
    std::vector<DrawItem> broken;
    bool breaksNow = false;
    DebrisBlast blast;
    std::vector<DrawItem>* drawnTo = w.items;
    // Applies only while drawing into the frame; inside a repeat's template or another broken
    // Debris it is treated as a plain object.
    if (debris && w.items == &w.out.items) {
        auto [link, added] = links_.try_emplace(debris, nullptr);
        if (added) link->second = findNear(o, debris->blast);
        const ParticleEffect* fx = link->second ? link->second->getComponent<ParticleEffect>() : nullptr;
        const int plays = fx ? fx->plays() : 0;
        // The first sight only records the play count, so blasts from before then do not break
        // anything. First seen at 2 plays, it breaks when the count differs, say 3, while the
        // effect is playing, and `broken` keeps it from happening again.
        auto [state, first] = debrisStates_.try_emplace(debris, DebrisState{plays, false});
        breaksNow = !first && !state->second.broken && fx && plays != state->second.plays && fx->isPlaying();
        if (breaksNow) {
            state->second.broken = true;
            blast.centre = glm::vec3(world * glm::vec4(debris->centre, 1.0f));
            blast.push = debris->push;
            blast.reach = debris->reach;
            blast.pieces = debris->pieces;
            blast.clearAfter = debris->clearAfter;
            // Depends on the play count alone, so the same play scatters the same way.
            blast.seed = static_cast<unsigned>(plays) + 1u;
        }
        // Holds for later frames too: the parts are then gathered and dropped, because the pieces
        // in debris_ have taken their place. Terrains, arrows and particles do not pass through
        // `items` and still reach the frame.
        if (state->second.broken) w.items = &broken;
    }
    // A Repeat met inside another template or a broken Debris skips this branch and is drawn once,
    // as an ordinary object.
    if (repeat && w.items == &w.out.items) {
        // Gather the template in the repeat object's own frame; the copies are placed later.
        w.repeats.push_back({repeat, world, {}});
        std::vector<DrawItem> parts;
        std::vector<DrawItem>* saved = w.items;
        w.items = &parts;
        // Starting from the identity leaves out the object's own world matrix, which the stored
        // copies already contain; including it here would apply it twice.
        glm::mat4 self = glm::mat4(1.0f);
        for (const auto& c : o.components())
            if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get()); mr && c->isActiveAndEnabled()) {
                DrawItem item;
                if (!primitiveKindFromName(mr->mesh, item.kind)) item.kind = PrimitiveKind::Box;
                // Dividing by the primitive's own extent makes `size` the final measure: a shape
                // two units wide with a size of 3 is scaled by 1.5.
                item.world = glm::scale(self, mr->size / primitiveExtent(item.kind));
                item.colour = mr->color;
                item.surface = surfaceFromName(mr->surface);
                item.transparent = mr->color.a < 0.999f;
                if (mr->color.a > 0.0f) parts.push_back(item);
            }
        for (Object* child : o.children()) visit(w, *child, self, modelled);
        w.items = saved;
        w.repeats.back().parts = std::move(parts);  // `repeats` may have grown: index afresh
        return;
    }

    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        Behaviour* b = c.get();
        if (auto* wheel = dynamic_cast<const Wheel*>(b)) {
            // Rolls by the distance its axle moved along the machine's heading.
            Motion& m = motion_[wheel];
            // Read from the parent, since the wheel's own matrix is about to carry its steer and
            // roll.
            const glm::vec3 at = glm::vec3(parentWorld[3]);
            const glm::vec3 fwd = glm::normalize(glm::vec3(parentWorld[2]));
            const float yaw = std::atan2(fwd.x, fwd.z);
            // The first sight has no earlier place to measure from. While paused nothing turns,
            // but the place is still stored below, so a move made in a pause does not count as
            // rolling later.
            if (m.seen && w.dt > 0.0f) {
                const float run = glm::dot(at - m.position, fwd);
                // Distance over radius gives radians: 1 m on a 0.5 m wheel turns it by 2. The wrap
                // to one turn keeps the float precise on long drives.
                m.angle = std::fmod(m.angle + run / std::max(wheel->radius, 0.05f), kTwoPi);
                if (wheel->steers) {
                    // Takes the short way round. A heading going from 3.1 to -3.1 differs by -6.2,
                    // which becomes about 0.083.
                    float turn = yaw - m.yaw;
                    if (turn > 3.14159f) turn -= kTwoPi;
                    if (turn < -3.14159f) turn += kTwoPi;
                    // The angle a wheel needs to follow the path just driven: a turn of 0.1 rad
                    // over 1 m with a wheelbase of 3 gives atan2(0.3, 1), about 16.7 degrees.
                    // Standing still holds the present steer, as there is no path to read.
                    const float target =
                        std::abs(run) > 1e-3f ? glm::degrees(std::atan2(turn * wheel->wheelbase, run)) : m.steer;
                    const float limited = std::clamp(std::abs(run) > 1e-3f && run < 0 ? -target : target,
                                                     -wheel->maxSteer, wheel->maxSteer);
                    // Eases toward the limited angle. At a dt of 0.05 it closes 40 percent of the
                    // gap, and the cap at 1 stops a long frame from overshooting.
                    m.steer += (limited - m.steer) * std::min(1.0f, w.dt * 8.0f);
                }
            }
            m.position = at;
            m.yaw = yaw;
            m.seen = true;
            // Steer comes before roll, so the axle swings with the wheel; in the other order the
            // steering axis would tumble as the wheel rolls.
            if (wheel->steers) world = glm::rotate(world, glm::radians(m.steer), glm::vec3{0, 1, 0});
            world = glm::rotate(world, m.angle, glm::vec3{1, 0, 0});
        } else if (auto* spin = dynamic_cast<const Spinner*>(b)) {
            // The angle comes straight from game time, so no state is kept: 90 degrees per second
            // at 10 s is 900, wrapped to 180. A near-zero axis is skipped because it cannot be
            // normalised.
            if (glm::length(spin->axis) > 1e-4f)
                world = glm::rotate(world, glm::radians(std::fmod(spin->speed * static_cast<float>(w.time), 360.0f)),
                                    glm::normalize(spin->axis));
        }
    }

    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        Behaviour* b = c.get();
        if (auto* mr = dynamic_cast<const MeshRenderer*>(b)) {
            DrawItem item;
            if (!primitiveKindFromName(mr->mesh, item.kind)) item.kind = PrimitiveKind::Box;
            item.world = world * glm::scale(glm::mat4(1.0f), mr->size / primitiveExtent(item.kind));
            item.colour = mr->color;
            item.surface = surfaceFromName(mr->surface);
            item.transparent = mr->color.a < 0.999f;
            if (mr->color.a > 0.0f) w.items->push_back(item);
        } else if (auto* t = dynamic_cast<const ::Terrain*>(b)) {
            if (t->samplesX() < 2 || t->samplesZ() < 2) continue;
            liveTerrains_.push_back(t);
            // Elements of an unordered_map stay put when it grows, so the snapshot can point at
            // this mesh until forget() clears the map. The mesh is built anew only when the
            // terrain's version changes.
            CachedTerrain& cached = terrainMeshes_[t];
            if (cached.version != t->version()) {
                HeightfieldView view;
                view.nx = t->samplesX();
                view.nz = t->samplesZ();
                view.cell = t->cell;
                view.origin = t->origin();
                view.heights = t->heights();
                const TerrainPalette palette{rgb(t->grassColour), rgb(t->gravelColour), rgb(t->rockColour),
                                             rgb(t->sandColour)};
                cached.mesh = buildTerrainMesh(view, palette);
                cached.version = t->version();
            }
            // Placed by position only, as its solid ground is.
            w.out.terrains.push_back(
                {&cached.mesh, t, t->version(), glm::translate(glm::mat4(1.0f), t->transform().position())});
        } else if (auto* cam = dynamic_cast<const Camera*>(b)) {
            if (!w.camera || cam->depth >= w.camera->depth) w.camera = cam;
        } else if (auto* arrow = dynamic_cast<const EdgeArrow*>(b)) {
            w.out.arrows.push_back({glm::vec3(world[3]), arrow->color});
        } else if (auto* fx = dynamic_cast<const ParticleEffect*>(b)) {
            emit(*fx, world, w.dt);
        } else if (auto* belt = dynamic_cast<const TrackBelt*>(b)) {
            // Shoes around a stadium loop in the object's y-z plane, running with the travel.
            Motion& m = motion_[belt];
            const glm::vec3 at = glm::vec3(world[3]);
            const glm::vec3 fwd = glm::normalize(glm::vec3(world[2]));
            // Here `angle` holds metres travelled, not radians; the wrap happens for each link
            // below.
            if (m.seen && w.dt > 0.0f) m.angle += glm::dot(at - m.position, fwd);
            m.position = at;
            m.seen = true;
            // Two straights of 2 * half joined by half circles of radius r, so the rounds add to
            // the length. Height 1 and length 4 give r = 0.5, half = 2 and a perimeter of about
            // 11.14; 20 links then sit 0.557 apart.
            const float r = std::max(belt->height * 0.5f, 0.05f), half = std::max(belt->length * 0.5f, 0.0f);
            const float perimeter = 4.0f * half + kTwoPi * r;
            const int links = std::clamp(belt->links, 4, kMaxTrackLinks);
            const float pitch = perimeter / static_cast<float>(links);
            for (int i = 0; i < links; ++i) {
                // Subtracting the travel sends the shoes on the bottom run rearward as the machine
                // goes forward, so they appear to stand on the ground. fmod keeps the sign, hence
                // the correction for negatives.
                float s = std::fmod(static_cast<float>(i) * pitch - m.angle, perimeter);
                if (s < 0) s += perimeter;
                glm::vec2 p, tangent;   // (z, y) on the loop
                // Each failed test subtracts its stretch from s, so a branch measures from its own
                // start. With half = 2 and r = 0.5, s = 5 passes the 4 m bottom run, leaving 1,
                // and lands on the front round at a = 2 radians.
                if (s < 2.0f * half) {  // bottom run, rear to front
                    p = {-half + s, -r};
                    tangent = {1, 0};
                } else if ((s -= 2.0f * half) < 3.14159f * r) {  // front round
                    const float a = s / r;
                    p = {half + r * std::sin(a), -r * std::cos(a)};
                    tangent = {std::cos(a), std::sin(a)};
                } else if ((s -= 3.14159f * r) < 2.0f * half) {  // top run, front to rear
                    p = {half - s, r};
                    tangent = {-1, 0};
                } else {  // rear round
                    s -= 2.0f * half;
                    const float a = s / r;
                    p = {-half - r * std::sin(a), r * std::cos(a)};
                    tangent = {-std::cos(a), -std::sin(a)};
                }
                glm::mat4 link = glm::translate(world, {0.0f, p.y, p.x});
                // A positive turn about x tips the z axis toward -y, hence the minus sign on the
                // tangent's height.
                link = glm::rotate(link, std::atan2(-tangent.y, tangent.x), glm::vec3{1, 0, 0});
                DrawItem item;
                item.kind = PrimitiveKind::Box;
                item.world = glm::scale(link, {belt->width, 0.09f, pitch * 0.85f});
                item.colour = belt->color;
                item.surface = Surface::Rubber;
                w.items->push_back(item);
            }
        } else if (auto* cable = dynamic_cast<const Cable*>(b)) {
            auto [it, added] = links_.try_emplace(cable, nullptr);
            if (added) it->second = findNear(o, cable->to);
            // A missing or switched-off target hides the cable; checked per frame, so it returns
            // with its target.
            if (!it->second || !it->second->activeInHierarchy()) continue;
            DrawItem item;
            item.kind = PrimitiveKind::Cylinder;
            item.world = rodBetween(glm::vec3(world[3]), it->second->transform().position(), cable->thickness);
            item.colour = cable->color;
            item.surface = Surface::Metal;
            w.items->push_back(item);
        } else if (auto* knock = dynamic_cast<const KnockPuff*>(b)) {
            // Refreshed each frame the object is shown, which leaves its last place ready for the
            // visit that finds it switched off.
            puffs_[&o] = {glm::vec3(world[3]), frame_, knock->size, knock->count, knock->color};
        } else if (auto* dust = dynamic_cast<const DustTrail*>(b)) {
            Motion& m = motion_[dust];
            const glm::vec3 at = glm::vec3(world[3]);
            if (m.seen && w.dt > 0.0f) {
                const float speed = glm::length(at - m.position) / w.dt;
                if (speed > dust->minSpeed) {
                    // `angle` serves as a count of puffs owed. A rate of 10 at speed 3 with a dt
                    // of 0.1 adds 0.5, so a puff leaves on every second frame; above speed 9 the
                    // rate stops growing. The loop keeps the fraction for later.
                    m.angle += dust->rate * std::min(speed / 6.0f, 1.5f) * w.dt;
                    for (; m.angle >= 1.0f; m.angle -= 1.0f) {
                        const auto k =
                            static_cast<std::uint32_t>(field_.size() + static_cast<std::size_t>(time_ * 1000.0f));
                        ParticleSpawn s;
                        s.position = at + glm::vec3{unit(k, 1) - 0.5f, 0.1f, unit(k, 2) - 0.5f} * 0.8f;
                        s.velocity = glm::vec3{unit(k, 3) - 0.5f, 0.6f + unit(k, 4) * 0.6f, unit(k, 5) - 0.5f} * 1.2f;
                        s.size = dust->size * (0.6f + 0.5f * unit(k, 6));
                        s.growth = dust->size * 0.9f;
                        s.life = 1.6f + unit(k, 7);
                        s.colour = dust->color;
                        s.drag = 1.5f;
                        s.gravity = -0.2f;
                        s.fadeIn = 0.15f;
                        field_.spawn(s);
                    }
                }
            }
            m.position = at;
            m.seen = true;
        }
    }
    for (Object* child : o.children()) visit(w, *child, world, modelled);
    // The children have added their parts by now, so the pieces are cut from the whole subtree.
    // Restoring `items` lets the siblings draw into the frame again.
    if (w.items == &broken) {
        w.items = drawnTo;
        if (breaksNow) debris_.breakUp(broken, blast);
    }
}

void SceneView::blowPuff(const PuffWatch& at) {
    const int count = std::clamp(at.count, 0, kMaxPuffsPerPlay);
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::uint32_t>(i * 31) + static_cast<std::uint32_t>(frame_ & 0xFFFFu);
        // Successive steps of the golden angle, about 137.5 degrees, fill the ring evenly for any
        // count.
        const float yaw = static_cast<float>(i) * 2.39996323f;
        const glm::vec3 out{std::cos(yaw), 0.0f, std::sin(yaw)};
        ParticleSpawn s;
        s.position = at.position + out * (at.size * 0.3f);
        s.velocity = out * (1.5f + 2.0f * unit(k, 1)) + glm::vec3{0.0f, 0.8f + 1.2f * unit(k, 2), 0.0f};
        s.size = at.size * (0.6f + 0.5f * unit(k, 3));
        s.growth = at.size * 0.8f;
        s.life = 1.2f + 0.8f * unit(k, 4);
        s.colour = at.colour;
        s.drag = 1.6f;
        s.gravity = -0.1f;
        s.fadeIn = 0.06f;
        field_.spawn(s);
    }
}

void SceneView::emit(const ParticleEffect& fx, const glm::mat4& world, float dt) {
    // A new entry starts at 0 plays, so an effect already playing when first seen bursts at once.
    // An elapsed time that drops, say from 1.9 to 0.1, marks a new round of a loop.
    EffectState& st = effects_[&fx];
    // A looping effect bursts again each round, as a new play does.
    const bool wrapped = fx.loop && fx.isPlaying() && fx.elapsed() < st.elapsed;
    const bool started = fx.plays() != st.plays || wrapped;
    // Recorded before the early return, so a play that has already ended counts as seen and does
    // not burst later.
    st.plays = fx.plays();
    st.elapsed = fx.elapsed();
    if (!fx.isPlaying()) return;
    const glm::vec3 centre = glm::vec3(world[3]);
    const int count = std::clamp(fx.count, 0, kMaxPuffsPerPlay);
    const auto dirAt = [](int i, int n, float lift) {
        // A golden-angle spiral over the upper hemisphere: even, and the same every play.
        const float k = (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(n, 1));
        const float yaw = static_cast<float>(i) * 2.39996323f;
        // Height runs from just above `lift` to just below 1: with n = 4 and lift 0.1, the first
        // direction has up = 0.2125 and the last 0.8875. `flat` then completes a unit vector.
        const float up = lift + (1.0f - lift) * k;
        const float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
        return glm::vec3{flat * std::cos(yaw), up, flat * std::sin(yaw)};
    };
    const auto h = [&](int i, int salt) {
        return unit(static_cast<std::uint32_t>(i * 13 + salt), static_cast<std::uint32_t>(fx.plays() * 7 + 3));
    };

    if (fx.style == "spray") {
        // A jet along the object's forward axis, for as long as it plays.
        const glm::vec3 fwd = glm::normalize(glm::vec3(world[2]));
        // Spawns four times `count` per second, whatever the frame rate. A count of 20 over 0.016
        // s owes 1.28 puffs: one leaves and 0.28 is carried over. This must run on each playing
        // frame, so it comes before the test for a new burst.
        st.carry += static_cast<float>(count) * 4.0f * dt;
        for (int i = 0; st.carry >= 1.0f; st.carry -= 1.0f, ++i) {
            ParticleSpawn s;
            const glm::vec3 jitter = glm::vec3{h(i, 1), h(i, 2), h(i, 3)} * 2.0f - 1.0f;
            s.position = centre;
            s.velocity = (fwd + jitter * 0.12f) * (fx.spread * 3.0f + 2.0f);
            s.size = fx.size * 0.5f;
            s.growth = fx.size * 1.2f;
            s.life = 0.9f + 0.4f * h(i, 4);
            s.colour = fx.color;
            s.drag = 0.6f;
            s.gravity = 6.0f;
            s.fadeIn = 0.02f;
            field_.spawn(s);
        }
        return;
    }
    if (!started) return;

    // Taking the maximum keeps overlapping blasts from adding up to a wild shake or a white
    // screen.
    if (fx.shake > 0.0f) shake_ = std::max(shake_, fx.shake);
    if (fx.flash > 0.0f) flash_ = std::max(flash_, fx.flash);
    if (fx.style == "blast") {
        ParticleSpawn flash;
        flash.position = centre + glm::vec3{0, 0.5f, 0};
        flash.size = fx.size * 3.0f;
        flash.growth = fx.size * 12.0f;
        flash.life = 0.28f;
        flash.colour = {1.0f, 0.9f, 0.7f, 1.0f};
        flash.glow = 1.0f;
        flash.fadeIn = 0.0f;
        field_.spawn(flash);
        // Four particles for each step, plus the single flash above: a count of 30 spawns 121.
        for (int i = 0; i < count; ++i) {
            const glm::vec3 d = dirAt(i, count, 0.1f);
            ParticleSpawn fire;  // the fireball
            fire.position = centre;
            fire.velocity = d * (6.0f + 8.0f * h(i, 1));
            fire.size = fx.size * (0.5f + 0.4f * h(i, 2));
            fire.growth = fx.size * 2.5f;
            fire.life = 0.45f + 0.35f * h(i, 3);
            fire.colour = {1.0f, 0.55f + 0.2f * h(i, 4), 0.2f, 0.95f};
            fire.drag = 4.0f;
            fire.glow = 0.9f;
            fire.fadeIn = 0.0f;
            field_.spawn(fire);
            ParticleSpawn smoke;  // a dark column that rises and spreads
            smoke.position = centre + d * 0.5f;
            smoke.velocity = d * (2.0f + 3.0f * h(i, 5)) + glm::vec3{0, 1.5f, 0};
            smoke.size = fx.size * (0.8f + 0.5f * h(i, 6));
            smoke.growth = fx.size * (0.9f + 0.5f * h(i, 7));
            smoke.life = 4.5f + 2.5f * h(i, 8);
            const float grey = 0.28f + 0.12f * h(i, 9);
            smoke.colour = {grey, grey * 0.96f, grey * 0.92f, 0.75f};
            smoke.drag = 0.9f;
            smoke.gravity = -0.35f;
            smoke.fadeIn = 0.12f;
            field_.spawn(smoke);
            ParticleSpawn dust;  // a ring of dust rolling out along the ground
            // The small x offset keeps the normalisation from dividing by zero if d points
            // straight up.
            const glm::vec3 flat = glm::normalize(glm::vec3{d.x, 0.0f, d.z} + glm::vec3{1e-4f, 0, 0});
            dust.position = glm::vec3{centre.x, centre.y - 0.5f, centre.z};
            dust.velocity = flat * (5.0f + 5.0f * h(i, 10)) + glm::vec3{0, 0.6f, 0};
            dust.size = fx.size * 0.8f;
            dust.growth = fx.size * 1.1f;
            dust.life = 3.0f + 2.0f * h(i, 11);
            dust.colour = {0.62f, 0.55f, 0.44f, 0.6f};
            dust.drag = 1.3f;
            dust.fadeIn = 0.1f;
            field_.spawn(dust);
            ParticleSpawn chip;  // flying chips of stone that land and lie
            chip.position = centre + d * 0.3f;
            chip.velocity = glm::vec3{d.x * 7.0f, 5.0f + 9.0f * h(i, 12), d.z * 7.0f};
            chip.size = 0.18f + 0.22f * h(i, 13);
            chip.life = 3.0f + 1.5f * h(i, 14);
            chip.colour = {0.33f, 0.29f, 0.25f, 1.0f};
            chip.gravity = 9.81f;
            chip.bounces = true;
            chip.fadeIn = 0.0f;
            field_.spawn(chip);
        }
        return;
    }
    // Takes in the remaining styles, including names not recognised, which behave like a plain
    // puff.
    for (int i = 0; i < count; ++i) {
        const bool dust = fx.style == "dust", smoke = fx.style == "smoke";
        const glm::vec3 d = dirAt(i, count, dust ? 0.05f : 0.15f);
        ParticleSpawn s;
        s.position = centre;
        const float duration = std::max(fx.duration, 0.1f);
        // Spread over duration is a speed: 6 over 2 s gives 3, varied to between 1.8 and 4.2
        // before drag. Dust keeps 30 percent of its rise, so it stays low.
        s.velocity = (dust ? glm::vec3{d.x, d.y * 0.3f, d.z} : d) * (fx.spread / duration) * (0.6f + 0.8f * h(i, 1));
        s.size = fx.size * (0.7f + 0.5f * h(i, 2));
        s.growth = fx.size * (smoke ? 1.0f : 0.7f) / duration;
        // Smoke and dust outlast the effect itself. Smoke from a 2 s effect lives 4.8 to 7.2 s.
        s.life = duration * (smoke ? 3.0f : dust ? 2.0f : 1.0f) * (0.8f + 0.4f * h(i, 3));
        s.colour = fx.color;
        s.drag = 1.2f;
        s.gravity = smoke ? -0.4f : 0.0f;
        s.glow = fx.style == "puff" && fx.color.r > 0.8f && fx.color.b < 0.4f ? 0.5f : 0.0f;
        s.fadeIn = 0.08f;
        field_.spawn(s);
    }
}

}  // namespace tw::render
