/*
 * Sends made-up SDL touch, mouse and key input to a small scene and checks which control reacts.
 * Pointer events go through the router, which is handed the UI layer and the service overlay, and
 * a world frame then applies them. The fixture lays the scene out for a wide window first, so the
 * tests aim at shifted positions rather than at the rectangles written in the setup. Keys take a
 * separate path that works on the scene directly.
 */
#include <gtest/gtest.h>

#include "key_controls.h"
#include "platform/services/ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/slider.h"
#include "pointer_router.h"
#include "service_overlay.h"
#include "test_world.h"

using namespace tw::render;

namespace {

// A 2560×1080 window: the design canvas at scale 1 with 640 points to spare. Controls near the
// left edge stay put, those near the right edge move 640 to keep to it, the middle ones 320.
constexpr glm::vec2 kWindow{2560, 1080};
constexpr float kMiddle = 320.0f, kRight = 640.0f;

// SDL gives touch positions as fractions of the window, hence the division: a canvas y of 900
// becomes 900 / 1080, about 0.83. Canvas points can be used as window points only because the
// scale is 1 here.
SDL_Event finger(Uint32 type, SDL_FingerID id, glm::vec2 canvas) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = canvas.x / kWindow.x;
    e.tfinger.y = canvas.y / kWindow.y;
    return e;
}

// Mouse positions are whole window units, not fractions. Motion and button data share storage in
// SDL's event union, so only the member that belongs to the type may be filled.
SDL_Event mouse(Uint32 type, glm::vec2 canvas, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = static_cast<Sint32>(canvas.x);
        e.motion.y = static_cast<Sint32>(canvas.y);
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(canvas.x);
        e.button.y = static_cast<Sint32>(canvas.y);
    }
    return e;
}

struct Counter : Behaviour {
    int clicks = 0;
    void Click() { ++clicks; }
};

}  // namespace

// Registers the component and its operation by name, since the button's binding below refers to
// both as strings.
REGISTER_COMPONENT(Counter) { OPS(Click); }

// The pointers are declared before the world because its setup function fills them during
// construction; declared after it, their nullptr initialisers would wipe them again. The ad
// service likewise comes before the overlay that is built on it.
struct PointerRouting : ::testing::Test {
    HoldButton *drive = nullptr, *crane = nullptr;
    Slider* slider = nullptr;
    Button* go = nullptr;
    Counter* counter = nullptr;
    TestWorld world{[this](Scene& s) {
        counter = &s.createObject("Counter").addComponent<Counter>();
        drive = &s.createObject("Accelerate").addComponent<HoldButton>();
        drive->rect = {0, 800, 200, 200};
        crane = &s.createObject("Crane").addComponent<HoldButton>();
        crane->rect = {1760, 800, 150, 200};  // a block of its own: more than 240 from the slider
        slider = &s.createObject("Speed").addComponent<Slider>();
        slider->rect = {500, 500, 1000, 50};
        slider->maxValue = 20;
        go = &s.createObject("Go").addComponent<Button>();
        go->rect = {900, 100, 100, 100};
        go->onClick.target.reset(&counter->object());
        go->onClick.component = "Counter";
        go->onClick.operation = "Click";
    }};
    AdService ads;
    ServiceOverlay overlay{ads, nullptr};
    PointerRouter router;
    PointerRouting() {
        // The scene and the overlay must get the same screen shape, or their controls would be
        // placed for different windows.
        const ScreenShape screen = shapeForWindow(kWindow, 0.0f, glm::vec4(0.0f));
        layOutScene(*world.engine.activeScene(), screen);
        overlay.setScreen(screen);
    }

    void send(const SDL_Event& e) {
        router.handle(e, kWindow, world.engine.ui(), &overlay, world.engine.time().realTime);
        world.frames(1);  // the UI layer applies pointer events at the start of a frame
    }
};

TEST_F(PointerRouting, EachFingerHoldsItsOwnControl) {
    send(finger(SDL_FINGERDOWN, 11, {100, 900}));
    // 1835 is the middle of the crane button's 1760 to 1910, moved along with the right edge.
    send(finger(SDL_FINGERDOWN, 22, {1835 + kRight, 900}));
    EXPECT_TRUE(drive->held());
    EXPECT_TRUE(crane->held());
    // A finger sliding off its control keeps holding it until it lifts.
    send(finger(SDL_FINGERMOTION, 11, {900, 300}));
    EXPECT_TRUE(drive->held());
    send(finger(SDL_FINGERUP, 22, {1835 + kRight, 900}));
    EXPECT_TRUE(drive->held());
    EXPECT_FALSE(crane->held());
    // Focus lost: whatever is still held lets go.
    router.releaseAll(world.engine.ui());
    // No frame runs before this check: releasing everything takes effect at once, unlike the
    // events passed through send.
    EXPECT_FALSE(drive->held());
    EXPECT_EQ(router.fingersDown(), 0u);
}

