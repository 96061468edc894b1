/*
 * Builds the tutorial as a set of hint cards from a constant table, one row per card. The cards
 * share one overlay and start inactive, and each card's button is bound by name to an operation of
 * the script component on that same overlay. The script gets the cards through its reference
 * fields, filled by position, so the order of the rows and the order of the fields have to agree.
 */
#include "tools/scenegen/TutorialHints.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/TutorialScript.h"
#include "game/menu/MenuKeys.h"
#include "tools/scenegen/HudKit.h"

namespace railcab::world {
namespace {

using engine::Icon;
using engine::Object;
using engine::Vec2;

struct Hint {
    const char* name;
    Vec2 anchor, position;  // the card, near its control
    Icon pointer;           // the arrow towards the control
    const char* title;
    const char* text;
    // Handed to hud::call as text, so it has to match an operation of TutorialScript; a
    // misspelling still builds.
    const char* next;       // the operation of its button
    const char* button;
};

// Positions in canvas units of the 1280×720 reference, clear of the controls they point at.
const Hint kHints[] = {
    {"Throttle Hint", {1, 0}, {-270, 220}, Icon::ArrowRight, "THROTTLE",
     "Push the throttle up to move off, down to roll. W and S, or the stick, work too.", "brackPadelT", "NEXT"},
    {"Brake Hint", {0, 0}, {330, 150}, Icon::ArrowLeft, "BRAKE",
     "Hold the brake to slow down and to stop at the stations. Space works too.", "StrainT", "NEXT"},
    {"Switch Hint", {0, 0.5f}, {340, -60}, Icon::ArrowLeft, "SWITCHES",
     "Before a switch, slide TURN to choose the branch you take. A and D work too.", "HornT", "NEXT"},
    {"Horn Hint", {1, 1}, {-250, -130}, Icon::ArrowRight, "HORN",
     "Sound the horn at level crossings and signals to earn XP. H works too.", "FinishTutorial", "GOT IT"},
};

// The card comes back inactive, so showing it is left to whoever holds the returned object. The
// caller passes the overlay both as parent and as the object the button calls.
Object* hintCard(engine::Scene& s, Object* overlay, Object* script, const Hint& h) {
    engine::Image* card = hud::panel(s, h.name, overlay, h.anchor, h.position, {440, 190}, hud::kSheet, 22);
    card->outlineWidth = 3;
    card->outlineColor = hud::kAccent;
    Object* c = &card->object();
    engine::Image* arrow = hud::panel(s, "Pointer", c, {0, 1}, {14, -14}, {48, 48}, hud::kAccent, 24);
    arrow->icon = h.pointer;
    arrow->iconColor = {0.05f, 0.08f, 0.13f, 1};
    arrow->raycastTarget = false;
    engine::Text* title = hud::label(s, "Title", c, {0, 1}, {74, -14}, {350, 48}, h.title, 28, hud::kAccent);
    title->alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* text = hud::label(s, "Text", c, {0.5f, 1}, {0, -68}, {410, 60}, h.text, 19);
    text->bold = false;
    text->alignment = engine::TextAnchor::UpperLeft;
    engine::Button* next = hud::wideButton(s, "Next", c, {1, 0}, {-14, 12}, {180, 52}, Icon::Next, h.button, hud::kAction,
                                           MenuKeys::kConfirm);
    next->onClick = {hud::call(script, "TutorialScript", h.next)};
    c->setActive(false);
    return c;
}

}  // namespace

TutorialScript* addTutorial(engine::Scene& s, const CabObjects& cab) {
    // With the cab's controls: the hints show and hide with them, under the level's panels.
    Object* overlay = &hud::fill(s, "Tutorial", cab.gameplayPanel)->object();
    // Inactive until the references below are filled, so the script cannot be active while cards
    // are missing.
    overlay->setActive(false);
    auto* t = overlay->addComponent<TutorialScript>();
    engine::Ref<Object>* hints[] = {&t->paddleUp, &t->breakPaddle, &t->Starin, &t->Horn};
    // Row i fills field i: row 1, the brake card, lands in breakPaddle. The loop runs over the
    // table's length, so a new row needs a field at the same index.
    for (std::size_t i = 0; i < std::size(kHints); ++i) *hints[i] = hintCard(s, overlay, overlay, kHints[i]);
    overlay->setActive(true);
    return t;
}

}  // namespace railcab::world
