/*
 * Owns the window, the OpenGL context and the renderer, and drives one frame in three steps:
 * beginFrame polls events, render draws and presents, endFrame sleeps off the rest of the frame
 * time. Cameras of the active and persistent scenes draw first, into the frame itself or a
 * separate scene image, and overlays then draw on top at full size. The frame under construction
 * is published through building_, which lets a pending screenshot read it before the swap. GL
 * objects live only between open and close, and close releases them while the context still
 * exists.
 */
#include "engine/render/RenderService.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"

namespace engine {
RenderService::~RenderService() { close(); }

bool RenderService::open(const WindowSettings& settings, std::string& error) {
    // A second call while open succeeds and ignores the new settings.
    if (isOpen()) return true;
    headless_ = settings.headless;
    // Keeping frames is what lets readPixels work between frames, so headless runs get it
    // regardless of the setting.
    keepFrames_ = settings.headless || settings.keepFrames;
    // Headless runs need no display: SDL's offscreen driver gives a GL context on Mesa's software renderer.
    if (headless_ && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError() +
                (headless_ ? "" : " (no display? run with --headless)");
        return false;
    }
    // SDL applies these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // No high-DPI drawable: pointer events and the drawable then share one pixel grid, which the UI relies on.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (headless_) flags |= SDL_WINDOW_HIDDEN;
    if (settings.resizable && !headless_) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen && !headless_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        // close() shuts the video system down only when there is a window, so this path has to do
        // it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // Creating the context also makes it current, which epoxy needs to report a version; 33 means
    // 3.3. The message is built before close(), because that call resets context_.
    if (!context_ || epoxy_gl_version() < 33) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + (context_ ? "version too old" : SDL_GetError());
        close();
        return false;
    }
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->init(error)) {
        close();
        return false;
    }
    fullscreen_ = settings.fullscreen && !headless_;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is capped by the driver: 8 samples on a driver that allows 4 become 4, and 0
    // leaves multisampling off.
    antialiasing_ = std::clamp(settings.antialiasing, 0, int(maxSamples));
    setVSync(settings.vsync && !headless_);
    const std::string rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = isSoftwareRenderer(rendererName);
    fitted_ = software_ && settings.fitLevelsToRenderer;
    const bool automatic = settings.qualityLevel == WindowSettings::kAutomaticQuality;
    // This comes after renderer_ is created and fitted_ is set, so the level chosen here reaches
    // the renderer at once.
    setQualityLevel(automatic ? defaultQualityLevel(software_) : settings.qualityLevel);
    Log::info(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " + rendererName +
              ", quality " + std::to_string(quality_) + (automatic ? " (the renderer's default)" : "") +
              (fitted_ ? ", levels fitted to a software renderer" : ""));
    frameStart_ = SDL_GetPerformanceCounter();
    return true;
}

// Handles a partly failed open() and repeated calls, since each handle is tested before use and
// nulled afterwards. The order matters: overlay resources, the fence, the renderer and the targets
// all need the context, and the context needs its window.
void RenderService::close() {
    if (context_) {
        // GL deletes act on whichever context is current, and that may not be this one by now.
        SDL_GL_MakeCurrent(window_, context_);
        std::vector<OverlayEntry> now = overlays_;  // copied: a release may remove overlays
        for (const OverlayEntry& o : now)
            if (o.release) o.release();
        if (lastFrame_) glDeleteSync(lastFrame_);
        lastFrame_ = nullptr;
        renderer_.reset();
        release(scene_);
        release(frame_);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    drawn_ = false;
}

const RenderStats& RenderService::stats() const {
    // A static empty value gives callers a valid reference even when no renderer exists.
    static const RenderStats none;
    return renderer_ ? renderer_->stats() : none;
}

Renderer& RenderService::renderer() {
    assert(renderer_ && "RenderService::renderer() needs an open window");
    return *renderer_;
}

void RenderService::beginFrame(Runtime& runtime) {
    // Taken before the events are handled, so the time they cost counts towards the frame limit in
    // endFrame.
    frameStart_ = SDL_GetPerformanceCounter();
    if (!isOpen()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) runtime.quit();
        // Ignoring key repeats stops a held F11 from flipping the mode over and over.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!fullscreen_);
        // Copy: a listener may add or remove listeners.
        std::vector<Listener> now = listeners_;
        // Listeners also receive the quit and F11 events handled above. One removed during this
        // event is still called for it; one added starts with the next event.
        for (const Listener& l : now) l.fn(e);
    }
}

