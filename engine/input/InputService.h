#pragma once
// engine::InputService — feeds SDL events into engine::Input and starts each frame's input state.
//
// Wiring: give handleEvent() to the window's event listeners, and add the service to the Runtime before the
// UI service so that the UI sees this frame's touches (the order of beginFrame calls is the order of
// addService). Without a window the service still runs, and tests drive Input through its inject calls.
#include <map>

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputTypes.h"

namespace engine {

class InputService : public Service {
public:
    InputService();
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    void beginFrame(Runtime&) override;
    // Translates one SDL event (keyboard, mouse, touch finger, game controller, window size) into Input.
    void handleEvent(const SDL_Event& event);
    // Opens game controllers: call once SDL is initialised (the window owner does that).
    void enableControllers();

    // SDL key position to engine key; Key::None for keys the engine does not name.
    static Key keyFromScancode(SDL_Scancode code);

private:
    void onControllerAdded(int deviceIndex);
    void onControllerRemoved(SDL_JoystickID id);
    Vec2 toScreen(Uint32 windowId, float x, float y, bool normalised) const;

    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool controllersEnabled_ = false;
};

}  // namespace engine
