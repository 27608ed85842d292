// The door stays in sight round the puzzles that stand in front of it: its knob and keyhole
// are never covered, its latch edge shows along much of its height, and the puzzle leaves
// enough of it bare that the player sees it swing open at the win. Each level's pictures are
// measured by their rectangles as the level scene places them; controls keep the size a
// thumb needs.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/ui.h"
#include "support.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The rectangle `o` covers on the canvas (canvas units, y up), squared up round its corners.
Box canvasBox(const engine::Object& o) {
    const engine::Affine m = o.canvasMatrix();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec2 c : {engine::Vec2{o.left(), o.bottom()}, engine::Vec2{o.left() + o.size.x, o.bottom()},
                                 engine::Vec2{o.left(), o.bottom() + o.size.y},
                                 engine::Vec2{o.left() + o.size.x, o.bottom() + o.size.y}}) {
        const engine::Vec2 p = m.apply(c);
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

void pictures(const engine::Object& o, std::vector<Box>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.getComponent<engine::Image>()) out.push_back(canvasBox(o));
    for (const auto& child : o.children()) pictures(*child, out);
}

// A part of the door by fractions of its rectangle, from its left and from its top, as the
// door's picture (ui/door) draws it.
Box doorPart(const Box& door, float left, float top, float right, float bottom) {
    const float w = door.x1 - door.x0, h = door.y1 - door.y0;
    return {door.x0 + left * w, door.y1 - bottom * h, door.x0 + right * w, door.y1 - top * h};
}

struct View {
    bool knobShows = false;
    float latchEdgeShown = 0;  // share of the latch edge's height in sight
    float covered = 0;         // share of the door under the puzzle's pictures
};

View viewOfTheDoor(const Box& door, const std::vector<Box>& covers) {
    // The knob with its shadow, and the keyhole plate under it.
    const Box knob = doorPart(door, 538 / 640.0f, 560 / 1040.0f, 612 / 640.0f, 708 / 1040.0f);
    View v;
    v.knobShows = std::none_of(covers.begin(), covers.end(), [&](const Box& c) { return c.overlaps(knob); });
    const int step = 4;  // canvas units a sample
    int cells = 0, hidden = 0, edgeRows = 0, edgeShown = 0;
    for (float y = door.y0 + step / 2.0f; y < door.y1; y += step) {
        bool rowShows = true;
        for (float x = door.x0 + step / 2.0f; x < door.x1; x += step) {
            const bool under = std::any_of(covers.begin(), covers.end(), [&](const Box& c) {
                return x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
            });
            ++cells;
            hidden += under;
            if (x > door.x1 - 40 && under) rowShows = false;  // the latch edge: its last 40 units
        }
        ++edgeRows;
        edgeShown += rowShows;
    }
    v.covered = static_cast<float>(hidden) / static_cast<float>(cells);
    v.latchEdgeShown = static_cast<float>(edgeShown) / static_cast<float>(edgeRows);
    return v;
}

class DoorViewTest : public testsupport::GameTest {
protected:
    View measure(int level) {
        engine::Object* puzzle = startLevel(level);
        engine::Object* door = find("Room/Door");
        if (!puzzle || !door) {
            ADD_FAILURE() << "level " << level << ": no puzzle or no door";
            return {};
        }
        std::vector<Box> covers;
        pictures(*puzzle, covers);
        return viewOfTheDoor(canvasBox(*door), covers);
    }
};

// The levels whose boards once filled the door.
TEST_F(DoorViewTest, TheDoorShowsRoundTheBigPuzzles) {
    for (int level : {2, 5, 7, 15, 19, 22, 30}) {
        const View v = measure(level);
        if (std::getenv("TESSARINE_DOOR_VIEW"))
            std::cout << "level " << level << ": covers " << v.covered << " of the door, latch edge shown "
                      << v.latchEdgeShown << (v.knobShows ? ", knob shows\n" : ", knob hidden\n");
        EXPECT_TRUE(v.knobShows) << "level " << level << " covers the door's knob or keyhole";
        EXPECT_GE(v.latchEdgeShown, 0.4f) << "level " << level;
        EXPECT_LE(v.covered, 0.65f) << "level " << level;
    }
}

// Scaled down to leave the door in sight, every control still takes a thumb.
TEST_F(DoorViewTest, ControlsKeepTheirSize) {
    for (int level : {2, 5, 7, 15, 19, 22, 30}) {
        engine::Object* puzzle = startLevel(level);
        ASSERT_NE(puzzle, nullptr);
        std::vector<const engine::Object*> todo{puzzle};
        int controls = 0;
        while (!todo.empty()) {
            const engine::Object* o = todo.back();
            todo.pop_back();
            for (const auto& child : o->children()) todo.push_back(child.get());
            if (!o->getComponent<engine::Button>() && !o->getComponent<engine::EventTrigger>()) continue;
            ++controls;
            const engine::Affine m = o->canvasMatrix();
            const float w = o->size.x * std::hypot(m.a, m.b), h = o->size.y * std::hypot(m.c, m.d);
            EXPECT_GE(std::min(w, h), 119.5f) << "level " << level << ": " << o->path() << " is " << w << " x " << h;
        }
        EXPECT_GT(controls, 0) << "level " << level;
    }
}

}  // namespace
