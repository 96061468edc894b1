#pragma once
// engine::EventSystem — knows which UI object is selected: the object of the last button or slider pressed,
// cleared by a press on anything else. Game operations bound to buttons read it to learn which button
// called them. The UI service adds one to a scene with a canvas that has none.
//
//   if (Object* o = EventSystem::current()->currentSelectedGameObject()) ... o->name() ...
#include "engine/core/Behaviour.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    // The most recently enabled event system that is still enabled; nullptr when there is none.
    static EventSystem* current();

    Object* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(Object* object) { selected_ = object; }
    // True while some pointer is over a UI element that catches presses (set by the UI service each frame).
    bool isPointerOverUi() const { return pointerOverUi_; }
    void setPointerOverUi(bool over) { pointerOverUi_ = over; }

    ~EventSystem() override;
    void onEnable() override;
    void onDisable() override;

private:
    Ref<Object> selected_;
    bool pointerOverUi_ = false;
};

}  // namespace engine
