#pragma once
// The registry of behaviour types and records: for each, a name, a factory, its editable fields and its
// bindable operations. The same table serves scene loading, copying (instantiate), UI event bindings and
// timed calls by name. Engine types are registered by each engine module's registerXxxTypes(); game types
// in game/registry.cpp.
//
//   registry.type<Track>("Oxbrin.Track.Track")
//       .field("endTransform", &Track::endTransform)
//       .field("outOfTrack", &Track::outOfTrack)
//       .op("UpdatePath", &Track::UpdatePath);
//   registry.record<SimpleTransform>("Oxbrin.Track.SimpleTransform").field("position", ...);
//   registry.enumeration<EndOfLineBehavior>("Oxbrin.Track.Track.EndOfLineBehavior",
//       {{"FallOffTrack", 0}, {"ContinueStraight", 1}, {"EndStop", 2}});
//
// Field values are read and written as JSON through FieldCodec<T> (Serialization.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

using Json = nlohmann::json;
class ReadContext;
class WriteContext;

// The argument of a bound operation: none, int, float or string.
using OpArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };

struct FieldInfo {
    std::string name;
    std::string kind;  // human-readable type, for docs and error messages
    std::function<Json(const void* self, WriteContext&)> write;
    std::function<void(void* self, const Json&, ReadContext&)> read;  // throws FieldError
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Behaviour&, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isRecord = false;
    std::function<std::shared_ptr<Behaviour>()> createBehaviour;  // behaviours
    std::function<std::shared_ptr<void>()> createRecord;          // records held by reference
    // A behaviour as the address the field functions take (the registered type's, not Behaviour's).
    std::function<void*(Behaviour&)> self;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const int* valueOf(const std::string& n) const;
    const std::string* nameOf(int v) const;
};

class TypeRegistry;

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& r, TypeInfo& info) : registry_(r), info_(info) {}

    template <class C, class F>
    TypeBuilder& field(const std::string& name, F C::*member);
    TypeBuilder& op(const std::string& name, void (T::*fn)());
    TypeBuilder& op(const std::string& name, void (T::*fn)(int));
    TypeBuilder& op(const std::string& name, void (T::*fn)(float));
    TypeBuilder& op(const std::string& name, void (T::*fn)(const std::string&));
    // A field whose storage is not a plain member (getter/setter pair).
    template <class F>
    TypeBuilder& property(const std::string& name, std::function<F(const T&)> get, std::function<void(T&, const F&)> set);

private:
    TypeRegistry& registry_;
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // The one registry of the process (the design's registration table).
    static TypeRegistry& instance();

    // Registers a behaviour type. With Base given, the base type's fields and operations are inherited
    // (register the base first).
    template <class T, class Base = void>
    TypeBuilder<T> type(const std::string& name);
    // Registers a record (value or shared-reference struct with fields, not a behaviour).
    template <class T>
    TypeBuilder<T> record(const std::string& name);
    template <class E>
    void enumeration(const std::string& name, std::vector<std::pair<std::string, int>> values) {
        enums_[typeid(E)] = EnumInfo{name, std::move(values)};
    }

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

    // Creates and attaches a registered behaviour by name; nullptr when unknown.
    Behaviour* addComponent(Object& object, const std::string& typeName) const;
    // Calls a bound operation on a behaviour; logs a warning and returns false when it has no such operation.
    bool call(Behaviour& target, const std::string& operation, const OpArg& arg = {}) const;

    // Empties the registry (tests that register their own probe types).
    void clear();

private:
    TypeInfo& add(const std::string& name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

// A UI or animation event: the operation `operation` of the first behaviour of registered type `component`
// on `target` (any behaviour with that operation when `component` is empty), called with `arg`.
struct EventBinding {
    Ref<Object> target;
    std::string component;
    std::string operation;
    OpArg arg;
    // Logs a warning and does nothing when the target or operation is missing.
    void invoke() const;
};

}  // namespace engine
// The template members of TypeBuilder and TypeRegistry are defined in Serialization.h: include that header
// where types are registered.
