#include "engine/loader.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/ui.h"

namespace engine {

namespace {

using nlohmann::json;

// What one copy of a repeated node or of a list pattern puts in place of its tokens: "{i}"
// (from 0), "{n}" (from 1), "{col}" and "{row}" for a node, and one value of each "with" list.
struct Token {
    std::string text;  // "{v}"
    json value;
};
using Tokens = std::vector<Token>;

// Names that a "with" list may not reuse; checkWith() bars the last two only for nodes.
const char* kCopyTokens[] = {"i", "n", "col", "row"};

std::string asText(const json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// A list pattern: a field written as {"each": value, "count": n} instead of a literal list.
bool isListPattern(const json& j) {
    return j.is_object() && j.contains("each");
}

// A string that is only a token becomes the token's value (a number stays a number, a point a
// point); a token inside a longer string is replaced by its text. A list pattern inside the copy
// keeps its own "{i}", "{n}" and "with" names for its own copies.
void substitute(json& j, const Tokens& tokens) {
    // With {n} as 3, "{n}" becomes the number 3 and "Slot{n}" the string "Slot3". Only values are
    // visited, so a token in a key stays as written.
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (const Token& t : tokens)
            if (s == t.text) {
                j = t.value;
                return;
            }
        for (const Token& t : tokens)
            for (size_t p = 0; (p = s.find(t.text, p)) != std::string::npos;) {
                const std::string text = asText(t.value);
                s.replace(p, t.text.size(), text);
                // Goes on behind the inserted text; a value that held its own token would
                // otherwise be replaced without end.
                p += text.size();
            }
        j = s;
    } else if (isListPattern(j)) {
        // Tokens the pattern sets itself are held back here, and expandList() fills them in later.
        // The others reach all its values, "count" included, so an outer copy can decide how long
        // the inner list is.
        Tokens outer;
        for (const Token& t : tokens) {
            bool own = t.text == "{i}" || t.text == "{n}";
            if (j.contains("with") && j["with"].is_object())
                own |= j["with"].contains(t.text.substr(1, t.text.size() - 2));
            if (!own) outer.push_back(t);
        }
        for (auto& v : j) substitute(v, outer);
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) substitute(v, tokens);
    }
}

const char* kNodeKeys[] = {"name",     "tag",    "active",   "anchor",   "pivot",        "pos",
                           "size",     "scale",  "rotation", "clip",     "sortingOrder", "components",
                           "children", "repeat", "comment",  "template", "overrides"};

// A node may be a whole other template file ("template": "panels/GamePause"), whose own
// references resolve inside it; the node can rename, tag, hide and place it, and override
// fields of the components inside it ("overrides").
constexpr int kMaxTemplateDepth = 12;
// Objects inside objects, counted through every nested template: far deeper than any scene
// needs, and shallow enough that building and destroying the tree stay on the stack.
constexpr int kMaxNesting = 64;
// Shared by the Builders on a thread, so depth inside a nested template adds to the depth around
// it.
thread_local int nesting = 0;

// A node's name. A repeated node's "{n}" has become a number, which names it as well.
std::string nodeName(const json& node) {
    if (!node.is_object() || !node.contains("name")) return "Object";
    const json& n = node["name"];
    if (n.is_string()) return n.get<std::string>();
    if (n.is_number_integer()) return std::to_string(n.get<long long>());
    return "Object";  // reported where the node is read
}

class Builder {
public:
    // The error list is kept by pointer and must outlive the Builder; depth counts the templates
    // around this one.
    Builder(const std::string& file, std::vector<std::string>& errors, int depth = 0) : depth_(depth) {
        ctx_.file = file;
        ctx_.errors = &errors;
    }

    // Gives null only for a document that is not an object. With other faults it still returns a
    // tree, so the caller has to look at the error list.
    std::unique_ptr<Object> buildRoot(const json& doc) {
        if (!doc.is_object()) {
            ctx_.error("the file is not one object tree");
            return nullptr;
        }
        if (doc.contains("repeat")) ctx_.error("the root object cannot repeat");
        auto root = buildNode(doc, "");
        ctx_.fileRoot = root.get();
        // These run last because they look objects up from fileRoot, and a path may name an object
        // built after the one that asked.
        for (auto& resolveLater : ctx_.pending) resolveLater();
        return root;
    }

private:
    // A "with" of per-copy values: {"name": [one value for each copy], ...}. Names of the copy
    // tokens are taken ("i", "n", and for nodes "col" and "row").
    bool checkWith(const json* with, int count, const std::string& what, bool node) {
        if (!with) return true;
        if (!with->is_object()) {
            ctx_.error(what + ": 'with' expects {\"name\": [a value for each copy], ...}");
            return false;
        }
        // The loop goes on after a fault, so several bad lists are reported at once. A count of 0
        // or less skips the length check, since the count itself is then at fault.
        bool ok = true;
        for (auto it = with->begin(); it != with->end(); ++it) {
            const std::string& name = it.key();
            bool taken = false;
            // For a list pattern "col" and "row" are free names, as its copies have no grid.
            for (const char* t : kCopyTokens) taken |= name == t && (node || name == "i" || name == "n");
            if (taken) {
                ctx_.error(what + ": 'with' cannot name '" + name + "', the copy's own {" + name + "}");
                ok = false;
            } else if (!it->is_array()) {
                ctx_.error(what + ": 'with' '" + name + "' expects a list, one value for each copy");
                ok = false;
            } else if (count > 0 && it->size() != static_cast<size_t>(count)) {
                ctx_.error(what + ": 'with' '" + name + "' has " + std::to_string(it->size()) + " values for " +
                           std::to_string(count) + " copies");
                ok = false;
            }
        }
        return ok;
    }

