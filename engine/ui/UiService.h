#pragma once
// engine::UiService — runs the UI of the running scenes each frame.
//
// beginFrame: lays out every active canvas, routes this frame's touches (engine::Input) to buttons and
//   sliders by hit testing, and presses buttons / moves sliders bound to KeyMap actions. Add the service
//   after the InputService so that it sees this frame's input.
// drawOverlay(w, h): lays out again (game code may have moved things), builds the draw lists with Dear ImGui
//   (background draw list only: no ImGui windows) and draws them with the OpenGL 3 back end. Register it as
//   the window's UI overlay, called after the 3D cameras.
// render: without an overlay (no window), lays out again and gives buttons their state's colours as on screen,
//   but builds no draw lists (nothing would draw them); buildDrawData does that on request.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiLayout.h"

struct ImGuiContext;
struct ImDrawData;

namespace engine {

class Selectable;
class Button;
class UiFonts;
class UiTextureCache;

class UiService : public Service {
public:
    explicit UiService(const std::string& fontDirectory = "/usr/share/fonts/truetype/dejavu");
    ~UiService() override;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    void beginFrame(Runtime& runtime) override;
    void render(Runtime& runtime) override;
    // The overlay: needs the GL context current. `width`, `height`: drawable size in px.
    void drawOverlay(int width, int height);
    // Frees what the overlay made in the GL context (the back end's objects and data, sprite textures); call it
    // while that context is still current, before the window closes. The next drawOverlay starts afresh.
    void releaseGl();
    // Registers drawOverlay as `render`'s overlay at `order`, with releaseGl as its release. The service must
    // outlive `render` or remove the overlay (by the returned id) before it goes.
    int attachTo(RenderService& render, int order);

    // Screen size used without a window (px); the overlay keeps it up to date otherwise.
    void setScreenSize(Vec2 size) { screen_ = size; }
    Vec2 screenSize() const { return screen_; }

    // Lays out the UI of the current runtime's scenes for the current screen size.
    void layout(Runtime& runtime);
    const UiLayout& lastLayout() const { return layout_; }
    // Lays out and builds this frame's draw lists (no GL needed). Valid until the next call.
    const ImDrawData* buildDrawData(Runtime& runtime);
    // Width (px) of `text` set on one line at `pixelSize` in the face the UI draws it with; for checking that
    // labels fit their boxes.
    float measureText(const std::string& text, float pixelSize, bool bold) const;

private:
    struct Press {
        Ref<Selectable> target;
        UiRect rect;  // where the target was when pressed, for sliders dragged off their track
    };
    std::vector<Scene*> scenes(Runtime& runtime) const;
    void ensureEventSystem(Runtime& runtime);
    void routeTouches();
    void pressAt(int fingerId, Vec2 position);
    void routeActions(float seconds);
    void applyTints();
    void paint();

    ImGuiContext* context_ = nullptr;
    std::unique_ptr<UiFonts> fonts_;
    std::unique_ptr<UiTextureCache> textures_;
    UiLayout layout_;
    Vec2 screen_{1280, 720};
    std::map<int, Press> presses_;                // by finger id
    std::map<Button*, Ref<Button>> actionHeld_;   // buttons held down by their key action
    bool glReady_ = false;
    bool overlayDrives_ = false;
};

}  // namespace engine
