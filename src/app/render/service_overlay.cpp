/*
 * Turns counters and notices polled from the ad and prefs services into timed pictures over the
 * game. Each update compares the services' running numbers with the last ones seen, then starts
 * the card's or the note's clock; draw and the pointer methods work out what is up from those
 * stored times. The card and the consent form are modal and take pointers, while the banners and
 * the note let them through. Times passed in must come from one real clock, since they are
 * compared with each other.
 */
#include "service_overlay.h"

#include "platform/ui/screen_layout.h"

#include <cmath>
#include <string>

#include "desktop_services.h"
#include "platform/services/ad_service.h"
#include "platform/services/prefs.h"
#include "ui_draw.h"

namespace tw::render {
namespace {

const glm::vec4 kAdBlue{0.10f, 0.36f, 0.78f, 0.96f};
const glm::vec4 kAdYellow{0.99f, 0.78f, 0.12f, 1.0f};

void drawBanner(UiPainter& ui, const Rect& r, const char* line) {
    ui.drawImage(r, kAdBlue, 0);
    // The badge is a square with 10 units of margin: a strip 64 high gives a badge of 44, and the
    // line then starts 68 in and ends 10 short of the right edge.
    const float badge = r.h - 20;
    ui.drawImage({r.x + 10, r.y + 10, badge, badge}, kAdYellow, 12);
    TextStyle tag;
    tag.size = 22;
    tag.colour = {0.1f, 0.1f, 0.1f, 1};
    tag.shadow = false;
    ui.drawText({r.x + 10, r.y + 10, badge, badge}, "AD", tag);
    TextStyle text;
    text.size = 30;
    text.h = HAlign::Left;
    ui.drawText({r.x + badge + 24, r.y + 6, r.w - badge - 34, r.h - 12}, line, text);
}

}  // namespace

void ServiceOverlay::update(double realNow) {
    const int asked = ads_.interstitialsAsked();
    if (asked > interstitialsSeen_) {
        interstitialsSeen_ = asked;
        if (cardShownAt_ < 0) cardShownAt_ = realNow;  // a second ask while one is up shows one card
    }
    // Tried on each update; closeInterstitial refuses until the delay has passed, so the card
    // still stays up its full time.
    if (autoClose_) closeInterstitial(realNow);
    // Compared by serial and not by text, so the same message raised twice shows twice. A new
    // notice replaces the one on show and restarts its time.
    if (prefs_ && prefs_->notice().serial != noticesSeen_) {
        noticesSeen_ = prefs_->notice().serial;
        noteText_ = prefs_->notice().text;
        noteUntil_ = realNow + kNoteSeconds;
    }
}

bool ServiceOverlay::modal() const { return interstitialShown() || (consent_ && consent_->formVisible()); }

bool ServiceOverlay::interstitialClosable(double realNow) const {
    return interstitialShown() && realNow - cardShownAt_ >= kInterstitialCloseDelay;
}

bool ServiceOverlay::closeInterstitial(double realNow) {
    if (!interstitialClosable(realNow)) return false;
    cardShownAt_ = -1;
    return true;
}

Rect ServiceOverlay::at(const Rect& design) const {
    // placeRect packs the result as x, y, width, height, so z and w here are sizes, not a far
    // corner.
    const glm::vec4 r = placeRect({design.x, design.y, design.w, design.h}, screen_, false);
    return {r.x, r.y, r.z, r.w};
}

Rect ServiceOverlay::mid(const Rect& design) const {
    // Half of the extra canvas goes on each side and the size is kept: on a canvas 200 units wider
    // than the design, the close button's x goes from 1560 to 1660.
    return {design.x + (screen_.canvas.x - kCanvasWidth) * 0.5f, design.y + (screen_.canvas.y - kCanvasHeight) * 0.5f,
            design.w, design.h};
}

bool ServiceOverlay::pointerDown(int pointer, glm::vec2 canvas, double realNow) {
    (void)canvas, (void)realNow;
    if (!modal()) return false;
    pointers_.insert(pointer);
    return true;
}

void ServiceOverlay::pointerUp(int pointer, glm::vec2 canvas, double realNow) {
    // Only a press that began on the overlay counts, so a finger already down in the game when the
    // card appears cannot close it by lifting.
    if (!pointers_.erase(pointer)) return;
    // The consent form is drawn over the card, so it gets the release first, and the card gets
    // none while the form is up. A release outside both buttons answers nothing.
    if (consent_ && consent_->formVisible()) {
        if (mid(kConsentAllow).contains(canvas)) consent_->answer(true);
        else if (mid(kConsentDeny).contains(canvas)) consent_->answer(false);
        return;
    }
    if (interstitialShown() && mid(kCardClose).contains(canvas)) closeInterstitial(realNow);
}

void ServiceOverlay::draw(UiPainter& ui, double realNow) const {
    if (ads_.topLeftShown()) drawBanner(ui, at(kBannerTopLeft), "Trackworks Pro: bigger cranes!");
    if (ads_.topRightShown()) drawBanner(ui, at(kBannerTopRight), "Try our new rail yard game");

    if (interstitialShown()) {
        ui.drawWindowFill({0.02f, 0.05f, 0.12f, 0.92f});
        ui.drawPanelRect(mid({160, 60, 1600, 960}), {0.10f, 0.36f, 0.78f, 1.0f}, 40);
        // A little train on a bridge, from plain shapes: the house ad's picture.
        ui.drawImage(mid({300, 640, 1320, 40}), {0.45f, 0.30f, 0.18f, 1}, 6);
        for (float x = 360; x < 1600; x += 240) ui.drawImage(mid({x, 680, 40, 220}), {0.55f, 0.55f, 0.6f, 1}, 4);
        ui.drawImage(mid({520, 460, 520, 180}), {0.85f, 0.15f, 0.12f, 1}, 24);
        ui.drawImage(mid({1060, 500, 300, 140}), {0.95f, 0.70f, 0.10f, 1}, 20);
        ui.drawImage(mid({560, 490, 120, 80}), {0.75f, 0.9f, 1.0f, 1}, 10);
        ui.drawImage(mid({720, 490, 120, 80}), {0.75f, 0.9f, 1.0f, 1}, 10);
        TextStyle title;
        title.size = 110;
        ui.drawText(mid({200, 120, 1520, 150}), "TRACKWORKS: RAIL RUSH", title);
        TextStyle sub;
        sub.size = 56;
        sub.colour = {1, 0.9f, 0.5f, 1};
        ui.drawText(mid({200, 280, 1520, 100}), "Build the line. Run the trains. Free to play!", sub);
        const bool closable = interstitialClosable(realNow);
        std::string label = "Close";
        if (!closable) {
            // Rounds the time left up: 0.5 s after the card appears, 1.5 s remain and the label
            // reads "Close in 2".
            int left = static_cast<int>(std::ceil(kInterstitialCloseDelay - (realNow - cardShownAt_)));
            label = "Close in " + std::to_string(std::max(left, 1));
        }
        ButtonStyle close;
        close.fill = {0.15f, 0.15f, 0.18f, 1};
        close.labelSize = 44;
        ui.drawButton(mid(kCardClose), label, closable, false, close);
    }

    if (noteShown(realNow)) {
        // Over the game but not modal: the player reads it and plays on.
        ui.drawPanelRect(at(kNote), {0.55f, 0.10f, 0.08f, 0.92f}, 24);
        TextStyle note;
        note.size = 38;
        ui.drawText(at({kNote.x + 30, kNote.y + 10, kNote.w - 60, kNote.h - 20}), noteText_, note);
    }

    // Drawn last so that it covers the card and the note, matching the order in which pointerUp
    // tests them.
    if (consent_ && consent_->formVisible()) {
        ui.drawWindowFill({0, 0, 0, 0.6f});
        ui.drawPanelRect(mid({440, 220, 1040, 640}), {0.13f, 0.17f, 0.26f, 0.98f}, 36);
        TextStyle title;
        title.size = 64;
        ui.drawText(mid({500, 250, 920, 100}), "Your privacy", title);
        TextStyle body;
        body.size = 40;
        body.colour = {0.9f, 0.92f, 0.96f, 1};
        ui.drawText(mid({500, 360, 920, 300}),
                    "Trackworks shows ads for the studio's own games. May we use your choices in the game to "
                    "pick which ones? Nothing leaves this computer.",
                    body);
        ButtonStyle allow;
        allow.fill = {0.20f, 0.70f, 0.30f, 1};
        ui.drawButton(mid(kConsentAllow), "Allow", true, false, allow);
        ButtonStyle deny;
        deny.fill = {0.55f, 0.58f, 0.62f, 1};
        ui.drawButton(mid(kConsentDeny), "Don't allow", true, false, deny);
    }
}

}  // namespace tw::render
