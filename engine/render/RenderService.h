#pragma once
// engine::RenderService — the window, the OpenGL context and the frame's drawing, as a Runtime service.
//
// beginFrame(): polls SDL's events once and hands each to the listeners (input, UI); a quit request
//   (window closed) calls Runtime::quit(); F11 toggles full screen.
// render(): every enabled camera of the active and the persistent scene, lowest depth first, into the scene
//   image (at the quality level's resolution scale); then the overlays (the UI) by order at full resolution
//   into the frame image; then a pending screenshot is written and the frame is shown.
// endFrame(): holds the target frame rate (windowed runs only; headless runs go as fast as they can).
//
// Overlays and listeners run with the frame's framebuffer bound and its full size as viewport: draw into the
// bound framebuffer (the window's own, 0, when frames are not kept), do not bind another.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

struct WindowSettings {
    std::string title = "Railcab";
    int width = 1280;   // px
    int height = 720;   // px
    bool headless = false;  // hidden window; picks SDL's offscreen video driver unless SDL_VIDEODRIVER is set
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    static constexpr int kAutomaticQuality = -1;
    int qualityLevel = 2;   // 0..2, or kAutomaticQuality: the renderer's default (defaultQualityLevel)
    // The levels fitted to a software renderer when the driver is one (RenderQuality.h); off, every driver
    // gets the GPU's levels (render tests compare drawings level by level).
    bool fitLevelsToRenderer = false;
    int antialiasing = 4;   // samples per pixel of the 3D scene at the highest quality level; 0 = off
    // The last frame stays readable after it was shown (saveScreenshot, readPixels). Always so for headless
    // windows; a visible window otherwise draws straight into its back buffer.
    bool keepFrames = false;
};

class RenderService : public Service {
public:
    static constexpr int kQualityLevels = QualitySettings::kLevels;
    using EventListener = std::function<void(const SDL_Event&)>;
    using Overlay = std::function<void(int width, int height)>;  // drawable size in px

    RenderService() = default;
    ~RenderService() override;
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    // Creates the window and an OpenGL 3.3 core context. False with a message when no display or GL is there.
    bool open(const WindowSettings& settings, std::string& error);
    void close();
    bool isOpen() const { return context_ != nullptr; }

    void beginFrame(Runtime& runtime) override;
    void render(Runtime& runtime) override;
    void endFrame(Runtime& runtime) override;

    // Returns an id for removal. Listeners are called in the order they were added.
    int addEventListener(EventListener listener);
    void removeEventListener(int id);
    // Overlays draw after the cameras, lowest order first. `release`, when given, runs in close() while the GL
    // context is still current, so the overlay can free what it made in it (close() also runs at destruction).
    int addOverlay(int order, Overlay overlay, std::function<void()> release = {});
    void removeOverlay(int id);

    // Writes the frame drawn by the next render() as a PNG file (errors are logged).
    void requestScreenshot(const std::string& path);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // Writes the last frame now; false with `error` when nothing was drawn yet, frames are not kept, or the
    // file cannot be written.
    bool saveScreenshot(const std::string& path, std::string& error) const;
    // The last frame (or, during render(), the one being built) as RGBA8, first row at the top.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // The size of the frame in pixels (the window's drawable size).
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

    // 0 low, 1 medium, 2 high (engine/render/RenderQuality.h); clamped to 0..2.
    void setQualityLevel(int level);
    int qualityLevel() const { return quality_; }
    // True when the driver draws on the CPU (known once open).
    bool softwareRenderer() const { return software_; }
    // The settings the current level stands for.
    QualitySettings qualitySettings() const { return QualitySettings::forLevel(quality_, fitted_); }
    void setVSync(bool on);
    bool vsync() const { return vsync_; }
    // Frames per second to hold in windowed runs; 0 or less = no limit.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    // Counts of the last frame (all zero while closed).
    const RenderStats& stats() const;
    // Only while open.
    Renderer& renderer();

private:
    struct Target {
        GLuint fbo = 0, colour = 0, depth = 0;
        int width = 0, height = 0;
        int samples = 0;
    };
    struct Listener {
        int id;
        EventListener fn;
    };
    struct OverlayEntry {
        int id;
        int order;
        Overlay fn;
        std::function<void()> release;
    };
    static void resize(Target& t, int width, int height, int samples);
    static void release(Target& t);
    void renderCameras(Runtime& runtime, const Target& target);
    void writePendingScreenshot();
    void waitForLastFrame();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
    bool keepFrames_ = false;
    bool vsync_ = true;
    bool fullscreen_ = false;
    int quality_ = 2;
    bool software_ = false;
    bool fitted_ = false;  // levels fitted to a software renderer
    int antialiasing_ = 0;  // samples, 0 = off
    int targetFrameRate_ = 0;
    int width_ = 0, height_ = 0;
    bool drawn_ = false;
    std::uint64_t frameStart_ = 0;  // SDL performance counter at the start of the frame

    std::unique_ptr<Renderer> renderer_;  // lives exactly as long as the GL context
    Target scene_, frame_;
    const Target* building_ = nullptr;  // the frame's target during render()
    GLsync lastFrame_ = nullptr;        // done when the driver has drawn the last frame
    std::vector<Listener> listeners_;
    std::vector<OverlayEntry> overlays_, runningOverlays_;
    int nextId_ = 1;
    std::string screenshotPath_;
};

}  // namespace engine
