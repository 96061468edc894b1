/*
 * Turns objects, their components and registered fields into JSON and back, both for documents and
 * for in-memory copies. Writing gives ids to a whole subtree first, then passes the fields through
 * their codecs. Reading creates the objects in list order, while references such as event targets
 * wait in a ReadContext queue until the list has been read, so they may point forward. A codec
 * reports a bad value as a FieldError holding just a message; the layers above turn it into a
 * LoadError by adding field and object id, and the file name comes last, from inFile() or
 * loadErrorInFlight().
 */
#include "engine/core/Serialization.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// "file: object "id", field "f"", leaving out what is unknown.
std::string joinLocation(const std::string& file, const std::string& objectId, const std::string& field) {
    // With all three known the result reads: a.json: object "Door", field "Mover.speed". With just
    // a file or just a location there is no colon, and with nothing known the text is empty.
    std::string location;
    if (!objectId.empty()) location = "object " + inQuotes(objectId);
    if (!field.empty()) location += (location.empty() ? "" : ", ") + ("field " + inQuotes(field));
    if (file.empty() || location.empty()) return file + location;
    return file + ": " + location;
}

}  // namespace

LoadError::LoadError(std::string file_, std::string objectId_, std::string field_, const std::string& message_,
                     std::vector<Place> usedBy_)
    : std::runtime_error([&] {
          // The base class is initialised before the members, so this lambda still sees the
          // parameters whole; the moves into the members come afterwards.
          std::string where = joinLocation(file_, objectId_, field_);
          std::string text = where.empty() ? message_ : where + ": " + message_;
          for (std::size_t i = 0; i < usedBy_.size(); ++i) {
              const Place& p = usedBy_[i];
              // Two places give " (used by A; in turn by B)". The closing bracket is added after
              // the loop, when there was at least one place.
              text += (i == 0 ? " (used by " : "; in turn by ") + joinLocation(p.file, p.objectId, p.field);
          }
          return usedBy_.empty() ? text : text + ")";
      }()),
      file(std::move(file_)),
      objectId(std::move(objectId_)),
      field(std::move(field_)),
      message(message_),
      usedBy(std::move(usedBy_)) {}

// Appends one more step to the chain of users, innermost first. The place may have an empty file,
// which inFile() fills in once the error reaches code that knows the name.
LoadError LoadError::usedFrom(Place place) const {
    std::vector<Place> places = usedBy;
    places.push_back(std::move(place));
    return LoadError(file, objectId, field, message, std::move(places));
}

LoadError LoadError::inFile(const std::string& fileName) const {
    // An error without a file arose in the file being read now, so the name goes to the error
    // itself. One that already has a file came from something this file refers to; then the name
    // belongs to the places in usedBy that still lack one.
    if (file.empty()) return LoadError(fileName, objectId, field, message, usedBy);
    std::vector<Place> places = usedBy;
    for (Place& p : places)
        if (p.file.empty()) p.file = fileName;
    return LoadError(file, objectId, field, message, std::move(places));
}

// Must be called from inside a catch block: the bare throw rethrows the exception being handled,
// and with none in flight it ends the program.
LoadError loadErrorInFlight(const std::string& file) {
    try {
        throw;
    } catch (const LoadError& e) {
        // LoadError and bad_alloc are caught ahead of std::exception, their common base; in
        // another order the location or the clearer memory message would be lost.
        return e.inFile(file);
    } catch (const std::bad_alloc&) {
        return LoadError(file, "", "", "too large to load (out of memory)");
    } catch (const std::exception& e) {
        return LoadError(file, "", "", e.what());
    } catch (...) {
        return LoadError(file, "", "", "could not be loaded (an unknown error)");
    }
}

// The strict form of load(): a null result becomes a FieldError, with the resolver's own text if
// it gave one, so the caller always gets an asset.
std::shared_ptr<Asset> AssetResolver::require(const std::string& path, std::type_index type) {
    std::string error;
    std::shared_ptr<Asset> asset = load(path, type, error);
    if (!asset) throw FieldError(error.empty() ? "asset " + inQuotes(path) + " could not be loaded" : error);
    return asset;
}

// ---------------------------------------------------------------- helpers

