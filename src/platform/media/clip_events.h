// clip_events.h — operations called at set times of a clip, as a clip's events would call them.
#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/binding.h"

// One event: at `time` game seconds into the clip, `call` runs. Scene form:
//   {"time": 2.5, "call": {"target": "~", "component": "Container_Cargo", "operation": "Winning"}}
struct ClipEvent {
    float time = 0.0f;  // game seconds from the clip's start
    Binding call;
};

// Sits beside a clip that plays when its object is enabled: the clip's timeline starts with it,
// and each event runs once at its time, in time order. Runs in game time, so a frozen game
// holds it; deactivating the object ends the timeline (enabling it again starts it afresh).
class ClipEvents : public Behaviour {
public:
    std::vector<ClipEvent> events;

    void onEnable() override;
    Sequence Timeline();
};

template <>
struct FieldCodec<ClipEvent> {
    static std::string read(const nlohmann::json& j, ClipEvent& v, const RefResolver& r);
};
