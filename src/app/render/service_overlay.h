// service_overlay.h — house ads (banner strips, the interstitial card) and the consent dialog,
// drawn over the game and taking the pointers that land on them. Runs on real time.
#pragma once

#include <set>
#include <string>

#include "canvas_mapping.h"
#include "platform/ui/screen_layout.h"

class AdService;
class DesktopConsentTool;
class Prefs;

namespace tw::render {

class UiPainter;

class ServiceOverlay {
public:
    static constexpr double kInterstitialCloseDelay = 2.0;  // real seconds before the card can close

    // Canvas rects of the overlay's parts.
    // Thin strips along the top edge that take no pointers, so a control the layout put in a
    // top corner stays usable where it shows below them.
    static constexpr Rect kBannerTopLeft{0, 0, 560, 64};
    static constexpr Rect kBannerTopRight{1360, 0, 560, 64};
    static constexpr Rect kCardClose{1560, 70, 290, 110};
    static constexpr Rect kConsentAllow{1000, 690, 380, 120};
    static constexpr Rect kConsentDeny{540, 690, 380, 120};

    ServiceOverlay(AdService& ads, DesktopConsentTool* consent) : ads_(ads), consent_(consent) {}

    static constexpr double kNoteSeconds = 5.0;  // real seconds a note about the progress file stays up
    static constexpr Rect kNote{460, 930, 1000, 110};

    // The screen's shape: the strips sit in the top corners, the card and dialog in the middle.
    void setScreen(const ScreenShape& screen) { screen_ = screen; }
    // Where one of the rects above (given on the design canvas) is on this screen: `at` for the
    // strips and the note (kept to their edges), `mid` for the card and dialog (kept together,
    // centred).
    Rect at(const Rect& design) const;
    Rect mid(const Rect& design) const;

    // Unattended runs (scenarios, the autopilot): the card closes itself once it may.
    void setAutoClose(bool on) { autoClose_ = on; }
    // A failed save (or a data folder that cannot be made) shows a short note over the game.
    void watchPrefs(const Prefs* prefs) { prefs_ = prefs; }
    bool noteShown(double realNow) const { return !noteText_.empty() && realNow < noteUntil_; }
    const std::string& noteText() const { return noteText_; }

    // Picks up new interstitial requests; call once a frame with the real clock.
    void update(double realNow);
    // Over the game's widgets: the banner strips, then the card or dialog.
    void draw(UiPainter& ui, double realNow) const;

    // A card or dialog is up: the game below gets no pointers or keys.
    bool modal() const;
    bool interstitialShown() const { return cardShownAt_ >= 0; }
    bool interstitialClosable(double realNow) const;
    bool closeInterstitial(double realNow);  // false while it may not close yet

    // Returns true when the overlay takes this pointer (it then also gets its up): whenever
    // a card or dialog is up.
    bool pointerDown(int pointer, glm::vec2 canvas, double realNow);
    void pointerUp(int pointer, glm::vec2 canvas, double realNow);
    bool owns(int pointer) const { return pointers_.count(pointer) > 0; }

private:
    ScreenShape screen_;
    AdService& ads_;
    DesktopConsentTool* consent_;
    int interstitialsSeen_ = 0;
    double cardShownAt_ = -1;  // real time the card went up; < 0 when none is shown
    std::set<int> pointers_;   // pointers that went down on the overlay
    bool autoClose_ = false;
    const Prefs* prefs_ = nullptr;
    int noticesSeen_ = 0;  // the serial of the last progress notice taken up
    std::string noteText_;
    double noteUntil_ = -1;  // real time the note goes
};

}  // namespace tw::render
