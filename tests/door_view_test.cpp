// The door stays in sight round the puzzles that stand in front of it: its knob and keyhole
// are not covered wherever the board can leave them (and never cut in half where it cannot),
// its latch edge shows along much of its height, and the puzzle leaves enough of it bare that
// the player sees it swing open at the win. Each level's pictures are measured by their
// rectangles as the level scene places them; controls keep the size a thumb needs; every clue
// reads at a phone's size and stands clear of the screen's edge.
// TESSARINE_DOOR_VIEW=1 prints each level's figures, where its pictures and its smallest
// control stand, and its smallest clue and its closest to the edge, for laying a board out.

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app.h"
#include "engine/loader.h"
#include "engine/resources.h"
#include "engine/scroll.h"
#include "engine/ui.h"
#include "engine_support.h"
#include "game/level/level.h"
#include "game/level/obj_door.h"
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

// How each level stands before the door, as its template says (its Level component): either
// its puzzle leaves the knob, the keyhole and the door's wood in sight, with the most of the
// door it may cover and the least of its latch edge it must show (and why a level differs
// from the rest), or its board is wider than the door beside the knob and taller than the
// door above it, its controls no smaller than a thumb, and it hides the knob and the keyhole
// wholly and fades away at the win so that the door is seen to open.
struct InSight {
    int level;
    float maxCovered;
    float minLatchEdge;
    std::string why;
    bool swiped;  // played by swipes anywhere: it has no control of its own
};
struct Judged {
    std::vector<InSight> inSight;
    std::vector<int> hidden;
    std::vector<int> unjudged;  // levels whose templates say nothing
};

Judged judgedByTheTemplates() {
    Judged out;
    for (int level = 1; level <= game::Level::count(); ++level) {
        const std::string path = game::Level::templatePath(level);
        const nlohmann::json* doc = engine::resources().templateJson(path);
        std::vector<std::string> errors;
        std::unique_ptr<engine::Object> tree = doc ? engine::Loader::build(*doc, path + ".json", errors) : nullptr;
        const game::Level* facts = tree ? tree->getComponent<game::Level>() : nullptr;
        if (!facts)
            out.unjudged.push_back(level);
        else if (facts->hidesKnob)
            out.hidden.push_back(level);
        else
            out.inSight.push_back({level, facts->doorCoveredAtMost, facts->latchEdgeShownAtLeast, facts->doorViewWhy,
                                   facts->playedBySwipes});
    }
    return out;
}

TEST_F(DoorViewTest, EveryLevelIsJudged) {
    const Judged judged = judgedByTheTemplates();
    EXPECT_TRUE(judged.unjudged.empty()) << "level " << (judged.unjudged.empty() ? 0 : judged.unjudged[0])
                                         << " says nothing of the door";
    EXPECT_EQ(static_cast<int>(judged.inSight.size() + judged.hidden.size()), game::Level::count());
}

