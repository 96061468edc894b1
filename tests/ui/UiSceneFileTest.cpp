// The widgets and their events are built from scene data alone, wired to operations by name.
#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

using UiSceneFile = UiFixture;

// Events name their target by the id "game", not by the object's name. The brake's onPointerUp
// leaves out the component, and the test below still expects it to reach the UiProbe. The brake
// has no onClick entry, so a full press logs down and up but no click.
const char* kHud = R"({"objects": [
  {"id": "hud", "name": "HUD", "components": [
    {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortOrder": 2}}]},
  {"id": "game", "name": "GameController", "components": [{"type": "UiProbe"}]},
  {"id": "brake", "name": "Brake", "parent": "hud", "position": [-500, -250, 0], "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [160, 160]}},
    {"type": "Image", "fields": {"color": "#c62828", "cornerRadius": 80, "shadowSize": 12, "icon": "Brake"}},
    {"type": "Button", "fields": {"action": "Brake",
      "onPointerDown": [{"target": {"object": "game"}, "component": "UiProbe", "operation": "Down"}],
      "onPointerUp": [{"target": {"object": "game"}, "operation": "Up"}]}}]},
  {"id": "throttle", "name": "Throttle", "parent": "hud", "position": [500, 0, 0], "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [60, 400]}},
    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 55, "value": 10, "wholeNumbers": false,
      "direction": "BottomToTop", "axis": "Throttle",
      "onValueChanged": [{"target": {"object": "game"}, "component": "UiProbe", "operation": "Changed"}]}}]},
  {"id": "speed", "name": "Speed", "parent": "hud", "position": [0, 300, 0], "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [300, 80]}},
    {"type": "Text", "fields": {"text": "0 km/h", "fontSize": 48, "bold": true, "alignment": "MiddleCenter",
                                "color": [1, 1, 1, 1]}},
    {"type": "Tween", "fields": {"mode": "Scale", "from": 1, "to": 1.1, "duration": 0.3, "loops": -1}}]},
  {"id": "bar", "name": "Loading", "parent": "hud", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [600, 24]}},
    {"type": "Image", "fields": {"fillMethod": "Horizontal", "fillAmount": 0.25, "fillOrigin": 0}}]}
]})";

TEST_F(UiSceneFile, WidgetsFromSceneDataWorkLikeWidgetsMadeInCode) {
    ReadContext ctx;
    std::vector<Object*> roots = readObjects(*scene, Json::parse(kHud), ctx);
    // Runs what reading put off, so it comes after readObjects has made the objects and before the
    // widgets are used.
    ctx.runDeferred();
    // HUD and GameController have no parent; the other four objects name hud as theirs, so they
    // are not roots.
    ASSERT_EQ(roots.size(), 2u);
    // The loaded probe is a different object from the fixture's own, and the scene data's events
    // are wired to this one.
    auto* game = scene->find("GameController")->getComponent<UiProbe>();
    auto* slider = scene->find("Throttle")->getComponent<Slider>();
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(slider->maxValue, 55);
    EXPECT_EQ(scene->find("Speed")->getComponent<Text>()->text, "0 km/h");
    EXPECT_EQ(scene->find("Loading")->getComponent<Image>()->fillMethod, FillMethod::Horizontal);

    // Press and hold the brake by touch, then by its key.
    Input::injectPointerDown(at({-500, -250}));
    // The touch is down for two frames before release, at the brake's centre: at({-500, -250}) is
    // screen point (140, 110).
    frames(2);
    Input::injectPointerUp(at({-500, -250}));
    frames(1);
    // Space works the button through its action, Brake, so the key must raise the same down and up
    // as the touch.
    Input::injectKeyDown(Key::Space);
    frames(1);
    Input::injectKeyUp(Key::Space);
    frames(1);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"down", "up", "down", "up"}));

    // The slider's event reaches the game when code sets a new value.
    slider->setValue(30);
    // Setting the same value again must raise no event: four button calls plus one change make
    // five.
    slider->setValue(30);
    EXPECT_EQ(game->calls.back(), "changed");
    EXPECT_EQ(game->calls.size(), 5u);
}

TEST_F(UiSceneFile, TweenOperationsAreBindable) {
    ReadContext ctx;
    readObjects(*scene, Json::parse(kHud), ctx);
    ctx.runDeferred();
    Object* speed = scene->find("Speed");
    auto* tween = speed->getComponent<Tween>();
    // No frame runs between the calls and the checks, so Play and Pause must take effect at once.
    EXPECT_TRUE(TypeRegistry::instance().call(*tween, "Play"));
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_TRUE(TypeRegistry::instance().call(*tween, "Pause"));
    EXPECT_FALSE(tween->isPlaying());
}

TEST_F(UiSceneFile, EveryWidgetTypeIsRegisteredWithItsFields) {
    // EventSystem lists no fields, so only its registration is checked.
    const struct {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"Canvas", {"scaleMode", "referenceResolution", "matchWidthOrHeight", "sortOrder"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "sizeDelta"}},
        {"Image", {"color", "raycastTarget", "sprite", "fillMethod", "fillAmount", "preserveAspect", "cornerRadius"}},
        {"Text", {"color", "text", "fontSize", "alignment", "bold"}},
        {"Button", {"interactable", "onClick", "onPointerDown", "onPointerUp", "action"}},
        {"Slider", {"interactable", "minValue", "maxValue", "value", "wholeNumbers", "direction", "onValueChanged"}},
        {"Tween", {"mode", "from", "to", "duration", "loops", "onComplete"}},
        {"Panel", {"color", "cornerRadius", "shadowSize", "fillAmount"}},
        {"EventSystem", {}},
    };
    for (const auto& c : cases) {
        const TypeInfo* info = TypeRegistry::instance().find(c.type);
        // Stops here on an unknown type, since the field loop reads through info.
        ASSERT_NE(info, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(info->field(f), nullptr) << c.type << "." << f;
    }
}

TEST_F(UiSceneFile, UnknownIconNameIsAClearError) {
    const char* bad = R"({"objects": [{"id": "x", "components": [{"type": "Image", "fields": {"icon": "Banana"}}]}]})";
    ReadContext ctx;
    try {
        readObjects(*scene, Json::parse(bad), ctx);
        // Reached only if loading did not throw; another exception type would pass the handler
        // below and fail the test as well.
        FAIL() << "expected a load error";
    } catch (const LoadError& e) {
        // The message has to quote the offending name, so that whoever edits the scene can find
        // it.
        EXPECT_NE(std::string(e.what()).find("Banana"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine::test
