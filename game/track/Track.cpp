/*
 * Keeps a piece's curve, neighbour links, ignored collision pairs and mesh in step with its end
 * pose. Edits to the pose end in SetDirty, which drops the cached curve and switches the per-frame
 * update on; that update rebuilds mesh and collider through UpdatePath and switches itself off
 * again. awake settles which mesh the piece may write into, and start relies on that for the first
 * build. Ignored pairs are held by the physics engine, so they are released through the old links
 * before a link changes and applied again through the new ones.
 */
#include "game/track/Track.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "game/track/TrackMeshGenerator.h"

namespace Oxbrin::Track {

using engine::Collider;
using engine::Vec3;

namespace {

// Pairs with a missing, disabled or empty collider are skipped without a message.
bool usable(const Collider* c) {
    if (!c || !c->enabled()) return false;
    if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(c)) return mesh->mesh() && mesh->mesh()->vertexCount() > 0;
    return true;
}

void setPairIgnored(Collider* a, Collider* b, bool ignore) {
    if (usable(a) && usable(b)) engine::Physics::ignoreCollision(*a, *b, ignore);
}

bool unitScale(const Vec3& s) {
    return std::fabs(s.x - 1) < 1e-4f && std::fabs(s.y - 1) < 1e-4f && std::fabs(s.z - 1) < 1e-4f;
}

}  // namespace

// The 0.001 margin makes a cart at rest count as moving the block's way. Both follows the motion:
// -0.0005 gives 1, -0.5 gives -1. Forward gives 0 at -0.5, and Backward gives 0 at 0.5, so a
// one-way block leaves carts running the other way alone.
int Track::SpeedAndForce::IsActive(float forwardSpeed) const {
    if (maxForce == 0) return 0;
    switch (direction) {
        case ActDirection::Both: return forwardSpeed + 0.001f < 0 ? -1 : 1;
        case ActDirection::Forward: return forwardSpeed + 0.001f >= 0 ? 1 : 0;
        case ActDirection::Backward: return forwardSpeed - 0.001f <= 0 ? -1 : 0;
    }
    return 0;
}

// Constructor and destructor are defined here because the header only forward-declares
// TrackMeshGenerator, and the unique_ptr holding it needs the complete type.
Track::Track() = default;
Track::~Track() = default;

// ---- geometry ----

const TrackCurve& Track::Curve() {
    if (!_curve) _curve.emplace(curveType, TrackEnd(), curveStartStrength, curveEndStrength);
    return *_curve;
}

// Does not mark the piece dirty: the mesh stays as it is, and the next SetDirty(true) discards the
// curve set here.
void Track::SetCurve(std::optional<TrackCurve> curve) { _curve = std::move(curve); }

float Track::Distance() const { return glm::length(endTransform.position); }

Vec3 Track::Centeroid() const { return (object().position() + TrackAbsoluteEnd().position) * 0.5f; }

void Track::SetTrackEnd(const SimpleTransform& end) {
    endTransform = end;
    SetDirty(true);
}

SimpleTransform Track::TrackAbsoluteStart() const { return SimpleTransform::Of(object()); }

void Track::SetTrackAbsoluteStart(const SimpleTransform& world) {
    // The world end is read before the object moves, because it is derived from the object's pose.
    // With no rotation, a start moved from z 0 to z 2 turns a local end at z 5 into one at z 3.
    SimpleTransform end = TrackAbsoluteEnd();
    object().setPosition(world.position);
    object().setRotation(world.rotation);
    SetTrackAbsoluteEnd(end);
}

SimpleTransform Track::TrackAbsoluteEnd() const { return object() * TrackEnd(); }

void Track::SetTrackAbsoluteEnd(const SimpleTransform& world) {
    endTransform.position = ToLocal(world.position);
    endTransform.rotation = glm::inverse(object().rotation()) * world.rotation;
    SetDirty(true);
}

Vec3 Track::ToLocal(const Vec3& world) const { return TrackAbsoluteStart().InverseTransformPoint(world); }

Vec3 Track::ToWorld(const Vec3& local) const { return TrackAbsoluteStart() * local; }

// ---- neighbours ----

void Track::SetPrevTrack(Track* track) { setNeighbour(_prevTrack, track); }
void Track::SetNextTrack(Track* track) { setNeighbour(_nextTrack, track); }

