#pragma once
// Oxbrin::Track::TrackSourceMeshes — the built-in rail and tie source meshes, made in code, and a behaviour
// that hands them to the pieces under its object. Put it on the root of a line whose pieces name no source
// meshes of their own: at wake-up (before any piece starts and builds its mesh) every Track below it without
// a railMesh or tieMesh gets the shared ones, and a piece without a MeshRenderer gets one with `color`.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {
class Material;
}

namespace Oxbrin::Track {

class TrackSourceMeshes : public engine::Behaviour {
public:
    static constexpr float kStandardGauge = 1.5f;     // u
    float gauge = kStandardGauge;                     // u between the rails' centre lines
    engine::Color color{0.26f, 0.22f, 0.19f, 1};      // rails and ties share one material: dark wood

    // Two rails, one unit long along +Z (z from -0.5 to +0.5), with end caps; the foot rests on y = 0.
    static std::shared_ptr<engine::Mesh> Rail(float gauge);
    // One tie 2.6 u across, its top at y = 0, centred on the origin.
    static std::shared_ptr<engine::Mesh> Tie();

    void awake() override;

private:
    std::shared_ptr<engine::Mesh> rail_;
    std::shared_ptr<engine::Mesh> tie_;
    std::shared_ptr<engine::Material> material_;
};

}  // namespace Oxbrin::Track
