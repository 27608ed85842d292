/*
 * Turns authored JSON into typed field values and event bindings, and keeps the table of component
 * types those bindings name. The read functions return false on bad input, while the codecs built
 * on them report to the LoadContext and let loading go on. An event is read in two stages: its
 * type and handler are looked up in the Registry at once, its target object only when the
 * context's pending list runs. So types must be registered before a file is read, and pending must
 * run before an event can reach its targets.
 */
#include "engine/registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/resources.h"

namespace engine {

using nlohmann::json;

// Builds one line such as "a.json: object 'menu/ok', Button: message", leaving out the type when
// it is empty. With no error list set, the message is dropped.
void LoadContext::error(const std::string& message) const {
    std::string line = file + ": object '" + objectPath + "'";
    if (!componentType.empty()) line += ", " + componentType;
    line += ": " + message;
    if (errors) errors->push_back(line);
}

Object* LoadContext::resolve(const std::string& path, const std::string& field) const {
    Object* o = fileRoot ? fileRoot->find(path) : nullptr;
    if (!o) error("field '" + field + "': no object at '" + path + "' (dangling reference)");
    return o;
}

// Reads as double first, so that 1e39, beyond float's range, is refused rather than turned into
// infinity. `out` is untouched on failure.
bool readNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool readInt(const json& j, int& out) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Unsigned comes first because the library's is_number_integer is true for unsigned values
    // too, and one above long long's range would not survive the signed read below.
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return false;
        out = static_cast<int>(j.get<unsigned long long>());
        return true;
    }
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Takes 3.0 as 3 and refuses 1.5. Written as a negated range test so that NaN, which fails
        // every comparison, is refused as well.
        if (!(d >= lo && d <= hi) || d != std::floor(d)) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// Lets a third element through without looking at it: the Vec3 codec takes x and y from here and
// reads j[2] itself.
bool readVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool readColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        // "#ff8000" has (7 - 1) / 2 = 3 pairs, giving 255, 128 and 0; alpha keeps its preset 255
        // unless a fourth pair is given.
        for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
            try {
                v[k] = static_cast<unsigned>(std::stoul(s.substr(1 + 2 * k, 2), nullptr, 16));
            } catch (...) {
                return false;
            }
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t k = 0; k < j.size(); ++k)
            if (!readNumber(j[k], c[k])) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

json describeNumber(float v) {
    const double d = v;
    // The 1e9 bound keeps the cast well inside long long. Other values are rounded, so 0.1f, which
    // is 0.100000001 as a double, is described as 0.1.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9) return static_cast<long long>(d);
    return std::round(d * 1e4) / 1e4;
}

std::string describePath(const Object* o, const Object& root) {
    std::string p;
    // Climbs from the object and puts each parent's name in front: "c", then "b/c". Stopping at
    // the root leaves `o` set; running off the top leaves it null.
    for (; o && o != &root; o = o->parent()) p = p.empty() ? o->name : o->name + "/" + p;
    return o ? p : "<outside>";
}

json FieldCodec<Event>::describe(const Event& v, const Object& root) {
    json out = json::array();
    for (const Binding& b : v.bindings) {
        const Component* c = b.target.get();
        out.push_back({{"target", c ? json(describePath(&c->object(), root)) : json(nullptr)},
                       {"call", (c ? c->typeName() : std::string("?")) + "." + (b.handler ? b.handler->name : "?")},
                       {"arg", b.intArg}});
    }
    return out;
}

void FieldCodec<Picture>::read(const json& j, Picture& out, LoadContext& ctx, const std::string& f) {
    if (j.is_null()) {
        out.name.clear();
        return;
    }
    if (!j.is_string()) {
        ctx.error("field '" + f + "' expects a picture name");
        return;
    }
    out.name = j.get<std::string>();
    // The name is kept even when no such picture exists; only the error is recorded.
    if (!out.name.empty() && !resources().pictureExists(out.name))
        ctx.error("field '" + f + "': no picture '" + out.name + "' (.svg or .png)");
}

void FieldCodec<TemplateRef>::read(const json& j, TemplateRef& out, LoadContext& ctx, const std::string& f) {
    if (!j.is_string()) {
        ctx.error("field '" + f + "' expects a template path");
        return;
    }
    out.path = j.get<std::string>();
    if (!resources().templateExists(out.path)) ctx.error("field '" + f + "': no template '" + out.path + "'");
}

