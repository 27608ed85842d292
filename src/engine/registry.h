#pragma once
// The registry of component types: each type's name, its authored fields (by the names the
// templates use) and its handlers, so that templates can make components and bind controls.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

// What a template file is being turned into, for references and error messages.
struct LoadContext {
    std::string file;
    Object* fileRoot = nullptr;
    std::string objectPath;  // path of the object being read, from the file's root
    std::string componentType;
    std::vector<std::string>* errors = nullptr;
    std::vector<std::function<void()>> pending;  // references resolved once the tree exists

    void error(const std::string& message) const;
    // The object at a path from the file's root ("" is the root itself); logs a dangling
    // reference and gives nullptr when there is none.
    Object* resolve(const std::string& path, const std::string& field) const;
};

// Authored value kinds beyond plain numbers, strings and points.
struct Picture {
    std::string name;  // resource name without extension ("i/gs3_a"); empty: none
    bool empty() const { return name.empty(); }
    bool operator==(const Picture&) const = default;
};
struct TemplateRef {
    std::string path;  // resource path of a template ("fx/Firework1")
    bool empty() const { return path.empty(); }
};
struct AudioClipRef {
    std::string name;  // "audio/mSoundPass"
};

struct HandlerInfo {
    enum class Arg { None, Int, Float };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, int, float)> call;
};

// A list of handler bindings, as a control's click or a scroll bar's value change.
struct Binding {
    Ref<Component> target;
    const HandlerInfo* handler = nullptr;
    int intArg = 0;
};
struct Event {
    std::vector<Binding> bindings;
    void fire() const;                    // each handler with its authored int
    void fire(float dynamicValue) const;  // float handlers get the value, int ones their int
    bool empty() const { return bindings.empty(); }
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    // What the field holds, as JSON: references as paths from `root` (to compare what two
    // versions of a file build).
    std::function<nlohmann::json(const Component&, const Object& root)> describe;
    // For a field that holds an Event (a control's click): the event, to look at its
    // bindings; empty for every other field.
    std::function<const Event*(const Component&)> event;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    const FieldInfo* field(const std::string& n) const;
    const HandlerInfo* handler(const std::string& n) const;
};

// ---- reading authored values
template <class M, class Enable = void>
struct FieldCodec;

bool readNumber(const nlohmann::json& j, float& out);  // false outside float range too
// A whole number inside int's range (4294967300 is not one, nor is 1.5).
bool readInt(const nlohmann::json& j, int& out);
bool readVec2(const nlohmann::json& j, Vec2& out);
bool readColor(const nlohmann::json& j, Color& out);
// A number as it is described: whole numbers as integers, others to four decimals.
nlohmann::json describeNumber(float v);
// The path of `o` from `root` ("" is the root itself; "<outside>" when it is not below it).
std::string describePath(const Object* o, const Object& root);

