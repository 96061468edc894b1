#pragma once
// RouteLinks — the level's references into a route that is placed at run time. The downloaded route's scene
// holds the cab, the HUD and the level controllers, but the route they refer to (its tracks, start pieces,
// stop markers, station volumes, scenery sets) only exists once RouteInstatiator has placed the route bundle's
// template. The scene generator builds the scene with the route in place, then takes the route out and
// records here every field that pointed into it; apply() puts those fields back on the placed copy.
//
// A field value is kept as the scene format's JSON, with object references written as ids; `objects` says
// where each id sits in the route, as the child indices from the route's root ("3/0/12"), so objects that the
// route's behaviours add at wake-up do not disturb the lookup. A link whose objects are not found is left
// unset with a warning (a route bundle that does not match the game).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

struct RouteLink {
    engine::Ref<engine::Object> target;  // the object whose component gets the field
    std::string component;               // the component's registered type
    std::string field;
    std::string value;                   // the field's JSON
};

struct RouteObject {
    std::string id;    // as used in the link values
    std::string name;  // the object's name, to tell a route that does not match
    std::string path;  // child indices from the route's root, "/"-separated; "" is the root itself
};

class RouteLinks : public engine::Behaviour {
public:
    std::vector<RouteLink> links;
    std::vector<RouteObject> objects;

    // Sets every linked field from `route`, the placed copy of the template. Returns the number of links that
    // could not be applied (each is logged).
    int apply(engine::Object& route);

    // The child-index path of `o` below `root`; "" for the root itself.
    static std::string pathOf(const engine::Object& root, const engine::Object& o);
    static engine::Object* find(engine::Object& root, const std::string& path);
};