// Writes this side of the link only; SnapTogether makes the matching call on the other piece. The
// pairs are released before the slot changes because setIgnoring finds the old neighbour's list
// through that slot.
void Track::setNeighbour(engine::Ref<Track>& slot, Track* track) {
    Track* old = slot.get();
    DisableIgnoredColliders();
    slot = track;
    RefreshIgnoredColliders();
    if (old) old->RefreshIgnoredColliders();
    // A neighbour appearing or disappearing changes the end caps.
    if ((old != nullptr) != (track != nullptr)) SetDirty(true);
}

// Null matches an open end, so a piece without a previous neighbour answers GetNext(nullptr) with
// its next one. The previous side is tested first, which decides when both sides hold the same
// value.
Track* Track::GetNext(Track* prev) const {
    if (prev == _prevTrack.get()) return _nextTrack.get();
    if (prev == _nextTrack.get()) return _prevTrack.get();
    engine::Log::warning("called Track.getNext with a previous track that's not connected - " + object().name());
    return nullptr;
}

bool Track::IsAligned(const SimpleTransform& a, const SimpleTransform& b) {
    return glm::distance(a.position, b.position) <= connectTolerance &&
           engine::math::angle(a.rotation, b.rotation) <= connectAngleTolerance;
}

// snapEnd picks which end of this piece is joined, snapMe which of the two pieces is changed. The
// changed piece keeps its far end in place, so it is reshaped rather than shifted.
void Track::SnapTogether(Track* target, bool snapMe, bool snapEnd) {
    if (!target) return;
    if (snapMe) {
        if (snapEnd)
            SetTrackAbsoluteEnd(target->TrackAbsoluteStart());
        else
            SetTrackAbsoluteStart(target->TrackAbsoluteEnd());
    } else {
        if (snapEnd)
            target->SetTrackAbsoluteStart(TrackAbsoluteEnd());
        else
            target->SetTrackAbsoluteEnd(TrackAbsoluteStart());
    }
    if (snapEnd) {
        SetNextTrack(target);
        target->SetPrevTrack(this);
    } else {
        SetPrevTrack(target);
        target->SetNextTrack(this);
    }
}

bool Track::IsStartNearest(const Vec3& worldPos) const {
    return glm::distance(object().position(), worldPos) < glm::distance(TrackAbsoluteEnd().position, worldPos);
}

SimpleTransform Track::NearestPoint(const Vec3& localPos) {
    const TrackCurve& curve = Curve();
    // Clamping makes positions beyond either end yield the pose at that end.
    return curve.GetPointAt(engine::math::clamp01(curve.GetFraction(localPos)));
}

SimpleTransform Track::NearestPointAbsolute(const Vec3& worldPos) {
    return TrackAbsoluteStart() * NearestPoint(ToLocal(worldPos));
}

void Track::SetDirty(bool dirty) {
    if (dirty) _curve.reset();
    _dirty = dirty;
    // A clean piece has nothing to do each frame: it leaves the per-frame list until it is dirty again.
    setHookActive(kUpdate, dirty);
}

// ---- collision ignoring ----

Collider* Track::ownCollider() const { return object().getComponent<engine::MeshCollider>(); }

// Sets pairs for this piece's own collider only; a neighbour's collider is covered when that
// neighbour runs the same method. Without an own collider nothing happens, and GenerateCollider
// applies the pairs once there is one.
void Track::setIgnoring(bool ignore) {
    Collider* own = ownCollider();
    if (!own) return;
    for (Track* piece : {this, NextTrack(), PrevTrack()}) {
        if (!piece) continue;
        for (auto& c : piece->ignoredColliders) setPairIgnored(own, c.get(), ignore);
    }
}

void Track::RefreshIgnoredColliders() { setIgnoring(true); }
void Track::DisableIgnoredColliders() { setIgnoring(false); }

void Track::IgnoreCollisionsWith(Collider& collider) {
    ignoredColliders.emplace_back(&collider);
    setPairIgnored(ownCollider(), &collider, true);
    if (Track* next = NextTrack()) next->RefreshIgnoredColliders();
    if (Track* prev = PrevTrack()) prev->RefreshIgnoredColliders();
}

void Track::ResumeCollisionsWith(Collider& collider) {
    // The neighbours let go of the collider before it leaves this piece's list and take up what is left after,
    // so that they do not keep ignoring a collider that no longer belongs to any list.
    Track* next = NextTrack();
    Track* prev = PrevTrack();
    if (next) next->DisableIgnoredColliders();
    if (prev) prev->DisableIgnoredColliders();
    setPairIgnored(ownCollider(), &collider, false);
    auto it = std::find_if(ignoredColliders.begin(), ignoredColliders.end(),
                           [&](const engine::Ref<Collider>& c) { return c.get() == &collider; });
    if (it != ignoredColliders.end()) ignoredColliders.erase(it);
    if (next) next->RefreshIgnoredColliders();
    if (prev) prev->RefreshIgnoredColliders();
}

