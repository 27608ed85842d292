// The door stays in sight round the puzzles that stand in front of it: its knob and keyhole
// are not covered wherever the board can leave them (and never cut in half where it cannot),
// its latch edge shows along much of its height, and the puzzle leaves enough of it bare that
// the player sees it swing open at the win. Each level's pictures are measured by their
// rectangles as the level scene places them; controls keep the size a thumb needs.
// TESSARINE_DOOR_VIEW=1 prints each level's figures, and where its pictures and its smallest
// control stand, for laying a board out.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/scroll.h"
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
    for (const engine::Vec2 c :
         {engine::Vec2{o.left(), o.bottom()}, engine::Vec2{o.left() + o.size.x, o.bottom()},
          engine::Vec2{o.left(), o.bottom() + o.size.y}, engine::Vec2{o.left() + o.size.x, o.bottom() + o.size.y}}) {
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

// The knob's round and the keyhole plate under it, by the door picture's own pixels
// (a 640 x 1040 slab).
Box knobOf(const Box& door) {
    return doorPart(door, 538 / 640.0f, 560 / 1040.0f, 612 / 640.0f, 628 / 1040.0f);
}
Box keyholeOf(const Box& door) {
    return doorPart(door, 558 / 640.0f, 644 / 1040.0f, 586 / 640.0f, 708 / 1040.0f);
}

bool under(const std::vector<Box>& covers, float x, float y) {
    return std::any_of(covers.begin(), covers.end(),
                       [&](const Box& c) { return x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1; });
}

// The share of `part` under the puzzle, sampled every 2 units.
float hiddenShare(const Box& part, const std::vector<Box>& covers) {
    int cells = 0, hidden = 0;
    for (float y = part.y0 + 1; y < part.y1; y += 2)
        for (float x = part.x0 + 1; x < part.x1; x += 2) {
            ++cells;
            hidden += under(covers, x, y);
        }
    return static_cast<float>(hidden) / static_cast<float>(cells);
}

struct View {
    float knobHidden = 0, keyholeHidden = 0;  // shares of each under the puzzle
    float latchEdgeShown = 0;                 // share of the latch edge's height in sight
    float covered = 0;                        // share of the door under the puzzle's pictures
    bool knobShows() const { return knobHidden == 0 && keyholeHidden == 0; }
};

View viewOfTheDoor(const Box& door, const std::vector<Box>& covers) {
    View v;
    v.knobHidden = hiddenShare(knobOf(door), covers);
    v.keyholeHidden = hiddenShare(keyholeOf(door), covers);
    const int step = 4;  // canvas units a sample
    int cells = 0, hidden = 0, edgeRows = 0, edgeShown = 0;
    for (float y = door.y0 + step / 2.0f; y < door.y1; y += step) {
        bool rowShows = true;
        for (float x = door.x0 + step / 2.0f; x < door.x1; x += step) {
            const bool hit = under(covers, x, y);
            ++cells;
            hidden += hit;
            if (x > door.x1 - 40 && hit) rowShows = false;  // the latch edge: its last 40 units
        }
        ++edgeRows;
        edgeShown += rowShows;
    }
    v.covered = static_cast<float>(hidden) / static_cast<float>(cells);
    v.latchEdgeShown = static_cast<float>(edgeShown) / static_cast<float>(edgeRows);
    return v;
}

// The smaller side of every control under `puzzle` (a button, a drag target or a scroll bar), in
// canvas units.
std::vector<std::pair<const engine::Object*, float>> controlSizes(const engine::Object& puzzle) {
    std::vector<std::pair<const engine::Object*, float>> out;
    std::vector<const engine::Object*> todo{&puzzle};
    while (!todo.empty()) {
        const engine::Object* o = todo.back();
        todo.pop_back();
        for (const auto& child : o->children()) todo.push_back(child.get());
        if (!o->getComponent<engine::Button>() && !o->getComponent<engine::EventTrigger>() &&
            !o->getComponent<engine::Scrollbar>())
            continue;
        const engine::Affine m = o->canvasMatrix();
        out.emplace_back(o, std::min(o->size.x * std::hypot(m.a, m.b), o->size.y * std::hypot(m.c, m.d)));
    }
    return out;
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
        const View v = viewOfTheDoor(canvasBox(*door), covers);
        if (std::getenv("TESSARINE_DOOR_VIEW")) {
            Box all{1e9f, 1e9f, -1e9f, -1e9f};
            for (const Box& c : covers)
                all = {std::min(all.x0, c.x0), std::min(all.y0, c.y0), std::max(all.x1, c.x1), std::max(all.y1, c.y1)};
            float smallest = 1e9f;
            for (const auto& [o, side] : controlSizes(*puzzle)) smallest = std::min(smallest, side);
            std::cout << "level " << level << ": pictures from (" << all.x0 << ", " << all.y0 << ") to (" << all.x1
                      << ", " << all.y1 << "), smallest control " << smallest << "\n";
            std::cout << "level " << level << ": covers " << v.covered << " of the door, latch edge shown "
                      << v.latchEdgeShown << ", knob hidden " << v.knobHidden << ", keyhole hidden " << v.keyholeHidden
                      << "\n";
        }
        return v;
    }
};

