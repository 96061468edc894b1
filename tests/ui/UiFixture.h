/*
 * Gives UI tests a live scene in which injected input passes through the input and UI services to
 * the widgets, and from a widget's event bindings to a probe that logs the calls. Set-up clears
 * the global input state and attaches both services before it makes the canvas and the probe,
 * which the element and button helpers build on. A test then injects input, runs frames and reads
 * the probe's log.
 */
#pragma once
// A running scene with a 1280x720 canvas, the input and UI services, and a probe behaviour whose operations
// record how UI events reached them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiService.h"

namespace engine::test {

class UiProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    std::string selectedWhenCalled;

    void Click() { record("click"); }
    void Down() { record("down"); }
    void Up() { record("up"); }
    void Changed() { record("changed"); }
    void Done() { record("done"); }

private:
    void record(const std::string& what) {
        calls.push_back(what);
        // The event system may be absent or have nothing selected; both leave an empty string.
        // Each call overwrites the name, so only the selection at the latest call is kept.
        EventSystem* events = EventSystem::current();
        Object* selected = events ? events->currentSelectedGameObject() : nullptr;
        selectedWhenCalled = selected ? selected->name() : "";
    }
};

inline void registerUiTestTypes() {
    // The registry is shared by the whole process while SetUp runs for every test, so this flag
    // lets the registration happen once.
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::instance();
    registerUiTypes(r);
    r.type<UiProbe>("UiProbe")
        .op("Click", &UiProbe::Click)
        .op("Down", &UiProbe::Down)
        .op("Up", &UiProbe::Up)
        .op("Changed", &UiProbe::Changed)
        .op("Done", &UiProbe::Done);
}

inline EventBinding binding(UiProbe* probe, const std::string& operation) {
    EventBinding b;
    b.target = &probe->object();
    // The component name has to match the name UiProbe is registered under, and the operation one
    // of its op names, as the wiring goes by strings.
    b.component = "UiProbe";
    b.operation = operation;
    return b;
}

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        registerUiTestTypes();
        Input::reset();
        scene = &rt.resetScene();
        rt.addService(&input);
        rt.addService(&ui);
        ui.setScreenSize({1280, 720});
        canvas = scene->createObject("Canvas")->addComponent<Canvas>();
        probe = scene->createObject("Probe")->addComponent<UiProbe>();
    }
    void TearDown() override {
        // Services leave in the reverse of the order they joined, while all the members are still
        // alive; ui and input are destroyed before rt, being declared after it.
        rt.removeService(&ui);
        rt.removeService(&input);
        Input::reset();
    }

    // A UI element under `parent` (the canvas when null), anchored at the parent's centre.
    RectTransform* element(const std::string& name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object* o = scene->createObject(name, parent ? parent : &canvas->object());
        auto* r = o->addComponent<RectTransform>();
        r->sizeDelta = size;
        r->setAnchoredPosition(position);
        return r;
    }
    Button* button(const std::string& name, Vec2 position, Vec2 size = {200, 100}, Object* parent = nullptr) {
        Object* o = &element(name, position, size, parent)->object();
        o->addComponent<Image>()->cornerRadius = 16;
        auto* b = o->addComponent<Button>();
        b->onClick.push_back(binding(probe, "Click"));
        b->onPointerDown.push_back(binding(probe, "Down"));
        b->onPointerUp.push_back(binding(probe, "Up"));
        return b;
    }
    void frames(int n = 1) {
        // Each step is a sixtieth of a second, so frames(2) advances 1/30 s.
        for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
    }
    // Screen point of a canvas-unit position relative to the screen centre (canvas scale 1 at 1280x720).
    static Vec2 at(Vec2 fromCentre) { return Vec2(640, 360) + fromCentre; }

    Runtime rt;
    InputService input;
    UiService ui;
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;
    UiProbe* probe = nullptr;
};

}  // namespace engine::test
