#pragma once
// Oxbrin::Track::Track — one piece of railway line. The object's world position and rotation are the start of
// the piece; `endTransform` is its end relative to that start. Between them runs a TrackCurve, built lazily
// and cached until the end pose, a neighbour's presence or the dirty flag changes. Carts (TrackCart) ride the
// curve and take their drive and braking from the piece's two force blocks.
//
// Frames: the piece's local frame is its object's pose without scale. Pieces are meant to have world scale 1;
// one with another scale is reported once at start-up and used as if its scale were 1 (see docs/track.md).
// Each piece carries a MeshFilter; a MeshCollider is added at start-up when missing. Both share
// `generatedMesh`, rebuilt from the curve (TrackMeshGenerator) whenever the piece is dirty.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "game/track/SimpleTransform.h"
#include "game/track/TrackCurve.h"
#include "game/track/TrackTypes.h"

namespace engine {
class Collider;
}

namespace Oxbrin::Track {

class TrackCart;
class TrackMeshGenerator;

class Track : public engine::Behaviour {
public:
    enum class EndOfLineBehavior { FallOffTrack = 0, ContinueStraight = 1, EndStop = 2 };

    // A drive or braking block. One instance per block, shared by reference: the driving controls, stations
    // and AI trains write into it while carts read it each physics step.
    class SpeedAndForce {
    public:
        enum class ActDirection { Both = 0, Forward = 1, Backward = 2 };

        float targetSpeed = 0;  // u/s
        float maxForce = 0;     // force units (N at 1 u = 1 m); 0 switches the block off
        ActDirection direction = ActDirection::Both;  // Forward = from the piece's start towards its end

        // 0 when off, else +1 to push along the piece's direction or -1 against it, given the cart's speed
        // along the piece (u/s, negative when it runs backwards).
        int IsActive(float forwardSpeed) const;
    };

    static constexpr float connectTolerance = 0.001f;      // u
    static constexpr float connectAngleTolerance = 0.1f;   // degrees
    static constexpr float DefaultCurveStrength = 1.4142135f;
    // u from the camera beyond which a piece is drawn without its ties (before the quality level's scale):
    // there they are less than a pixel apart along the line and only shimmer.
    static constexpr float TiesDrawnWithin = 160;

    // --- scene fields, in declaration order ---
    SimpleTransform endTransform{engine::Vec3(0, 0, 5), engine::math::identity()};  // local frame, u
    TrackCurve::CurveType curveType = TrackCurve::CurveType::HermiteV2;
    float curveStartStrength = DefaultCurveStrength;
    float curveEndStrength = DefaultCurveStrength;
    engine::Ref<Track> _prevTrack;
    engine::Ref<Track> _nextTrack;
    EndOfLineBehavior outOfTrack = EndOfLineBehavior::FallOffTrack;
    std::shared_ptr<SpeedAndForce> acceleration;  // created empty at wake-up when the scene gives none
    std::shared_ptr<SpeedAndForce> brakes;
    std::shared_ptr<engine::Mesh> railMesh;  // rail cross-section source, one unit long along +Z
    std::shared_ptr<engine::Mesh> tieMesh;   // one tie, centred on the origin
    float tieInterval = 2.0f;                // u between ties
    float resolution = 1.0f;                 // rail segments per u of curve
    bool forceEndCaps = false;               // end caps even at connected ends
    std::shared_ptr<engine::Mesh> generatedMesh;  // found or made at wake-up; shared by filter and collider
    std::vector<engine::Ref<engine::Collider>> ignoredColliders;  // never collide with this piece and its neighbours
    std::unique_ptr<TrackMeshGenerator> meshGenerator;            // made on first use
    std::optional<TrackCurve> _curve;                             // cached curve
    bool _dirty = true;  // mesh and collider must be rebuilt; set it through SetDirty, which wakes the piece's update
    CartEvent onCartEnter;  // raised when a cart's current piece becomes this piece
    CartEvent onCartLeave;  // raised when it stops being this piece

    Track();
    ~Track() override;

    // --- geometry ---
    // The cached curve, built when missing. Throws ArgumentOutOfRange (naming "end") when the end lies on the
    // start; nothing is cached then.
    const TrackCurve& Curve();
    void SetCurve(std::optional<TrackCurve> curve);
    float Length() { return Curve().Length(); }  // u along the curve
    float Distance() const;                      // u, straight from start to end
    // A piece whose end lies on its start has no curve; carts step over it to its neighbours.
    bool IsPoint() const { return glm::length(TrackEnd().position) < TrackCurve::TooSmall; }
    engine::Vec3 Centeroid() const;              // world midpoint of start and end

    SimpleTransform TrackStart() const { return SimpleTransform::identity; }
    // The end pose in the local frame (a copy of endTransform; see the note on scale above).
    SimpleTransform TrackEnd() const { return endTransform; }
    void SetTrackEnd(const SimpleTransform& end);
    SimpleTransform TrackAbsoluteStart() const;  // world
    // Moves the start and keeps the world end where it was.
    void SetTrackAbsoluteStart(const SimpleTransform& world);
    SimpleTransform TrackAbsoluteEnd() const;  // world
    void SetTrackAbsoluteEnd(const SimpleTransform& world);
    // World point into the piece's local frame, and back.
    engine::Vec3 ToLocal(const engine::Vec3& world) const;
    engine::Vec3 ToWorld(const engine::Vec3& local) const;

    // --- neighbours ---
    Track* PrevTrack() const { return _prevTrack.get(); }
    Track* NextTrack() const { return _nextTrack.get(); }
    void SetPrevTrack(Track* track);
    void SetNextTrack(Track* track);
    // The neighbour on the other side of prev; none (and a warning) when prev is not a neighbour.
    Track* GetNext(Track* prev) const;
    static bool IsAligned(const SimpleTransform& a, const SimpleTransform& b);
    void ConnectTo(Track* next) { SnapTogether(next, true, true); }
    // Moves this piece's end or start (snapMe) or the target's opposite end onto the other, then links both.
    void SnapTogether(Track* target, bool snapMe, bool snapEnd);
    bool IsStartNearest(const engine::Vec3& worldPos) const;
    // Nearest curve point: NearestPoint in and out in the local frame, NearestPointAbsolute in world space.
    SimpleTransform NearestPoint(const engine::Vec3& localPos);
    SimpleTransform NearestPointAbsolute(const engine::Vec3& worldPos);

    // --- dirty flag ---
    bool Dirty() const { return _dirty; }
    // true drops the cached curve as well; false only clears the flag.
    void SetDirty(bool dirty);

    // --- carts ---
    virtual void FireCartEnter(TrackCart& cart) { onCartEnter.raise(cart); }
    virtual void FireCartLeave(TrackCart& cart) { onCartLeave.raise(cart); }
    void IgnoreCollisionsWith(engine::Collider& collider);
    void ResumeCollisionsWith(engine::Collider& collider);
    // The pairs (this piece's collider, each collider of this piece's and its neighbours' ignore lists).
    void RefreshIgnoredColliders();
    void DisableIgnoredColliders();

    // --- mesh ---
    // Rebuilds mesh and collider now and clears the dirty flag. A curve that is a point is logged and leaves
    // the mesh empty.
    void UpdatePath();
    void ResetMeshGenerator();
    void GenerateMesh();
    void GenerateCollider();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void setNeighbour(engine::Ref<Track>& slot, Track* track);
    void setIgnoring(bool ignore);
    engine::Collider* ownCollider() const;
};

}  // namespace Oxbrin::Track
