/*
 * Enabling starts a coroutine that walks the events in time order, waiting between them and
 * invoking each call.
 */
#include "platform/media/clip_events.h"

#include <algorithm>

void ClipEvents::onEnable() { startSequence(Timeline()); }

Sequence ClipEvents::Timeline() {
    std::vector<const ClipEvent*> order;
    for (const ClipEvent& e : events) order.push_back(&e);
    // Stable, so events with equal times run in list order; sorting pointers leaves `events`
    // itself as it was.
    std::stable_sort(order.begin(), order.end(),
                     [](const ClipEvent* a, const ClipEvent* b) { return a->time < b->time; });
    float at = 0.0f;
    for (const ClipEvent* e : order) {
        // Waits only the gap since the previous event: times 1, 1 and 2.5 wait 1, nothing, then
        // 1.5.
        if (e->time > at) co_await wait(e->time - at);
        at = std::max(at, e->time);
        e->call.invoke();
    }
}

std::string FieldCodec<ClipEvent>::read(const nlohmann::json& j, ClipEvent& v, const RefResolver& r) {
    if (!j.is_object() || !j.contains("call")) return "expected an event {\"time\", \"call\"}";
    ClipEvent out;
    for (std::string e : {readMember(j, "time", out.time, r), readMember(j, "call", out.call, r)})
        if (!e.empty()) return e;
    if (out.time < 0.0f) return "time: must not be negative";
    v = std::move(out);
    return {};
}

REGISTER_COMPONENT(ClipEvents) { FIELDS(events); }
