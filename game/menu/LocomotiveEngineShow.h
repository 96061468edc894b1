#pragma once
// LocomotiveEngineShow — the garage view: which sub-panel is on show (locomotives or coaches), which slot's
// model stands on the turntable with its details card and selection bar, and the download marks of the
// downloadable slots 7 and 8 (preview mark, download button, select button). Slots 1-6 hold the built-in
// models the scene places on the turntable; the download controllers fill slots 7 and 8 from the cache.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/content/MenuViews.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine
class MenuCoachController;
class MenuLocomotiveController;
class MenuUIManager;

class LocomotiveEngineShow : public GarageView {
public:
    using List = std::vector<engine::Ref<engine::Object>>;

    int enginePanel = 1, coachPanel = 0;  // 1 for the sub-panel on show
    engine::Ref<engine::Object> _engineObject, _engineThumbObject, _engineDetailsObject;
    engine::Ref<engine::Object> _coachObject, _coachThumbObject, _coachdetailsObject;
    List newEngineList, newCoachList;                // model of each slot, index slot - 1; empty: not loaded
    List newEngineDetailsList, newCoachDetailsList;  // details card of each slot
    List selectionBarEngine, selectionBarCoach;
    List eyeListEngine, downloadListEngine, selectListEngine;  // marks of slots 7 and 8, index slot - 7
    List eyeListCoach, downloadListCoach, selectListCoach;
    int showingTrainNo = 0, showingCoachNo = 0;
    int previousSelectionEngine = 0, previousSelectionCoach = 0;
    std::shared_ptr<engine::Sprite> downloadActiveImg;
    // The two sub-panel tabs and their looks: the tab on show gets tabOn.
    engine::Ref<engine::Image> engineTab, coachTab;
    std::shared_ptr<engine::Sprite> tabOn, tabOff;
    engine::Ref<engine::Object> _warnPopUp;
    engine::Ref<MenuUIManager> _menuUIManger;
    engine::Ref<MenuLocomotiveController> locoController;
    engine::Ref<MenuCoachController> coachController;

    static constexpr const char* kDullDownloadSprite = "Download Dull";

    void start() override;

    // --- bound operations ---
    void SelectionOfEngineThumbNail(int selectionNo);
    void SelectionOfCoachThumbNail(int selectionNo);
    void EngineActiveButton();
    void CoachesActiveButton();
    void PlayNowButton();
    void BackButtonOnLocomotiveSection();
    void LocoDisposeManual();
    void CancelPopUp();
    // Keys and pad: the next or previous slot of the sub-panel on show, and the other sub-panel.
    void NextSlot();
    void PreviousSlot();
    void SwitchSubPanel();

    // --- GarageView ---
    std::vector<engine::Ref<engine::Object>>& slotModels(ModelKind kind) override;
    int shownSlot(ModelKind kind) const override;

private:
    struct Kind;
    Kind locomotives();
    Kind coaches();
    void showSlot(Kind k, int n);
    void disposeMarks(Kind k);
    void showSubPanel(bool engines);
    bool locomotiveIdle() const;
    bool coachIdle() const;
};
