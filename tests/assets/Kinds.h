#pragma once
// Behaviours and records with a field of every kind the registry handles, registered for the asset tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Serialization.h"

namespace test {

enum class Mode { Slow = 0, Fast = 3 };

struct Stop {
    std::string name;
    float distance = 0;  // u
    engine::Ref<engine::Object> marker;
};

// A text file loaded as an asset (".txt").
struct TextAsset : engine::Asset {
    std::string text;
};

class Every : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    engine::Vec2 v2{0};
    engine::Vec3 v3{0};
    engine::Vec4 v4{0};
    engine::Quat turn = engine::math::identity();
    engine::Color tint;
    Mode mode = Mode::Slow;
    engine::Ref<engine::Object> target;
    engine::Ref<Every> peer;
    std::shared_ptr<TextAsset> text;
    Stop stop;
    std::shared_ptr<Stop> shared;
    std::vector<int> numbers;
    engine::AnimationCurve curve;
    std::vector<engine::Ref<engine::Object>> targets;
    std::vector<Stop> stops;
    engine::EventBinding onPress;
    engine::OpArg arg;
    std::shared_ptr<engine::Prefab> spawn;

    // Operations for events; not fields.
    int calls = 0;
    std::string said;
    void bump() { ++calls; }
    void add(int n) { calls += n; }
    void say(const std::string& s) { said = s; }
};

// Notes what its fields held when it woke: copies and loads must fill fields before awake().
class Waker : public engine::Behaviour {
public:
    int count = 0;
    engine::Ref<engine::Object> target;
    int countAtAwake = -1;
    bool hadTargetAtAwake = false;
    void awake() override {
        countAtAwake = count;
        hadTargetAtAwake = bool(target);
    }
};

// Data in front of the behaviour part, so that a Fast's address differs from its Every's: inherited fields
// must still land in the right place.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};

class Fast : public Padding, public Every {
public:
    float boost = 0;
};

inline void registerKinds(engine::TypeRegistry& r) {
    r.enumeration<Mode>("Mode", {{"Slow", 0}, {"Fast", 3}});
    r.record<Stop>("Stop").field("name", &Stop::name).field("distance", &Stop::distance).field("marker", &Stop::marker);
    r.type<Every>("Every")
        .field("flag", &Every::flag)
        .field("count", &Every::count)
        .field("speed", &Every::speed)
        .field("precise", &Every::precise)
        .field("label", &Every::label)
        .field("v2", &Every::v2)
        .field("v3", &Every::v3)
        .field("v4", &Every::v4)
        .field("turn", &Every::turn)
        .field("tint", &Every::tint)
        .field("mode", &Every::mode)
        .field("target", &Every::target)
        .field("peer", &Every::peer)
        .field("text", &Every::text)
        .field("stop", &Every::stop)
        .field("shared", &Every::shared)
        .field("numbers", &Every::numbers)
        .field("curve", &Every::curve)
        .field("targets", &Every::targets)
        .field("stops", &Every::stops)
        .field("onPress", &Every::onPress)
        .field("arg", &Every::arg)
        .field("spawn", &Every::spawn)
        .op("Bump", &Every::bump)
        .op("Add", &Every::add)
        .op("Say", &Every::say);
    r.type<Fast, Every>("Fast").field("boost", &Fast::boost);
    r.type<Waker>("Waker").field("count", &Waker::count).field("target", &Waker::target);
}

inline std::shared_ptr<engine::Asset> loadText(const engine::AssetFile& file, std::string&) {
    auto a = std::make_shared<TextAsset>();
    a->text = file.bytes;
    return a;
}

}  // namespace test
