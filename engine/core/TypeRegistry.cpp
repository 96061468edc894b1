/*
 * Keeps the table that describes types by name and by C++ type, and uses it to create behaviours
 * and call their operations. types_ owns the entries while byName_ and byType_ hold raw pointers
 * to them, so add() and clear() must change all three together. EventBinding::invoke() picks a
 * live behaviour on its target and passes it to call(), which finds the operation through the
 * behaviour's dynamic type.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Serialization.h"

namespace engine {

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
    for (const OperationInfo& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Returns a pointer so that a constant worth 0 differs from an unknown name, which gives nullptr.
const int* EnumInfo::valueOf(const std::string& n) const {
    for (const auto& [name, value] : values)
        if (name == n) return &value;
    return nullptr;
}

// When several names share a value, the one listed first wins.
const std::string* EnumInfo::nameOf(int v) const {
    for (const auto& [name, value] : values)
        if (value == v) return &name;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(const std::string& name, std::type_index type) {
    // Registering again (every test fixture calls the register functions) starts the entry afresh.
    auto it = byName_.find(name);
    TypeInfo* info = nullptr;
    if (it != byName_.end()) {
        info = it->second;
        // Must run before the entry is reset, because it needs the old type as key. Otherwise a
        // name registered again for another C++ type would stay reachable through the old one.
        byType_.erase(info->type);
        *info = TypeInfo{};
    } else {
        // Each entry has its own allocation, so the pointers in both maps survive growth of the
        // vector.
        types_.push_back(std::make_unique<TypeInfo>());
        info = types_.back().get();
        byName_[name] = info;
    }
    info->name = name;
    info->type = type;
    byType_[type] = info;
    return *info;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

Behaviour* TypeRegistry::addComponent(Object& object, const std::string& typeName) const {
    const TypeInfo* info = find(typeName);
    if (!info || !info->createBehaviour) return nullptr;
    return object.addComponent(info->createBehaviour());
}

bool TypeRegistry::call(Behaviour& target, const std::string& operation, const OpArg& arg) const {
    // The lookup uses the exact dynamic type: an unregistered subclass of a registered behaviour
    // is not found.
    const TypeInfo* info = find(typeid(target));
    const OperationInfo* op = info ? info->operation(operation) : nullptr;
    if (!op) {
        Log::warning("no operation \"" + operation + "\" on " + (info ? info->name : std::string("an unregistered type")) +
                     " of object \"" + target.object().name() + "\"");
        return false;
    }
    op->call(target, arg);
    return true;
}

// Every TypeInfo and EnumInfo pointer handed out earlier dangles after this.
void TypeRegistry::clear() {
    types_.clear();
    byName_.clear();
    byType_.clear();
    enums_.clear();
}

namespace {

// The behaviour on `target` that the binding names: the first of the registered type `component`, or the
// first with the operation when no type is named.
Behaviour* bindingTarget(const Object& target, const std::string& component, const std::string& operation) {
    const TypeRegistry& registry = TypeRegistry::instance();
    for (const auto& b : target.components()) {
        if (b->isDestroyed()) continue;
        const Behaviour& behaviour = *b;
        const TypeInfo* info = registry.find(typeid(behaviour));
        if (!info) continue;
        // A named component matches on its type name alone, even if it lacks the operation; call()
        // then logs the warning.
        if (component.empty() ? info->operation(operation) != nullptr : info->name == component) return b.get();
    }
    return nullptr;
}

}  // namespace

void EventBinding::invoke() const {
    Object* o = target.get();
    if (!o) {
        Log::warning("event \"" + operation + "\" has no target object");
        return;
    }
    Behaviour* b = bindingTarget(*o, component, operation);
    if (!b) {
        Log::warning("event \"" + operation + "\": object \"" + o->name() + "\" has no " +
                     (component.empty() ? "component with that operation" : "component " + component));
        return;
    }
    TypeRegistry::instance().call(*b, operation, arg);
}

}  // namespace engine