int RenderService::addEventListener(EventListener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void RenderService::removeEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// The release callback runs from close() with the context current. removeOverlay drops the entry
// without calling it. Ids come from the same counter as listener ids.
int RenderService::addOverlay(int order, Overlay overlay, std::function<void()> release) {
    OverlayEntry entry{nextId_, order, std::move(overlay), std::move(release)};
    // Keeps the list sorted by order, with equal orders in the sequence they were added. With 0,
    // 10, 10 present, a new 10 goes last and so draws on top, while a 5 goes between 0 and the
    // first 10.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    overlays_.insert(at, std::move(entry));
    return nextId_++;
}

void RenderService::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& o) { return o.id == id; });
}

// Creates the GL names once and reallocates storage only when the size or sample count changes, so
// calling it every frame is cheap. A sample count of 0 gives ordinary single-sampled storage.
void RenderService::resize(Target& t, int width, int height, int samples) {
    if (t.fbo && t.width == width && t.height == height && t.samples == samples) return;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenRenderbuffers(1, &t.colour);
        glGenRenderbuffers(1, &t.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, t.colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.width = width;
    t.height = height;
    t.samples = samples;
}

void RenderService::release(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.colour) glDeleteRenderbuffers(1, &t.colour);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroed names make a second release harmless and make the next resize() start afresh.
    t = {};
}

void RenderService::renderCameras(Runtime& runtime, const Target& target) {
    // Both worlds exist from here on, so a component handed from one to the other still draws this frame.
    std::vector<RenderWorld*> worlds{&runtime.activeScene().system<RenderWorld>(),
                                     &runtime.persistentScene().system<RenderWorld>()};
    std::vector<Camera*> cameras;
    for (RenderWorld* w : worlds) w->cameras.forEach(w->scene(), [&](Camera& c) { cameras.push_back(&c); });
    // Lower depths draw first, so higher ones end up over them. Being stable, the sort keeps
    // cameras of equal depth in collection order, the active scene's before the persistent
    // scene's.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    // Whatever the overlays left behind must not mask this clear.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Cleared once for the whole frame, so the target is black even when there is no camera.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The active scene's settings win over the persistent scene's; with neither, the renderer
    // receives a null pointer.
    RenderSettings* settings = RenderSettings::find(runtime.activeScene());
    if (!settings) settings = RenderSettings::find(runtime.persistentScene());
    for (Camera* c : cameras) renderer_->renderCamera(*c, worlds, settings, target.fbo, target.width, target.height);
}

void RenderService::render(Runtime& runtime) {
    if (!isOpen()) return;
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    if (width_ <= 0 || height_ <= 0) return;  // minimised
    waitForLastFrame();
    renderer_->beginFrame();
    // The frame is built in an image of its own only where it is read back after it is shown; a window
    // otherwise gets it straight into its back buffer, which spares a copy of every pixel.
    if (keepFrames_) resize(frame_, width_, height_, 0);
    // Framebuffer 0 is the window's back buffer. This Target only describes it and owns no GL
    // objects, so it must not go through resize() or release().
    const Target window{0, 0, 0, width_, height_, 0};
    const Target& shown = keepFrames_ ? frame_ : window;
    // May point at the local above, so it has to be reset before this function returns.
    building_ = &shown;
    // The scene gets its own image when it is drawn smaller or multisampled; either way it is then copied
    // (scaled up, or resolved) into the frame. A multisampled copy cannot scale, so smoothing needs full size.
    float scale = renderer_->quality().resolutionScale;
    bool scaled = scale < 0.999f;
    int samples = !scaled && renderer_->quality().multisample ? antialiasing_ : 0;
    bool separate = scaled || samples > 0;
    // At scale 0.5 a 1281 x 721 window gives a 640 x 360 scene image. The lower bound of 1 keeps a
    // tiny window from asking for an empty one.
    if (separate)
        resize(scene_, std::max(1, int(float(width_) * scale)), std::max(1, int(float(height_) * scale)), samples);

    renderCameras(runtime, separate ? scene_ : shown);
    if (separate) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shown.fbo);
        // Only colour is copied, so in this case overlays do not find the scene's depth in the
        // frame.
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // An overlay removed by another one still draws this frame, and one added waits for the next.
    // The copy also keeps a callback alive while it removes itself.
    runningOverlays_ = overlays_;  // an overlay may add or remove overlays
    for (const OverlayEntry& o : runningOverlays_) {
        // Bound again for each overlay, because the previous one may have left another framebuffer
        // or viewport set.
        glBindFramebuffer(GL_FRAMEBUFFER, shown.fbo);
        glViewport(0, 0, width_, height_);
        o.fn(width_, height_);
    }
    drawn_ = true;
    // Must run before the swap, after which the back buffer's contents are undefined, and after
    // drawn_ is set, which readPixels checks.
    writePendingScreenshot();

    if (keepFrames_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window_);
    building_ = nullptr;
    // Signals once the GPU has finished everything issued so far; the next render() waits on it
    // before drawing.
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// A driver that does not wait at the swap (a software renderer without a display) would otherwise queue
// frame after frame, each holding its own copies of what it draws.
void RenderService::waitForLastFrame() {
    if (!lastFrame_) return;
    // The timeout is in nanoseconds, so a stalled GPU holds the frame for at most one second and
    // drawing then goes on. The flush bit makes sure the fence is actually submitted; otherwise
    // the wait could run to its timeout.
    glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
    glDeleteSync(lastFrame_);
    lastFrame_ = nullptr;
}

