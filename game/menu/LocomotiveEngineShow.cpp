/*
 * Runs the garage's locomotive and coach sub-panels through the same steps: locomotives() and
 * coaches() bundle their lists, counters and controller into a Kind, which showSlot and
 * disposeMarks work on. Slots count from 1, list indexes from 0. A controller's downloadOn is true
 * when it is idle; while it is false the shown slot of that kind does not change, and the back
 * button brings up a warning instead. start() therefore marks both controllers idle before it
 * shows the first slot.
 */
#include "game/menu/LocomotiveEngineShow.h"

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/menu/MenuUIManager.h"

namespace {

using List = LocomotiveEngineShow::List;

// An index out of range gives null, which setActive ignores. Slot 3, at index 3 - 7 = -4 in the
// mark lists, thus simply has no marks.
engine::Object* at(const List& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

void setActive(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

void setActive(const engine::Ref<engine::Object>& o, bool on) { setActive(o.get(), on); }

bool isDullDownload(engine::Object* button) {
    auto* image = button ? button->getComponent<engine::Image>() : nullptr;
    if (!image || !image->sprite) return false;
    // Sprites are known by their file's name ("ui/menu/Download Dull.sprite.json").
    const std::string file = std::filesystem::path(image->sprite->path()).filename().string();
    // Tests only the start of the name, and the added dot ends it, so a longer name that begins
    // the same way does not match.
    return file.rfind(std::string(LocomotiveEngineShow::kDullDownloadSprite) + ".", 0) == 0;
}

}  // namespace

// One kind's lists and state, by reference, so both kinds run the same steps.
struct LocomotiveEngineShow::Kind {
    // References, so that writes to showing and previous reach the garage's own fields although
    // Kind is passed by value.
    List &models, &details, &bars, &eyes, &downloads, &selects;
    int &showing, &previous;
    ModelDownloadController* controller;
    engine::Object* networkProgress;  // hidden when the device has no network
    bool logged;
};

LocomotiveEngineShow::Kind LocomotiveEngineShow::locomotives() {
    return {newEngineList, newEngineDetailsList, selectionBarEngine, eyeListEngine, downloadListEngine, selectListEngine,
            showingTrainNo, previousSelectionEngine, locoController.get(),
            locoController ? locoController->_progressObjectL.get() : nullptr, true};
}

LocomotiveEngineShow::Kind LocomotiveEngineShow::coaches() {
    return {newCoachList, newCoachDetailsList, selectionBarCoach, eyeListCoach, downloadListCoach, selectListCoach,
            showingCoachNo, previousSelectionCoach, coachController.get(),
            coachController ? coachController->_progressObjectC.get() : nullptr, false};
}

// Without a controller nothing can be downloading, so that counts as idle.
bool LocomotiveEngineShow::locomotiveIdle() const { return !locoController || locoController->downloadOn; }
bool LocomotiveEngineShow::coachIdle() const { return !coachController || coachController->downloadOn; }

void LocomotiveEngineShow::start() {
    if (locoController) locoController->downloadOn = true;
    if (coachController) coachController->downloadOn = true;
    enginePanel = 1;
    coachPanel = 0;
    EngineActiveButton();
    SelectionOfEngineThumbNail(1);
}

// ---- sub-panels ----

void LocomotiveEngineShow::showSubPanel(bool engines) {
    enginePanel = engines ? 1 : 0;
    coachPanel = engines ? 0 : 1;
    setActive(_engineObject, engines);
    setActive(_engineThumbObject, engines);
    setActive(_engineDetailsObject, engines);
    setActive(_coachObject, !engines);
    setActive(_coachThumbObject, !engines);
    setActive(_coachdetailsObject, !engines);
    if (engineTab) engineTab->sprite = engines ? tabOn : tabOff;
    if (coachTab) coachTab->sprite = engines ? tabOff : tabOn;
    // Downloaded previews stand on the turntable itself, outside the two models parents.
    setActive(at(engines ? newCoachList : newEngineList, (engines ? showingCoachNo : showingTrainNo) - 1), false);
    setActive(at(engines ? newEngineList : newCoachList, (engines ? showingTrainNo : showingCoachNo) - 1), true);
}

void LocomotiveEngineShow::EngineActiveButton() { showSubPanel(true); }

void LocomotiveEngineShow::CoachesActiveButton() {
    showSubPanel(false);
    // The coach tab goes to slot 1 each time, while the locomotive tab comes back with the slot
    // last shown.
    SelectionOfCoachThumbNail(1);
}

void LocomotiveEngineShow::PlayNowButton() {
    if (!locomotiveIdle()) {
        setActive(_warnPopUp, true);
        return;
    }
    if (enginePanel == 1) CoachesActiveButton();
}

// Goes back one level, from coaches to locomotives or from locomotives to the menu, and asks only
// the controller of the panel being left.
void LocomotiveEngineShow::BackButtonOnLocomotiveSection() {
    if (coachPanel == 1) {
        if (coachIdle()) EngineActiveButton();
        else setActive(_warnPopUp, true);
        return;
    }
    if (!locomotiveIdle()) {
        setActive(_warnPopUp, true);
        return;
    }
    if (_menuUIManger) _menuUIManger->MenuPanelActive();
}

void LocomotiveEngineShow::CancelPopUp() { setActive(_warnPopUp, false); }

void LocomotiveEngineShow::NextSlot() {
    // Wraps over eight slots: 3 % 8 + 1 = 4 and 8 % 8 + 1 = 1.
    if (enginePanel == 1) SelectionOfEngineThumbNail(showingTrainNo % 8 + 1);
    else SelectionOfCoachThumbNail(showingCoachNo % 8 + 1);
}

void LocomotiveEngineShow::PreviousSlot() {
    // Adding 6 steps one back within eight: slot 3 gives 9 % 8 + 1 = 2 and slot 1 gives 7 % 8 + 1
    // = 8.
    if (enginePanel == 1) SelectionOfEngineThumbNail((showingTrainNo + 6) % 8 + 1);
    else SelectionOfCoachThumbNail((showingCoachNo + 6) % 8 + 1);
}

void LocomotiveEngineShow::SwitchSubPanel() {
    if (enginePanel == 1) CoachesActiveButton();
    else EngineActiveButton();
}

// ---- showing a slot ----

void LocomotiveEngineShow::SelectionOfEngineThumbNail(int n) {
    enginePanel = 1;
    coachPanel = 0;
    showSlot(locomotives(), n);
}

void LocomotiveEngineShow::SelectionOfCoachThumbNail(int n) { showSlot(coaches(), n); }

void LocomotiveEngineShow::showSlot(Kind k, int n) {
    // During a download the choice is ignored, so showing still names the slot whose marks
    // disposeMarks resets.
    if (!k.controller || k.controller->downloadOn) {
        if (k.logged) engine::Log::info("Selection no==1==" + std::to_string(n));
        k.showing = n;
        const bool inList = n >= 1 && n <= int(k.models.size());
        if (inList && !k.models[std::size_t(n - 1)]) {
            // The check comes before the model is read below, so a model it puts into the list is
            // shown at once. A cast that does not fit the controller gives null and is skipped.
            if (auto* l = dynamic_cast<MenuLocomotiveController*>(k.controller)) l->CheckSingleEngineDownloadedAsset(n);
            if (auto* c = dynamic_cast<MenuCoachController*>(k.controller)) c->CheckSingleCoachDownloadedAsset(n);
        }
        const int p = k.previous;
        // Choosing the same slot again skips the clearing, and a previous value below 1 names no
        // slot.
        if (n != p && p >= 1) {
            setActive(at(k.models, p - 1), false);
            if (at(k.details, p - 1)) {
                setActive(at(k.details, p - 1), false);
                setActive(at(k.bars, p - 1), false);
            }
        }
        engine::Object* model = at(k.models, n - 1);
        setActive(model, true);
        // Marks begin at slot 7, which has index 0; slot 8 has index 1. A loaded model offers
        // select; a missing one offers download, and the eye is switched on too unless the
        // download button has its dull picture.
        if (n > 6) {
            engine::Object* eye = at(k.eyes, n - 7);
            engine::Object* download = at(k.downloads, n - 7);
            engine::Object* select = at(k.selects, n - 7);
            if (model) {
                setActive(eye, false);
                setActive(download, false);
                setActive(select, true);
            } else if (inList) {
                if (!isDullDownload(download)) setActive(eye, true);
                setActive(download, true);
                setActive(select, false);
            }
        }
        if (at(k.details, n - 1)) {
            setActive(at(k.details, n - 1), true);
            setActive(at(k.bars, n - 1), true);
        }
        if (k.logged) engine::Log::info("Selection no==2==" + std::to_string(n));
        k.previous = n;
    }
    // Stands outside the idle test, so without a network the progress display goes away even
    // during a download.
    if (engine::Device::reachability() == engine::NetworkReachability::NotReachable) setActive(k.networkProgress, false);
}

// ---- the download marks ----

void LocomotiveEngineShow::LocoDisposeManual() { disposeMarks(enginePanel == 1 ? locomotives() : coaches()); }

// Puts the shown slot back to its look before a download and makes its download button usable
// again. The marks are reset even when the kind has no controller.
void LocomotiveEngineShow::disposeMarks(Kind k) {
    const int slot = k.showing;
    setActive(at(k.eyes, slot - 7), true);
    engine::Object* download = at(k.downloads, slot - 7);
    setActive(download, true);
    setActive(at(k.selects, slot - 7), false);
    if (ModelDownloadController* c = k.controller) {
        setActive(c->_progressObject, false);
        if (c->progressFillbar) c->progressFillbar->fillAmount = 0;
        if (c->ShowDownloadingTxt) c->ShowDownloadingTxt->setText("Downloading");
        if (c->ProgressPercentage) c->ProgressPercentage->setText("0%");
    }
    setActive(_warnPopUp, false);
    if (auto* b = download ? download->getComponent<engine::Button>() : nullptr) b->interactable = true;
    if (auto* image = download ? download->getComponent<engine::Image>() : nullptr) image->sprite = downloadActiveImg;
}

// ---- GarageView ----

std::vector<engine::Ref<engine::Object>>& LocomotiveEngineShow::slotModels(ModelKind kind) {
    // Returned by reference, so a model the caller puts into a slot lands in the garage's own
    // list, where the next showSlot finds it.
    return kind == ModelKind::Locomotive ? newEngineList : newCoachList;
}

int LocomotiveEngineShow::shownSlot(ModelKind kind) const {
    return kind == ModelKind::Locomotive ? showingTrainNo : showingCoachNo;
}
