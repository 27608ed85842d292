#pragma once
// Graphics: components that draw. The renderer calls draw() for each active one in tree
// order; a graphic that is a raycast target takes the touches that land on its rectangle.

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Renderer;
struct PictureRequest;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    virtual void draw(Renderer& r) = 0;
    // Whether a point of the object's local frame touches this graphic.
    virtual bool hitTest(Vec2 local) const { return object().containsLocal(local); }
    // The pictures its next draw will ask for, at `pixelsPerUnit` output pixels a canvas unit.
    virtual void neededPictures(std::vector<PictureRequest>& out, float pixelsPerUnit) const {
        (void)out;
        (void)pixelsPerUnit;
    }
};

}  // namespace engine
