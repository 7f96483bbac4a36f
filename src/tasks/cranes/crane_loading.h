// crane_loading.h — the grab loads two stone piles into a dumper; both loads in win the level.
#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// The piles, the dumper and the grab know nothing of each other: they pass the load on through
// the class-wide flags and instances below. Entries come on the physics clock; each starts a
// timed sequence that waits in game time.

// What both piles do: the grab's entry starts a pick-up that hides the pile's stones, shows
// the load in the grab and a message, then sets the pile's flag and closes its trigger.
class PileLoader : public Behaviour {
public:
    static constexpr float kReach = 0.2f;  // game seconds from the grab's entry to the pick-up
    static constexpr float kHold = 2.0f;   // game seconds the message shows

    Ref<Object> StonesInHand;  // the load as carried in the grab
    Ref<Object> msg;           // shown during the pick-up

    void onTriggerEnter(Collider& other) override;
    Sequence Loading(Ref<Object> grab);

protected:
    // One pile's own names: the grab collider's tag, its stones, its trigger, its flag.
    struct Pile {
        const char* grabTag;
        const char* stoneTag;
        std::vector<Ref<Object>>* stones;
        Ref<Object>* trigger;
        bool* loaded;
    };
    virtual Pile pile() = 0;
    void collectStones();
};

// The first pile. Reacts to the grab's "chapu" collider.
class CraneLoading : public PileLoader {
public:
    static Ref<CraneLoading> _ins;  // the registered first pile
    static bool isLoadInHand;       // the first load is in the grab

    Ref<Object> Sand;                     // the pile's trigger; its box collider goes off once loaded
    std::vector<Ref<Object>> Stones_Obj;  // the pile's visible stones (tag "Sand"), found on enable

    void onEnable() override;

protected:
    Pile pile() override { return {"chapu", "Sand", &Stones_Obj, &Sand, &isLoadInHand}; }
};

// The second pile. Reacts to the grab's "Only" collider; its trigger `Sand2` is enabled by the
// dumper once the first load is delivered.
class Crane_Load : public PileLoader {
public:
    static Ref<Crane_Load> _ins;  // the registered second pile
    static bool isLoadInHand2;    // the second load is in the grab

    Ref<Object> Sand2;                     // the second pile's trigger (box collider off until the first unload)
    std::vector<Ref<Object>> Stones_obj2;  // the pile's visible stones (tag "Sand_s"), found on enable

    void onEnable() override;

protected:
    Pile pile() override { return {"Only", "Sand_s", &Stones_obj2, &Sand2, &isLoadInHand2}; }
};

// The dumper bed: unloads each load in turn and wins once both are in (checked every frame).
class StonesByCraneInDumper : public Behaviour {
public:
    static constexpr float kShow = 2.0f;    // game seconds the unloading message shows
    static constexpr float kSettle = 1.0f;  // game seconds more before the load counts

    Ref<Object> StonesInLoader, StonesInLoader2;  // the first and second load lying in the dumper
    Ref<Object> msg;                              // shown while unloading
    bool b1 = false, b2 = false;                  // first / second load delivered

    void onTriggerEnter(Collider& other) override;
    void update() override;
    Sequence Unloading(Ref<Object> grab, bool first, bool second);
};

// Counts stones that reach a stretch of road. `stoneCount` turns true once the entries match
// the stones tagged "StoneCount"; nothing in the game reads it.
class StoneCollectRoad : public Behaviour {
public:
    static bool stoneCount;  // the count matched

    int temp = 0;                    // "StoneCount" objects that have entered so far, each once
    std::vector<Ref<Object>> stone;  // the active "StoneCount" objects, refreshed every frame

    void onEnable() override;
    void onTriggerEnter(Collider& other) override;
    void update() override;

private:
    // The most "StoneCount" objects seen active at once (counted every frame): a stone taken out of play after it
    // was counted still counts, so the target never drops below what was laid out.
    size_t target_ = 0;
    // The stones already counted: a stone that bounces out and back in is the same stone, and
    // counting it twice would overshoot the target for good.
    std::vector<const Object*> counted_;
};
