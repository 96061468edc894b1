#pragma once
// Reading and writing objects, behaviours and their registered fields as JSON (the scene/prefab format of
// docs/scene-format.md), and the FieldCodec<T> that converts one field type. Supported field types:
// bool, int, float, double, std::string, Vec2/3/4, Quat, Color, AnimationCurve, registered enums, Ref<Object>, Ref<T> for a
// behaviour type T, std::shared_ptr<A> for an Asset type A (by path), registered records by value or by
// std::shared_ptr (shared reference), std::vector of any of these, OpArg and EventBinding.
// Add a specialisation of FieldCodec for a new kind of field.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A field value of the wrong shape; the loader adds the file, object id and field name.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a load failed: file, object id and field, each empty when unknown. When the fault lies in a file that
// another one uses (a template, a mesh), `file` is that file and `usedBy` lists the places that referred to
// it, nearest first: the message names the file to fix, then where it was used.
struct LoadError : std::runtime_error {
    struct Place {
        std::string file, objectId, field;
    };
    LoadError(std::string file, std::string objectId, std::string field, const std::string& message,
              std::vector<Place> usedBy = {});
    // This error met through a reference at `place` of the file being read (whose name inFile adds later).
    LoadError usedFrom(Place place) const;
    // This error as it leaves the reading of `fileName`: the faults of that file itself, and the places in it
    // that used a faulty file, now name it.
    LoadError inFile(const std::string& fileName) const;

    std::string file, objectId, field, message;
    std::vector<Place> usedBy;
};

// The exception in flight as the load error of `file`: a LoadError keeps the file at fault (its own faults
// now name `file`); whatever else a reader or a library threw, out of memory included, becomes a fault of
// `file`. Call it only inside a catch block.
LoadError loadErrorInFlight(const std::string& file);

// Runs `read` for a caller that takes errors as text: its result, or an empty one with `error` set to the
// message of what it threw.
template <class Read>
auto catchLoadError(Read&& read, std::string& error) -> decltype(read()) {
    try {
        return read();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "could not be loaded (an unknown error)";
    }
    return {};
}

class ReadContext {
public:
    AssetResolver* assets = nullptr;  // nullptr: asset references fail with a clear error
    // Pass-through tables used when copying in memory (instantiate): references outside the copied tree.
    std::vector<std::shared_ptr<detail::Trackable>> externalObjects;
    std::vector<std::shared_ptr<Asset>> externalAssets;

    Object* objectById(const std::string& id) const;
    void registerObject(const std::string& id, Object* o) { ids_[id] = o; }
    // Object references resolve after every object of the file exists. The object id and field being read
    // when `fn` was queued are kept, so an error it throws (FieldError) names them.
    void later(std::function<void()> fn);
    // Runs the queued resolutions; throws LoadError (without the file name).
    void runDeferred();
    // The object and field being read, for messages.
    void setLocation(std::string objectId, std::string field);

    // Checks the shape of an object reference without resolving it (its target may come later in the file).
    static void checkObjectRef(const Json& j);
    // Resolves an object reference: null, "id", {"object": "id"} or {"external": n}. Throws FieldError for a
    // bad shape or an id that no object of the file has (a dangling reference).
    Object* resolveObject(const Json& j) const;
    // null, "path" (loaded through `assets`) or {"external": n}. Throws FieldError.
    std::shared_ptr<Asset> resolveAsset(const Json& j, std::type_index type) const;
    // The same for an OptionalAsset kind: a path that cannot be loaded logs one warning (once per path for
    // this context) and gives null. A value of the wrong shape still throws.
    std::shared_ptr<Asset> resolveOptionalAsset(const Json& j, std::type_index type);

private:
    struct Deferred {
        std::string objectId, field;
        std::function<void()> fn;
    };
    std::unordered_map<std::string, Object*> ids_;
    std::vector<Deferred> deferred_;
    std::string objectId_, field_;
    std::unordered_set<std::string> reportedAssets_;  // optional assets already logged as missing
};

class WriteContext {
public:
    // When true (in-memory copies), references to objects outside the written tree and every asset are written
    // as pass-through handles {"external": n} into the tables below, so the copy shares them; when false
    // (files) outside references and assets without a path are written as null.
    bool passThrough = false;
    std::vector<std::shared_ptr<detail::Trackable>> externalObjects;
    std::vector<std::shared_ptr<Asset>> externalAssets;

