#pragma once
// MenuLocomotiveController — downloads locomotive slots 7 and 8 ("wdm3a_engine", "wdp_engine") into
// "/AllLoco/" and shows them in the garage (see ModelDownloadController). Category "1". Its previews are
// whole instances of the template, kinematic, with their first light and every camera switched off. It also
// creates "/AllCoach/" at start-up.
#include "game/content/ModelDownloadController.h"

class MenuLocomotiveController : public ModelDownloadController {
public:
    std::shared_ptr<engine::HttpRequest> wwwEngine;
    std::vector<std::string> preEngineList;   // the catalogue: "element1".."element6" and the two files
    std::vector<std::string> postEngineList;  // ".assetBundles" files found in the folder; only grows

    // The label set inside the journey screen's combined download panel, and the garage's.
    engine::Ref<engine::Image> progressFillbarJrny, progressFillbarL;
    engine::Ref<engine::Text> ShowDownloadingTxtJrny, ProgressPercentageJrny, errorMsgJrny;
    engine::Ref<engine::Text> ShowDownloadingTxtL, ProgressPercentageL, errorMsgL;
    engine::Ref<engine::Object> _progressObjectJrny, _progressObjectL;

    engine::Ref<JourneyScreenView> _jrnyLockUnlkScript;

    std::string locoCatagoary, locoBundleID, locoURL;

    void CheckEngineDownloadedAsset() { startupScan(); }
    void CheckSingleEngineDownloadedAsset(int slot) { singleSlotScan(slot); }
    void EngineDownloader(const std::string& bundleName) { startDownload(bundleName); }
    void HitCoachAPI(const std::string& bundleName) { sendBundleRequest(bundleName); }
    engine::Routine EngineDownloadAssetCallBack(std::string bundleName) { return transferRoutine(std::move(bundleName)); }
    void SaveDownloadedEngineAsset(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName) {
        saveModel(transfer, bundleName);
    }
    void AfterDownloadShowEngine(const std::string& bundleName, int catalogueIndex) {
        showAfterDownload(bundleName, catalogueIndex);
    }
    void StopLocoCouroutine() { stopAllRoutines(); }

    LabelSet combinedLabels() override {
        return {progressFillbarJrny, ShowDownloadingTxtJrny, ProgressPercentageJrny, errorMsgJrny, _progressObjectJrny};
    }
    LabelSet garageLabels() override {
        return {progressFillbarL, ShowDownloadingTxtL, ProgressPercentageL, errorMsgL, _progressObjectL};
    }

protected:
    ProtocolState protocol() override {
        return {locoCatagoary, requestApiURL, sucessApiURL, locoBundleID, locoURL, wwwEngine, downloadOn};
    }
    ModelKind kind() const override { return ModelKind::Locomotive; }
    const char* folder() const override;
    const char* categoryCode() const override { return "1"; }
    std::pair<const char*, const char*> downloadableFiles() const override {
        return {"wdm3a_engine.assetBundles", "wdp_engine.assetBundles"};
    }
    std::vector<std::string>& catalogue() override { return preEngineList; }
    std::vector<std::string>& presentFiles() override { return postEngineList; }
    JourneyScreenView* journeyScreen() const override { return _jrnyLockUnlkScript.get(); }
    const char* completeText() const override { return "Complete"; }
    const char* combinedErrorText() const override { return "Engine Download Intrupped"; }
    std::vector<const char*> foldersToCreate() const override;
    engine::Object* makePreview(engine::Object& instance) override;
    void logSavedIndex(int catalogueIndex) override;
    void saveDownloaded(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName) override {
        SaveDownloadedEngineAsset(transfer, bundleName);
    }
};
