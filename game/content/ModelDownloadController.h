#pragma once
// ModelDownloadController — what the locomotive and the coach download controllers of the menu have in
// common (MenuLocomotiveController, MenuCoachController): slots 7 and 8 of each kind hold models that come
// from the content server. At start-up a controller creates its cache folder, loads the previews of the
// bundles already cached into the garage (hidden, on the turntable "Roller") and turns those slots' buttons
// from download to select. A download button (in the garage, or in the journey screen's combined download
// panel "multiple Download Panel") starts the content server protocol of DownloadController for one bundle;
// once saved, the new preview joins the garage and the journey screen refreshes its download rows.
//
// Fields with the same name in both controllers live here; the ones whose names differ (the category, the
// lists, the label sets, ...) live in the two classes, which hand them over through the virtual accessors.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/content/DownloadController.h"
#include "game/content/MenuViews.h"

class ModelDownloadController : public DownloadController {
public:
    static constexpr int kFirstDownloadable = 6;  // catalogue index of slot 7; per-slot button lists start there
    static constexpr const char* kCombinedPanel = "multiple Download Panel";

    bool downloadOn = true;  // idle: no transfer runs

    // --- scene ---
    engine::Ref<GarageView> _locomotiveEngineShowScript;  // the garage (LocomotiveEngineShow)
    engine::Ref<engine::Object> locomotivePanel;          // the garage panel, home of the progress panel
    // Per downloadable slot, entry 0 for slot 7 and 1 for slot 8.
    std::vector<engine::Ref<engine::Object>> _downloadButtonList, selectButtonList, _eyeList;
    std::shared_ptr<engine::Sprite> downloadActiveImg, downloadNonActiveImg, tryAgainDownload;
    engine::Ref<engine::Object> Roller;           // the garage's turntable; previews become its children
    engine::Ref<engine::Object> _progressObject;  // the garage's progress panel
    engine::Ref<engine::Object> warningObj;       // the short warning box ...
    engine::Ref<engine::Text> downloadingWarning;  // ... and its text

    // --- the current download ---
    engine::Ref<engine::Object> selectedButton;  // the button pressed to start it
    engine::Ref<engine::Image> selectedButtonImage;
    // The working label set, copied from the combined panel's set or the garage's set at the press.
    engine::Ref<engine::Image> progressFillbar;
    engine::Ref<engine::Text> ShowDownloadingTxt, ProgressPercentage, errorMsg;

    std::string requestApiURL, sucessApiURL;

    void start() override;

    // Button update: for each present catalogue file, its slot's eye and download buttons go, select comes.
    void HideEyeDownloadButton();
    // Loads a cached preview into the garage, hidden; false when the template cannot be had.
    bool GetSavedAssetBundle(const std::string& bundleName, int catalogueIndex);
    void WarningHideInvoke();

    // A label set of this kind and the panel that holds it, as references to the controller's own fields.
    struct LabelSet {
        engine::Ref<engine::Image>& bar;
        engine::Ref<engine::Text>& status;
        engine::Ref<engine::Text>& percentage;
        engine::Ref<engine::Text>& error;
        engine::Ref<engine::Object>& panel;
    };
    virtual LabelSet combinedLabels() = 0;  // the Jrny set / the JrnyC set
    virtual LabelSet garageLabels() = 0;    // the L set / the C set

protected:
    virtual ModelKind kind() const = 0;
    virtual const char* folder() const = 0;
    virtual const char* categoryCode() const = 0;
    // The file names of slots 7 and 8, for the catalogue built at start-up.
    virtual std::pair<const char*, const char*> downloadableFiles() const = 0;
    virtual std::vector<std::string>& catalogue() = 0;     // preEngineList / preCoachList
    virtual std::vector<std::string>& presentFiles() = 0;  // postEngineList / postCoachList
    virtual JourneyScreenView* journeyScreen() const = 0;
    virtual const char* completeText() const = 0;          // "Complete" / "Completed"
    virtual const char* combinedErrorText() const = 0;     // interruption text in the combined panel
    // The folders created at start-up when missing, besides the controller's own.
    virtual std::vector<const char*> foldersToCreate() const = 0;
    // Turns a fresh instance of a cached template into the garage preview; nullptr when it has no such part.
    virtual engine::Object* makePreview(engine::Object& instance) = 0;
    virtual void logSavedIndex(int /*catalogueIndex*/) {}

    // The start-up scan of the folder, then the button update.
    void startupScan();
    // The same for one slot (1..8): only the file named like its catalogue entry is taken.
    void singleSlotScan(int slot);
    void startDownload(const std::string& bundleName);
    void saveModel(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName);
    // Loads the preview of a saved download, shown when its slot is on show in the garage.
    void showAfterDownload(const std::string& bundleName, int catalogueIndex);

    Labels labels() override;
    float transferDelay() const override { return 2; }
    bool needsReachability() const override { return true; }
    void onTransferStarted() override;
    void onInterrupted() override;

private:
    void scan(int onlySlot);
    bool pressedInCombinedPanel() const;
    int catalogueIndex(const std::string& fileName);
    void setSlotButton(std::vector<engine::Ref<engine::Object>>& list, int catalogueIndex, bool shown);
    void warn(const std::string& text);
    engine::Object* loadPreview(const std::string& bundleName, int catalogueIndex, bool shown);
};
