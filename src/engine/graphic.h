#pragma once
// Graphics: components that draw. The renderer calls draw() for each active one in tree
// order; a graphic that is a raycast target takes the touches that land on its rectangle.

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Renderer;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    virtual void draw(Renderer& r) = 0;
    // Whether a point of the object's local frame touches this graphic.
    virtual bool hitTest(Vec2 local) const { return object().containsLocal(local); }
};

}  // namespace engine