// ---- mesh ----

void Track::UpdatePath() {
    try {
        GenerateMesh();
    } catch (const ArgumentOutOfRange& e) {
        // GenerateMesh creates the mesh object before anything in it can throw, so it can be
        // cleared here. GenerateCollider still runs, and an enabled collider gets the emptied mesh
        // too.
        engine::Log::error("Track piece " + object().name() + ": " + e.paramName() + ": " + e.what());
        generatedMesh->clear();
        generatedMesh->markChanged();
    }
    GenerateCollider();
    // Cleared after a failure as well, so a bad end pose is logged once per change instead of
    // every frame. The cached curve is kept.
    _dirty = false;
}

void Track::ResetMeshGenerator() {
    meshGenerator.reset();
    SetDirty(true);
}

void Track::GenerateMesh() {
    if (!generatedMesh) generatedMesh = std::make_shared<engine::Mesh>();
    if (!railMesh && !tieMesh) {
        generatedMesh->clear();
        generatedMesh->markChanged();
        return;
    }
    if (!meshGenerator) meshGenerator = std::make_unique<TrackMeshGenerator>();
    meshGenerator->SetMeshes(railMesh, tieMesh);
    meshGenerator->GenerateMesh(*generatedMesh, *this);
    if (auto* renderer = object().getComponent<engine::MeshRenderer>()) {
        const std::uint32_t band = meshGenerator->BandIndexCount(), rails = meshGenerator->RailIndexCount();
        const auto all = std::uint32_t(generatedMesh->indices.size());
        // Old ranges go first, since they index the previous mesh and the return below would leave
        // them in place.
        renderer->lods.clear();
        // Near: rails and ties. Far: rails and the band in the ties' place, so the line keeps its shade.
        if (band + rails == all) return;
        // The indices lie in the order band, rails, ties, so each level is one unbroken range.
        // With band 60, rails 300 and 960 in all, near takes 900 from index 60 and far takes 360
        // from index 0.
        if (band > 0) renderer->lods.push_back({0, band, all - band});
        renderer->lods.push_back({TiesDrawnWithin, 0, band + rails});
    }
}

void Track::GenerateCollider() {
    auto* collider = object().getComponent<engine::MeshCollider>();
    if (!collider) collider = object().addComponent<engine::MeshCollider>();
    if (!collider->enabled()) return;
    collider->setMesh(generatedMesh);
    // Pairs with an empty mesh collider were skipped earlier, so they are applied now that the
    // mesh is set.
    RefreshIgnoredColliders();
}

// ---- lifecycle ----

void Track::awake() {
    auto* filter = object().getComponent<engine::MeshFilter>();
    if (!filter) filter = object().addComponent<engine::MeshFilter>();
    if (!generatedMesh && filter->mesh) {
        // A duplicated piece shows its original's mesh; it must not write into it.
        bool shared = false;
        for (auto* other : scene().findComponents<engine::MeshFilter>(true))
            if (other != filter && other->mesh == filter->mesh) shared = true;
        if (!shared) generatedMesh = filter->mesh;
    }
    if (!generatedMesh) generatedMesh = std::make_shared<engine::Mesh>();
    // Filter and piece hold the same mesh object, which rebuilds fill in place, so the filter
    // needs no new assignment later.
    filter->mesh = generatedMesh;
    if (!acceleration) acceleration = std::make_shared<SpeedAndForce>();
    if (!brakes) brakes = std::make_shared<SpeedAndForce>();
}

void Track::start() {
    Vec3 scale = object().lossyScale();
    if (!unitScale(scale))
        engine::Log::warning("Track piece " + object().name() + " has world scale " + engine::math::toString(scale) +
                             "; track pieces are used at scale 1");
    // Must come before UpdatePath, which builds the curve from this pose.
    endTransform.MakeValid();
    UpdatePath();
}

void Track::update() {
    if (_dirty) UpdatePath();
    // UpdatePath has cleared the flag by now, so this takes the piece off the per-frame list.
    setHookActive(kUpdate, _dirty);
}

void Track::onDestroy() {
    // Neighbours are only marked here and rebuild in their own update, because losing a neighbour
    // changes their end caps.
    for (Track* piece : {NextTrack(), PrevTrack()})
        if (piece) piece->SetDirty(true);
}

}  // namespace Oxbrin::Track