TEST_F(PointerRouting, FingersAndTheMouseDragSliders) {
    send(finger(SDL_FINGERDOWN, 5, {1000 + kMiddle, 520}));
    // The track runs from 500 to 1500 before the shift, so 1000 is halfway: 0.5 × 20 = 10.
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    send(finger(SDL_FINGERMOTION, 5, {1250 + kMiddle, 700}));  // off the track vertically: still dragging
    EXPECT_FLOAT_EQ(slider->value(), 15.0f);
    send(finger(SDL_FINGERMOTION, 5, {5000, 520}));
    // Far beyond the track's end the value stops at the maximum.
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);
    send(finger(SDL_FINGERUP, 5, {5000, 520}));

    send(mouse(SDL_MOUSEBUTTONDOWN, {600 + kMiddle, 520}));
    send(mouse(SDL_MOUSEMOTION, {700 + kMiddle, 520}));
    // (700 - 500) / 1000 × 20 = 4.
    EXPECT_NEAR(slider->value(), 4.0f, 1e-4f);
    send(mouse(SDL_MOUSEBUTTONUP, {700 + kMiddle, 520}));
    // Without the shift this is 1180 on the track, so a drag still going on would set 13.6.
    send(mouse(SDL_MOUSEMOTION, {1500, 520}));  // no button held: no drag
    EXPECT_NEAR(slider->value(), 4.0f, 1e-4f);
}

TEST_F(PointerRouting, ATapClicksOnceAndControlsKeepToTheirEdgesOfAWideScreen) {
    // SDL mirrors a touch as mouse events marked SDL_TOUCH_MOUSEID; only the touch counts.
    send(finger(SDL_FINGERDOWN, 1, {950 + kMiddle, 150}));
    send(mouse(SDL_MOUSEBUTTONDOWN, {950 + kMiddle, 150}, SDL_TOUCH_MOUSEID));
    send(finger(SDL_FINGERUP, 1, {950 + kMiddle, 150}));
    send(mouse(SDL_MOUSEBUTTONUP, {950 + kMiddle, 150}, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(counter->clicks, 1);

    // Where the right-hand control stood on the 16:9 design there is nothing now.
    send(mouse(SDL_MOUSEBUTTONDOWN, {1835, 900}));
    // The button now covers 2400 to 2550, so a press at 1835 misses it.
    EXPECT_FALSE(crane->held());
    send(mouse(SDL_MOUSEBUTTONUP, {1835, 900}));
    send(mouse(SDL_MOUSEBUTTONDOWN, {1835 + kRight, 900}));
    EXPECT_TRUE(crane->held()) << "the control keeps its distance to the right edge";
}

TEST_F(PointerRouting, AnInterstitialCardTakesEveryPointerUntilItCloses) {
    ads.initialize();
    ads.showInterstitial();
    // Gives the overlay time 0. The presses below pass 1.0 and 2.5, one on each side of the
    // two-second limit.
    overlay.update(0.0);
    send(finger(SDL_FINGERDOWN, 1, {100, 900}));
    EXPECT_FALSE(drive->held());
    send(finger(SDL_FINGERUP, 1, {100, 900}));

    const Rect card = overlay.mid(ServiceOverlay::kCardClose);
    const glm::vec2 close{card.x + 10, card.y + 10};
    // Calls the router directly because send would pass the world's own clock, and this test needs
    // to choose the time.
    router.handle(finger(SDL_FINGERDOWN, 2, close), kWindow, world.engine.ui(), &overlay, 1.0);
    router.handle(finger(SDL_FINGERUP, 2, close), kWindow, world.engine.ui(), &overlay, 1.0);
    EXPECT_TRUE(overlay.interstitialShown()) << "the card may not close before 2 s";
    router.handle(finger(SDL_FINGERDOWN, 3, close), kWindow, world.engine.ui(), &overlay, 2.5);
    router.handle(finger(SDL_FINGERUP, 3, close), kWindow, world.engine.ui(), &overlay, 2.5);
    EXPECT_FALSE(overlay.interstitialShown());
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 1.0f);  // game time was never touched

    // The same spot that the card blocked above now reaches the button again.
    send(finger(SDL_FINGERDOWN, 4, {100, 900}));
    EXPECT_TRUE(drive->held());
}

TEST_F(PointerRouting, KeysHoldDriveButtonsAndEscapeAnswersTheQuestionFirst) {
    KeyControls keys;
    EXPECT_TRUE(keys.keyDown(SDLK_UP, false, world.scene()));
    // Two keys on one button: it stays down until the last of them is released.
    EXPECT_TRUE(keys.keyDown(SDLK_w, false, world.scene()));
    EXPECT_TRUE(drive->held());
    keys.keyUp(SDLK_UP);
    EXPECT_TRUE(drive->held()) << "W still holds it";
    keys.keyUp(SDLK_w);
    EXPECT_FALSE(drive->held());

    drive->interactable = false;
    // A disabled button doesn't take the key, and keyDown reports that by returning false.
    EXPECT_FALSE(keys.keyDown(SDLK_UP, false, world.scene()));
    EXPECT_FALSE(drive->held());

    // With both an exit question's "No" and the menu's "Exit" on screen, Escape says No.
    auto& s = world.scene();
    Button& exit = s.createObject("Exit").addComponent<Button>();
    Button& no = s.createObject("No").addComponent<Button>();
    for (Button* b : {&exit, &no}) {
        b->onClick.target.reset(&counter->object());
        b->onClick.component = "Counter";
        b->onClick.operation = "Click";
    }
    // These buttons were added after the world was set up and no frame runs before the search, so
    // their activation is brought up to date by hand.
    SceneDriver::syncActivation(s, exit.object());
    SceneDriver::syncActivation(s, no.object());
    no.interactable = true;
    // The order of the names decides, not the order of creation: Exit was created first, yet No is
    // found.
    EXPECT_EQ(KeyControls::findButton(s, {"No", "Exit"}), &no);
    no.object().setActive(false);
    // A button on an inactive object is passed over and the search moves on to the next name.
    EXPECT_EQ(KeyControls::findButton(s, {"No", "Exit"}), &exit);
}