// The levels whose puzzles leave the knob, the keyhole and the door's wood in sight, with the
// most of the door each may cover and the least of its latch edge it must show where it may
// differ from the rest, and why.
struct InSight {
    int level;
    float maxCovered = 0.65f;
    float minLatchEdge = 0.4f;
    const char* why = "";
    bool swiped = false;  // played by swipes anywhere: it has no control of its own
};
constexpr const char* kClueAndLock = "the clue above the knob and the lock below it are each wider than the door";
constexpr const char* kPiecesWaitBelow = "its pieces wait below the board, across the door";
const InSight kInSight[] = {
    {1},
    {2},
    {3, 0.71f, 0.29f, kClueAndLock},
    {4},
    {5},
    {6, 0.71f, 0.29f, kClueAndLock},
    {7},
    {8},
    {9, 0.71f, 0.29f, kClueAndLock},
    {10},
    {11},
    {12, 0.65f, 0.38f, kClueAndLock},
    {13, 0.68f, 0.32f, kClueAndLock},
    {14, 0.71f, 0.29f, kClueAndLock},
    {15},
    {16},
    {17},
    {18, 0.65f, 0.38f, kClueAndLock},
    {19},
    {20},
    {21, 0.68f, 0.4f, "the key's outline spans the door above the knob and its four pieces wait round the knob"},
    {22},
    {23},
    {24, 0.66f, 0.4f, kPiecesWaitBelow},
    {25},
    {26},
    {27},
    {28},
    {29},
    {30},
    {31},
    {34, 0.7f, 0.4f, kPiecesWaitBelow},
    {35},
    {37},
    {38, 0.65f, 0.4f, "", true},
    {39},
    {40},
    {44},
    {45},
    {46},
    {47},
    {48, 0.66f, 0.34f, kClueAndLock},
    {49},
    {51},
    {52},
    {53},
    {54},
};
// The levels whose boards are wider than the door beside the knob and taller than the door
// above it, their controls no smaller than a thumb: they hide the knob and the keyhole wholly.
const int kHidden[] = {32, 33, 36, 41, 42, 43, 50};

TEST_F(DoorViewTest, EveryLevelIsJudged) {
    std::vector<int> seen(game::ControlGames::LEVEL_AMOUNT + 1, 0);
    for (const InSight& t : kInSight) ++seen.at(static_cast<size_t>(t.level));
    for (int level : kHidden) ++seen.at(static_cast<size_t>(level));
    for (int level = 1; level <= game::ControlGames::LEVEL_AMOUNT; ++level)
        EXPECT_EQ(seen[static_cast<size_t>(level)], 1) << "level " << level;
}

TEST_F(DoorViewTest, TheDoorShowsRoundThePuzzles) {
    for (const InSight& t : kInSight) {
        const View v = measure(t.level);
        EXPECT_TRUE(v.knobShows()) << "level " << t.level << " covers " << v.knobHidden << " of the door's knob and "
                                   << v.keyholeHidden << " of its keyhole";
        EXPECT_GE(v.latchEdgeShown, t.minLatchEdge) << "level " << t.level << " " << t.why;
        EXPECT_LE(v.covered, t.maxCovered) << "level " << t.level << " " << t.why;
    }
}

// Where a puzzle cannot leave them in sight it hides the knob and the keyhole wholly: nothing
// cuts either in half.
TEST_F(DoorViewTest, NothingCutsTheKnobOrTheKeyhole) {
    for (int level : kHidden) {
        const View v = measure(level);
        EXPECT_EQ(v.knobHidden, 1) << "level " << level << " hides part of the knob";
        EXPECT_EQ(v.keyholeHidden, 1) << "level " << level << " hides part of the keyhole";
    }
}

// Scaled down to leave the door in sight, every control still takes a thumb.
TEST_F(DoorViewTest, ControlsKeepTheirSize) {
    for (const InSight& t : kInSight) {
        engine::Object* puzzle = startLevel(t.level);
        ASSERT_NE(puzzle, nullptr);
        const auto controls = controlSizes(*puzzle);
        EXPECT_EQ(controls.empty(), t.swiped) << "level " << t.level;
        for (const auto& [o, side] : controls)
            EXPECT_GE(side, 119.5f) << "level " << t.level << ": " << o->path() << " is " << side << " across";
    }
}

}  // namespace
