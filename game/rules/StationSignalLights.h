#pragma once
// StationSignalLights — the marker some way before a station. When the player's locomotive passes it, the
// station pop-up (tagged "stationapproach") shows for 3 s — "Slow Down! Station Ahead!" before the destination
// (the marker named "final_station_msg"), "Slow Down! Stop for passengers!" before a middle station — and the
// sound manager plays station `_comingStationNo`'s announcement from that station. It fires once.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class SoundManager;

class StationSignalLights : public engine::Behaviour {
public:
    // --- scene ---
    int _comingStationNo = 0;  // the announcement number of the station ahead

    // --- found at start-up ---
    engine::Ref<engine::Object> _UIMessagePopUp;  // tagged "stationapproach"; child 0 holds the text
    engine::Ref<engine::Text> _msgText;
    engine::Vec2 _vec{0};  // pop-up position; x as the scene has it, y set here
    std::string _stationApproachMsg;
    engine::Ref<SoundManager> _soundManager;  // "Sound Manager All Sources"

    static constexpr float kMessageTime = 3;  // s

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Moves the pop-up out of view; a timed call after the message.
    void MessageClose();

    static std::string messageFor(const std::string& markerName);

private:
    void movePopUp(float y);
};