void RenderService::endFrame(Runtime&) {
    // A target of zero or less means no limit, and headless runs go as fast as they can.
    if (!isOpen() || headless_ || targetFrameRate_ <= 0) return;
    double frequency = double(SDL_GetPerformanceFrequency());
    double elapsed = double(SDL_GetPerformanceCounter() - frameStart_) / frequency;
    // At 60 frames a second with 10 ms spent, 6.67 ms remain and the delay is cut to 6 whole
    // milliseconds.
    double wait = 1.0 / double(targetFrameRate_) - elapsed;
    if (wait > 0.0005) SDL_Delay(Uint32(wait * 1000.0));
}

// Only one request is held: a later path replaces an earlier one, and the file is written during
// the next render() that draws.
void RenderService::requestScreenshot(const std::string& path) { screenshotPath_ = path; }

void RenderService::writePendingScreenshot() {
    if (screenshotPath_.empty()) return;
    std::string error;
    if (saveScreenshot(screenshotPath_, error))
        Log::info("Screenshot written to " + screenshotPath_);
    else
        Log::error(error);
    // Cleared after a failure too, so a bad path is reported once instead of every frame.
    screenshotPath_.clear();
}

bool RenderService::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    // Without a kept frame only the one being built (a pending screenshot) can be read.
    const Target* source = building_ ? building_ : keepFrames_ ? &frame_ : nullptr;
    // On failure the output arguments are left untouched.
    if (!isOpen() || !drawn_ || !source) return false;
    width = source->width;
    height = source->height;
    std::vector<std::uint8_t> raw(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // OpenGL's rows start at the bottom; images start at the top.
    rgba.resize(raw.size());
    // Rows are copied in reverse: with a height of 3, image row 0 comes from raw row 2 and row 2
    // from raw row 0.
    std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + std::size_t(height - 1 - y) * row, row, rgba.data() + std::size_t(y) * row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque whatever was blended
    return true;
}

bool RenderService::saveScreenshot(const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        error = "screenshot " + path + ": no frame has been drawn";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "screenshot " + path + ": cannot write the file";
        return false;
    }
    return true;
}

void RenderService::setQualityLevel(int level) {
    // The level is remembered even without a renderer, though open() later replaces it with the
    // one from its settings.
    quality_ = std::clamp(level, 0, kQualityLevels - 1);
    if (renderer_) renderer_->setQuality(qualitySettings());
}

void RenderService::setVSync(bool on) {
    vsync_ = on;
    if (!isOpen()) return;
    // Adaptive sync first, plain sync if the driver has no adaptive mode.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void RenderService::setFullscreen(bool on) {
    fullscreen_ = on;
    // Desktop fullscreen keeps the display's resolution. The targets need no change here, because
    // render() reads the drawable size each frame.
    if (window_ && !headless_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
