/*
 * Components that draw or move things without game code. Line and Rays build triangles from their
 * fields whenever they are drawn. Animator picks a clip by its integer parameters at each update
 * and writes the clip's values into objects found below its own, while the codec above it reads
 * and describes those clips. AutoDestroy and ParticleBurst count time in update() and end by
 * destroying the object they sit on.
 */
#include "engine/effects.h"

#include <algorithm>
#include <cmath>

#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

using nlohmann::json;

// ---- Line

void Line::reflect(Reflect<Line>& r) {
    r.field("points", &Line::points)
        .field("startWidth", &Line::startWidth)
        .field("endWidth", &Line::endWidth)
        .field("color", &Line::color)
        .field("endColor", &Line::endColor)
        .field("useEndColor", &Line::useEndColor);
}
ENGINE_COMPONENT(Line);

// Points and widths are in world units and are scaled to canvas units here; the object's own
// matrix is not applied. Each segment becomes a quad of two triangles plus a disc at its far end,
// so the line's last point is rounded and its first is cut straight.
void Line::draw(Renderer& r) {
    if (points.size() < 2) return;
    const float unit = kCanvasUnitsPerWorldUnit;
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
    // widthAt() divides by this length, so a line whose points all coincide is not drawn.
    if (total <= 0) return;
    std::vector<Vec2> tris;
    float run = 0;
    // The width changes evenly with the distance run: from 0.2 to 0 it is 0.1 halfway, whatever
    // the spacing of the points.
    auto widthAt = [&](float d) { return (startWidth + (endWidth - startWidth) * (d / total)) * unit; };
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1] * unit, b = points[i] * unit;
        const float len = distance(a, b);
        // A repeated point has no direction, and the normal below would divide by zero.
        if (len <= 0) continue;
        const Vec2 n{-(b.y - a.y) / len, (b.x - a.x) / len};
        // `len` is in canvas units but `run` and `total` are in world units, hence the division by
        // `unit`.
        const float wa = widthAt(run) / 2, wb = widthAt(run + len / unit) / 2;
        run += len / unit;
        const Vec2 a0 = a + n * wa, a1 = a - n * wa, b0 = b + n * wb, b1 = b - n * wb;
        tris.insert(tris.end(), {a0, b0, b1, a0, b1, a1});
        // Round joints, so that bends do not show notches.
        const int seg = 10;
        for (int k = 0; k < seg; ++k) {
            const float t0 = 6.2831853f * k / seg, t1 = 6.2831853f * (k + 1) / seg;
            tris.insert(tris.end(),
                        {b, b + Vec2{std::cos(t0), std::sin(t0)} * wb, b + Vec2{std::cos(t1), std::sin(t1)} * wb});
        }
    }
    r.drawTriangles(tris, color);
}

// ---- Rays

void Rays::reflect(Reflect<Rays>& r) {
    r.field("count", &Rays::count)
        .field("spread", &Rays::spread)
        .field("middle", &Rays::middle)
        .field("centreColor", &Rays::centreColor)
        .field("middleColor", &Rays::middleColor)
        .field("rimColor", &Rays::rimColor)
        .field("glowRadius", &Rays::glowRadius)
        .field("glowColor", &Rays::glowColor)
        .field("color", &Rays::color);
}
ENGINE_COMPONENT(Rays);