TEST_F(DoorViewTest, TheDoorShowsRoundThePuzzles) {
    for (const InSight& t : judgedByTheTemplates().inSight) {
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
    for (int level : judgedByTheTemplates().hidden) {
        const View v = measure(level);
        EXPECT_EQ(v.knobHidden, 1) << "level " << level << " hides part of the knob";
        EXPECT_EQ(v.keyholeHidden, 1) << "level " << level << " hides part of the keyhole";
    }
}

// Where the board hides the door, it fades at the win: as the door starts to open nothing of
// the board is drawn, so the player sees it swing open. The solved board shows a moment first.
TEST_F(DoorViewTest, TheBoardsThatHideTheDoorFadeBeforeItOpens) {
    auto drawnGraphics = [](const engine::Object& root) {
        int drawn = 0;
        std::vector<const engine::Object*> todo{&root};
        while (!todo.empty()) {
            const engine::Object* o = todo.back();
            todo.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (const auto& child : o->children()) todo.push_back(child.get());
            for (const auto& c : o->components())
                if (const auto* g = dynamic_cast<const engine::Graphic*>(c.get()); g && g->color.a > 0.001f) ++drawn;
        }
        return drawn;
    };
    for (int level : judgedByTheTemplates().hidden) {
        engine::Object* puzzle = startLevel(level);
        ASSERT_NE(puzzle, nullptr);
        const game::ObjDoor* door = find("Room/Door")->getComponent<game::ObjDoor>();
        ASSERT_NE(door, nullptr);
        playSolution(level);
        EXPECT_FALSE(door->isOpen) << "level " << level;
        EXPECT_GT(drawnGraphics(*puzzle), 0) << "level " << level << ": the solved board shows at the win";
        int frames = 0;
        while (!door->isOpen && frames < 120) {
            this->frames(1);
            ++frames;
        }
        EXPECT_TRUE(door->isOpen) << "level " << level;
        EXPECT_EQ(drawnGraphics(*puzzle), 0) << "level " << level << ": the board still shows as the door opens";
        // A line drawn to the win ends with the finger still down; it lifts before the next level.
        script("up 1 1");
    }
}

// Scaled down to leave the door in sight, every control still takes a thumb.
TEST_F(DoorViewTest, ControlsKeepTheirSize) {
    for (const InSight& t : judgedByTheTemplates().inSight) {
        engine::Object* puzzle = startLevel(t.level);
        ASSERT_NE(puzzle, nullptr);
        const auto controls = controlSizes(*puzzle);
        EXPECT_EQ(controls.empty(), t.swiped) << "level " << t.level;
        for (const auto& [o, side] : controls)
            EXPECT_GE(side, 119.5f) << "level " << t.level << ": " << o->path() << " is " << side << " across";
    }
}

// ---- Clues at a phone's size ----------------------------------------------------------
// At 540 x 960, half the canvas, a clue reads when it spans 14 px or more and stands 8 px or
// more from the screen's edge. A text's size is its largest letter's ink, as the font draws it
// at the size the text was fitted to; a picture's is its larger side; a picture whose symbols
// are the clue (a guide, the dots on a button) is drawn as the game draws it and every patch
// of one colour in it is measured. The canvas is the screen at 540 x 960: its edge is the
// screen's.

constexpr float kPhonePixelsPerUnit = 540.0f / 1080.0f;
constexpr float kClueUnits = 14 / kPhonePixelsPerUnit;
constexpr float kEdgeUnits = 8 / kPhonePixelsPerUnit;

// The ink of one letter of the game's bold font, as a share of the font's size.
engine::Vec2 letterInk(Uint32 codepoint, bool bold) {
    static TTF_Font* fonts[2] = {nullptr, nullptr};
    TTF_Font*& f = fonts[bold ? 1 : 0];
    if (!f)
        f = TTF_OpenFont(bold ? TESSARINE_SOURCE_ASSETS "/fonts/Quicksand-Bold.ttf"
                              : TESSARINE_SOURCE_ASSETS "/fonts/Quicksand-Regular.ttf",
                         1000);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f || TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return {0, 0};
    return {(maxx - minx) / 1000.0f, (maxy - miny) / 1000.0f};
}

std::vector<Uint32> codepoints(const std::string& s) {
    std::vector<Uint32> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        Uint32 cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// The larger side of the largest letter's ink, in canvas units as drawn.
float textClue(const engine::Object& o, const engine::Text& t) {
    const engine::Affine m = o.canvasMatrix();
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    float largest = 0;
    for (Uint32 cp : codepoints(t.text)) {
        if (cp == ' ') continue;
        const engine::Vec2 ink = letterInk(cp, t.bold);
        largest = std::max({largest, ink.x * t.drawnFontSize() * sx, ink.y * t.drawnFontSize() * sy});
    }
    return largest;
}

// Where a text's lines are drawn on the canvas, as the game places them in its rectangle.
Box textBox(const engine::Object& o, const engine::Text& t) {
    const engine::Vec2 d = t.drawnSize();
    float l = o.left();
    if (t.align == engine::Text::Center)
        l += (o.size.x - d.x) / 2;
    else if (t.align == engine::Text::Right)
        l += o.size.x - d.x;
    const float b = o.bottom() + (o.size.y - d.y) / 2;
    const engine::Affine m = o.canvasMatrix();
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec2 c :
         {engine::Vec2{l, b}, engine::Vec2{l + d.x, b}, engine::Vec2{l, b + d.y}, engine::Vec2{l + d.x, b + d.y}}) {
        const engine::Vec2 p = m.apply(c);
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    }
    return box;
}

float edgeMargin(const Box& b) {
    return std::min({b.x0 + 540, 540 - b.x1, b.y0 + 960, 960 - b.y1});
}

// The picture drawn at `w` x `h` pixels by the rasteriser the game draws with, as RGBA.
SDL_Surface* drawnAt(const std::string& name, int w, int h) {
    SDL_Surface* drawn = enginetest::drawAssetPicture(name, w, h);
    if (!drawn) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    return rgba;
}

// The patches of one colour in a drawn picture (solid pixels joined to a neighbour that
// differs by at most 20 in every channel), by their bounding boxes in pixels. Translucent
// pixels (shadows, shine, a hollow dot's tinted middle) are no symbol; patches smaller than 40
// pixels are the blending along the edges of shapes.
std::vector<std::pair<int, int>> patchesOf(SDL_Surface* s) {
    constexpr int kSolid = 160;
    const int w = s->w, h = s->h;
    auto at = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
    auto alike = [](const Uint8* a, const Uint8* b) {
        for (int k = 0; k < 4; ++k)
            if (std::abs(a[k] - b[k]) > 20) return false;
        return true;
    };
    std::vector<char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<std::pair<int, int>> out;
    std::vector<std::pair<int, int>> todo;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<size_t>(y0 * w + x0)] || at(x0, y0)[3] < kSolid) continue;
            int left = x0, right = x0, top = y0, bottom = y0, area = 0;
            seen[static_cast<size_t>(y0 * w + x0)] = 1;
            todo.assign(1, {x0, y0});
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++area;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<size_t>(ny * w + nx)]) continue;
                    if (at(nx, ny)[3] < kSolid || !alike(at(x, y), at(nx, ny))) continue;
                    seen[static_cast<size_t>(ny * w + nx)] = 1;
                    todo.push_back({nx, ny});
                }
            }
            if (area >= 40) out.emplace_back(right - left + 1, bottom - top + 1);
        }
    return out;
}

