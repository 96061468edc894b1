#pragma once
// RouteInstatiator — places the downloaded route in its level scene: opens the cached bundle
// "<data>/AllRoute/mtoa_route.assetBundles", loads its template "mtoa_route" (blocking), creates it at the
// world origin without rotation or parent (the route is authored in world coordinates), releases the bundle,
// and, when its object carries RouteLinks, wires the level's references into the placed route. The bundle's
// side file (mtoa_route.journeys.json) gives the direction of the selected journey ("REVERSE_JOURNEY"),
// which the journey catalogue holds for the built-in journeys only.
//
// It works at wake-up and its object is the scene's first, so the train assembler, which builds the train at
// its own wake-up, already finds the route's start pieces. Without a readable route the level cannot run:
// it logs why and goes back to the menu (build index 0).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class RouteInstatiator : public engine::Behaviour {
public:
    void awake() override;

    // The placed route, or nullptr when it could not be placed.
    engine::Object* placedRoute() const { return placed_.get(); }

private:
    engine::Ref<engine::Object> placed_;
};