// Draws an optional glow disc, then `count` wedges around the centre of the object's rectangle,
// reaching half its shorter side. A wedge is a triangle from the centre to `middle` and a quad
// from there to the rim, so its colour blends in two stages. The matrix is applied here, corner by
// corner, as the triangles go out in canvas units.
void Rays::draw(Renderer& r) {
    const Object& o = object();
    const float radius = std::min(o.size.x, o.size.y) / 2;
    if (radius <= 0 || color.a <= 0) return;
    const Affine m = o.canvasMatrix();
    const Vec2 centre{o.left() + o.size.x / 2, o.bottom() + o.size.y / 2};
    // `color` multiplies the glow and all three ray colours, so its alpha fades the whole picture
    // together.
    auto tinted = [this](Color c) { return Color{c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}; };
    constexpr float kTurn = 6.2831853f;
    std::vector<Vec2> points;
    std::vector<Color> colors;
    // Keeps the two lists the same length, one colour for each corner.
    auto corner = [&](Vec2 canvasPoint, Color c) {
        points.push_back(canvasPoint);
        colors.push_back(c);
    };
    if (glowRadius > 0 && glowColor.a > 0) {
        // The disc does not turn: its corners stand still on the screen while the rays turn.
        const Vec2 at = m.apply(centre);
        // Its size to a sixteenth of a unit: the scale read back from a turned matrix wavers
        // in its last bits from one angle to the next.
        const float rim = std::round(radius * glowRadius * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * 16) / 16;
        // The outer colour is the inner one with no alpha, so the glow fades out without shifting
        // its hue.
        const Color inner = tinted(glowColor), outer{inner.r, inner.g, inner.b, 0};
        constexpr int kSides = 48;
        for (int k = 0; k < kSides; ++k) {
            const float a0 = kTurn * k / kSides, a1 = kTurn * (k + 1) / kSides;
            corner(at, inner);
            corner(at + Vec2{std::cos(a0), std::sin(a0)} * rim, outer);
            corner(at + Vec2{std::cos(a1), std::sin(a1)} * rim, outer);
        }
        // Sent before the rays so that they lie over the glow; the lists are then emptied for the
        // rays to reuse.
        r.drawTriangles(points, colors);
        points.clear();
        colors.clear();
    }
    // Tested only now, so that a glow without rays is still drawn.
    if (count <= 0 || spread <= 0) return;
    const Color c0 = tinted(centreColor), c1 = tinted(middleColor), c2 = tinted(rimColor);
    // Kept off 0 and 1 so that neither stage of a wedge shrinks to nothing.
    const float mid = std::clamp(middle, 0.01f, 0.99f);
    auto at = [&](float angle, float share) {
        return m.apply(centre + Vec2{std::cos(angle), std::sin(angle)} * (radius * share));
    };
    for (int k = 0; k < count; ++k) {
        // `spread` is the share of its slot a wedge fills: 12 rays at 0.5 start every 30 degrees
        // and are 15 wide. The cap at 1 stops neighbours from overlapping.
        const float a0 = kTurn * k / count, a1 = a0 + kTurn * std::min(spread, 1.0f) / count;
        // From the centre to the middle, then from the middle to the rim.
        corner(m.apply(centre), c0), corner(at(a0, mid), c1), corner(at(a1, mid), c1);
        corner(at(a0, mid), c1), corner(at(a0, 1), c2), corner(at(a1, 1), c2);
        corner(at(a0, mid), c1), corner(at(a1, 1), c2), corner(at(a1, mid), c1);
    }
    r.drawTriangles(points, colors);
}

// ---- Animator

template <>
struct FieldCodec<std::vector<Animator::Clip>> {
    // Errors go to the context and reading continues, so one load can report several. A track with
    // an unknown property is kept, but apply() has no branch for it and it changes nothing. Clips
    // are appended in the order written, which update() treats as their priority.
    static void read(const json& j, std::vector<Animator::Clip>& out, LoadContext& ctx, const std::string& f) {
        if (!j.is_array()) {
            ctx.error("field '" + f + "' expects a list of clips");
            return;
        }
        static const char* kProps[] = {"scale", "scaleX", "scaleY", "x", "y", "rotation", "alpha"};
        for (const json& cj : j) {
            Animator::Clip clip;
            clip.name = cj.value("name", std::string());
            clip.loop = cj.value("loop", false);
            // A clip without conditions matches whatever the parameters are.
            if (cj.contains("when") && cj["when"].is_object()) {
                for (auto it = cj["when"].begin(); it != cj["when"].end(); ++it) {
                    if (it->is_number_integer())
                        clip.when[it.key()] = it->get<int>();
                    else
                        ctx.error("field '" + f + "': condition '" + it.key() + "' expects an integer");
                }
            }
            for (const json& tj : cj.value("tracks", json::array())) {
                Animator::Track t;
                t.target = tj.value("target", std::string());
                t.property = tj.value("property", std::string());
                bool known = false;
                for (const char* p : kProps) known |= t.property == p;
                if (!known) ctx.error("field '" + f + "': unknown animated property '" + t.property + "'");
                for (const json& k : tj.value("keys", json::array())) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
                        ctx.error("field '" + f + "': a key is [time, value]");
                        continue;
                    }
                    // Keys stay in the order written and are not sorted; apply() relies on their
                    // times ascending.
                    t.keys.push_back({k[0].get<float>(), k[1].get<float>()});
                }
                const std::string target = t.target;
                LoadContext* c = &ctx;
                const std::string where = ctx.objectPath;
                // The target is checked later, through the pending list, rather than while the
                // fields are still being read. The lambda copies the path and target, as `t` is
                // moved away below, but holds the context by pointer, so the context must outlive
                // the list.
                ctx.pending.push_back([c, target, where, f] {
                    // Drops the first part of the path, since the search starts at the file's
                    // root: "Panel/Box/Icon" becomes "Box/Icon".
                    Object* self = c->fileRoot->find(
                        where.substr(where.find('/') == std::string::npos ? where.size() : where.find('/') + 1));
                    if (self && !self->find(target)) {
                        // The error should name the animator, not whatever object the context
                        // reached last.
                        c->objectPath = where;
                        c->error("field '" + f + "': no object at '" + target + "' below the animator");
                    }
                });
                clip.tracks.push_back(std::move(t));
            }
            out.push_back(std::move(clip));
        }
    }
    // Uses the same keys as read(), so a description has the shape of the data it came from.
    static json describe(const std::vector<Animator::Clip>& clips, const Object&) {
        json out = json::array();
        for (const Animator::Clip& c : clips) {
            json tracks = json::array();
            for (const Animator::Track& t : c.tracks) {
                json keys = json::array();
                for (const Animator::Key& k : t.keys) keys.push_back({describeNumber(k.t), describeNumber(k.v)});
                tracks.push_back({{"target", t.target}, {"property", t.property}, {"keys", keys}});
            }
            out.push_back({{"name", c.name}, {"when", c.when}, {"loop", c.loop}, {"tracks", tracks}});
        }
        return out;
    }
};