// Pictures whose symbols are the clue, drawn at the size of the object that shows them (a
// picture named here is one the puzzle shows there later). Among them the pips of level 5's
// dice, the inner shapes that tell level 12's green, purple and orange beads from blue and
// red, and the shirts' shapes of level 30's back row, the smaller.
struct SymbolPicture {
    int level;
    const char* object;
    const char* picture = "";  // "": the object's own
};
const SymbolPicture kSymbolPictures[] = {
    {28, "Rings/Ring0/Hub"},
    {41, "Guide"},
    {43, "Grid/Cell0", "i/gs32_met"},
    {40, "Board/Row0/Tick"},
    {46, "Rings/Ring0/Hub"},
    {48, "Lock/Button0/Icon"},
    {48, "Lock/Button1/Icon"},
    {48, "Lock/Button2/Icon"},
    {48, "Lock/Button3/Icon"},
    {53, "Rings/Ring0/Hub"},
    {5, "Dice/Die1"},
    {5, "Dice/Die2"},
    {5, "Dice/Die3"},
    {5, "Dice/Die4"},
    {12, "Board/Bead3"},
    {12, "Board/Bead4"},
    {12, "Board/Bead6"},
    {30, "Board/Badge0"},
    {30, "Board/Badge1"},
    {30, "Board/Badge2"},
    {30, "Board/Badge3"},
    {30, "Board/Badge4"},
    {30, "Board/Badge5"},
};

class ClueSizeTest : public DoorViewTest {};

TEST_F(ClueSizeTest, EveryClueReadsAndStandsClearOfTheEdge) {
    const bool print = std::getenv("TESSARINE_DOOR_VIEW") != nullptr;
    for (int level = 1; level <= game::Level::count(); ++level) {
        engine::Object* puzzle = startLevel(level);
        ASSERT_NE(puzzle, nullptr);
        engine::renderFrame();  // texts are fitted to their rectangles as they are drawn
        float smallest = 1e9f, closest = 1e9f;
        std::vector<const engine::Object*> todo{puzzle};
        while (!todo.empty()) {
            const engine::Object* o = todo.back();
            todo.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (const auto& child : o->children()) todo.push_back(child.get());
            float size = 0;
            Box box{};
            if (const auto* t = o->getComponent<engine::Text>()) {
                if (t->text.empty() || t->color.a <= 0) continue;
                size = textClue(*o, *t);
                box = textBox(*o, *t);
            } else if (const auto* i = o->getComponent<engine::Image>()) {
                if (i->color.a <= 0 || i->picture.name.empty()) continue;
                box = canvasBox(*o);
                size = std::max(box.x1 - box.x0, box.y1 - box.y0);
            } else {
                continue;
            }
            smallest = std::min(smallest, size);
            closest = std::min(closest, edgeMargin(box));
            EXPECT_GE(size, kClueUnits) << "level " << level << ": " << o->path() << " spans "
                                        << size * kPhonePixelsPerUnit << " px at 540 x 960";
            EXPECT_GE(edgeMargin(box), kEdgeUnits) << "level " << level << ": " << o->path() << " stands "
                                                   << edgeMargin(box) * kPhonePixelsPerUnit << " px from the edge";
        }
        if (print)
            std::cout << "level " << level << ": smallest clue " << smallest * kPhonePixelsPerUnit
                      << " px, closest to the edge " << closest * kPhonePixelsPerUnit << " px\n";
    }
}

TEST_F(ClueSizeTest, EverySymbolOfAPictureReads) {
    for (const SymbolPicture& s : kSymbolPictures) {
        engine::Object* puzzle = startLevel(s.level);
        ASSERT_NE(puzzle, nullptr);
        engine::Object* o = puzzle->find(s.object);
        ASSERT_NE(o, nullptr) << "level " << s.level << ": " << s.object;
        const auto* image = o->getComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << "level " << s.level << ": " << s.object;
        const std::string picture = *s.picture ? s.picture : image->picture.name;
        const Box box = canvasBox(*o);
        SDL_Surface* drawn = drawnAt(picture, static_cast<int>(std::lround(box.x1 - box.x0)),
                                     static_cast<int>(std::lround(box.y1 - box.y0)));
        ASSERT_NE(drawn, nullptr) << picture;
        float smallest = 1e9f;
        for (const auto& [w, h] : patchesOf(drawn)) smallest = std::min(smallest, static_cast<float>(std::max(w, h)));
        SDL_FreeSurface(drawn);
        EXPECT_GE(smallest, kClueUnits) << "level " << s.level << ": " << picture << " at " << s.object
                                        << " has a symbol of " << smallest * kPhonePixelsPerUnit << " px at 540 x 960";
    }
}

}  // namespace
