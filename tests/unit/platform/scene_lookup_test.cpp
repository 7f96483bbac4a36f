#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/find_control.h"
#include "test_world.h"

namespace {

std::vector<std::string> pathsOf(const std::vector<Object*>& objects) {
    std::vector<std::string> out;
    for (const Object* o : objects) out.push_back(o->path());
    return out;
}

}  // namespace

// Look-ups by name scan a list of the scene's objects kept between changes to the hierarchy:
// every change that moves, adds or removes an object must show in the very next look-up,
// in hierarchy order with the active ones first.
TEST(SceneLookup, FindsFollowEveryChangeToTheHierarchyAtOnce) {
    TestWorld w([](Scene& s) {
        Object& a = s.createObject("A");
        Object& b = s.createObject("B");
        s.createObject("X", &a);
        s.createObject("X", &b);
    });
    Scene& s = w.scene();
    EXPECT_EQ(pathsOf(s.findAllNamed("X")), (std::vector<std::string>{"A/X", "B/X"}));

    Object& fresh = s.createObject("X");  // a new root, last in order
    EXPECT_EQ(pathsOf(s.findAllNamed("X")), (std::vector<std::string>{"A/X", "B/X", "X"}));

    Object* bx = s.findAny("B/X");
    ASSERT_NE(bx, nullptr);
    bx->setParent(&fresh);  // now below the last root
    EXPECT_EQ(pathsOf(s.findAllNamed("X")), (std::vector<std::string>{"A/X", "X", "X/X"}));

    s.findAny("A")->setActive(false);  // inactive ones go last
    EXPECT_EQ(pathsOf(s.findAllNamed("X")), (std::vector<std::string>{"X", "X/X", "A/X"}));
    EXPECT_EQ(s.find("X"), &fresh);

    fresh.destroy();
    SceneDriver::applyDestroys(s);
    EXPECT_EQ(pathsOf(s.findAllNamed("X")), (std::vector<std::string>{"A/X"}));
    EXPECT_EQ(s.find("X"), nullptr) << "the one left is under an inactive parent";

    Object& tagged = s.createObject("T", s.findAny("B"));
    tagged.tag = "Goal";
    EXPECT_EQ(s.findWithTag("Goal"), &tagged);
    tagged.name = "Renamed";  // names are plain fields: a rename needs no hierarchy change to show
    EXPECT_EQ(s.findAny("Renamed"), &tagged);
    EXPECT_EQ(s.findAny("T"), nullptr);
}

namespace {
struct Marker : Behaviour {};
}  // namespace

// The first component of a kind on an active object, as a scene's one-of-a-kind parts are
// asked for every frame: kept between changes, it follows each of them at once, and never
// answers for another scene.
TEST(SceneLookup, TheFirstOfATypeFollowsActivationNewComponentsAndDestroysAtOnce) {
    Marker *first = nullptr, *second = nullptr;
    TestWorld w([&](Scene& s) {
        first = &s.createObject("A").addComponent<Marker>();
        second = &s.createObject("B").addComponent<Marker>();
    });
    Scene& s = w.scene();
    EXPECT_EQ(s.firstOfType<Marker>(), first);
    first->object().setActive(false);
    EXPECT_EQ(s.firstOfType<Marker>(), second);
    first->object().setActive(true);
    EXPECT_EQ(s.firstOfType<Marker>(), first);
    Object& root = s.createObject("Root");
    s.findAny("A")->setParent(&root);  // now after B in hierarchy order
    EXPECT_EQ(s.firstOfType<Marker>(), second);
    second->object().destroy();
    w.frames(1);
    EXPECT_EQ(s.firstOfType<Marker>(), first);
    TestWorld other([](Scene& o) { o.createObject("Empty"); });
    EXPECT_EQ(other.scene().firstOfType<Marker>(), nullptr);
    Marker& late = s.createObject("C").addComponent<Marker>();
    root.setActive(false);
    EXPECT_EQ(s.firstOfType<Marker>(), &late);
}

namespace {
struct Tagged : Behaviour {
    int id = 0;
};
}  // namespace

// A component by its object's name, as the autopilot asks for its controls every frame: the
// active objects first in hierarchy order, then the inactive ones; `accept` passes over an
// object to the next one; a rename shows at once.
TEST(SceneLookup, AComponentByNameTakesActiveObjectsFirstThenInactiveOnes) {
    TestWorld w([](Scene& s) {
        Object& a = s.createObject("A");
        a.setActive(false);
        s.createObject("X", &a).addComponent<Tagged>().id = 1;
        s.createObject("X", &s.createObject("B")).addComponent<Tagged>().id = 2;
        s.createObject("X", &s.createObject("C")).addComponent<Tagged>().id = 3;
    });
    Scene& s = w.scene();
    auto idOf = [&](const std::string& name, auto accept) {
        Tagged* t = s.findNamed<Tagged>(name, accept);
        return t ? t->id : 0;
    };
    auto any = [](const Tagged&) { return true; };
    EXPECT_EQ(idOf("X", any), 2);
    EXPECT_EQ(idOf("X", [](const Tagged& t) { return t.id != 2; }), 3);
    EXPECT_EQ(idOf("X", [](const Tagged& t) { return t.id == 1; }), 1) << "an inactive one when no active one is taken";
    EXPECT_EQ(idOf("A/X", any), 1) << "a path names its one object, active or not";
    EXPECT_EQ(idOf("Nope", any), 0);

    s.findAny("B/X")->name = "Y";
    EXPECT_EQ(idOf("X", any), 3);
    EXPECT_EQ(idOf("Y", any), 2);
    s.findAny("C")->setActive(false);
    EXPECT_EQ(idOf("X", any), 1) << "both left are inactive: the first in hierarchy order";
    EXPECT_EQ(s.find("X"), nullptr);
    EXPECT_EQ(s.find("Y"), s.findAny("B/Y"));
}