template <>
struct FieldCodec<int> {
    static void read(const nlohmann::json& j, int& out, LoadContext& ctx, const std::string& f) {
        if (j.is_boolean())
            out = j.get<bool>() ? 1 : 0;
        else if (!readInt(j, out))
            ctx.error("field '" + f + "' expects an integer" +
                      (j.is_number() ? " between -2147483648 and 2147483647" : ""));
    }
    static nlohmann::json describe(int v, const Object&) { return v; }
};
template <>
struct FieldCodec<float> {
    static void read(const nlohmann::json& j, float& out, LoadContext& ctx, const std::string& f) {
        if (!readNumber(j, out)) ctx.error("field '" + f + "' expects a number");
    }
    static nlohmann::json describe(float v, const Object&) { return describeNumber(v); }
};
template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& out, LoadContext& ctx, const std::string& f) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (int v = 0; readInt(j, v))
            out = v != 0;
        else
            ctx.error("field '" + f + "' expects true or false");
    }
    static nlohmann::json describe(bool v, const Object&) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& out, LoadContext& ctx, const std::string& f) {
        if (j.is_string())
            out = j.get<std::string>();
        else if (j.is_number_integer())  // a repeated node's "{n}" made a number
            out = std::to_string(j.get<long long>());
        else
            ctx.error("field '" + f + "' expects a string");
    }
    static nlohmann::json describe(const std::string& v, const Object&) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& j, Vec2& out, LoadContext& ctx, const std::string& f) {
        if (!readVec2(j, out)) ctx.error("field '" + f + "' expects [x, y]");
    }
    static nlohmann::json describe(Vec2 v, const Object&) { return {describeNumber(v.x), describeNumber(v.y)}; }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& j, Vec3& out, LoadContext& ctx, const std::string& f) {
        Vec2 xy;
        float z = 0;
        if (!readVec2(j, xy) || (j.size() == 3 && !readNumber(j[2], z)))
            ctx.error("field '" + f + "' expects [x, y] or [x, y, z]");
        else
            out = {xy.x, xy.y, z};
    }
    static nlohmann::json describe(Vec3 v, const Object&) {
        return {describeNumber(v.x), describeNumber(v.y), describeNumber(v.z)};
    }
};
template <>
struct FieldCodec<Color> {
    static void read(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& f) {
        if (!readColor(j, out))
            ctx.error("field '" + f + "' expects a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    }
    static nlohmann::json describe(Color c, const Object&) {
        return {describeNumber(c.r), describeNumber(c.g), describeNumber(c.b), describeNumber(c.a)};
    }
};
template <>
struct FieldCodec<Picture> {
    static void read(const nlohmann::json& j, Picture& out, LoadContext& ctx, const std::string& f);
    static nlohmann::json describe(const Picture& v, const Object&) { return v.name; }
};
template <>
struct FieldCodec<TemplateRef> {
    static void read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx, const std::string& f);
    static nlohmann::json describe(const TemplateRef& v, const Object&) { return v.path; }
};
template <>
struct FieldCodec<AudioClipRef> {
    static void read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx, const std::string& f) {
        if (j.is_string())
            out.name = j.get<std::string>();
        else
            ctx.error("field '" + f + "' expects a sound name");
    }
    static nlohmann::json describe(const AudioClipRef& v, const Object&) { return v.name; }
};
template <>
struct FieldCodec<Event> {
    static void read(const nlohmann::json& j, Event& out, LoadContext& ctx, const std::string& f);
    static nlohmann::json describe(const Event& v, const Object& root);
};

template <>
struct FieldCodec<std::map<std::string, int>> {
    static void read(const nlohmann::json& j, std::map<std::string, int>& out, LoadContext& ctx, const std::string& f) {
        if (!j.is_object()) {
            ctx.error("field '" + f + "' expects {\"name\": integer, ...}");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (int v = 0; readInt(*it, v))
                out[it.key()] = v;
            else
                ctx.error("field '" + f + "': '" + it.key() + "' expects an integer");
        }
    }
    static nlohmann::json describe(const std::map<std::string, int>& v, const Object&) { return v; }
};

// A reference to an object, or to a component of a type on the object at the path.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, const std::string& f) {
        if (j.is_null()) return;
        if (!j.is_string()) {
            ctx.error("field '" + f + "' expects the path of an object");
            return;
        }
        const std::string path = j.get<std::string>();
        LoadContext* c = &ctx;
        const std::string where = ctx.objectPath, type = ctx.componentType;
        Ref<T>* target = &out;
        ctx.pending.push_back([c, path, f, where, type, target] {
            const std::string savedPath = c->objectPath, savedType = c->componentType;
            c->objectPath = where;
            c->componentType = type;
            if (Object* o = c->resolve(path, f)) {
                if constexpr (std::is_same_v<T, Object>) {
                    target->reset(o);
                } else {
                    T* comp = o->getComponent<T>();
                    if (!comp)
                        c->error("field '" + f + "': the object '" + path + "' has no component of the expected type");
                    else
                        target->reset(comp);
                }
            }
            c->objectPath = savedPath;
            c->componentType = savedType;
        });
    }
    // An object reference is its path; a component reference adds the component's type.
    static nlohmann::json describe(const Ref<T>& v, const Object& root) {
        if (!v.get()) return nullptr;
        if constexpr (std::is_same_v<T, Object>)
            return describePath(v.get(), root);
        else
            return describePath(&static_cast<const Component*>(v.get())->object(), root) + " (" +
                   static_cast<const Component*>(v.get())->typeName() + ")";
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, const std::string& f) {
        if (!j.is_array()) {
            ctx.error("field '" + f + "' expects a list");
            return;
        }
        // Sized once before any element is read, so that deferred references keep pointing
        // at live elements.
        out.assign(j.size(), T{});
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], out[i], ctx, f + "[" + std::to_string(i) + "]");
    }
    static nlohmann::json describe(const std::vector<T>& v, const Object& root) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& e : v) out.push_back(FieldCodec<T>::describe(e, root));
        return out;
    }
};

