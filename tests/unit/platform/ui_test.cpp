/*
 * Sends pointer presses, moves and releases to the engine's UI input and checks which widgets
 * react and what they call. The fixture builds a scene of two hold buttons, a slider and a click
 * button, each bound by name to an operation of one recording component. That component appends
 * calls in arrival order, so the tests can compare whole histories. The later tests ask the hit
 * test directly which widget is on top at a point.
 */
#include <gtest/gtest.h>

#include "platform/content/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "test_world.h"

namespace {

struct Controls : Behaviour {
    std::vector<std::string> events;
    std::vector<float> values;
    void Down(const std::string& s) { events.push_back(s + " down"); }
    void Up(const std::string& s) { events.push_back(s + " up"); }
    void Changed(float v) { values.push_back(v); }
};

// The target must carry a Controls component, and op must be a name listed in its OPS. With
// Kind::String the text is what the operation receives: "Drive" bound to Down records "Drive
// down".
Binding bindTo(Object& target, const std::string& op, OpArg::Kind kind, const std::string& text = "") {
    Binding b;
    b.target.reset(&target);
    b.component = "Controls";
    b.operation = op;
    b.argument = kind;
    b.text = text;
    return b;
}

}  // namespace

REGISTER_COMPONENT(Controls) { OPS(Down, Up, Changed); }

struct Widgets : ::testing::Test {
    Controls* controls = nullptr;
    HoldButton *drive = nullptr, *crane = nullptr;
    Slider* slider = nullptr;
    Button* button = nullptr;
    // Declared after the pointers because members are initialised in order: their nullptr
    // initialisers would otherwise wipe what this setup stores.
    TestWorld world{[this](Scene& s) {
        Object& c = s.createObject("Controls");
        controls = &c.addComponent<Controls>();
        auto hold = [&](const std::string& name, glm::vec4 rect) {
            auto& h = s.createObject(name).addComponent<HoldButton>();
            h.rect = rect;
            h.onDown = bindTo(c, "Down", OpArg::Kind::String, name);
            h.onUp = bindTo(c, "Up", OpArg::Kind::String, name);
            // h refers to the component held by the scene, so its address stays good after the
            // lambda returns.
            return &h;
        };
        drive = hold("Drive", {0, 800, 200, 200});
        crane = hold("Crane", {1600, 800, 200, 200});
        slider = &s.createObject("Speed").addComponent<Slider>();
        slider->rect = {500, 500, 1000, 50};
        slider->minValue = 0;
        slider->maxValue = 20;
        slider->onValueChanged.push_back(bindTo(c, "Changed", OpArg::Kind::Float));
        button = &s.createObject("Go").addComponent<Button>();
        button->rect = {900, 100, 100, 100};
        button->onClick = bindTo(c, "Down", OpArg::Kind::String, "Go");
    }};
};

TEST_F(Widgets, EveryFingerHoldsItsOwnButton) {
    UiInput& ui = world.engine.ui();
    ui.pointerDown(1, {100, 900});
    ui.pointerDown(2, {1700, 900});
    world.frames(1);
    EXPECT_TRUE(drive->held());
    EXPECT_TRUE(crane->held());
    // Still inside Drive's rect (x 0 to 200, y 800 to 1000), so the hold goes on.
    ui.pointerMove(1, {150, 950});
    ui.pointerUp(2, {1700, 900});
    world.frames(1);
    EXPECT_TRUE(drive->held());
    EXPECT_FALSE(crane->held());
    // Losing focus lets go of everything at once.
    ui.releaseAll();
    // No frame runs after releaseAll(), so the release and its "Drive up" call happen inside it.
    EXPECT_FALSE(drive->held());
    EXPECT_EQ(controls->events, (std::vector<std::string>{"Drive down", "Crane down", "Crane up", "Drive up"}));
}

