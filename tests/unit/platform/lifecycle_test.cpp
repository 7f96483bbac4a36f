/*
 * Checks when components get their callbacks, from waking to destruction, and how being active
 * passes down a hierarchy. Each test builds its scene in the function given to TestWorld; by the
 * time the constructor returns, the active objects have been woken, enabled and started. The test
 * then switches, adds, moves or destroys objects and runs frames. Recorder components write to a
 * log owned by the test, and the expected lists fix the order of the calls as well as their
 * number. The log is declared ahead of the world so that it outlives the components that hold a
 * reference to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_world.h"

namespace {

// Records every callback with its object's name, e.g. "A.awake".
struct Recorder : Behaviour {
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void note(const char* what) { log_.push_back(object().name + "." + what); }
    std::vector<std::string>& log_;
};

// Switches another object on as it is enabled and off as it is disabled.
struct Switcher : Recorder {
    Switcher(std::vector<std::string>& log, Object& other) : Recorder(log), other_(other) {}
    void onEnable() override {
        // Noted before the other object is switched, so this entry comes ahead of those the switch
        // causes.
        note("enable");
        other_.setActive(true);
    }
    void onDisable() override {
        note("disable");
        other_.setActive(false);
    }
    Object& other_;
};

// Gives the log without the entries that end in suffix, in the same order. The length is tested
// first because the subtraction would wrap round for an entry shorter than the suffix.
std::vector<std::string> without(const std::vector<std::string>& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& l : log)
        if (l.size() < suffix.size() || l.compare(l.size() - suffix.size(), suffix.size(), suffix) != 0)
            out.push_back(l);
    return out;
}

}  // namespace

TEST(Lifecycle, SetUpWakesEverythingActiveThenStartsThenRunsFrames) {
    std::vector<std::string> log;
    TestWorld world([&](Scene& s) {
        Object& a = s.createObject("A");
        a.addComponent<Recorder>(log);
        Object& b = s.createObject("B", &a);
        b.addComponent<Recorder>(log);
        Object& hidden = s.createObject("Hidden");
        // Switched off before it gets its component, so the Recorder is not woken and leaves
        // nothing in the log.
        hidden.setActive(false);
        hidden.addComponent<Recorder>(log);
    });
    // Awake and enable come as a pair for each object, parent before child. The starts follow only
    // when all active objects are awake, so a start can count on the others having woken.
    EXPECT_EQ(log, (std::vector<std::string>{"A.awake", "A.enable", "B.awake", "B.enable", "A.start", "B.start"}));
    log.clear();
    world.frames(1);
    // The late updates wait until every object has had its update.
    EXPECT_EQ(log, (std::vector<std::string>{"A.update", "B.update", "A.late", "B.late"}));
}

TEST(Lifecycle, AnObjectActivatedLaterWakesAtOnceAndStartsBeforeItsNextUpdate) {
    std::vector<std::string> log;
    Object* hidden = nullptr;
    TestWorld world([&](Scene& s) {
        hidden = &s.createObject("Hidden");
        hidden->setActive(false);
        hidden->addComponent<Recorder>(log);
    });
    EXPECT_TRUE(log.empty());
    hidden->setActive(true);
    // No frame has run yet: awake and enable happen inside setActive(), while start waits for the
    // next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Hidden.awake", "Hidden.enable"}));
    world.frames(1);
    // The log was not cleared, so this is the object's whole history, with start ahead of the
    // first update.
    EXPECT_EQ(without(log, ".late"),
              (std::vector<std::string>{"Hidden.awake", "Hidden.enable", "Hidden.start", "Hidden.update"}));
    log.clear();
    hidden->setActive(false);
    hidden->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Hidden.disable", "Hidden.enable"}));  // awake and start only once
}

TEST(Lifecycle, DeactivatingAParentDisablesItsDescendantsAndHidesThemFromFind) {
    std::vector<std::string> log;
    Object *parent = nullptr, *child = nullptr;
    TestWorld world([&](Scene& s) {
        parent = &s.createObject("Parent");
        child = &s.createObject("Child", parent);
        child->tag = "Marker";
        child->addComponent<Recorder>(log);
    });
    // Both lookups must work first, or finding nothing after the switch would prove nothing.
    ASSERT_EQ(world.scene().find("Child"), child);
    ASSERT_EQ(world.scene().findWithTag("Marker"), child);
    log.clear();
    parent->setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Child.disable"}));
    // The child's own flag is untouched; it is inactive only through its parent, and would come
    // back with it.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(world.scene().find("Child"), nullptr);
    EXPECT_EQ(world.scene().find("Parent/Child"), nullptr);
    EXPECT_EQ(world.scene().findWithTag("Marker"), nullptr);
    // findAny() also finds inactive objects, by path as well as by name.
    EXPECT_EQ(world.scene().findAny("Parent/Child"), child);
}

TEST(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndEmptiesRefs) {
    std::vector<std::string> log;
    Object* doomed = nullptr;
    struct Killer : Behaviour {
        Object* target = nullptr;
        void update() override {
            if (target) target->destroy();
            // Cleared so that destruction is asked for once and the pointer is not used in a later
            // frame.
            target = nullptr;
        }
    };
    Killer* killer = nullptr;
    TestWorld world([&](Scene& s) {
        doomed = &s.createObject("Doomed");
        doomed->addComponent<Recorder>(log);
        s.createObject("Child", doomed).addComponent<Recorder>(log);
        killer = &s.createObject("Killer").addComponent<Killer>();
    });
    Ref<Object> ref(doomed);
    Ref<Recorder> compRef(doomed->getComponent<Recorder>());
    killer->target = doomed;
    // Leaves out the set-up calls, so the list below is exactly one frame. The child goes with its
    // parent, and each object gets its disable and destroy together before the next one's turn.
    log.clear();
    world.frames(1);
    // It still updated and late-updated in the frame it was destroyed in.
    EXPECT_EQ(log, (std::vector<std::string>{"Doomed.update", "Child.update", "Doomed.late", "Child.late",
                                             "Doomed.disable", "Doomed.destroy", "Child.disable", "Child.destroy"}));
    // Refs to the object and to its component both turn empty. The plain doomed pointer is not
    // told, so from here on the object is looked up by name.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(world.scene().findAny("Doomed"), nullptr);
}

TEST(Lifecycle, AComponentAddedAtRunTimeWakesAtOnce) {
    std::vector<std::string> log;
    TestWorld world([&](Scene& s) { s.createObject("Late"); });
    // The object is already active, so adding the component wakes and enables it within the call.
    world.scene().findAny("Late")->addComponent<Recorder>(log);
    EXPECT_EQ(log, (std::vector<std::string>{"Late.awake", "Late.enable"}));
    world.frames(1);
    EXPECT_EQ(log[2], "Late.start");
}

TEST(Lifecycle, DisablingAComponentSkipsItsUpdatesButKeepsItsObjectActive) {
    std::vector<std::string> log;
    Recorder* r = nullptr;
    TestWorld world([&](Scene& s) { r = &s.createObject("A").addComponent<Recorder>(log); });
    r->setEnabled(false);
    // Drops the disable entry that setEnabled(false) has just written, so that whatever the two
    // frames add would show.
    log.clear();
    world.frames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(r->object().activeInHierarchy());
    r->setEnabled(true);
    // Comes at once, with no frame run, and without a second awake or start.
    EXPECT_EQ(log, (std::vector<std::string>{"A.enable"}));
}

TEST(Lifecycle, ASwitchMadeWhileASubtreeIsSwitchedIsMadeWholeAndTheRestOfTheSubtreeStillFollows) {
    std::vector<std::string> log;
    Object* p = nullptr;
    TestWorld world([&](Scene& s) {
        Object& q = s.createObject("Q");
        q.setActive(false);
        s.createObject("Q1", &q).addComponent<Recorder>(log);
        s.createObject("Q2", &q).addComponent<Recorder>(log);
        p = &s.createObject("P");
        p->setActive(false);
        // P1 is the first child of P, so its Switcher switches Q while the switch of P still has
        // P2 and P3 to reach.
        s.createObject("P1", p).addComponent<Switcher>(log, q);
        Object& p2 = s.createObject("P2", p);
        p2.addComponent<Recorder>(log);
        s.createObject("P3", &p2).addComponent<Recorder>(log);
    });
    world.frames(1);
    struct Case {
        bool on;
        std::vector<std::string> want;
    };
    // Q1 and Q2 stand between P1 and P2: the inner switch is finished whole before the outer one
    // goes on, and P3, a level further down, is still reached. The last row repeats the first with
    // components that have been awake before.
    const Case cases[] = {
        {true, {"P1.enable", "Q1.enable", "Q2.enable", "P2.enable", "P3.enable"}},
        {false, {"P1.disable", "Q1.disable", "Q2.disable", "P2.disable", "P3.disable"}},
        {true, {"P1.enable", "Q1.enable", "Q2.enable", "P2.enable", "P3.enable"}},
    };
    for (const Case& c : cases) {
        log.clear();
        p->setActive(c.on);
        std::vector<std::string> got;
        // The first switch on also writes awake entries and the third does not; leaving them out
        // lets both rows expect the same list.
        for (const std::string& l : log)
            if (l.ends_with(".enable") || l.ends_with(".disable")) got.push_back(l);
        EXPECT_EQ(got, c.want) << (c.on ? "on" : "off");
    }
}

// An object's activeInHierarchy() is kept as objects are switched, made and moved; after each
// step every object's answer is checked against its own flag and its ancestors'.
TEST(Lifecycle, ActiveInTheHierarchyFollowsEverySwitchAndMove) {
    std::vector<Object*> all;
    TestWorld world([&](Scene& s) {
        Object& a = s.createObject("A");
        Object& b = s.createObject("B", &a);
        Object& c = s.createObject("C", &b);
        Object& d = s.createObject("D", &c);
        Object& e = s.createObject("E");
        e.setActive(false);  // switched off before it has children
        // Active by its own flag but made under an inactive parent, so it has to start out
        // inactive in the hierarchy.
        Object& f = s.createObject("F", &e);
        all = {&a, &b, &c, &d, &e, &f};
    });
    Scene& s = world.scene();
    // Uses findAny() because many steps need an object that is inactive at the time.
    auto obj = [&](const char* name) { return s.findAny(name); };
    struct Case {
        const char* what;
        std::function<void()> step;
    };
    // Each step works on what the earlier ones left, so their order matters. With E on, for
    // example, C, D, F and G are all active; then D moves to the root and F goes off, which leaves
    // D active and takes C and G out.
    const Case cases[] = {
        {"as loaded", [] {}},
        {"a root off", [&] { obj("A")->setActive(false); }},
        {"a middle one off under it", [&] { obj("C")->setActive(false); }},
        {"the root back on: C's part stays off", [&] { obj("A")->setActive(true); }},
        {"C on again", [&] { obj("C")->setActive(true); }},
        {"made under an inactive parent", [&] { all.push_back(&s.createObject("G", obj("F"))); }},
        {"moved under an inactive parent", [&] { obj("C")->setParent(obj("F")); }},
        {"E on: what moved under it comes on", [&] { obj("E")->setActive(true); }},
        {"moved out to the root, its parent then off", [&] {
             obj("D")->setParent(nullptr);
             obj("F")->setActive(false);
         }},
        {"an inactive one moved under an active one", [&] { obj("F")->setParent(obj("D")); }},
        {"switched from a callback's walk", [&] {
             // E is switched while the walk over the objects is still under way. F was moved under
             // D in the step before, so E has no children left and only its own answer changes.
             s.forEachObject([&](Object& o) {
                 if (o.name == "B") obj("E")->setActive(false);
             });
         }},
    };
    for (const Case& c : cases) {
        c.step();
        world.frames(1);
        for (const Object* o : all) {
            // Worked out afresh from the flags: one inactive object anywhere from this one up to
            // its root makes the answer false.
            bool want = true;
            for (const Object* up = o; up; up = up->parent()) want = want && up->activeSelf();
            EXPECT_EQ(o->activeInHierarchy(), want) << c.what << ": " << o->path();
        }
    }
}