    static void addWith(Tokens& tokens, const json* with, int i) {
        if (!with) return;
        // Indexes without a check of its own, relying on checkWith() having proved that each list
        // holds a value for copy i.
        for (auto it = with->begin(); it != with->end(); ++it) tokens.push_back({"{" + it.key() + "}", (*it)[i]});
    }

    // {"each": value, "count": n, "with": {...}}: n copies of the value, each with its own
    // "{i}", "{n}" and "with" values substituted. False (with the fault said) when it is malformed.
    bool expandList(const json& pattern, const std::string& field, json& out) {
        const std::string what = "field '" + field + "'";
        bool ok = true;
        for (auto it = pattern.begin(); it != pattern.end(); ++it)
            if (it.key() != "each" && it.key() != "count" && it.key() != "with") {
                ctx_.error(what + ": unknown key '" + it.key() + "' in a list pattern {\"each\", \"count\", \"with\"}");
                ok = false;
            }
        int count = 0;
        if (!pattern.contains("count") || !pattern["count"].is_number_integer() || !readInt(pattern["count"], count) ||
            count <= 0) {
            ctx_.error(what + ": a list pattern needs a positive integer 'count'");
            return false;
        }
        const json* with = pattern.contains("with") ? &pattern["with"] : nullptr;
        if (!checkWith(with, count, what, false) || !ok) return false;
        out = json::array();
        for (int i = 0; i < count; ++i) {
            json copy = pattern["each"];
            Tokens tokens = {{"{i}", i}, {"{n}", i + 1}};
            addWith(tokens, with, i);
            substitute(copy, tokens);
            out.push_back(std::move(copy));
        }
        return true;
    }

    void readIdentity(const json& node, Object& o) {
        if (node.contains("name") && !node["name"].is_string() && !node["name"].is_number_integer())
            ctx_.error("'name' expects a string");
        if (node.contains("tag")) {
            if (node["tag"].is_string())
                o.tag = node["tag"].get<std::string>();
            else
                ctx_.error("'tag' expects a string");
        }
        if (node.contains("active")) {
            if (node["active"].is_boolean())
                o.setActive(node["active"].get<bool>());
            else
                ctx_.error("'active' expects true or false");
        }
    }

    void readRect(const json& node, Object& o) {
        auto vec = [&](const char* key, Vec2& out) {
            if (node.contains(key) && !readVec2(node[key], out))
                ctx_.error(std::string("'") + key + "' expects [x, y]");
        };
        vec("anchor", o.anchor);
        vec("pivot", o.pivot);
        vec("pos", o.anchoredPosition);
        vec("size", o.size);
        if (node.contains("scale")) {
            const json& s = node["scale"];
            Vec2 xy;
            float uniform;
            if (readNumber(s, uniform))
                o.scale = {uniform, uniform, 1};
            else if (readVec2(s, xy))
                o.scale = {xy.x, xy.y, 1};
            else
                ctx_.error("'scale' expects a number or [x, y]");
        }
        if (node.contains("rotation") && !readNumber(node["rotation"], o.rotation))
            ctx_.error("'rotation' expects a number");
        if (node.contains("clip")) {
            if (node["clip"].is_boolean())
                o.clipChildren = node["clip"].get<bool>();
            else
                ctx_.error("'clip' expects true or false");
        }
        if (node.contains("sortingOrder")) {
            if (int v = 0; node["sortingOrder"].is_number_integer() && readInt(node["sortingOrder"], v))
                o.sortingOrder = v;
            else
                ctx_.error("'sortingOrder' expects an integer");
        }
    }