Json floatJson(float v) {
    // JSON numbers are held as doubles, and 0.1f widened directly would be written as
    // 0.10000000149011612. Going through the shortest text that still identifies the float gives
    // the double 0.1, which reads back to the same float.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double shortest = v;
    if (ec == std::errc()) std::from_chars(buf, end, shortest);  // both locale-free
    return shortest;
}

Json parseDocument(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // nlohmann's messages start with "[json.exception.parse_error.101] "; the rest names line and column.
        std::string message = e.what();
        auto close = message.find("] ");
        // Without the expected prefix the message is kept whole, so a different wording loses
        // nothing.
        throw FieldError("malformed JSON: " + (close == std::string::npos ? message : message.substr(close + 2)));
    }
}

// Names a value for the "got ..." part of error messages. Lists and objects are summed up and long
// texts cut after 40 bytes, so a message does not swallow half a document.
std::string describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            return "the text " + inQuotes(s.size() > 40 ? s.substr(0, 40) + "..." : s);
        }
        case Json::value_t::array: return "a list of " + std::to_string(j.size());
        case Json::value_t::object: return "an object";
        default: return "the number " + j.dump();
    }
}

int wholeNumber(const Json& j) {
    // Floats with no fraction count as whole: 3.0 is accepted and 2.5 is not. NaN fails here
    // because it never equals itself; an infinity passes here and is stopped by the range test.
    bool whole = j.is_number_integer() || (j.is_number_float() && j.get<double>() == std::floor(j.get<double>()));
    if (!whole) throw FieldError("expected a whole number, got " + describe(j));
    // Compared as the JSON number is held: a large unsigned or a float must not wrap on the way to int.
    bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                : j.is_number_integer() ? j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX
                                        : j.get<double>() >= double(INT_MIN) && j.get<double>() <= double(INT_MAX);
    // Without this test 4294967297 would wrap to 1 in the conversion below.
    if (!fits) throw FieldError("the number " + j.dump() + " is out of range");
    // The casts cannot overflow, as the value is known to lie between INT_MIN and INT_MAX.
    return j.is_number_float() ? int(j.get<double>()) : int(j.get<std::int64_t>());
}

float floatNumber(const Json& j) {
    // Integers are accepted too, so a file may say 2 where a float field is meant.
    if (!j.is_number()) throw FieldError("expected a number, got " + describe(j));
    // From here on a double rounds to an infinite float (the largest float is written 3.4028235e+38, which
    // is a little above it and must still read back).
    constexpr double kBeyondFloats = double(FLT_MAX) + 0x1p103;
    // The limit is FLT_MAX plus half the gap between the largest floats: 3.4028235e+38 lies below
    // it and rounds to FLT_MAX, while 1e39 lies above it and is refused.
    double d = j.get<double>();
    // Infinities and NaNs never come from a file (JSON text cannot hold them) but do from in-memory copies of
    // fields that hold them.
    if (std::isfinite(d) && std::abs(d) >= kBeyondFloats) throw FieldError("the number " + j.dump() + " is too large for a float");
    return float(d);
}

namespace {

// Fills out[0] to out[n-1] from a list of exactly n numbers. Values are stored as they are read,
// so a bad third element leaves the first two already overwritten. Callers that pass &v.x depend
// on the components lying next to each other in memory.
void readFloats(const Json& j, float* out, std::size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) throw FieldError(std::string("expected ") + what + ", got " + describe(j));
    for (std::size_t i = 0; i < n; ++i) {
        // Checked here as well as in floatNumber(), because here the message can name the whole
        // shape that was expected.
        if (!j[i].is_number()) throw FieldError(std::string("expected ") + what + ", got " + describe(j[i]) + " in it");
        out[i] = floatNumber(j[i]);
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns false for malformed text and leaves c untouched in that case, so the caller can raise an
// error that quotes the input.
bool parseHexColour(const std::string& s, Color& c) {
    // The lengths 7 and 9 are a '#' plus three or four pairs of digits, which keeps s[i + 1] below
    // inside the text.
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    // Alpha starts at 1 and stays so for the six-digit form: "#ff8000" gives 1, 128/255 (about
    // 0.502), 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[k] = float(hi * 16 + lo) / 255.0f;
    }
    c = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

// ---------------------------------------------------------------- plain codecs

void FieldCodec<bool>::read(bool& v, const Json& j, ReadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + describe(j));
    v = j.get<bool>();
}

void FieldCodec<int>::read(int& v, const Json& j, ReadContext&) { v = wholeNumber(j); }

void FieldCodec<float>::read(float& v, const Json& j, ReadContext&) { v = floatNumber(j); }

void FieldCodec<double>::read(double& v, const Json& j, ReadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + describe(j));
    v = j.get<double>();
}