    // Gives `root` and its descendants ids unique within this context: the object's name, made unique with a
    // "~2", "~3"... suffix, so ids stay stable when unrelated objects are added.
    void assignIds(const Object& root);
    const std::string* idOf(const Object* o) const;
    // null, the object's id, or a pass-through handle.
    Json objectRef(const Object* o);
    Json assetRef(const std::shared_ptr<Asset>& a);

private:
    std::unordered_map<const Object*, std::string> ids_;
    std::unordered_map<std::string, const Object*> taken_;
    std::unordered_map<std::string, int> nextSuffix_;
};

// ---- object trees <-> JSON ----
// Writes `root` and its descendants as a list of objects (the "objects" array of a scene file).
Json writeObjects(const Object& root, WriteContext& ctx);
Json writeScene(const Scene& scene, WriteContext& ctx);  // {"objects": [...]} of every root
// Creates the objects of `doc` ({"objects": [...]}, or the bare list) in `scene` under `parent`; returns the
// roots created (the objects whose "parent" is null).
// Throws LoadError (without the file name) on unknown types, fields, wrong field types, dangling references;
// the objects created so far are then removed again. Behaviours wake only once every field and reference of
// the whole list is in place.
std::vector<Object*> readObjects(Scene& scene, const Json& doc, ReadContext& ctx, Object* parent = nullptr);

// ---- codecs ----
// A float as the shortest decimal that reads back to the same float (0.1f is written 0.1, not 0.100000001).
Json floatJson(float v);
// A JSON document from the text of a file; FieldError "malformed JSON: ..." naming the line and column of the
// fault (or the number beyond a double's range, "1e400") when it is none.
Json parseDocument(const std::string& text);
// "a number" / "a string" / "an object"...: the shape of a JSON value, for messages.
std::string describe(const Json& j);
// A whole JSON number as an int; FieldError when it is not one or lies outside int's range.
int wholeNumber(const Json& j);
// A JSON number as a float; FieldError when it is not one or is a finite number outside float's range.
float floatNumber(const Json& j);

// Records registered with TypeRegistry::record: a JSON object of their fields.
Json writeRecord(const TypeInfo& info, const void* self, WriteContext& ctx);
void readRecord(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx);
const TypeInfo& recordInfo(std::type_index type);  // throws FieldError when not registered

// The primary template handles registered records by value; every other field type has a specialisation.
template <class R, class Enable = void>
struct FieldCodec {
    static const char* kind() { return "record"; }
    static Json write(const R& v, WriteContext& ctx) { return writeRecord(recordInfo(typeid(R)), &v, ctx); }
    static void read(R& v, const Json& j, ReadContext& ctx) { readRecord(recordInfo(typeid(R)), &v, j, ctx); }
};

