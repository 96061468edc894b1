/*
 * Drives the game one frame at a time and swaps scenes near a frame's end. frame() advances the
 * clock, then takes the active scene and after it the persistent one through the phases, with the
 * services called around them. Load requests made during a frame only join a queue;
 * applySceneLoads() reads and activates them once both scenes have flushed their destroyed
 * objects. The phases hold raw scene pointers, so the active scene must not be replaced in the
 * middle of them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
}

// op is set for synchronous loads too, so applySceneLoads() can report into it without a check.
// prepared stays null until the scene has been read.
struct Runtime::PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    bool async = false;
    std::unique_ptr<Scene> prepared;
};

Runtime::Runtime() {
    assert(!g_current && "only one engine::Runtime may exist at a time");
    g_current = this;
    persistent_ = std::make_unique<Scene>(this, "DontDestroyOnLoad", -1);
    persistent_->start();
    active_ = std::make_unique<Scene>(this, "Untitled", -1);
    active_->start();
}

Runtime::~Runtime() {
    // The scenes go while g_current is still set, because onDestroy() code may ask for the current
    // Runtime.
    pendingLoads_.clear();
    active_.reset();
    persistent_.reset();
    g_current = nullptr;
}

Runtime& Runtime::current() {
    assert(g_current && "no engine::Runtime exists");
    return *g_current;
}

Runtime* Runtime::currentOrNull() { return g_current; }

// The whole tree around the object moves, not the object alone, since the persistent scene takes
// it in as one of its roots.
void Runtime::dontDestroyOnLoad(Object& object) {
    Object* root = object.root();
    if (&root->scene() == persistent_.get()) return;
    root->dontDestroyOnLoad_ = true;
    root->scene().transferTo(*root, *persistent_);
}

// ---------------------------------------------------------------- scenes

void Runtime::setBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }

int Runtime::buildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : int(it - buildList_.begin());
}

void Runtime::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::error("loadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    loadScene(buildList_[buildIndex]);
}

void Runtime::loadScene(const std::string& name) {
    auto load = std::make_unique<PendingLoad>();
    load->name = name;
    load->op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back(std::move(load));
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        auto op = std::make_shared<AsyncOperation>();
        op->failed = true;
        op->error = "no scene with build index " + std::to_string(buildIndex);
        Log::error("loadSceneAsync: " + op->error);
        return op;
    }
    return loadSceneAsync(buildList_[buildIndex]);
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(const std::string& name) {
    auto load = std::make_unique<PendingLoad>();
    load->name = name;
    load->async = true;
    load->op = std::make_shared<AsyncOperation>();
    auto op = load->op;
    pendingLoads_.push_back(std::move(load));
    return op;
}

// out is written only on success, so a failed read leaves the running scene as it was.
bool Runtime::readScene(const std::string& name, std::unique_ptr<Scene>& out, std::string& error) {
    if (!loader_) {
        error = "no scene loader is set";
        return false;
    }
    auto scene = std::make_unique<Scene>(this, name, buildIndexOf(name));
    if (!loader_(*scene, name, error)) return false;
    out = std::move(scene);
    return true;
}

void Runtime::activate(std::unique_ptr<Scene> scene) {
    // The old scene's objects get onDisable/onDestroy before the new scene wakes.
    active_.reset();
    active_ = std::move(scene);
    // Set before start(), so that awake() in the new scene already reads the new load time.
    clock_.sceneLoadTime = clock_.time;
    active_->start();
}

bool Runtime::loadSceneNow(const std::string& name, std::string& error) {
    std::unique_ptr<Scene> scene;
    if (!readScene(name, scene, error)) return false;
    activate(std::move(scene));
    return true;
}

Scene& Runtime::resetScene(const std::string& name, int buildIndex) {
    activate(std::make_unique<Scene>(this, name, buildIndex));
    return *active_;
}

void Runtime::applySceneLoads() {
    // Only the newest synchronous request matters; async ones keep their order.
    for (std::size_t i = 0; i < pendingLoads_.size();) {
        PendingLoad& load = *pendingLoads_[i];
        if (!load.prepared) {
            std::string error;
            if (!readScene(load.name, load.prepared, error)) {
                load.op->failed = true;
                load.op->error = error;
                load.op->done = true;
                Log::error("Scene \"" + load.name + "\" could not be loaded: " + error);
                // i is not advanced here: the next request has moved into this slot.
                pendingLoads_.erase(pendingLoads_.begin() + long(i));
                continue;
            }
            load.op->progress = 0.9f;
        }
        if (!load.async || load.op->allowSceneActivation) {
            // Both are taken out before the erase, which frees the entry that load refers to.
            // Start-up code run by activate() may then add to the queue.
            auto op = load.op;
            auto scene = std::move(load.prepared);
            pendingLoads_.erase(pendingLoads_.begin() + long(i));
            activate(std::move(scene));
            op->progress = 1;
            op->done = true;
            // The new scene starts next frame; later requests wait for the next frame's end.
            return;
        }
        // Reached only by an async load whose activation is held back. It keeps its prepared scene
        // in the queue, so later frames do not read it again.
        ++i;
    }
}

// ---------------------------------------------------------------- services

void Runtime::addService(Service* service) {
    if (std::find(services_.begin(), services_.end(), service) == services_.end()) services_.push_back(service);
}

void Runtime::removeService(Service* service) {
    services_.erase(std::remove(services_.begin(), services_.end(), service), services_.end());
}

// ---------------------------------------------------------------- the frame

void Runtime::runFixedSteps() {
    const double step = clock_.fixedDeltaTime;
    if (step <= 0) return;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is left for the next frame.
    // The small tolerance lets a step run when rounding leaves the sum just short of it.
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        float frameDelta = clock_.deltaTime;
        // Code called during the step reads the step length as its delta time; the frame's own
        // value is put back afterwards.
        clock_.deltaTime = float(step);
        clock_.fixedTime += step;
        clock_.inFixedStep = true;
        for (Scene* s : {active_.get(), persistent_.get()}) {
            s->fixedUpdate();
            s->resumeRoutines(WaitKind::FixedStep);
            s->stepSystems(float(step));
        }
        clock_.inFixedStep = false;
        clock_.deltaTime = frameDelta;
        // Behaviours created in this step get start() now, so the next step in the same frame can
        // already include them.
        active_->runPendingStarts();
        persistent_->runPendingStarts();
    }
}

void Runtime::frame(float realDeltaSeconds) {
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    // Counted before anything runs: a routine that suspends in this frame records this number and
    // waits for a higher one.
    clock_.frameCount++;
    clock_.unscaledDeltaTime = realDeltaSeconds;
    clock_.realTime += realDeltaSeconds;
    // Only scaled time is capped. With a real delta of 0.5, a maximum of 0.1 and a time scale of
    // 0.5, deltaTime is 0.05 while realTime still grows by 0.5.
    float capped = std::min(realDeltaSeconds, clock_.maximumDeltaTime);
    clock_.deltaTime = capped * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    accumulator_ += clock_.deltaTime;

    // A copy, so that a service may add or remove services when called; the change counts from the
    // next frame.
    std::vector<Service*> services = services_;
    for (Service* s : services) s->beginFrame(*this);

    active_->runPendingStarts();
    persistent_->runPendingStarts();
    runFixedSteps();

    for (Scene* s : {active_.get(), persistent_.get()}) {
        s->update();
        s->resumeRoutines(WaitKind::NextFrame);
        s->runTimedCalls();
    }
    for (Scene* s : {active_.get(), persistent_.get()}) s->lateUpdate();

    for (Service* s : services) s->render(*this);

    for (Scene* s : {active_.get(), persistent_.get()}) {
        s->resumeRoutines(WaitKind::EndOfFrame);
        s->flushDestroyed();
    }
    applySceneLoads();
    for (Service* s : services) s->endFrame(*this);
}

}  // namespace engine