void FieldCodec<std::string>::read(std::string& v, const Json& j, ReadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + describe(j));
    v = j.get<std::string>();
}

void FieldCodec<Vec2>::read(Vec2& v, const Json& j, ReadContext&) { readFloats(j, &v.x, 2, "[x, y]"); }
void FieldCodec<Vec3>::read(Vec3& v, const Json& j, ReadContext&) { readFloats(j, &v.x, 3, "[x, y, z]"); }
void FieldCodec<Vec4>::read(Vec4& v, const Json& j, ReadContext&) { readFloats(j, &v.x, 4, "[x, y, z, w]"); }

void FieldCodec<Quat>::read(Quat& q, const Json& j, ReadContext&) {
    // The euler form must be the object's sole key; an object with anything beside it falls
    // through and is refused by the list reader.
    if (j.is_object() && j.size() == 1 && j.contains("euler")) {
        Vec3 e;
        readFloats(j["euler"], &e.x, 3, "euler angles [x, y, z] in degrees");
        q = math::euler(e);
        return;
    }
    float xyzw[4];
    readFloats(j, xyzw, 4, "a rotation [x, y, z, w] or {\"euler\": [x, y, z]}");
    // The file order is x, y, z, w but the constructor takes w first, so the identity [0, 0, 0, 1]
    // becomes Quat(1, 0, 0, 0).
    q = Quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
}

// Each key becomes a list of four numbers in the order read() expects; a curve without keys is
// written as an empty list.
Json FieldCodec<AnimationCurve>::write(const AnimationCurve& c, WriteContext&) {
    Json keys = Json::array();
    for (const Keyframe& k : c.keys())
        keys.push_back(Json::array({floatJson(k.time), floatJson(k.value), floatJson(k.inTangent), floatJson(k.outTangent)}));
    return keys;
}