// The button a player means by a command it sends ("Two" on the menu's mode buttons) is looked
// for every frame while a caller waits for it: it must follow every change at once — panels
// shown and hidden, buttons made, a button's command and its interactable flag changed.
TEST(SceneLookup, AButtonByItsCommandFollowsPanelsShownHiddenAndButtonsMadeOrChanged) {
    auto sends = [](Button& b, const std::string& command) {
        b.onClick.argument = OpArg::Kind::String;
        b.onClick.text = command;
    };
    Button* first = nullptr;
    Button* second = nullptr;
    TestWorld w([&](Scene& s) {
        Object& panel = s.createObject("Panel");
        panel.setActive(false);
        first = &s.createObject("ModeA", &panel).addComponent<Button>();
        sends(*first, "Two");
        second = &s.createObject("ModeB").addComponent<Button>();
        sends(*second, "One");
    });
    Scene& s = w.scene();
    Object& panel = *s.findAny("Panel");
    EXPECT_EQ(findButtonFor(s, "Two"), nullptr) << "its panel is hidden";
    EXPECT_EQ(findButtonFor(s, "One"), second);

    panel.setActive(true);
    EXPECT_EQ(findButtonFor(s, "Two"), first);
    sends(*second, "Two");
    EXPECT_EQ(findButtonFor(s, "Two"), first) << "the first in hierarchy order";
    first->interactable = false;
    EXPECT_EQ(findButtonFor(s, "Two"), second);
    EXPECT_EQ(findButtonFor(s, "One"), nullptr) << "its command changed";

    panel.setActive(false);
    second->object().setActive(false);
    EXPECT_EQ(findButtonFor(s, "Two"), nullptr);
    Button& made = s.createObject("Late").addComponent<Button>();
    sends(made, "Two");
    EXPECT_EQ(findButtonFor(s, "Two"), &made);
}

// Look-ups by tag walk the active part of the tree: objects under an inactive parent are
// hidden with it, the order is the hierarchy's, and a tag written on an object, an object
// moved to another parent and one made anew show in the very next look-up.
TEST(SceneLookup, TagLookUpsSeeActiveObjectsInHierarchyOrderAndFollowEveryChange) {
    TestWorld w([](Scene& s) {
        Object& a = s.createObject("A");
        Object& b = s.createObject("B");
        s.createObject("A1", &a).tag = "Stone";
        s.createObject("B1", &b).tag = "Stone";
        s.createObject("B2", &b).tag = "Sand";
        s.createObject("A2", &a).tag = "Stone";
    });
    Scene& s = w.scene();
    auto tagged = [&](const std::string& tag) {
        std::vector<std::string> each;
        s.forEachWithTag(tag, [&](Object& o) { each.push_back(o.path()); });
        EXPECT_EQ(each, pathsOf(s.findAllWithTag(tag))) << "the walk and the list agree";
        return each;
    };
    EXPECT_EQ(tagged("Stone"), (std::vector<std::string>{"A/A1", "A/A2", "B/B1"}));
    EXPECT_EQ(s.findWithTag("Sand"), s.findAny("B/B2"));

    s.findAny("A")->setActive(false);
    EXPECT_EQ(tagged("Stone"), (std::vector<std::string>{"B/B1"})) << "an inactive parent hides its children";
    s.findAny("A/A2")->setParent(s.findAny("B"));
    EXPECT_EQ(tagged("Stone"), (std::vector<std::string>{"B/B1", "B/A2"}));
    s.findAny("B/B2")->tag = "Stone";
    EXPECT_EQ(tagged("Stone"), (std::vector<std::string>{"B/B1", "B/B2", "B/A2"}));
    EXPECT_EQ(s.findWithTag("Sand"), nullptr);
    s.findAny("B/B1")->setActive(false);
    s.createObject("C").tag = "Stone";
    EXPECT_EQ(tagged("Stone"), (std::vector<std::string>{"B/B2", "B/A2", "C"}));
    s.findAny("A")->setActive(true);
    EXPECT_EQ(tagged("Stone"), (std::vector<std::string>{"A/A1", "B/B2", "B/A2", "C"}));
    EXPECT_TRUE(tagged("Nothing").empty());
}