// A list of flags: std::vector<bool> hands out proxies, not bool&, so it is read on its own.
template <>
struct FieldCodec<std::vector<bool>> {
    static void read(const nlohmann::json& j, std::vector<bool>& out, LoadContext& ctx, const std::string& f) {
        if (!j.is_array()) {
            ctx.error("field '" + f + "' expects a list");
            return;
        }
        out.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            bool b = false;
            FieldCodec<bool>::read(j[i], b, ctx, f + "[" + std::to_string(i) + "]");
            out[i] = b;
        }
    }
    static nlohmann::json describe(const std::vector<bool>& v, const Object&) {
        nlohmann::json out = nlohmann::json::array();
        for (bool b : v) out.push_back(b);
        return out;
    }
};

template <class T>
class Reflect {
public:
    explicit Reflect(TypeInfo& info) : info_(info) {}
    // `member` may belong to a base class of T (a graphic's colour).
    template <class M, class B>
    Reflect& field(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        const std::string n = name;
        info_.fields.push_back({n,
                                [member, n](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                    FieldCodec<M>::read(j, static_cast<B&>(static_cast<T&>(c)).*member, ctx, n);
                                },
                                [member](const Component& c, const Object& root) {
                                    return FieldCodec<M>::describe(
                                        static_cast<const B&>(static_cast<const T&>(c)).*member, root);
                                }});
        if constexpr (std::is_same_v<M, Event>)
            info_.fields.back().event = [member](const Component& c) {
                return &(static_cast<const B&>(static_cast<const T&>(c)).*member);
            };
        return *this;
    }
    Reflect& handler(const char* name, void (T::*m)()) {
        info_.handlers.push_back(
            {name, HandlerInfo::Arg::None, [m](Component& c, int, float) { (static_cast<T&>(c).*m)(); }});
        return *this;
    }
    Reflect& handler(const char* name, void (T::*m)(int)) {
        info_.handlers.push_back(
            {name, HandlerInfo::Arg::Int, [m](Component& c, int i, float) { (static_cast<T&>(c).*m)(i); }});
        return *this;
    }
    Reflect& handler(const char* name, void (T::*m)(float)) {
        info_.handlers.push_back(
            {name, HandlerInfo::Arg::Float, [m](Component& c, int, float v) { (static_cast<T&>(c).*m)(v); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    static Registry& instance();

    template <class T>
    bool add(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->make = [] { return std::unique_ptr<Component>(new T()); };
        Reflect<T> r(*info);
        T::reflect(r);
        names_[std::type_index(typeid(T))] = name;
        types_[name] = std::move(info);
        return true;
    }
    const TypeInfo* type(const std::string& name) const;
    // The registered name of a component's class ("" when it has none).
    std::string nameOf(const std::type_info& t) const;
    std::vector<std::string> typeNames() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, std::string> names_;
};

// Registers a component type under its class name; put it in the type's .cpp file.
#define ENGINE_COMPONENT(Type) \
    [[maybe_unused]] static const bool Type##Registered_ = ::engine::Registry::instance().add<Type>(#Type)
// Registers a component type under the name its templates use ("GS34" for a PackingBoard).
#define ENGINE_COMPONENT_AS(Type, name) \
    [[maybe_unused]] static const bool Type##Registered_ = ::engine::Registry::instance().add<Type>(name)

}  // namespace engine