void FieldCodec<AnimationCurve>::read(AnimationCurve& c, const Json& j, ReadContext&) {
    // Null is accepted as a curve without keys, the same result as an empty list.
    if (j.is_null()) {
        c = AnimationCurve();
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of keys [time, value, inTangent, outTangent], got " + describe(j));
    std::vector<Keyframe> keys;
    for (const Json& key : j) {
        float k[4];
        readFloats(key, k, 4, "a key [time, value, inTangent, outTangent]");
        keys.push_back({k[0], k[1], k[2], k[3]});
    }
    // The curve is replaced after the last key has been read, so a bad key leaves the old one in
    // place.
    c = AnimationCurve(std::move(keys));
}

void FieldCodec<Color>::read(Color& c, const Json& j, ReadContext&) {
    if (j.is_string()) {
        if (!parseHexColour(j.get<std::string>(), c)) throw FieldError("expected \"#rrggbb\" or \"#rrggbbaa\", got " + describe(j));
        return;
    }
    // A list of three is an opaque colour. Any other length goes on to the four-channel reader,
    // whose error names the accepted forms.
    if (j.is_array() && j.size() == 3) {
        float rgb[3];
        readFloats(j, rgb, 3, "a colour [r, g, b]");
        c = {rgb[0], rgb[1], rgb[2], 1};
        return;
    }
    float rgba[4];
    readFloats(j, rgba, 4, "a colour [r, g, b, a] or \"#rrggbb\"");
    c = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The JSON kind carries the type of the argument: the float 2 is written as 2.0 and the int 2 as
// 2, and read() picks the alternative from that. A hand-written 2 is therefore an int.
Json FieldCodec<OpArg>::write(const OpArg& a, WriteContext&) {
    if (std::holds_alternative<int>(a)) return std::get<int>(a);
    if (std::holds_alternative<float>(a)) return floatJson(std::get<float>(a));
    if (std::holds_alternative<std::string>(a)) return std::get<std::string>(a);
    return nullptr;
}

void FieldCodec<OpArg>::read(OpArg& a, const Json& j, ReadContext&) {
    if (j.is_null())
        a = std::monostate{};
    else if (j.is_number_integer())
        a = wholeNumber(j);
    else if (j.is_number_float())
        a = floatNumber(j);
    else if (j.is_string())
        a = j.get<std::string>();
    else
        throw FieldError("expected an argument (nothing, a number or a text), got " + describe(j));
}

Json FieldCodec<EventBinding>::write(const EventBinding& e, WriteContext& ctx) {
    // The target is always written, as null if there is none or it cannot be referred to;
    // component and arg are left out when empty, and read() resets them when absent.
    Json j = {{"target", ctx.objectRef(e.target.get())}, {"operation", e.operation}};
    if (!e.component.empty()) j["component"] = e.component;
    if (!std::holds_alternative<std::monostate>(e.arg)) j["arg"] = FieldCodec<OpArg>::write(e.arg, ctx);
    return j;
}

// Checks the shape and the names at once but leaves the target for later, since the object it
// names may come further down the list.
void FieldCodec<EventBinding>::read(EventBinding& e, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected an event {\"target\", \"component\", \"operation\", \"arg\"}, got " + describe(j));
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "operation" && key != "arg")
            throw FieldError("unknown key " + inQuotes(key) + " in an event");
    if (!j.contains("operation") || !j["operation"].is_string()) throw FieldError("an event needs an \"operation\" name");
    e.operation = j["operation"].get<std::string>();
    e.component.clear();
    if (j.contains("component") && !j["component"].is_null()) {
        if (!j["component"].is_string()) throw FieldError("an event's \"component\" is a type name");
        e.component = j["component"].get<std::string>();
        // Checking against the registry here reports a misspelt type or operation on loading
        // rather than when the event fires. Without a component the operation name is not checked
        // at this point.
        const TypeInfo* info = TypeRegistry::instance().find(e.component);
        if (!info || info->isRecord) throw FieldError("event: unknown component type " + inQuotes(e.component));
        if (!info->operation(e.operation))
            throw FieldError("event: " + e.component + " has no operation " + inQuotes(e.operation));
    }
    e.arg = std::monostate{};
    if (j.contains("arg")) FieldCodec<OpArg>::read(e.arg, j["arg"], ctx);
    Json target = j.contains("target") ? j["target"] : Json(nullptr);
    // The shape is checked now, so the queued step is left with the question of whether the id
    // exists.
    ReadContext::checkObjectRef(target);
    // The closure holds references to e and ctx, so both must stay at the same address until
    // runDeferred() has run. The target JSON is copied, because the local ends here.
    ctx.later([&e, target, &ctx] { e.target = ctx.resolveObject(target); });
}

// ---------------------------------------------------------------- records

const TypeInfo& recordInfo(std::type_index type) {
    // Behaviour types live in the same registry, hence the test of isRecord and not just of
    // presence.
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->isRecord) throw FieldError(std::string("the record type ") + type.name() + " is not registered");
    return *info;
}

// self must point to an object of the very type that info describes; the field writers get it as
// an untyped pointer.
Json writeRecord(const TypeInfo& info, const void* self, WriteContext& ctx) {
    Json j = Json::object();
    for (const FieldInfo& f : info.fields) j[f.name] = f.write(self, ctx);
    return j;
}

// Goes by the keys in the JSON and not by the registered fields, so a field that is absent keeps
// the value it had. An unknown key is an error.
void readRecord(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected " + info.name + " (an object of its fields), got " + describe(j));
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* f = info.field(key);
        if (!f) throw FieldError(info.name + " has no field " + inQuotes(key));
        try {
            f->read(self, value, ctx);
        } catch (const FieldError& e) {
            // Each level of nesting puts its key in front, so a bad value inside nested records
            // reads like: weapon: damage: expected a number, got null.
            throw FieldError(key + ": " + e.what());
        }
    }
}

// ---------------------------------------------------------------- contexts