void Animator::reflect(Reflect<Animator>& r) {
    r.field("clips", &Animator::clips).field("parameters", &Animator::parameters);
}
ENGINE_COMPONENT(Animator);

// A parameter never set counts as 0, so a condition asking for 0 holds from the start.
int Animator::getInteger(const std::string& name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? 0 : it->second;
}

// The first clip whose conditions all hold wins, so a clip without conditions hides those after it
// and belongs last.
void Animator::update(float dt) {
    const Clip* chosen = nullptr;
    for (const Clip& c : clips) {
        bool ok = true;
        for (auto& [p, v] : c.when) ok &= getInteger(p) == v;
        if (ok) {
            chosen = &c;
            break;
        }
    }
    // With no match the objects keep their last values and the clock stands still; if the same
    // clip matches next, it goes on from there.
    if (!chosen) return;
    // Clips are told apart by name, so two with the same name share one clock. A new clip begins
    // at 0 without adding dt, which shows its first keys; hasCurrent_ makes this work for a first
    // clip that has no name.
    if (!hasCurrent_ || chosen->name != current_) {
        current_ = chosen->name;
        hasCurrent_ = true;
        time_ = 0;
    } else {
        time_ += dt;
    }
    apply(*chosen, time_);
}

// The clip is as long as its latest last key, and a loop wraps there: with a length of 2, time 5
// plays as 1. Shorter tracks hold their last value until the wrap.
void Animator::apply(const Clip& clip, float t) {
    float length = 0;
    for (auto& tr : clip.tracks)
        if (!tr.keys.empty()) length = std::max(length, tr.keys.back().t);
    if (clip.loop && length > 0) t = std::fmod(t, length);
    for (const Track& tr : clip.tracks) {
        if (tr.keys.empty()) continue;
        // Looked up at each update, so a target that has gone is simply passed over.
        Object* o = object().find(tr.target);
        if (!o) continue;
        float v = tr.keys.back().v;
        if (t <= tr.keys.front().t) {
            v = tr.keys.front().v;
        } else {
            for (size_t i = 1; i < tr.keys.size(); ++i)
                if (t <= tr.keys[i].t) {
                    const Key& a = tr.keys[i - 1];
                    const Key& b = tr.keys[i];
                    // Between keys [0, 1] and [0.5, 3] time 0.25 gives u = 0.5 and the value 2.
                    // Two keys at the same time make a jump: the earlier value holds at that very
                    // moment, the later one straight after.
                    const float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
                    v = a.v + (b.v - a.v) * u;
                    break;
                }
        }
        if (tr.property == "scale")
            o->scale = {v, v, o->scale.z};
        else if (tr.property == "scaleX")
            o->scale.x = v;
        else if (tr.property == "scaleY")
            o->scale.y = v;
        else if (tr.property == "x")
            o->anchoredPosition.x = v;
        else if (tr.property == "y")
            o->anchoredPosition.y = v;
        else if (tr.property == "rotation")
            o->rotation = v;
        else if (tr.property == "alpha") {
            // Reaches the graphics on the target itself, not those of its children.
            for (auto& c : o->components())
                if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = v;
        }
    }
}

