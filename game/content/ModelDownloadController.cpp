/*
 * Keeps the garage's previews and slot buttons in step with the bundles in the cache folder, and
 * runs the menu side of a model download. At start-up, scan() turns cached catalogue files into
 * hidden previews and switches their slots' buttons. A press enters startDownload(), which fixes
 * the button and the working labels, and then the base class requests and transfers; saveModel()
 * stores the file and adds its preview. The later steps read that button and those labels again,
 * so they must stay unchanged until the download ends. The catalogue index, slot − 1, links file
 * names, slots and button lists.
 */
#include "game/content/ModelDownloadController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/content/BundleCache.h"
#include "game/data/PrefKeys.h"

namespace {

constexpr float kWarningSeconds = 0.5f;  // s the warning box stays up

void setText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}

void setClickable(engine::Object* o, bool clickable) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->interactable = clickable;
}

}  // namespace

// The order matters: the folders are ensured before the scan lists one of them, and the catalogue
// is filled first because the scan finds each file's slot by looking it up there. The position in
// the list is the slot − 1, so slot7 lands at index 6, which is kFirstDownloadable.
void ModelDownloadController::start() {
    setUpProtocol(categoryCode());
    downloadOn = true;
    for (const char* f : foldersToCreate()) BundleCache::ensureFolder(f);
    auto [slot7, slot8] = downloadableFiles();
    catalogue() = {"element1", "element2", "element3", "element4", "element5", "element6", slot7, slot8};
    startupScan();
}

// Matches the whole file name, extension included, so callers that hold a bare bundle name append
// BundleCache::kExtension first. Returns −1 for a name outside the catalogue, which callers must
// handle before using it as an index.
int ModelDownloadController::catalogueIndex(const std::string& fileName) {
    const std::vector<std::string>& c = catalogue();
    auto it = std::find(c.begin(), c.end(), fileName);
    return it == c.end() ? -1 : int(it - c.begin());
}

// The button lists hold only the downloadable slots, so catalogue index 6 becomes entry 0 and 7
// becomes entry 1. Built-in slots and the −1 of an unknown name give a negative entry and are
// ignored, as are short lists and empty references.
void ModelDownloadController::setSlotButton(std::vector<engine::Ref<engine::Object>>& list, int index, bool shown) {
    int j = index - kFirstDownloadable;
    if (j >= 0 && j < int(list.size()) && list[std::size_t(j)]) list[std::size_t(j)]->setActive(shown);
}

// ---- scans ----

void ModelDownloadController::startupScan() { scan(0); }

void ModelDownloadController::singleSlotScan(int slot) { scan(slot); }

// With onlySlot 0, every file with the bundle extension is taken; with a slot from 1 to 8, only
// the file whose name equals catalogue entry slot − 1.
void ModelDownloadController::scan(int onlySlot) {
    std::vector<BundleCache::FileEntry> files;
    std::string error;
    const std::vector<std::string>& c = catalogue();
    const std::string wanted = onlySlot >= 1 && onlySlot <= int(c.size()) ? c[std::size_t(onlySlot - 1)] : "";
    if (!BundleCache::list(folder(), files, error)) {
        engine::Log::warning(error);
    } else {
        for (const BundleCache::FileEntry& f : files) {
            engine::Log::info("name  " + f.name);
            if (onlySlot ? f.name != wanted : f.extension != BundleCache::kExtension) continue;
            // Recorded before the preview is loaded, so the button update at the end counts this
            // file even if its preview fails. A repeated scan adds the name again, which merely
            // repeats the same button changes.
            presentFiles().push_back(f.name);
            int index = catalogueIndex(f.name);
            if (index < 0) continue;
            // Cuts at the first dot, since the preview loader takes the bare name:
            // "wdp_engine.assetBundles" becomes "wdp_engine".
            std::string bundleName = f.name.substr(0, f.name.find('.'));
            engine::Log::info("downloaded Train Number==" + bundleName + std::to_string(index));
            if (!GetSavedAssetBundle(bundleName, index)) break;
        }
    }
    // Runs even when the folder could not be listed, and then works from the names found by
    // earlier scans.
    HideEyeDownloadButton();
}

void ModelDownloadController::HideEyeDownloadButton() {
    for (const std::string& name : presentFiles()) {
        int index = catalogueIndex(name);
        if (index < 0) continue;
        setSlotButton(_eyeList, index, false);
        setSlotButton(_downloadButtonList, index, false);
        setSlotButton(selectButtonList, index, true);
    }
}

