/*
 * Turns touches and key actions into calls on Selectables, and turns the laid out elements into
 * ImGui draw data. The nodes in layout_ link the steps: hit testing, action routing, tinting and
 * painting all read them, so a layout has to run before each. Presses last over several frames in
 * presses_ and actionHeld_, which hold Refs because a widget can be destroyed while it is held.
 * ImGui calls work on this service's own context, which ContextScope swaps in and out. Once the
 * overlay draws, render steps aside.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTextureCache.h"

namespace engine {

namespace {

// Makes this service's ImGui context current for the rest of the call.
struct ContextScope {
    // May be null. Scopes nest: drawOverlay and buildDrawData both open one, and the inner one
    // puts context_ back, so the outer call goes on undisturbed.
    ImGuiContext* previous;
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
};

// The rectangle of `object` in the last layout (empty when it was not laid out: hidden or destroyed).
const UiNode* nodeOf(const UiLayout& layout, const Object* object) {
    // A linear scan by address. The result points into the layout's node list, so it must not be
    // kept past the next layout run.
    for (const UiNode& n : layout.nodes())
        if (n.object == object) return &n;
    return nullptr;
}

}  // namespace

UiService::UiService(const std::string& fontDirectory) {
    // Opened on null because the new context does not exist yet; its purpose is to remember the
    // caller's context and restore it on return.
    ContextScope scope(nullptr);
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    fonts_ = std::make_unique<UiFonts>(*io.Fonts, fontDirectory);
    textures_ = std::make_unique<UiTextureCache>();
}

UiService::~UiService() {
    ContextScope scope(context_);
    // GL objects can only be released while the window's context still exists.
    if (glReady_ && SDL_GL_GetCurrentContext()) {
        releaseGl();
    } else {
        if (glReady_) Log::error("UI: the window closed before the UI let go of its OpenGL objects (see UiService::attachTo)");
        // The cache's own destructor runs after this body; with no entries left it makes no GL
        // calls.
        textures_->forget();  // the context is gone and took the GL names with it
    }
    ImGui::DestroyContext(context_);
}

void UiService::releaseGl() {
    // Lets the overlay's release and the destructor both call this: the second call finds glReady_
    // false and returns.
    if (!glReady_) return;
    ContextScope scope(context_);
    ImGui_ImplOpenGL3_Shutdown();
    textures_ = std::make_unique<UiTextureCache>();  // the old one deletes its GL textures
    glReady_ = false;
}

int UiService::attachTo(RenderService& render, int order) {
    return render.addOverlay(order, [this](int width, int height) { drawOverlay(width, height); }, [this] { releaseGl(); });
}

std::vector<Scene*> UiService::scenes(Runtime& runtime) const { return {&runtime.persistentScene(), &runtime.activeScene()}; }

void UiService::layout(Runtime& runtime) { layout_.run(scenes(runtime), screen_); }

// Adds an EventSystem to the active scene only if none is current, the scene has an enabled canvas
// of its own, and it holds no EventSystem at all. A canvas that lives only in the persistent scene
// does not cause one to be made.
void UiService::ensureEventSystem(Runtime& runtime) {
    Scene& s = runtime.activeScene();
    if (EventSystem::current()) return;
    const auto& canvases = Canvas::enabledCanvases();
    if (std::none_of(canvases.begin(), canvases.end(), [&](Canvas* c) { return &c->object().scene() == &s; })) return;
    if (s.findComponent<EventSystem>(true)) return;  // there is one, just switched off
    s.createObject("EventSystem")->addComponent<EventSystem>();
}

void UiService::beginFrame(Runtime& runtime) {
    ensureEventSystem(runtime);
    layout(runtime);
    routeTouches();
    layout(runtime);  // operations run by the touches may have moved, shown or hidden elements
    routeActions(Time::unscaledDeltaTime());
}

// The hit element may be a child such as a label, so the Selectable is looked up through its
// parents. A touch on empty space, or on a widget that is not interactive, clears the selection
// and records no press.
void UiService::pressAt(int fingerId, Vec2 position) {
    const UiNode* hit = layout_.hit(position);
    Selectable* target = hit ? hit->object->getComponentInParent<Selectable>() : nullptr;
    EventSystem* events = EventSystem::current();
    if (!target || !target->isInteractive()) {
        if (events) events->setSelectedGameObject(nullptr);
        return;
    }
    const UiNode* own = nodeOf(layout_, &target->object());
    // The widget's own rectangle is preferred over that of the child that was hit, since drags are
    // measured against it.
    UiRect rect = own ? own->screen : hit->screen;
    if (events) events->setSelectedGameObject(&target->object());
    presses_[fingerId] = {target, rect};
    target->pointerDown(position, rect);
}

void UiService::routeTouches() {
    const std::vector<Touch> touches = Input::touches();  // copied: operations may inject input
    bool overUi = false;
    for (const Touch& t : touches) {
        overUi = overUi || layout_.hit(t.position) != nullptr;
        if (t.phase == TouchPhase::Began) {
            pressAt(t.fingerId, t.position);
            continue;
        }
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) continue;
        // Null once the widget has been destroyed; the press is then dropped without a pointerUp.
        Selectable* target = it->second.target.get();
        if (!target) {
            presses_.erase(it);
            continue;
        }
        if (t.phase == TouchPhase::Moved) target->pointerDrag(t.position, it->second.rect);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // An element missing from the current layout counts as not inside.
            const UiNode* now = nodeOf(layout_, &target->object());
            bool inside = now && now->screen.contains(t.position);
            // Left in the map, this press would be released a second time, as cancelled, once the
            // finger dropped out of the touch list.
            presses_.erase(it);
            // A held button always hears its release, even if it was hidden meanwhile.
            target->pointerUp(t.position, inside, t.phase == TouchPhase::Canceled);
        }
    }
    // Fingers that vanished without an end (input reset) release what they held.
    for (auto it = presses_.begin(); it != presses_.end();) {
        bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // Copied out first, because erasing the entry destroys the Ref stored in it.
        Ref<Selectable> target = it->second.target;
        it = presses_.erase(it);
        if (target) target->pointerUp({}, false, true);
    }
    if (EventSystem* events = EventSystem::current()) events->setPointerOverUi(overUi);
}

// Collects Refs before calling any widget, since a handler may destroy objects found in the nodes.
// Presses come before releases, so if getButtonDown is true while getButton is already false, the
// button gets its pointerDown and pointerUp in the same call.
void UiService::routeActions(float seconds) {
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<Slider>> sliders;
    for (const UiNode& n : layout_.nodes()) {
        for (Button* b : n.object->getComponents<Button>())
            if (!b->action.empty()) buttons.emplace_back(b);
        for (Slider* s : n.object->getComponents<Slider>())
            if (!s->axis.empty()) sliders.emplace_back(s);
    }
    for (const Ref<Button>& ref : buttons) {
        Button* b = ref.get();
        // A button already in actionHeld_ is skipped, so it gets no second pointerDown before its
        // release.
        if (!b || actionHeld_.count(b) || !b->isInteractive() || !Input::getButtonDown(b->action)) continue;
        actionHeld_[b] = ref;
        if (EventSystem* events = EventSystem::current()) events->setSelectedGameObject(&b->object());
        const UiNode* n = nodeOf(layout_, &b->object());
        UiRect rect = n ? n->screen : UiRect{};
        b->pointerDown(rect.center(), rect);
    }
    for (auto it = actionHeld_.begin(); it != actionHeld_.end();) {
        Button* b = it->second.get();
        if (b && Input::getButton(b->action)) {
            ++it;
            continue;
        }
        it = actionHeld_.erase(it);
        // A key has no position, so its release is reported as inside and not cancelled, wherever
        // the button is by now.
        if (b) b->pointerUp({}, true, false);
    }
    for (const Ref<Slider>& s : sliders)
        if (s) s->applyAxis(seconds);
}

void UiService::paint() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(1.f, screen_.x), std::max(1.f, screen_.y));
    // ImGui requires a time step above zero after its first frame, so a zero delta is passed as
    // 0.0001 s.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    ImGui::NewFrame();
    auto textureId = [this](const Texture& t) {
        // Without the GL back end sprites get a null id, which lets buildDrawData run with no GL
        // context.
        return glReady_ ? ImTextureID(std::intptr_t(textures_->idFor(t))) : ImTextureID(nullptr);
    };
    UiPainter painter(*ImGui::GetBackgroundDrawList(), screen_.y, *fonts_, textureId);
    // All tints are applied before the first node is painted, because a Selectable's targetGraphic
    // may sit on a node that is painted earlier.
    applyTints();
    for (const UiNode& n : layout_.nodes()) {
        const auto selectables = n.object->getComponents<Selectable>();
        UiPaintContext context{painter, n.screen, n.scale, n.alpha};
        for (const Graphic* g : n.object->getComponents<Graphic>())
            if (g->isActiveAndEnabled()) g->paint(context);
        for (const Selectable* s : selectables) s->paint(context);
    }
    ImGui::Render();
}

void UiService::applyTints() {
    for (const UiNode& n : layout_.nodes())
        for (Selectable* s : n.object->getComponents<Selectable>()) s->applyTint();
}

const ImDrawData* UiService::buildDrawData(Runtime& runtime) {
    ContextScope scope(context_);
    layout(runtime);
    paint();
    return ImGui::GetDrawData();
}

float UiService::measureText(const std::string& text, float pixelSize, bool bold) const {
    ContextScope scope(context_);
    ImFont* font = fonts_->pick(pixelSize, bold);
    if (!font || text.empty()) return 0;
    // FLT_MAX and a wrap width of 0 keep the text from being cut or wrapped.
    return font->CalcTextSizeA(pixelSize, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

void UiService::render(Runtime& runtime) {
    if (overlayDrives_) return;
    // Without a window nothing is drawn: the UI is laid out and its buttons take their colours as on screen,
    // but no draw lists are built.
    layout(runtime);
    applyTints();
}

void UiService::drawOverlay(int width, int height) {
    Runtime* runtime = Runtime::currentOrNull();
    if (!runtime || width <= 0 || height <= 0) return;
    ContextScope scope(context_);
    overlayDrives_ = true;
    screen_ = Vec2(width, height);
    Input::setScreenSize(screen_);
    if (!glReady_) {
        // Started here because this is where the GL context is known to be current. After a
        // failure glReady_ stays false, so the next call tries again, and clearing overlayDrives_
        // lets render keep laying out meanwhile.
        glReady_ = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!glReady_) {
            Log::error("UI: the OpenGL 3 back end could not start; the UI is not drawn");
            overlayDrives_ = false;
            return;
        }
    }
    ImGui_ImplOpenGL3_NewFrame();
    // Runs before the draw lists are built, so no name deleted here can appear in this frame's
    // draw data.
    textures_->collect();
    const ImDrawData* data = buildDrawData(*runtime);
    ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(data));
}

}  // namespace engine