// ---- AutoDestroy

ENGINE_COMPONENT(AutoDestroy);

// Takes the whole object away, not just this component; with `after` at 0 that happens in the
// first update.
void AutoDestroy::update(float dt) {
    elapsed_ += dt;
    if (elapsed_ >= after) world().destroy(&object());
}

// ---- ParticleBurst

void ParticleBurst::reflect(Reflect<ParticleBurst>& r) {
    r.field("picture", &ParticleBurst::picture)
        .field("count", &ParticleBurst::count)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("speed", &ParticleBurst::speed)
        .field("angle", &ParticleBurst::angle)
        .field("gravity", &ParticleBurst::gravity)
        .field("startSize", &ParticleBurst::startSize)
        .field("endSize", &ParticleBurst::endSize)
        .field("colors", &ParticleBurst::colors)
        .field("color", &ParticleBurst::color)
        .field("spin", &ParticleBurst::spin)
        .field("delay", &ParticleBurst::delay)
        .field("fadeOut", &ParticleBurst::fadeOut);
}
ENGINE_COMPONENT(ParticleBurst);

// The delay counts from here, and clearing emitted_ lets the burst go off.
void ParticleBurst::start() {
    elapsed_ = 0;
    emitted_ = false;
}

// Waits for the delay, emits all particles at once, then moves them until the last has expired and
// the object is destroyed. The update that emits also moves the new particles by its full dt.
void ParticleBurst::update(float dt) {
    elapsed_ += dt;
    if (!emitted_ && elapsed_ >= delay) {
        emitted_ = true;
        // Decorations draw from their own generator, so that the number of fireworks never
        // changes the game's random sequence.
        static std::mt19937 rng(12345);
        auto uni = [](float a, float b) { return a + (b - a) * std::uniform_real_distribution<float>(0, 1)(rng); };
        // Taken once, in canvas units: particles already in the air do not follow the object if it
        // moves.
        const Vec2 origin = object().canvasMatrix().apply({0, 0});
        for (int i = 0; i < count; ++i) {
            Particle p;
            const float a = uni(angle.x, angle.y) * 3.14159265f / 180;
            const float s = uni(speed.x, speed.y);
            p.pos = origin;
            p.vel = {std::cos(a) * s, std::sin(a) * s};
            p.life = uni(lifetime.x, lifetime.y);
            p.size0 = uni(startSize.x, startSize.y);
            p.rot = uni(0, 360);
            // Colours are dealt out in turn: with three of them, particle 4 gets colors[1].
            p.color = colors.empty() ? color : colors[static_cast<size_t>(i) % colors.size()];
            particles_.push_back(p);
        }
    }
    for (Particle& p : particles_) {
        p.age += dt;
        // Speed changes before position; swapping the two would alter every path. The canvas has y
        // up, so a negative gravity pulls down.
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
        p.rot += spin * dt;
    }
    // Particles that remain have an age below their life, so their life is above zero and draw()
    // can divide by it.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // The list is also empty during the delay, hence the test of emitted_.
    if (emitted_ && particles_.empty()) world().destroy(&object());
}

// Asks for the largest starting size, the same measure draw() uses, so that both request the
// picture at matching sizes.
void ParticleBurst::neededPictures(std::vector<PictureRequest>& out, float pixelsPerUnit) const {
    if (!picture.empty()) out.push_back({picture.name, startSize.y * pixelsPerUnit, startSize.y * pixelsPerUnit});
}

void ParticleBurst::draw(Renderer& r) {
    SDL_Texture* tex = nullptr;
    if (!picture.empty()) {
        const float px = startSize.y * r.pixelsPerCanvasUnit();
        tex = resources().texture(r.sdl(), picture.name, px, px);
    }
    for (const Particle& p : particles_) {
        const float u = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float s = p.size0 + (endSize - p.size0) * u;
        Color c = p.color;
        // The fade starts slowly and ends fast: halfway through its life a particle still has 0.75
        // of its alpha.
        if (fadeOut) c.a *= 1 - u * u;
        // Positions are already in canvas units, so the object's matrix must not be applied again.
        const Affine m = Affine::trs(p.pos, p.rot, {1, 1});
        r.drawQuad(m, -s / 2, -s / 2, s, s, tex, c);
    }
}

}  // namespace engine
