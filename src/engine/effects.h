#pragma once
// Lines, keyframe animation and particle bursts.

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/registry.h"

namespace engine {

// A polyline of world points whose width runs from startWidth to endWidth (world units).
class Line : public Graphic {
public:
    std::vector<Vec2> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color endColor{1, 1, 1, 1};
    bool useEndColor = false;

    Line() { raycastTarget = false; }
    static void reflect(Reflect<Line>& r);
    void draw(Renderer& r) override;
    bool hitTest(Vec2) const override { return false; }
    void setPositions(const std::vector<Vec2>& worldPoints) { points = worldPoints; }
};

// Rays from the centre of the object's rectangle to its rim, turning with the object, each
// fading outward through a middle colour, over a soft disc of light that does not turn: the
// glow behind a prize. Drawn as triangles whose corners carry the colours, it costs little
// on a processor that draws (a turned picture as large is made anew at every angle).
class Rays : public Graphic {
public:
    int count = 14;       // rays round the circle
    float spread = 0.5f;  // the share of each ray's turn that it fills
    float middle = 0.4f;  // where the middle colour is, from the centre (0) to the rim (1)
    Color centreColor{1, 1, 1, 1}, middleColor{1, 1, 1, 0.5f}, rimColor{1, 1, 1, 0};
    float glowRadius = 0;            // of the disc of light, a share of the rim's (0: none)
    Color glowColor{1, 1, 1, 0.5f};  // at its centre, fading to nothing at its edge
    // `color` tints all of it.

    Rays() { raycastTarget = false; }
    static void reflect(Reflect<Rays>& r);
    void draw(Renderer& r) override;
    bool hitTest(Vec2) const override { return false; }
};

// Integer parameters choose which authored clip plays; a clip's tracks move properties of
// objects under the animator over time. The first clip whose conditions all hold plays;
// switching clips starts the new one from its beginning.
class Animator : public Component {
public:
    struct Key {
        float t = 0, v = 0;
    };
    struct Track {
        std::string target;    // path below the animator's object ("" is itself)
        std::string property;  // scale, scaleX, scaleY, x, y, rotation, alpha
        std::vector<Key> keys;
    };
    struct Clip {
        std::string name;
        std::map<std::string, int> when;  // parameter values that select this clip
        bool loop = false;
        std::vector<Track> tracks;
    };
    std::vector<Clip> clips;
    std::map<std::string, int> parameters;

    static void reflect(Reflect<Animator>& r);
    void setInteger(const std::string& name, int value) { parameters[name] = value; }
    int getInteger(const std::string& name) const;
    void update(float dt) override;
    void start() override { update(0); }
    const std::string& currentClip() const { return current_; }

private:
    void apply(const Clip& clip, float t);
    std::string current_;
    bool hasCurrent_ = false;
    float time_ = 0;
};

// An authored burst of particles that plays once from the object's position and then
// removes its own object.
class ParticleBurst : public Graphic {
public:
    Picture picture;
    int count = 24;
    Vec2 lifetime{0.6f, 1.2f};  // seconds, min and max
    Vec2 speed{300, 700};       // canvas units a second
    Vec2 angle{0, 360};         // degrees
    float gravity = -600;       // canvas units a second squared (y up)
    Vec2 startSize{40, 40};     // canvas units, start and end
    float endSize = 0;
    std::vector<Color> colors;
    float spin = 0;  // degrees a second
    float delay = 0;
    bool fadeOut = true;

    ParticleBurst() { raycastTarget = false; }
    static void reflect(Reflect<ParticleBurst>& r);
    void start() override;
    void update(float dt) override;
    void draw(Renderer& r) override;
    void neededPictures(std::vector<PictureRequest>& out, float pixelsPerUnit) const override;
    bool hitTest(Vec2) const override { return false; }
    size_t liveParticles() const { return particles_.size(); }

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, rot = 0, size0 = 10;
        Color color;
    };
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    bool emitted_ = false;
};

// Removes its object after a time: the root of an effect whose parts end on their own.
class AutoDestroy : public Component {
public:
    float after = 1;
    static void reflect(Reflect<AutoDestroy>& r) { r.field("after", &AutoDestroy::after); }
    void update(float dt) override;

private:
    float elapsed_ = 0;
};

}  // namespace engine