    std::unique_ptr<Object> buildNested(const json& node) {
        const std::string path = node["template"].is_string() ? node["template"].get<std::string>() : "";
        const json* doc = path.empty() ? nullptr : resources().templateJson(path);
        if (!doc) {
            ctx_.error("no template '" + path + "'");
            return std::make_unique<Object>(nodeName(node));  // a name may be a repeat's number
        }
        if (depth_ >= kMaxTemplateDepth) {
            ctx_.error("templates nest too deep (a template that contains itself?)");
            return std::make_unique<Object>("Object");
        }
        Builder sub(path + ".json", *ctx_.errors, depth_ + 1);
        auto o = sub.buildRoot(*doc);
        if (!o) return std::make_unique<Object>("Object");
        for (const char* k : {"components", "children", "repeat"})
            if (node.contains(k)) ctx_.error(std::string("'") + k + "' cannot be added to a template instance");
        if (node.contains("name")) o->name = nodeName(node);
        o->templatePath = path;  // made from that file, as an instance made by code is
        readIdentity(node, *o);
        readRect(node, *o);
        if (node.contains("overrides")) readOverrides(node["overrides"], *o);
        return o;
    }

    // An instance's overrides: each entry names a component inside the instance by its
    // "type" (the first of that type on the object at "object", a path from the instance's
    // root; the root itself when there is none) and sets its fields as a component entry
    // does. The values are read as this file reads its own: references are paths from this
    // file's root, so that a part's button can call the level that holds it.
    void readOverrides(const json& list, Object& instance) {
        if (!list.is_array()) {
            ctx_.error("'overrides' expects a list");
            return;
        }
        const std::string instancePath = ctx_.objectPath;
        for (const json& entry : list) {
            ctx_.objectPath = instancePath;
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                ctx_.error("an override needs a \"type\"");
                continue;
            }
            std::string at;
            if (entry.contains("object")) {
                if (!entry["object"].is_string()) {
                    ctx_.error("an override's 'object' expects a path");
                    continue;
                }
                at = entry["object"].get<std::string>();
            }
            Object* target = at.empty() ? &instance : instance.find(at);
            if (!at.empty()) ctx_.objectPath = instancePath + "/" + at;
            const std::string type = entry["type"].get<std::string>();
            Component* c = target ? target->componentByType(type) : nullptr;
            const TypeInfo* info = Registry::instance().type(type);
            if (!target)
                ctx_.error("an override names no object of the instance");
            else if (!c || !info)
                ctx_.error("an override names a " + type + " the object does not have");
            else
                readFields(entry, *info, *c, {"type", "comment", "object"});
        }
        ctx_.objectPath = instancePath;
    }

    std::unique_ptr<Object> buildNode(const json& node, const std::string& path) {
        struct Level {
            Level() { ++nesting; }
            ~Level() { --nesting; }
        } level;
        if (nesting > kMaxNesting) {
            ctx_.error("objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
            return std::make_unique<Object>("Object");
        }
        if (node.is_object() && node.contains("template")) {
            const std::string savedPath = ctx_.objectPath;
            ctx_.objectPath = path.empty() ? nodeName(node) : path;
            auto o = buildNested(node);
            ctx_.objectPath = savedPath;
            return o;
        }
        const std::string name = nodeName(node);
        auto o = std::make_unique<Object>(name);
        const std::string savedPath = ctx_.objectPath;
        ctx_.objectPath = path.empty() ? name : path;
        if (!node.is_object()) {
            ctx_.error("an object must be a JSON object");
            return o;
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : kNodeKeys) known |= it.key() == k;
            if (!known) ctx_.error("unknown key '" + it.key() + "'");
        }
        readIdentity(node, *o);
        readRect(node, *o);
        if (node.contains("components")) {
            if (!node["components"].is_array())
                ctx_.error("'components' expects a list");
            else {
                std::vector<Image*> unsaid;  // pictures that do not say whether they take touches
                for (const json& cj : node["components"])
                    if (Component* c = buildComponent(cj, *o))
                        if (auto* image = dynamic_cast<Image*>(c); image && !cj.contains("raycastTarget"))
                            unsaid.push_back(image);
                // A picture takes touches when its object is a control (a button takes touches
                // through its picture); any other picture is a decoration unless it says
                // "raycastTarget": true (a panel's cover that keeps touches from what lies below).
                const bool control = std::any_of(o->components().begin(), o->components().end(), [](auto& c) {
                    return dynamic_cast<PointerHandler*>(c.get()) != nullptr;
                });
                for (Image* image : unsaid) image->raycastTarget = control;
            }
        }
        if (node.contains("children")) {
            if (!node["children"].is_array())
                ctx_.error("'children' expects a list");
            else
                for (const json& child : node["children"]) buildChild(child, *o);
        }
        ctx_.objectPath = savedPath;
        return o;
    }