// ---- previews ----

engine::Object* ModelDownloadController::loadPreview(const std::string& bundleName, int index, bool shown) {
    engine::Log::info("name==" + bundleName + "Number==" + std::to_string(index));
    std::string error;
    auto prefab = BundleCache::loadTemplate(folder(), bundleName, error);
    if (!prefab || prefab->holder().roots().empty()) {
        engine::Log::warning("Garage: cannot load the preview of " + bundleName + ": " +
                             (error.empty() ? "the bundle holds no template" : error));
        return nullptr;
    }
    engine::Object* instance = scene().instantiate(*prefab, engine::Vec3(0), engine::math::identity());
    engine::Object* preview = makePreview(*instance);
    if (!preview) {
        engine::Log::warning("Garage: the template of " + bundleName + " has no part to show");
        // The instance is already in the scene at this point, so it is removed here or it would
        // stay there with no owner.
        scene().destroyImmediate(instance);
        return nullptr;
    }
    preview->setParent(Roller.get(), false);
    preview->setActive(shown);
    if (GarageView* garage = _locomotiveEngineShowScript.get()) {
        std::vector<engine::Ref<engine::Object>>& models = garage->slotModels(kind());
        // A list that ends before the slot (the built-in models only, say) gets empty places up to it, so
        // the preview lands at its slot's index.
        std::size_t at = std::size_t(std::max(index, 0));
        // The preview ends up at its slot's index in either case. With 3 entries and index 6, the
        // list grows to 6 and the insert makes it 7. With 8 entries and an empty one at 6, the
        // insert makes 9 and pushes the empty entry to 7, where it is erased, leaving 8.
        if (models.size() < at) models.resize(at);
        models.insert(models.begin() + std::ptrdiff_t(at), preview);
        // The slot's empty placeholder gives way; a filled one stays, and the list grows.
        if (at + 1 < models.size() && !models[at + 1]) models.erase(models.begin() + std::ptrdiff_t(at + 1));
    }
    // Reset after the parenting above, so that the values are relative to the turntable and the
    // preview sits at its origin.
    preview->setLocalRotation(engine::math::identity());
    preview->setLocalPosition(engine::Vec3(0));
    preview->setLocalScale(engine::Vec3(1));
    return preview;
}

bool ModelDownloadController::GetSavedAssetBundle(const std::string& bundleName, int index) {
    if (!loadPreview(bundleName, index, false)) return false;
    setSlotButton(selectButtonList, catalogueIndex(bundleName + BundleCache::kExtension), true);
    return true;
}

void ModelDownloadController::showAfterDownload(const std::string& bundleName, int index) {
    GarageView* garage = _locomotiveEngineShowScript.get();
    // Slots count from 1 and the catalogue from 0, so index 6 is compared with slot 7. Without a
    // garage the preview is loaded hidden.
    bool onShow = garage && garage->shownSlot(kind()) == index + 1;
    if (loadPreview(bundleName, index, onShow)) setSlotButton(selectButtonList, index, true);
}

// ---- downloads ----

void ModelDownloadController::warn(const std::string& text) {
    setText(downloadingWarning.get(), text);
    if (warningObj) warningObj->setActive(true);
    // Scheduled by name: renaming WarningHideInvoke means changing this string too.
    invoke("WarningHideInvoke", kWarningSeconds);
}

void ModelDownloadController::WarningHideInvoke() {
    if (warningObj) warningObj->setActive(false);
}

// Tells the two panels apart by the name of the pressed button's grandparent, looked up afresh at
// each step of the download. Renaming that object or moving the button to another depth changes
// the answer; a missing button or ancestor counts as the garage.
bool ModelDownloadController::pressedInCombinedPanel() const {
    engine::Object* parent = selectedButton ? selectedButton->parent() : nullptr;
    engine::Object* grandparent = parent ? parent->parent() : nullptr;
    return grandparent && grandparent->name() == kCombinedPanel;
}