void FieldCodec<Event>::read(const json& j, Event& out, LoadContext& ctx, const std::string& f) {
    const json list = j.is_array() ? j : json::array({j});
    // Sized once, since the deferred steps below hold pointers to these elements: the list must
    // not be resized or destroyed before they run. A rejected entry stays as a default binding,
    // whose empty target makes fire() skip it.
    out.bindings.assign(list.size(), Binding{});
    for (size_t i = 0; i < list.size(); ++i) {
        const json& b = list[i];
        if (!b.is_object() || !b.contains("call") || !b["call"].is_string()) {
            ctx.error("field '" + f + "' expects {\"target\": path, \"call\": \"Type.handler\", \"arg\": n}");
            continue;
        }
        if (b.contains("target") && !b["target"].is_string()) {
            ctx.error("field '" + f + "': 'target' expects the path of an object");
            continue;
        }
        const std::string target = b.value("target", std::string());
        const std::string call = b["call"].get<std::string>();
        const size_t dot = call.find('.');
        if (dot == std::string::npos) {
            ctx.error("field '" + f + "': call '" + call + "' must be \"Type.handler\"");
            continue;
        }
        Binding* binding = &out.bindings[i];
        if (b.contains("arg")) {
            // The first test refuses 3.0, which readInt alone would accept. A bad 'arg' does not
            // drop the binding: it goes on with 0.
            if (!b["arg"].is_number_integer() || !readInt(b["arg"], binding->intArg))
                ctx.error("field '" + f + "': 'arg' expects an integer");
        }
        const std::string type = call.substr(0, dot), handler = call.substr(dot + 1);
        const TypeInfo* info = Registry::instance().type(type);
        if (!info) {
            ctx.error("field '" + f + "': unknown component type '" + type + "'");
            continue;
        }
        const HandlerInfo* h = info->handler(handler);
        if (!h) {
            ctx.error("field '" + f + "': unknown handler '" + call + "'");
            continue;
        }
        // Points into the registry's own TypeInfo, so registering the same type name again after
        // loading would leave this pointer dangling.
        binding->handler = h;
        LoadContext* c = &ctx;
        const std::string where = ctx.objectPath, ctype = ctx.componentType;
        // Deferred because the target may not have been built yet. The path and type are captured
        // by value and put back first, so that an error names the object that holds the event, not
        // the one read last. The context itself must outlive this step.
        ctx.pending.push_back([c, binding, target, type, f, where, ctype] {
            c->objectPath = where;
            c->componentType = ctype;
            Object* o = c->resolve(target, f);
            if (!o) return;
            Component* comp = o->componentByType(type);
            if (!comp) {
                c->error("field '" + f + "': the object '" + target + "' has no " + type);
                return;
            }
            binding->target.reset(comp);
        });
    }
}

void Event::fire() const {
    // Copied first: a handler may destroy what holds this event.
    const std::vector<Binding> copy = bindings;
    // The target is checked just before each call, so one destroyed by an earlier handler is
    // skipped. read() sets a target only after its handler, so a live target there implies a
    // handler to call.
    for (const Binding& b : copy)
        if (Component* c = b.target.get(); c && c->takesCalls())
            b.handler->call(*c, b.intArg, static_cast<float>(b.intArg));
}

void Event::fire(float dynamicValue) const {
    const std::vector<Binding> copy = bindings;
    // Both values are passed; the wrapper made by Reflect::handler uses the one its method takes,
    // or neither.
    for (const Binding& b : copy)
        if (Component* c = b.target.get(); c && c->takesCalls()) b.handler->call(*c, b.intArg, dynamicValue);
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(const std::string& n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

Registry& Registry::instance() {
    // Built on first use, so the static registrations in other source files can call it whatever
    // order they are initialised in.
    static Registry r;
    return r;
}

const TypeInfo* Registry::type(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::string Registry::nameOf(const std::type_info& t) const {
    auto it = names_.find(std::type_index(t));
    return it == names_.end() ? std::string() : it->second;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : types_) out.push_back(n);
    // The map is unordered; sorting gives callers a stable order.
    std::sort(out.begin(), out.end());
    return out;
}

std::string registeredName(const std::type_info& type) {
    std::string n = Registry::instance().nameOf(type);
    // An unregistered class falls back to the compiler's own type name, whose form varies between
    // compilers.
    return n.empty() ? std::string(type.name()) : n;
}

}  // namespace engine
