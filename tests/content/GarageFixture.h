/*
 * Builds a small menu scene in code, so that tests can drive the locomotive and coach download
 * controllers without a generated scene. SetUp makes the shared objects, and the two add functions
 * then create a controller and pass it through `wire`, which gives it its own buttons and labels.
 * A test next runs a frame for the start-up scan, points the controller at a server with serverAt,
 * selects a button with `press` and calls the downloader. Both controllers share one garage,
 * progress panel, warning box and journey screen, so what one does there is visible beside the
 * other.
 */
#pragma once
// The menu around the locomotive and coach download controllers, made in code: a garage (its slot model
// lists and the slot on show), the turntable, the garage panel with its progress panel, the per-slot buttons
// of slots 7 and 8, the combined download panel "multiple Download Panel" with one row per kind, the warning
// box, and a journey screen that records the refreshes it is asked for.
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/MenuViews.h"
#include "tests/content/ContentFixture.h"

namespace content_test {

// A garage with no behaviour of its own: it hands out its lists and reports the slot the test
// chose.
class FakeGarage : public GarageView {
public:
    // Eight empty references, one for each slot, with slot n at index n - 1. A controller fills
    // them through slotModels, which returns the list itself, and the tests read the result here.
    std::vector<engine::Ref<engine::Object>> engines = std::vector<engine::Ref<engine::Object>>(8);
    std::vector<engine::Ref<engine::Object>> coaches = std::vector<engine::Ref<engine::Object>>(8);
    // Slot numbers count from 1. By default slot 1 is on show, so a preview in slot 7 or 8 belongs
    // to a hidden slot until a test changes this.
    int showingTrain = 1, showingCoach = 1;
    std::vector<engine::Ref<engine::Object>>& slotModels(ModelKind k) override {
        return k == ModelKind::Locomotive ? engines : coaches;
    }
    int shownSlot(ModelKind k) const override { return k == ModelKind::Locomotive ? showingTrain : showingCoach; }
};

class RecordingJourneyScreen : public JourneyScreenView {
public:
    std::vector<std::pair<std::string, int>> refreshes;
    void ShowLoadButton(int) override {}
    // Records instead of refreshing, so a test can check the number of calls as well as their
    // arguments.
    void CheckAllJourneyDependencies(const std::string& route, int journey) override { refreshes.push_back({route, journey}); }
    void LoadLevelJourney() override {}
    engine::Object* selectedButtondownObject() const override { return nullptr; }
};

// One kind's buttons and labels.
struct KindUi {
    std::vector<engine::Button*> download, select, eye;  // slots 7 and 8
    engine::Button* combinedButton = nullptr;             // its row in the combined panel
    LabelSet garage, combined;
    engine::Object* garagePanel = nullptr;
    engine::Object* combinedPanel = nullptr;
};

// The set arrives by value, so these assignments can reach the controller only because its members
// refer to the controller's own fields.
inline void useLabels(ModelDownloadController::LabelSet set, const LabelSet& l, engine::Object* panel) {
    set.bar = l.bar;
    set.status = l.status;
    set.percentage = l.percentage;
    set.error = l.error;
    set.panel = panel;
}

class GarageFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::Object* events = scene().createObject("EventSystem");
        eventSystem = events->addComponent<engine::EventSystem>();
        garage = scene().createObject("Garage")->addComponent<FakeGarage>();
        roller = scene().createObject("Roller");
        locomotivePanel = scene().createObject("Locomotive Panel");
        progressObject = scene().createObject("Garage Progress", locomotivePanel);
        // Starts hidden, so finding it active shows that a garage download opened it.
        progressObject->setActive(false);
        combinedPanel = scene().createObject(ModelDownloadController::kCombinedPanel);
        journey = scene().createObject("Journey Screen")->addComponent<RecordingJourneyScreen>();
        warning = scene().createObject("Warning");
        warning->setActive(false);
        warningText = scene().createObject("Warning Text")->addComponent<engine::Text>();
        // Three separate sprite objects for the normal, busy and try-again faces. Tests compare
        // the pointers to see which one a button wears.
        activeImg = engine::Sprite::fromIcon(engine::Icon::None, {1, 1, 1, 1}, {0, 1, 0, 1});
        busyImg = engine::Sprite::fromIcon(engine::Icon::None, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1});
        retryImg = engine::Sprite::fromIcon(engine::Icon::None, {1, 1, 1, 1}, {1, 0, 0, 1});
    }

    // Each button starts with the normal face, against which a later change of sprite can be told.
    engine::Button* button(const std::string& name, engine::Object* parent) {
        engine::Object* o = scene().createObject(name, parent);
        o->addComponent<engine::Image>()->sprite = activeImg;
        return o->addComponent<engine::Button>();
    }

    // Wires `c`'s common fields and returns its kind's widgets.
    KindUi wire(ModelDownloadController& c, const std::string& kind) {
        KindUi ui;
        engine::Object* slots = scene().createObject(kind + " Slots", locomotivePanel);
        // The three lists grow together, so the same index means the same slot in each: 0 for slot
        // 7, 1 for slot 8. The controller's lists get the same objects in the same order.
        for (int slot : {7, 8}) {
            ui.download.push_back(button(kind + " Download " + std::to_string(slot), slots));
            ui.select.push_back(button(kind + " Select " + std::to_string(slot), slots));
            ui.eye.push_back(button(kind + " Eye " + std::to_string(slot), slots));
            // As in an empty cache: a slot offers its download until its model is there.
            ui.select.back()->object().setActive(false);
            c._downloadButtonList.push_back(&ui.download.back()->object());
            c.selectButtonList.push_back(&ui.select.back()->object());
            c._eyeList.push_back(&ui.eye.back()->object());
        }
        // This button hangs below the object named kCombinedPanel, while the slot buttons hang
        // below the locomotive panel, so a press in one place can be told from a press in the
        // other by its ancestors.
        engine::Object* row = scene().createObject(kind + " Row", combinedPanel);
        ui.combinedButton = button(kind + " Download", row);
        ui.garage = makeLabels(kind + " Garage");
        ui.combined = makeLabels(kind + " Combined");
        ui.garagePanel = scene().createObject(kind + " Garage Labels");
        ui.combinedPanel = scene().createObject(kind + " Combined Labels", row);
        c._locomotiveEngineShowScript = garage;
        c.locomotivePanel = locomotivePanel;
        c.Roller = roller;
        c._progressObject = progressObject;
        c.warningObj = warning;
        c.downloadingWarning = warningText;
        c.downloadActiveImg = activeImg;
        c.downloadNonActiveImg = busyImg;
        c.tryAgainDownload = retryImg;
        // Each kind has two separate label sets, so a test can see which panel a download wrote
        // to.
        useLabels(c.garageLabels(), ui.garage, ui.garagePanel);
        useLabels(c.combinedLabels(), ui.combined, ui.combinedPanel);
        return ui;
    }

    MenuLocomotiveController* addLocomotiveController() {
        auto* c = scene().createObject("Locomotive Downloads")->addComponent<MenuLocomotiveController>();
        // The wiring has to be done before the first frame, because the start-up scan already
        // switches these buttons and fills the garage.
        loco = wire(*c, "Locomotive");
        c->_jrnyLockUnlkScript = journey;
        return c;
    }
    MenuCoachController* addCoachController() {
        auto* c = scene().createObject("Coach Downloads")->addComponent<MenuCoachController>();
        coach = wire(*c, "Coach");
        c->_jrnyLockUnlkScriptC = journey;
        return c;
    }
    // The controller's endpoints follow the server, as if it had started with it set.
    void serverAt(ModelDownloadController& c, const std::string& base) {
        useServer(base);
        // The endpoints are worked out from the content settings, so useServer has to come first.
        c.requestApiURL = ContentSettings::requestEndpoint();
        c.sucessApiURL = ContentSettings::successEndpoint();
    }
    // A press of `b`: it becomes the selected UI object, as the event system makes it.
    void press(engine::Button* b) { eventSystem->setSelectedGameObject(&b->object()); }

    engine::EventSystem* eventSystem = nullptr;
    FakeGarage* garage = nullptr;
    RecordingJourneyScreen* journey = nullptr;
    engine::Object* roller = nullptr;
    engine::Object* locomotivePanel = nullptr;
    engine::Object* progressObject = nullptr;
    engine::Object* combinedPanel = nullptr;
    engine::Object* warning = nullptr;
    engine::Text* warningText = nullptr;
    std::shared_ptr<engine::Sprite> activeImg, busyImg, retryImg;
    KindUi loco, coach;
};

}  // namespace content_test
