#pragma once
// engine::Runtime — the frame loop, the clock, the running scene and the scene manager.
//
// One frame (frame()):
//   services' beginFrame (window events, input)
//   pending start-ups
//   while the fixed-step accumulator (scaled time) holds a step:
//       fixedUpdate → routines waiting for the step → scene systems' fixedStep (physics step and its
//       trigger/collision callbacks) → pending start-ups
//   update → routines for the next frame, elapsed scaled/real waits and conditions → timed calls due →
//   lateUpdate → scene systems' lateFrame → services' render (cameras, then UI) →
//   routines waiting for the end of the frame → objects destroyed in the frame are removed →
//   scene loads take effect → services' endFrame (preference flush)
// There is one current Runtime per process (tests make a fresh one per case).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// Process-wide engine services (window and renderer, input, audio, preferences) plug into the frame here.
class Service {
public:
    virtual ~Service() = default;
    virtual void beginFrame(Runtime&) {}
    virtual void render(Runtime&) {}
    virtual void endFrame(Runtime&) {}
};

// An asynchronous scene load. progress rises to 0.9 when the scene is read; it is activated at the end of a
// frame in which allowSceneActivation is true, then progress is 1 and done is true.
struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool done = false;
    bool failed = false;
    std::string error;
};

// Fills a fresh scene from the build list entry `name`. Returns false with a message on failure.
using SceneLoader = std::function<bool(Scene& scene, const std::string& name, std::string& error)>;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();  // asserts that one exists
    static Runtime* currentOrNull();

    Clock& clock() { return clock_; }

    // --- scenes ---
    Scene& activeScene() { return *active_; }
    // Objects marked to survive scene loads live here.
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(Object& object);

    void setBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& name) const;  // -1 when not listed
    void setSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }

    // Synchronous load: takes effect at the end of this frame. Unknown index or name: logged, nothing happens.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    // Loads at once, outside the frame (start-up, tools, tests). Returns false and sets error on failure.
    bool loadSceneNow(const std::string& name, std::string& error);
    // Makes an empty running scene (tests and tools).
    Scene& resetScene(const std::string& name = "Untitled", int buildIndex = -1);

    // --- services ---
    void addService(Service* service);  // not owned; the caller keeps it alive while the Runtime runs
    void removeService(Service* service);

    // --- the frame ---
    void frame(float realDeltaSeconds);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    struct PendingLoad;
    void runFixedSteps();
    void applySceneLoads();
    bool readScene(const std::string& name, std::unique_ptr<Scene>& out, std::string& error);
    void activate(std::unique_ptr<Scene> scene);

    Clock clock_;
    double accumulator_ = 0;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::string> buildList_;
    SceneLoader loader_;
    std::vector<Service*> services_;
    std::vector<std::unique_ptr<PendingLoad>> pendingLoads_;
    bool quitRequested_ = false;
};

}  // namespace engine