TEST_F(Widgets, SliderDragsClampAndNotifyOnlyOnChange) {
    UiInput& ui = world.engine.ui();
    // (1000 - 500) / 1000 is half the width, and half of 0 to 20 gives 10.
    ui.pointerDown(1, {1000, 520});  // the middle
    ui.pointerMove(1, {1000, 530});  // same value: no notification
    ui.pointerMove(1, {2000, 530});  // past the end: clamped to max
    ui.pointerUp(1, {2000, 530});
    world.frames(1);
    EXPECT_EQ(controls->values, (std::vector<float>{10.0f, 20.0f}));

    struct Case {
        float min, max;
        bool whole;
        float write, expect;
    };
    const Case cases[] = {
        {0, 20, false, -5, 0}, {0, 20, false, 7.25f, 7.25f}, {0, 20, true, 7.6f, 8}, {-1, 1, false, 3, 1}};
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // The range and rounding are set before the write, which applies them: 7.6 becomes 8 with
        // whole numbers, and 3 becomes 1 in -1 to 1.
        slider->setValue(c.write);
        EXPECT_FLOAT_EQ(slider->value(), c.expect);
    }
}

TEST_F(Widgets, ButtonsClickOnReleaseInsideAndOnlyWhenInteractable) {
    UiInput& ui = world.engine.ui();
    ui.pointerDown(1, {950, 150});
    ui.pointerUp(1, {1500, 150});  // dragged off: no click
    ui.pointerDown(1, {950, 150});
    ui.pointerUp(1, {960, 160});
    world.frames(1);
    EXPECT_EQ(controls->events, (std::vector<std::string>{"Go down"}));
    button->interactable = false;
    EXPECT_FALSE(button->click());
    EXPECT_EQ(controls->events.size(), 1u);
}

TEST_F(Widgets, APanelOnTopHidesWhatIsUnderIt) {
    auto& cover = world.scene().createObject("Cover").addComponent<Image>();
    cover.rect = {0, 0, 1920, 1080};
    // Null means the image caught the point, since the button's rect contains it too.
    EXPECT_EQ(UiInput::hitTest(world.scene(), {950, 150}), nullptr);
    cover.object().setActive(false);
    EXPECT_EQ(UiInput::hitTest(world.scene(), {950, 150}), button);
}

// What is on top follows every change at once: a layer set on a panel or on its parent, a
// panel shown or hidden, a widget added; and another scene never sees this one's widgets.
TEST_F(Widgets, TheWidgetOnTopFollowsLayersActivationAndNewWidgetsAtOnce) {
    Scene& s = world.scene();
    Object& panel = s.createObject("Panel");
    auto& cover = s.createObject("Cover", &panel).addComponent<Image>();
    cover.rect = {800, 0, 400, 400};  // over the Go button
    auto& go = *button;
    const glm::vec2 at{950, 150};
    EXPECT_EQ(UiInput::hitTest(s, at), nullptr);  // drawn later, so on top
    go.layer = 1;
    EXPECT_EQ(UiInput::hitTest(s, at), &go);
    auto& frame = panel.addComponent<Image>();  // the cover's parent, layer 2: the cover with it
    // Too small to contain the tested point, so the frame can change the result only through its
    // layer.
    frame.rect = {0, 0, 1, 1};
    frame.layer = 2;
    EXPECT_EQ(UiInput::hitTest(s, at), nullptr);
    frame.layer = 0;
    EXPECT_EQ(UiInput::hitTest(s, at), &go);
    go.layer = 0;
    panel.setActive(false);
    EXPECT_EQ(UiInput::hitTest(s, at), &go);
    panel.setActive(true);
    EXPECT_EQ(UiInput::hitTest(s, at), nullptr);
    TestWorld other{[](Scene& o) { o.createObject("Empty"); }};
    // Asking about another scene in between must not disturb the answer for the first, which is
    // asked again next.
    EXPECT_EQ(UiInput::hitTest(other.scene(), at), nullptr);
    EXPECT_EQ(UiInput::hitTest(s, at), nullptr);
}