Object* ReadContext::objectById(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

// Stores the current location with the step, since by the time it runs the reader has moved on and
// could no longer say which field was at fault.
void ReadContext::later(std::function<void()> fn) { deferred_.push_back({objectId_, field_, std::move(fn)}); }

void ReadContext::setLocation(std::string objectId, std::string field) {
    objectId_ = std::move(objectId);
    field_ = std::move(field);
}

void ReadContext::runDeferred() {
    // Resolutions may queue more (records inside lists); run until none is left.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Taken as a copy: the step may queue another one, and the growing vector would then move
        // the element being run.
        Deferred d = deferred_[i];
        try {
            d.fn();
        } catch (const FieldError& e) {
            // This runs after the field readers have returned, so the location has to be added
            // here from the stored copy.
            throw LoadError("", d.objectId, d.field, e.what());
        }
    }
    deferred_.clear();
}

// Allowed are null, an id as text, {"object": id} and {"external": n}. It looks at the shape alone
// and does not ask whether the object exists.
void ReadContext::checkObjectRef(const Json& j) {
    if (j.is_null() || j.is_string()) return;
    if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string()) return;
    if (j.is_object() && j.size() == 1 && j.contains("external") && j["external"].is_number_unsigned()) return;
    throw FieldError("expected an object id (a text) or null, got " + describe(j));
}

Object* ReadContext::resolveObject(const Json& j) const {
    checkObjectRef(j);
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("external")) {
        // The number is an index into externalObjects, which must hold the entries in the order
        // the writing context collected them.
        std::size_t n = j["external"].get<std::size_t>();
        if (n >= externalObjects.size()) throw FieldError("no pass-through object " + std::to_string(n));
        auto* o = static_cast<Object*>(externalObjects[n].get());
        // The object may have been destroyed between writing and reading; the reference then
        // becomes null instead of an error.
        return o && !o->isDestroyed() ? o : nullptr;
    }
    std::string id = j.is_string() ? j.get<std::string>() : j["object"].get<std::string>();
    Object* o = objectById(id);
    // An unknown id is an error and not null, unlike a destroyed external object.
    if (!o) throw FieldError("dangling reference: no object has the id " + inQuotes(id));
    return o;
}

// Null gives no asset, {"external": n} the very asset kept by a pass-through write, and a text is
// a path for the resolver. A failed load throws.
std::shared_ptr<Asset> ReadContext::resolveAsset(const Json& j, std::type_index type) const {
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.size() == 1 && j.contains("external") && j["external"].is_number_unsigned()) {
        std::size_t n = j["external"].get<std::size_t>();
        if (n >= externalAssets.size()) throw FieldError("no pass-through asset " + std::to_string(n));
        return externalAssets[n];
    }
    if (!j.is_string()) throw FieldError("expected an asset path (a text) or null, got " + describe(j));
    std::string path = j.get<std::string>();
    if (!assets) throw FieldError("asset " + inQuotes(path) + " cannot be loaded here: no asset folder is set");
    return assets->require(path, type);
}

std::shared_ptr<Asset> ReadContext::resolveOptionalAsset(const Json& j, std::type_index type) {
    // Softens nothing but a failed load of a path. Null, external references, wrong shapes and a
    // missing resolver take the strict way, with its errors.
    if (!j.is_string() || !assets) return resolveAsset(j, type);
    std::string error;
    std::shared_ptr<Asset> a = assets->load(j.get<std::string>(), type, error);
    if (a) return a;
    // insert() reports whether the path is new, so a missing asset used by many fields is logged
    // once per context.
    if (reportedAssets_.insert(j.get<std::string>()).second)
        Log::warning((error.empty() ? "asset " + inQuotes(j.get<std::string>()) + " could not be loaded" : error) +
                     "; left out");
    return nullptr;
}

void WriteContext::assignIds(const Object& root) {
    root.visit(true, [&](const Object& o) {
        // Objects that have an id keep it, so calling this again for the same subtree changes
        // nothing; writeScene() depends on that.
        if (ids_.count(&o)) return true;
        std::string base = o.name().empty() ? "object" : o.name();
        std::string id = base;
        // Counting on from the last suffix given to this name keeps many equal names linear.
        int& n = nextSuffix_[base];
        while (taken_.count(id)) id = base + "~" + std::to_string(n = std::max(n, 1) + 1);
        ids_[&o] = id;
        taken_[id] = &o;
        return true;
    });
}