template <>
struct FieldCodec<bool> {
    static const char* kind() { return "bool"; }
    static Json write(const bool& v, WriteContext&) { return v; }
    static void read(bool& v, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<int> {
    static const char* kind() { return "int"; }
    static Json write(const int& v, WriteContext&) { return v; }
    static void read(int& v, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<float> {
    static const char* kind() { return "float"; }
    static Json write(const float& v, WriteContext&) { return floatJson(v); }
    static void read(float& v, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<double> {
    static const char* kind() { return "float"; }
    static Json write(const double& v, WriteContext&) { return v; }
    static void read(double& v, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<std::string> {
    static const char* kind() { return "string"; }
    static Json write(const std::string& v, WriteContext&) { return v; }
    static void read(std::string& v, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<Vec2> {
    static const char* kind() { return "vector2"; }
    static Json write(const Vec2& v, WriteContext&) { return Json::array({floatJson(v.x), floatJson(v.y)}); }
    static void read(Vec2& v, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<Vec3> {
    static const char* kind() { return "vector3"; }
    static Json write(const Vec3& v, WriteContext&) {
        return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
    }
    static void read(Vec3& v, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<Vec4> {
    static const char* kind() { return "vector4"; }
    static Json write(const Vec4& v, WriteContext&) {
        return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)});
    }
    static void read(Vec4& v, const Json& j, ReadContext&);
};
// Quaternions are written [x, y, z, w]; {"euler": [x, y, z]} is accepted on reading.
template <>
struct FieldCodec<Quat> {
    static const char* kind() { return "quaternion"; }
    static Json write(const Quat& q, WriteContext&) {
        return Json::array({floatJson(q.x), floatJson(q.y), floatJson(q.z), floatJson(q.w)});
    }
    static void read(Quat& q, const Json& j, ReadContext&);
};
// Colours are [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static const char* kind() { return "colour"; }
    static Json write(const Color& c, WriteContext&) {
        return Json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)});
    }
    static void read(Color& c, const Json& j, ReadContext&);
};
// Curves are a list of keys [time, value, inTangent, outTangent]; null or [] is an empty curve.
template <>
struct FieldCodec<AnimationCurve> {
    static const char* kind() { return "curve"; }
    static Json write(const AnimationCurve& c, WriteContext&);
    static void read(AnimationCurve& c, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<OpArg> {
    static const char* kind() { return "argument"; }
    static Json write(const OpArg& a, WriteContext&);
    static void read(OpArg& a, const Json& j, ReadContext&);
};
template <>
struct FieldCodec<EventBinding> {
    static const char* kind() { return "event"; }
    static Json write(const EventBinding& e, WriteContext& ctx);
    static void read(EventBinding& e, const Json& j, ReadContext& ctx);
};

// Enums: by registered name or by number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "enum"; }
    static Json write(const E& v, WriteContext&) {
        if (auto* info = TypeRegistry::instance().findEnum(typeid(E)))
            if (auto* n = info->nameOf(int(v))) return *n;
        return int(v);
    }
    static void read(E& v, const Json& j, ReadContext&) {
        auto* info = TypeRegistry::instance().findEnum(typeid(E));
        if (j.is_number_integer()) {
            int n = wholeNumber(j);
            if (info && !info->nameOf(n)) throw FieldError("no " + info->name + " has the number " + j.dump());
            v = E(n);
            return;
        }
        if (!j.is_string()) throw FieldError("expected an enum name or number, got " + describe(j));
        const int* value = info ? info->valueOf(j.get<std::string>()) : nullptr;
        if (!value) throw FieldError("unknown enum value \"" + j.get<std::string>() + "\"");
        v = E(*value);
    }
};

template <>
struct FieldCodec<Ref<Object>> {
    static const char* kind() { return "object reference"; }
    static Json write(const Ref<Object>& r, WriteContext& ctx) { return ctx.objectRef(r.get()); }
    static void read(Ref<Object>& r, const Json& j, ReadContext& ctx) {
        ReadContext::checkObjectRef(j);  // the shape now; the target may come later in the file
        ctx.later([&r, j, &ctx] { r = ctx.resolveObject(j); });
    }
};

// A behaviour reference is the object reference of its object (the first behaviour of type T there), or
// {"object": "id", "index": n} for the n-th one (from 0).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static const char* kind() { return "component reference"; }
    static Json write(const Ref<T>& r, WriteContext& ctx) {
        T* t = r.get();
        if (!t) return nullptr;
        Json j = ctx.objectRef(&t->object());
        if (j.is_null()) return j;
        auto all = t->object().template getComponents<T>();
        for (std::size_t i = 1; i < all.size(); ++i)
            if (all[i] == t) return Json{{"object", j}, {"index", int(i)}};
        return j;
    }
    static void read(Ref<T>& r, const Json& j, ReadContext& ctx) {
        std::size_t index = 0;
        Json target = j;
        if (j.is_object() && j.contains("index")) {
            if (!j["index"].is_number_unsigned()) throw FieldError("\"index\" must be a whole number from 0");
            if (j.size() != 2 || !j.contains("object")) throw FieldError("expected {\"object\": id, \"index\": n}");
            index = j["index"].get<std::size_t>();
            target = j["object"];
        }
        ReadContext::checkObjectRef(target);
        ctx.later([&r, target, index, &ctx] {
            Object* o = ctx.resolveObject(target);
            if (!o) {
                r = nullptr;
                return;
            }
            auto all = o->template getComponents<T>();
            if (index >= all.size())
                throw FieldError("object \"" + o->name() + "\" has no component of the referenced type" +
                                 (index ? " at index " + std::to_string(index) : std::string()));
            r = all[index];
        });
    }
};

// Assets by path: "path/to/asset" or null.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static const char* kind() { return "asset reference"; }
    static Json write(const std::shared_ptr<A>& a, WriteContext& ctx) { return ctx.assetRef(a); }
    static void read(std::shared_ptr<A>& a, const Json& j, ReadContext& ctx) {
        std::shared_ptr<Asset> found =
            OptionalAsset<A>::value ? ctx.resolveOptionalAsset(j, typeid(A)) : ctx.resolveAsset(j, typeid(A));
        a = std::dynamic_pointer_cast<A>(found);
        if (found && !a) throw FieldError("asset \"" + found->path() + "\" is not of the type this field holds");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string kindName() { return std::string("list of ") + FieldCodec<T>::kind(); }
    static const char* kind() { return "list"; }
    static Json write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::write(e, ctx));
        return a;
    }
    static void read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected a list, got " + describe(j));
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::read(v[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
    }
};

// Records held by shared reference: null or the record's object.
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<!std::is_base_of_v<Asset, R>>> {
    static const char* kind() { return "record reference"; }
    static Json write(const std::shared_ptr<R>& v, WriteContext& ctx) {
        return v ? writeRecord(recordInfo(typeid(R)), v.get(), ctx) : Json(nullptr);
    }
    static void read(std::shared_ptr<R>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!v) v = std::make_shared<R>();
        readRecord(recordInfo(typeid(R)), v.get(), j, ctx);
    }
};

// ---- template members of the registry ----
template <class T, class Base>
TypeBuilder<T> TypeRegistry::type(const std::string& name) {
    static_assert(std::is_base_of_v<Behaviour, T>, "type<T>() registers behaviours; use record<T>() for records");
    TypeInfo& info = add(name, typeid(T));
    if constexpr (!std::is_abstract_v<T>) info.createBehaviour = [] { return std::make_shared<T>(); };
    info.self = [](Behaviour& b) -> void* { return static_cast<T*>(&b); };
    if constexpr (!std::is_void_v<Base>) {
        const TypeInfo* base = find(typeid(Base));
        if (base) {
            // The base's field functions take a Base address; ours hand them a T address, so convert.
            std::vector<FieldInfo> inherited = base->fields;
            for (FieldInfo& f : inherited) {
                f.write = [w = f.write](const void* self, WriteContext& ctx) {
                    return w(static_cast<const Base*>(static_cast<const T*>(self)), ctx);
                };
                f.read = [r = f.read](void* self, const Json& j, ReadContext& ctx) {
                    r(static_cast<Base*>(static_cast<T*>(self)), j, ctx);
                };
            }
            info.fields.insert(info.fields.begin(), inherited.begin(), inherited.end());
            info.operations.insert(info.operations.begin(), base->operations.begin(), base->operations.end());
        }
    }
    return TypeBuilder<T>(*this, info);
}

template <class T>
TypeBuilder<T> TypeRegistry::record(const std::string& name) {
    TypeInfo& info = add(name, typeid(T));
    info.isRecord = true;
    info.createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(*this, info);
}

template <class T>
template <class C, class F>
TypeBuilder<T>& TypeBuilder<T>::field(const std::string& name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type");
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<F>::kind();
    f.write = [member](const void* self, WriteContext& ctx) {
        return FieldCodec<F>::write(static_cast<const T*>(self)->*member, ctx);
    };
    f.read = [member](void* self, const Json& j, ReadContext& ctx) {
        FieldCodec<F>::read(static_cast<T*>(self)->*member, j, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::property(const std::string& name, std::function<F(const T&)> get,
                                         std::function<void(T&, const F&)> set) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<F>::kind();
    f.write = [get](const void* self, WriteContext& ctx) { return FieldCodec<F>::write(get(*static_cast<const T*>(self)), ctx); };
    f.read = [set](void* self, const Json& j, ReadContext& ctx) {
        // References inside the value resolve later, into this shared copy; it is set again once they have.
        auto value = std::make_shared<F>();
        FieldCodec<F>::read(*value, j, ctx);
        T& target = *static_cast<T*>(self);
        set(target, *value);
        ctx.later([set, value, &target] { set(target, *value); });
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::op(const std::string& name, void (T::*fn)()) {
    info_.operations.push_back({name, ArgKind::None, [fn](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*fn)(); }});
    return *this;
}
template <class T>
TypeBuilder<T>& TypeBuilder<T>::op(const std::string& name, void (T::*fn)(int)) {
    info_.operations.push_back({name, ArgKind::Int, [fn](Behaviour& b, const OpArg& a) {
                                    int v = std::holds_alternative<int>(a) ? std::get<int>(a)
                                            : std::holds_alternative<float>(a) ? int(std::get<float>(a)) : 0;
                                    (static_cast<T&>(b).*fn)(v);
                                }});
    return *this;
}
template <class T>
TypeBuilder<T>& TypeBuilder<T>::op(const std::string& name, void (T::*fn)(float)) {
    info_.operations.push_back({name, ArgKind::Float, [fn](Behaviour& b, const OpArg& a) {
                                    float v = std::holds_alternative<float>(a) ? std::get<float>(a)
                                              : std::holds_alternative<int>(a) ? float(std::get<int>(a)) : 0.f;
                                    (static_cast<T&>(b).*fn)(v);
                                }});
    return *this;
}
template <class T>
TypeBuilder<T>& TypeBuilder<T>::op(const std::string& name, void (T::*fn)(const std::string&)) {
    info_.operations.push_back({name, ArgKind::String, [fn](Behaviour& b, const OpArg& a) {
                                    static const std::string empty;
                                    (static_cast<T&>(b).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
                                }});
    return *this;
}

}  // namespace engine