// The refusals come first and touch neither the selected button nor the working labels, so a
// refused press leaves a running download's display alone. Unknown names (−1) and the built-in
// slots (0 to 5) both fall below kFirstDownloadable.
void ModelDownloadController::startDownload(const std::string& bundleName) {
    // Only the two downloadable names of the catalogue reach the server.
    if (catalogueIndex(bundleName + BundleCache::kExtension) < kFirstDownloadable) {
        engine::Log::warning("Downloads: \"" + bundleName + "\" is not a downloadable model of this kind");
        return;
    }
    if (engine::Device::reachability() == engine::NetworkReachability::NotReachable) {
        warn("Check your internet connection");
        return;
    }
    if (!downloadOn || requestPending()) {
        warn("Other download in progress");
        return;
    }
    engine::EventSystem* events = engine::EventSystem::current();
    selectedButton = events ? events->currentSelectedGameObject() : nullptr;
    selectedButtonImage = selectedButton ? selectedButton->getComponent<engine::Image>() : nullptr;
    bool combined = pressedInCombinedPanel();
    if (!combined && selectedButtonImage) selectedButtonImage->sprite = downloadNonActiveImg;
    setClickable(selectedButton.get(), false);
    setText(errorMsg.get(), "");
    if (locomotivePanel && locomotivePanel->activeInHierarchy() && _progressObject && selectedButton)
        _progressObject->setParent(selectedButton->parent(), false);
    // The working labels are switched before the request is sent, because both the transfer and
    // the interruption step write through them by way of labels().
    LabelSet set = combined ? combinedLabels() : garageLabels();
    progressFillbar = set.bar;
    ShowDownloadingTxt = set.status;
    ProgressPercentage = set.percentage;
    errorMsg = set.error;
    setSlotButton(_eyeList, catalogueIndex(bundleName + BundleCache::kExtension), false);
    sendBundleRequest(bundleName);
}

DownloadController::Labels ModelDownloadController::labels() {
    return {progressFillbar.get(), ShowDownloadingTxt.get(), ProgressPercentage.get(), errorMsg.get()};
}

void ModelDownloadController::onTransferStarted() {
    if (!pressedInCombinedPanel() && _progressObject) _progressObject->setActive(true);
}

// Adds to the base class's interruption step. The button becomes clickable again, so pressing it
// goes through startDownload() once more as the retry.
void ModelDownloadController::onInterrupted() {
    bool combined = pressedInCombinedPanel();
    setText(ShowDownloadingTxt.get(), "Retry");
    setText(errorMsg.get(), combined ? combinedErrorText() : "Oops! Download Intrupped");
    if (!combined && selectedButtonImage) selectedButtonImage->sprite = tryAgainDownload;
    setClickable(selectedButton.get(), true);
}

void ModelDownloadController::saveModel(const std::shared_ptr<engine::HttpRequest>& transfer,
                                        const std::string& bundleName) {
    // On failure writeToCache() has already run the interruption step, so there is nothing left to
    // reset here.
    if (!writeToCache(folder(), bundleName, transfer)) return;
    // Disposed only now, because writeToCache() needed the body.
    transfer->dispose();
    downloadOn = true;
    setText(ProgressPercentage.get(), "100%");
    if (progressFillbar) progressFillbar->fillAmount = 1;
    if (pressedInCombinedPanel()) {
        setText(ShowDownloadingTxt.get(), completeText());
        setClickable(selectedButton.get(), false);
    } else {
        setText(ShowDownloadingTxt.get(), "Saved");
        // The garage button disappears because the select button takes its place. It is made
        // clickable while hidden, undoing the lock set at the press.
        if (selectedButton) {
            selectedButton->setActive(false);
            setClickable(selectedButton.get(), true);
        }
        if (_progressObject) {
            _progressObject->setActive(false);
            // Returns the panel to its home, since startDownload() may have moved it beside the
            // pressed button.
            _progressObject->setParent(locomotivePanel.get(), false);
        }
        // Ready for the next download.
        setText(ShowDownloadingTxt.get(), "DOWNLOADING...");
        setText(ProgressPercentage.get(), "0%");
        if (progressFillbar) progressFillbar->fillAmount = 0;
    }
    SucessRequestApi();
    Pref::set(Keys::bundleDownloaded(bundleName), 1);
    int index = catalogueIndex(bundleName + BundleCache::kExtension);
    logSavedIndex(index);
    // The name comes from the server's answer, not from the press, so it can lie outside the
    // catalogue; such a file is saved but gets no preview.
    if (index >= 0) showAfterDownload(bundleName, index);
    if (JourneyScreenView* screen = journeyScreen())
        screen->CheckAllJourneyDependencies(BundleCache::kRouteBundle, Pref::get(Keys::SELECTED_JOURNEY));
}