const std::string* WriteContext::idOf(const Object* o) const {
    auto it = ids_.find(o);
    return it == ids_.end() ? nullptr : &it->second;
}

// An object with an id is written as that id. Outside the written set, a pass-through context
// notes the object and writes its index, {"external": 0} for the first; otherwise the reference is
// written as null.
Json WriteContext::objectRef(const Object* o) {
    if (!o || o->isDestroyed()) return nullptr;
    if (const std::string* id = idOf(o)) return *id;
    if (!passThrough) return nullptr;
    externalObjects.push_back(const_cast<Object*>(o)->shared_from_this());
    return Json{{"external", externalObjects.size() - 1}};
}

Json WriteContext::assetRef(const std::shared_ptr<Asset>& a) {
    if (!a) return nullptr;
    // Copies share the very asset, loaded or made in code alike.
    if (passThrough) {
        externalAssets.push_back(a);
        return Json{{"external", externalAssets.size() - 1}};
    }
    // An asset without a path has nothing a document could name it by, so the reference is written
    // as null.
    if (a->path().empty()) return nullptr;
    return a->path();
}

// ---------------------------------------------------------------- objects

namespace {

// Looks up the dynamic type of the behaviour. A null result tells writeObject() that the type is
// not registered and the component has to be left out.
Json writeComponent(const Behaviour& b, WriteContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(typeid(b));
    if (!info) return nullptr;
    Json fields = Json::object();
    // Field writers take an untyped pointer, so it must come from the registered type's own
    // conversion and not from the Behaviour address.
    const void* self = info->self(const_cast<Behaviour&>(b));
    for (const FieldInfo& f : info->fields) fields[f.name] = f.write(self, ctx);
    return {{"type", info->name}, {"enabled", b.enabled()}, {"fields", fields}};
}

Json writeObject(const Object& o, bool isRoot, WriteContext& ctx) {
    Json components = Json::array();
    for (const auto& b : o.components()) {
        if (b->isDestroyed()) continue;
        Json c = writeComponent(*b, ctx);
        if (c.is_null()) {
            Log::warning("object " + inQuotes(o.name()) + ": a behaviour of an unregistered type is left out");
            continue;
        }
        components.push_back(std::move(c));
    }
    WriteContext plain;
    // Ids must have been assigned to the object and, unless it is the root, to its parent, as both
    // lookups are dereferenced unchecked. A root gets a null parent even if it has one in the
    // scene, so the list can be read back elsewhere.
    return {{"id", *ctx.idOf(&o)},
            {"name", o.name()},
            {"tag", o.tag()},
            {"layer", o.layer()},
            {"active", o.activeSelf()},
            {"parent", isRoot ? Json(nullptr) : Json(*ctx.idOf(o.parent()))},
            {"position", FieldCodec<Vec3>::write(o.localPosition(), plain)},
            {"rotation", FieldCodec<Quat>::write(o.localRotation(), plain)},
            {"scale", FieldCodec<Vec3>::write(o.localScale(), plain)},
            {"components", std::move(components)}};
}

}  // namespace

Json writeObjects(const Object& root, WriteContext& ctx) {
    // Ids come before any field is written: an early object may refer to a later one, which
    // without an id would count as outside.
    ctx.assignIds(root);
    Json list = Json::array();
    root.visit(true, [&](const Object& o) {
        list.push_back(writeObject(o, &o == &root, ctx));
        return true;
    });
    return list;
}

Json writeScene(const Scene& scene, WriteContext& ctx) {
    // The whole scene gets its ids first, so that references from one root's subtree into
    // another's are written as ids and not dropped.
    for (const Object* r : scene.roots()) ctx.assignIds(*r);
    Json list = Json::array();
    for (const Object* r : scene.roots())
        for (Json& o : writeObjects(*r, ctx)) list.push_back(std::move(o));
    return {{"objects", std::move(list)}};
}

namespace {

// Reads one object list; owns the objects it made until the whole list has been read.
class ObjectReader {
public:
    ObjectReader(Scene& scene, ReadContext& ctx, Object* parent) : scene_(scene), ctx_(ctx), parent_(parent) {}

