#pragma once
// The HUD's signal, found by tag: the frame ("signal"), the red and green lamps ("redlight", "greenlight"),
// each an image whose object carries its pulse (a Tween), and the stop-train message, the fourth child (index 3)
// of the green lamp's parent. Shared by the red-signal point, the signal and the AI-train start point.
namespace engine {
class Image;
class Object;
class Scene;
}  // namespace engine

struct HudSignal {
    engine::Image* frame = nullptr;
    engine::Image* red = nullptr;
    engine::Image* green = nullptr;
    engine::Object* stopMessage = nullptr;

    // What the scene lacks stays null.
    static HudSignal find(const engine::Scene& scene);

    // Sets a signal behaviour's HUD fields (_Signal, _redLight, _greenLight) from the scene's.
    template <class B>
    static HudSignal findFor(B& behaviour, const engine::Scene& scene) {
        HudSignal hud = find(scene);
        behaviour._Signal = hud.frame;
        behaviour._redLight = hud.red;
        behaviour._greenLight = hud.green;
        return hud;
    }
};

// Shows or hides an image of the HUD; missing images are passed over.
void showImage(engine::Image* image, bool shown);
// Plays or pauses the pulse on an image's object.
void pulse(engine::Image* image, bool on);
