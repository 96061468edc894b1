#pragma once
// RouteAhead — what a driver sees of the line ahead: the speed-limit signs, signals, platforms, the destination,
// the buffer stops and the road crossings that stand on the track in front of the train, each with its distance along the track.
//
// `collect` gathers once what is placed in the scene; `look` then follows the track pieces from the
// locomotive's piece the way the train runs (through the switches as they are set), and reports every marker
// that is switched on and lies on those pieces, within `horizon` u ahead. It also looks a little behind, so a
// long platform the locomotive stands in is still reported while its far end is ahead.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autopilot/AutopilotTypes.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class Object;
class Scene;
}  // namespace engine
namespace Oxbrin::Track {
class Track;
}

namespace autopilot {

class RouteAhead {
public:
    static constexpr float kLateral = 6;       // u: a marker farther from the track's centre line is beside another track
    static constexpr float kLookBehind = 400;  // u behind the locomotive still looked at
    static constexpr float kJoint = 1;         // u: a marker this close past a piece's end is at its joint
    static constexpr int kMaxPieces = 4000;    // pieces walked at most, whatever their length

    // Everything of interest placed in `scene`, switched on or not (journeys switch their sets on at start-up).
    void collect(engine::Scene& scene);

    // Markers on the track from kLookBehind u behind `position` to `horizon` u ahead, nearest first, each whose
    // far edge is still ahead. `piece` is the locomotive's piece and `direction` +1 when the train runs from
    // the piece's start towards its end, -1 the other way.
    std::vector<Marker> look(Oxbrin::Track::Track& piece, int direction, const engine::Vec3& position,
                             float horizon);

    std::size_t placed() const { return placed_.size(); }

private:
    struct Placed {
        MarkerKind kind;
        engine::Ref<engine::Object> object;
        engine::Ref<engine::BoxCollider> volume;      // its trigger; none: a point at the object
        engine::Ref<engine::MeshRenderer> redLamp;    // signals: the lit red lamp
        int limit = 0;                                // km/h, signs
    };
    struct Stretch {                 // a piece of the way, as the train meets it
        Oxbrin::Track::Track* piece;
        int direction;               // +1 entered at its start
        float entry;                 // u along the way from the locomotive to where the train enters it
        engine::Vec3 middle{0};      // world midpoint of its ends
        float halfSpan = 0;          // u, half the straight distance between its ends
    };
    struct Seen {                    // a placed marker as it stands now
        const Placed* placed;
        engine::Vec3 centre;         // of its volume, world
        float spread;                // u from the centre to the volume's farthest corner
    };

    void add(MarkerKind kind, engine::Object& object, int limit = 0, engine::MeshRenderer* redLamp = nullptr);
    std::vector<Stretch> way(Oxbrin::Track::Track& piece, int direction, const engine::Vec3& position, float horizon);
    // u from the centre of `p`'s volume to its edge along the unit `direction`.
    static float extentAlong(const Placed& p, const engine::Vec3& direction);
    // Fills `m` when `p` stands on the stretch.
    bool locate(const Seen& seen, const Stretch& s, Marker& m);

    std::vector<Placed> placed_;
};

}  // namespace autopilot