    // Two passes: the first creates objects and fills fields, the second resolves the queued
    // references, when each id of the list is registered.
    void read(const Json& list) {
        for (std::size_t i = 0; i < list.size(); ++i) readObject(list[i], i);
        ctx_.setLocation("", "");
        ctx_.runDeferred();
    }
    void undo() {
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) scene_.destroyImmediate(*it);
        roots_.clear();
    }
    const std::vector<Object*>& roots() const { return roots_; }

private:
    // Returns a pointer into j, or nullptr if the key is missing. A key that is present but null
    // gives a valid pointer to a null value.
    static const Json* member(const Json& j, const char* key) {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }

    template <class T>
    void readValue(const Json& entry, const char* key, T& out) {
        // A missing key leaves out as it was, which is how the caller's defaults take effect. An
        // explicit null does reach the codec, so "tag": null is an error.
        if (const Json* v = member(entry, key)) readJson(key, *v, out);
    }
    template <class T>
    void readJson(const char* key, const Json& value, T& out) {
        try {
            FieldCodec<T>::read(out, value, ctx_);
        } catch (const FieldError& e) {
            throw LoadError("", id_, key, e.what());
        }
    }

    void readObject(const Json& entry, std::size_t index) {
        id_.clear();
        if (!entry.is_object()) throw LoadError("", "", "", "object " + std::to_string(index) + " of the list is not an object");
        const Json* id = member(entry, "id");
        // An empty id is refused too; error messages treat an empty id as unknown, and nothing
        // could be told apart by it.
        if (!id || !id->is_string() || id->get<std::string>().empty())
            throw LoadError("", "", "id", "object " + std::to_string(index) + " of the list has no id");
        id_ = id->get<std::string>();
        // References and parents are looked up by id, so a second object with the same one would
        // make them ambiguous.
        if (ctx_.objectById(id_)) throw LoadError("", id_, "id", "another object already has this id");
        checkKeys(entry);

        // These defaults apply to keys the entry leaves out; the name falls back to the id.
        std::string name = id_, tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vec3 position{0}, scale{1};
        Quat rotation = math::identity();
        readValue(entry, "name", name);
        readValue(entry, "tag", tag);
        readValue(entry, "layer", layer);
        readValue(entry, "active", active);
        readValue(entry, "position", position);
        readValue(entry, "scale", scale);
        if (member(entry, "rotation") && member(entry, "euler"))
            throw LoadError("", id_, "rotation", "give \"rotation\" or \"euler\", not both");
        readValue(entry, "rotation", rotation);
        // Wraps the bare list in the form the Quat codec knows: "euler": [0, 90, 0] is read as
        // {"euler": [0, 90, 0]}.
        if (const Json* e = member(entry, "euler")) readJson("euler", Json{{"euler", *e}}, rotation);

        // Looked up before this object is registered, so an entry naming itself as parent fails
        // like one naming a later object, and no cycle can arise.
        Object* parent = parentOf(entry);
        Object* o = scene_.createObject(name, parent);
        if (!parent) roots_.push_back(o);
        // From here on later entries can name this object as their parent.
        ctx_.registerObject(id_, o);
        o->setTag(tag);
        o->setLayer(layer);
        o->setActive(active);
        o->setLocalPosition(position);
        o->setLocalRotation(rotation);
        o->setLocalScale(scale);

        if (const Json* comps = member(entry, "components")) {
            if (!comps->is_array()) throw LoadError("", id_, "components", "expected a list of components, got " + describe(*comps));
            for (std::size_t k = 0; k < comps->size(); ++k) readComponent(*o, (*comps)[k], k);
        }
    }

    void checkKeys(const Json& entry) const {
        static const char* known[] = {"id", "name", "tag", "layer", "active", "parent", "position", "rotation",
                                      "euler", "scale", "components"};
        // An unknown key is refused rather than skipped, so a misspelt "postion" does not quietly
        // leave the default in place.
        for (const auto& [key, value] : entry.items())
            if (std::find(std::begin(known), std::end(known), key) == std::end(known))
                throw LoadError("", id_, key, "unknown key of an object");
    }

    // Unlike other references, a parent is needed at once, because createObject() takes it; it
    // must therefore stand earlier in the list. Without one the object goes under the parent given
    // to the reader.
    Object* parentOf(const Json& entry) const {
        const Json* p = member(entry, "parent");
        if (!p || p->is_null()) return parent_;
        if (!p->is_string()) throw LoadError("", id_, "parent", "expected the parent's id or null, got " + describe(*p));
        Object* o = ctx_.objectById(p->get<std::string>());
        if (!o)
            throw LoadError("", id_, "parent",
                            "no object with the id " + inQuotes(p->get<std::string>()) + " is listed before this one");
        return o;
    }

