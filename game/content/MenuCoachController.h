/*
 * Fits the shared model download to coaches: the public methods forward to the base class, and the
 * overrides hand it this class's fields and constants. Protocol state and label sets travel as
 * references, so the base works on the fields here and not on copies. A finished transfer comes
 * back through saveDownloaded and SaveDownloadedCoachAsset to saveModel.
 */
#pragma once
// MenuCoachController — downloads coach slots 7 and 8 ("garibrath_coach", "humsafar_coach") into
// "/AllCoach/" and shows them in the garage (see ModelDownloadController). Category "2". Its preview is the
// third child of the template's instance (a single coach); the rest of the instance is destroyed at once.
#include "game/content/ModelDownloadController.h"

class MenuCoachController : public ModelDownloadController {
public:
    static constexpr int kPreviewChild = 2;

    std::shared_ptr<engine::HttpRequest> wwwCoach;
    std::vector<std::string> preCoachList;   // the catalogue: "element1".."element6" and the two files
    std::vector<std::string> postCoachList;  // ".assetBundles" files found in the folder; only grows

    engine::Ref<engine::Image> progressFillbarJrnyC, progressFillbarC;
    engine::Ref<engine::Text> ShowDownloadingTxtJrnyC, ProgressPercentageJrnyC, errorMsgJrnyC;
    engine::Ref<engine::Text> ShowDownloadingTxtC, ProgressPercentageC, errorMsgC;
    engine::Ref<engine::Object> _progressObjectJrnyC, _progressObjectC;

    engine::Ref<JourneyScreenView> _jrnyLockUnlkScriptC;

    std::string coachCatagoary, coachBundleID, coachURL;

    void CheckCoachDownloadedAsset() { startupScan(); }
    // Slots count from 1: 7 takes catalogue entry 6, "garibrath_coach.assetBundles". A 0 would
    // scan the whole folder, as at start-up.
    void CheckSingleCoachDownloadedAsset(int slot) { singleSlotScan(slot); }
    void CoachDownloader(const std::string& bundleName) { startDownload(bundleName); }
    // Sends the request without the name, network and idle checks that startDownload makes first,
    // and without choosing a button or label set.
    void HitCoachAPI(const std::string& bundleName) { sendBundleRequest(bundleName); }
    engine::Routine CoachDownloadAssetCallBack(std::string bundleName) { return transferRoutine(std::move(bundleName)); }
    void SaveDownloadedCoachAsset(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName) {
        saveModel(transfer, bundleName);
    }
    void AfterDownloadShowCoach(const std::string& bundleName, int catalogueIndex) {
        showAfterDownload(bundleName, catalogueIndex);
    }
    void StopCoachCouroutine() { stopAllRoutines(); }

    LabelSet combinedLabels() override {
        return {progressFillbarJrnyC, ShowDownloadingTxtJrnyC, ProgressPercentageJrnyC, errorMsgJrnyC, _progressObjectJrnyC};
    }
    LabelSet garageLabels() override {
        return {progressFillbarC, ShowDownloadingTxtC, ProgressPercentageC, errorMsgC, _progressObjectC};
    }

protected:
    // The order must follow ProtocolState: its first five members are all string references, so
    // two swapped fields would still compile.
    ProtocolState protocol() override {
        return {coachCatagoary, requestApiURL, sucessApiURL, coachBundleID, coachURL, wwwCoach, downloadOn};
    }
    // Picks the garage's coach list and its shown coach slot when the base places a preview.
    ModelKind kind() const override { return ModelKind::CoachSet; }
    const char* folder() const override;
    const char* categoryCode() const override { return "2"; }
    // Slot 7 first, then slot 8. The ending has to equal BundleCache::kExtension, because lookups
    // append that to a bare bundle name before searching the catalogue.
    std::pair<const char*, const char*> downloadableFiles() const override {
        return {"garibrath_coach.assetBundles", "humsafar_coach.assetBundles"};
    }
    std::vector<std::string>& catalogue() override { return preCoachList; }
    std::vector<std::string>& presentFiles() override { return postCoachList; }
    JourneyScreenView* journeyScreen() const override { return _jrnyLockUnlkScriptC.get(); }
    const char* completeText() const override { return "Completed"; }
    const char* combinedErrorText() const override { return "Oops! Download Intrupped"; }
    std::vector<const char*> foldersToCreate() const override;
    engine::Object* makePreview(engine::Object& instance) override;
    void saveDownloaded(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName) override {
        SaveDownloadedCoachAsset(transfer, bundleName);
    }
};