    void buildChild(const json& child, Object& parent) {
        const std::string parentPath = ctx_.objectPath;
        auto childPath = [&](const json& n) { return parentPath + "/" + nodeName(n); };
        if (!child.is_object() || !child.contains("repeat")) {
            parent.addChild(buildNode(child, child.is_object() ? childPath(child) : parentPath + "/?"));
            return;
        }
        const json& rep = child["repeat"];
        ctx_.objectPath = childPath(child);
        auto integer = [&](const char* key, int fallback) {
            if (!rep.is_object() || !rep.contains(key)) return fallback;
            if (int v = 0; rep[key].is_number_integer() && readInt(rep[key], v)) return v;
            ctx_.error(std::string("'repeat': '") + key + "' expects an integer");
            return fallback;
        };
        auto point = [&](const char* key) {
            Vec2 v{0, 0};
            if (rep.is_object() && rep.contains(key) && !readVec2(rep[key], v))
                ctx_.error(std::string("'repeat': '") + key + "' expects [x, y]");
            return v;
        };
        const size_t faultsBefore = ctx_.errors->size();
        if (!rep.is_object())
            ctx_.error("'repeat' expects {\"count\", \"columns\", \"origin\", \"step\", \"with\"}");
        else
            for (auto it = rep.begin(); it != rep.end(); ++it)
                if (it.key() != "count" && it.key() != "columns" && it.key() != "origin" && it.key() != "step" &&
                    it.key() != "with")
                    ctx_.error("'repeat': unknown key '" + it.key() + "'");
        const int count = integer("count", 0);
        int columns = integer("columns", count > 0 ? count : 1);
        if (columns <= 0) columns = 1;
        const Vec2 origin = point("origin"), step = point("step");
        if (count <= 0 && ctx_.errors->size() == faultsBefore) ctx_.error("'repeat' needs a positive 'count'");
        const json* with = rep.is_object() && rep.contains("with") ? &rep["with"] : nullptr;
        if (!checkWith(with, count, "'repeat'", true) || ctx_.errors->size() != faultsBefore) {
            ctx_.objectPath = parentPath;
            return;
        }
        ctx_.objectPath = parentPath;
        for (int i = 0; i < count; ++i) {
            json copy = child;
            copy.erase("repeat");
            const int col = i % columns, row = i / columns;
            Tokens tokens = {{"{i}", i}, {"{n}", i + 1}, {"{col}", col}, {"{row}", row}};
            addWith(tokens, with, i);
            substitute(copy, tokens);
            Vec2 offset{0, 0};
            // A "pos" that is no point is left for the node to report.
            if (!copy.contains("pos") || readVec2(copy["pos"], offset)) {
                const Vec2 pos = origin + Vec2{step.x * col, step.y * row} + offset;
                copy["pos"] = {pos.x, pos.y};
            }
            parent.addChild(buildNode(copy, childPath(copy)));
        }
    }

    Component* buildComponent(const json& cj, Object& o) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx_.error("a component needs a \"type\"");
            return nullptr;
        }
        const std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = Registry::instance().type(type);
        if (!info) {
            ctx_.error("unknown component type '" + type + "'");
            return nullptr;
        }
        auto comp = info->make();
        Component* raw = comp.get();
        o.attach(std::move(comp), type);
        readFields(cj, *info, *raw, {"type", "comment"});
        return raw;
    }

    // The fields of an entry read into a component, but for the entry's keys that are no field.
    void readFields(const json& cj, const TypeInfo& info, Component& component,
                    std::initializer_list<const char*> skip) {
        Component* raw = &component;
        ctx_.componentType = info.name;
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (std::any_of(skip.begin(), skip.end(), [&](const char* k) { return it.key() == k; })) continue;
            const FieldInfo* f = info.field(it.key());
            if (!f) {
                ctx_.error("unknown field '" + it.key() + "'");
                continue;
            }
            try {
                if (isListPattern(it.value())) {
                    json list;
                    if (expandList(it.value(), it.key(), list)) f->read(*raw, list, ctx_);
                } else {
                    f->read(*raw, it.value(), ctx_);
                }
            } catch (const json::exception& e) {
                // A value nested in a shape the field's reader did not expect.
                ctx_.error("field '" + it.key() + "' cannot be read: " + e.what());
            }
        }
        ctx_.componentType.clear();
    }

    LoadContext ctx_;
    int depth_ = 0;
};

}  // namespace

std::unique_ptr<Object> Loader::build(const json& doc, const std::string& file, std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so only growth counts. The result is all or
    // nothing: one fault, even inside a nested template, gives null in place of the tree.
    const size_t before = errors.size();
    Builder b(file, errors);
    auto root = b.buildRoot(doc);
    if (errors.size() != before) return nullptr;
    return root;
}

}  // namespace engine