    void readComponent(Object& o, const Json& entry, std::size_t index) {
        std::string where = "components[" + std::to_string(index) + "]";
        if (!entry.is_object()) throw LoadError("", id_, where, "expected a component, got " + describe(entry));
        for (const auto& [key, value] : entry.items())
            if (key != "type" && key != "enabled" && key != "fields") throw LoadError("", id_, where + "." + key, "unknown key of a component");
        const Json* type = member(entry, "type");
        if (!type || !type->is_string()) throw LoadError("", id_, where + ".type", "a component needs its type name");
        const std::string typeName = type->get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(typeName);
        // A registered type with no createBehaviour cannot be made into a component and is
        // reported as unknown as well.
        if (!info || !info->createBehaviour) throw LoadError("", id_, where + ".type", "unknown component type " + inQuotes(typeName));

        bool enabled = true;
        readValue(entry, "enabled", enabled);
        // The batch opened by readObjects() is still open, so the behaviour does not wake before
        // its enabled flag and fields are set.
        Behaviour* b = o.addComponent(info->createBehaviour());
        b->setEnabled(enabled);

        const Json* fields = member(entry, "fields");
        // Without "fields" the component keeps the values it was created with.
        if (!fields) return;
        if (!fields->is_object()) throw LoadError("", id_, typeName, "\"fields\" must be an object, got " + describe(*fields));
        for (const auto& [key, value] : fields->items()) readField(*info, b, key, value);
    }

    void readField(const TypeInfo& info, Behaviour* b, const std::string& key, const Json& value) {
        std::string field = info.name + "." + key;
        const FieldInfo* f = info.field(key);
        if (!f) throw LoadError("", id_, field, "unknown field; " + info.name + " has " + fieldList(info));
        // Set before the read, because steps queued by the codec through later() take their
        // location from here.
        ctx_.setLocation(id_, field);
        try {
            f->read(info.self(*b), value, ctx_);
        } catch (const FieldError& e) {
            // A bare FieldError lacks a location and gets this one. A LoadError already has its
            // own and gets this field as a user instead.
            throw LoadError("", id_, field, e.what());
        } catch (const LoadError& e) {
            throw e.usedFrom({"", id_, field});  // the fault is in the asset this field refers to
        } catch (const Json::exception& e) {
            // Catches a codec that asked the JSON library for a type the value does not have, so
            // that this too names the field.
            throw LoadError("", id_, field, std::string("wrong shape: ") + e.what());
        }
    }

    static std::string fieldList(const TypeInfo& info) {
        if (info.fields.empty()) return "no fields";
        std::string s;
        for (const FieldInfo& f : info.fields) s += (s.empty() ? "" : ", ") + f.name;
        return s;
    }

    Scene& scene_;
    ReadContext& ctx_;
    Object* parent_;
    std::string id_;
    std::vector<Object*> roots_;
};

}  // namespace

std::vector<Object*> readObjects(Scene& scene, const Json& doc, ReadContext& ctx, Object* parent) {
    const Json* list = &doc;
    // Both a bare list and an object with an "objects" list are accepted; other keys of such an
    // object are ignored here.
    if (doc.is_object()) {
        auto it = doc.find("objects");
        if (it == doc.end()) throw LoadError("", "", "objects", "the document has no \"objects\" list");
        list = &*it;
    }
    if (!list->is_array()) throw LoadError("", "", "objects", "expected a list of objects, got " + describe(*list));

    // Nothing wakes before every field and reference of the list is in place.
    scene.beginBatch();
    ObjectReader reader(scene, ctx, parent);
    try {
        reader.read(*list);
    } catch (...) {
        reader.undo();
        // Each beginBatch() needs its endBatch(), on failure too: with the count above zero
        // awakeSuspended() stays true and new behaviours of the scene would not wake.
        scene.endBatch({});
        throw;
    }
    scene.endBatch(reader.roots());
    return reader.roots();
}

}  // namespace engine
