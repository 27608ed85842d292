// Pointer input as a player gives it: raycasts to the topmost control, covering panels,
// press / release / click / drag routing, scrolling lists, scroll bars, the back event and
// the camera's conversions.

#include <algorithm>

#include "engine/automation.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine_support.h"

namespace {

using enginetest::EngineProbe;
using enginetest::EngineTest;
using enginetest::lifeOf;
using Lines = std::vector<std::string>;

// A button above a pad that takes every pointer event, under a decoration that takes no
// touches and a covering panel that starts hidden. Script points: the button's centre is
// (540, 660), the pad's (540, 1260).
const char* const kControls = R"({"name": "Canvas", "size": [1080, 1920],
  "components": [{"type": "EngineProbe", "label": "p"}],
  "children": [
    {"name": "Btn", "pos": [0, 300], "size": [400, 200], "components": [{"type": "Image"},
      {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": 7}}]},
    {"name": "Pad", "pos": [0, -300], "size": [400, 400], "components": [{"type": "Image"},
      {"type": "EventTrigger",
       "onPointerDown": {"target": "", "call": "EngineProbe.hitInt", "arg": 1},
       "onPointerUp": {"target": "", "call": "EngineProbe.hitInt", "arg": 2},
       "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": 3},
       "onBeginDrag": {"target": "", "call": "EngineProbe.hitInt", "arg": 4},
       "onDrag": {"target": "", "call": "EngineProbe.hitInt", "arg": 5},
       "onEndDrag": {"target": "", "call": "EngineProbe.hitInt", "arg": 6}}]},
    {"name": "Glow", "size": [1080, 1920], "components": [{"type": "Image", "color": [1, 1, 1, 0.2], "raycastTarget": false}]},
    {"name": "Cover", "active": false, "size": [1080, 1920], "components": [{"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": true}]}
  ]})";

// The arguments the probe was called with, runs of one drag notification counted once.
std::vector<int> hits() {
    // lifeOf("p") gives the journal lines of the probe labelled "p" in the order they were
    // written. "hitInt 7" passes the prefix test, and substr(7) leaves "7" for stoi; other lines,
    // such as the lifecycle ones, are skipped.
    std::vector<int> out;
    for (const std::string& l : lifeOf("p"))
        if (l.rfind("hitInt ", 0) == 0) out.push_back(std::stoi(l.substr(7)));
    // std::unique merges equal neighbours only, so 1, 4, 5, 5, 2 becomes 1, 4, 5, 2 with its order
    // kept. Expected lists therefore need not know how many drag notifications a gesture produces.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

class EngineInput : public EngineTest {};

// Glow spans the whole canvas above the button, but its raycastTarget is false, so the first press
// falls through it. Cover spans the same area with raycastTarget true and comes later among the
// children, so once shown it is the topmost hit. "press" names a control and reports what covers
// its centre; "tap" takes a bare point and returns no error with the cover in place.
TEST_F(EngineInput, ACoveringPanelTakesTheTapMeantForTheControlUnderIt) {
    engine::Object* canvas = addTree(kControls);
    firstFrame();
    EXPECT_EQ(script("press Btn"), "") << "a decoration on top takes no touches";
    EXPECT_EQ(hits(), (std::vector<int>{7}));

    canvas->find("Cover")->setActive(true);
    EXPECT_EQ(script("tap 540 660"), "");
    EXPECT_EQ(hits(), (std::vector<int>{7})) << "the tap went through the covering panel";
    EXPECT_EQ(script("press Btn"), "script line 1: the centre of 'Canvas/Btn' is covered by 'Canvas/Cover'");
}

TEST_F(EngineInput, PressReleaseClickAndDragReachTheControlWithTheirArguments) {
    struct Case {
        const char* gesture;
        const char* lines;
        std::vector<int> calls;
        bool clickAfterDrag = true;  // the pad's switch
    };
    const Case cases[] = {
        {"tap the pad", "tap 540 1260", {1, 2, 3}},
        {"drag on the pad, release on it",
         "down 540 1260\nmove 600 1260\nmove 640 1300\nup 640 1300",
         {1, 4, 5, 2, 6, 3}},
        {"drag off the pad", "down 540 1260\nmove 700 1260\nmove 900 1260\nup 900 1260", {1, 4, 5, 2, 6}},
        {"a wobble under the drag threshold is still a tap", "down 540 660\nmove 546 664\nup 546 664", {7}},
        {"press the button, slide off, release", "down 540 660\nmove 900 660\nup 900 660", {}},
        {"press beside every control, release on the button", "down 100 100\nmove 540 660\nup 540 660", {}},
        {"press the pad, release on the button", "down 540 1260\nup 540 660", {1, 4, 5, 2, 6}},
        {"a dragged piece dropped on itself is not tapped",
         "down 540 1260\nmove 640 1300\nup 540 1260",
         {1, 4, 5, 2, 6},
         false},
        {"a dragged piece is still tapped", "tap 540 1260", {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        engine::world().clear();
        engine::input().reset();
        enginetest::journal().clear();
        nlohmann::json controls = nlohmann::json::parse(kControls);
        controls["children"][1]["components"][1]["clickAfterDrag"] = c.clickAfterDrag;
        addTree(controls.dump());
        firstFrame();
        EXPECT_EQ(script(c.lines), "");
        EXPECT_EQ(hits(), c.calls);
    }
}

// The scale is read between two scripts, so the press has to stay held from one script call to the
// next. The release happens at x = 900, outside the button's 340..740, which shows that the size
// comes back without a click.
TEST_F(EngineInput, AHeldButtonShrinksUntilReleased) {
    engine::Object* btn = addTree(kControls)->find("Btn");
    firstFrame();
    EXPECT_EQ(script("down 540 660"), "");
    EXPECT_FLOAT_EQ(btn->scale.x, 0.94f);
    EXPECT_EQ(script("move 900 660\nup 900 660"), "");
    EXPECT_FLOAT_EQ(btn->scale.x, 1.0f) << "a press that slid off leaves the button at its size";
}

// A control destroyed while it is pressed (a level left by its pause button mid-swipe) hears
// nothing more, and its release is ordinary play: no line about a late call in the log.
TEST_F(EngineInput, AControlDestroyedWhilePressedIsReleasedQuietly) {
    engine::Object* canvas = addTree(kControls);
    firstFrame();
    enginetest::LogCapture log;
    EXPECT_EQ(script("down 540 1260\nmove 640 1300"), "");
    engine::world().destroy(canvas->find("Pad"));
    EXPECT_EQ(script("move 700 1300\nup 700 1300\ntap 540 1260"), "");
    EXPECT_EQ(hits(), (std::vector<int>{1, 4, 5}));
    EXPECT_FALSE(log.has({"late call"})) << log.all();
}

// The real demonstration scene: its list of numbered buttons scrolls inside a clip.
TEST_F(EngineInput, ADragInsideAScrollViewIsNoClickOfTheButtonUnderIt) {
    useRealAssets();
    engine::world().loadScene("SceneDemo");
    firstFrame();
    // Builds the "x y" text that script gestures take, from the rectangle's corner plus half its
    // size. It inspects the object at the time of the call, so it has to be called again after the
    // list has moved.
    auto centreOf = [](const std::string& name) {
        const nlohmann::json r = engine::Automation::inspect(name)["rect"];
        return std::to_string(r["x"].get<float>() + r["w"].get<float>() / 2) + " " +
               std::to_string(r["y"].get<float>() + r["h"].get<float>() / 2);
    };
    auto label = [this] { return find("Canvas/Label")->getComponent<engine::Text>()->text; };
    auto* content = find("List/Content");

    EXPECT_EQ(script("tap " + centreOf("Item1")), "");
    EXPECT_EQ(label(), "Clicks: 1   Bar: 0.00");

    // The start point is kept as text so that the drag can reuse the same x, and only y is parsed
    // back to a number. Ending at y - 300 moves the finger straight up, since script y grows
    // downwards.
    const std::string from = centreOf("Item1");
    const float y = std::stof(from.substr(from.find(' ') + 1));
    EXPECT_EQ(script("drag " + from + " " + from.substr(0, from.find(' ')) + " " + std::to_string(y - 300)), "");
    EXPECT_EQ(label(), "Clicks: 1   Bar: 0.00") << "the drag clicked the button it started on";
    EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01) << "the list follows the finger up";

    // The count goes from 1 to 6, so this tap added 5 where Item1 added 1. That tells the two
    // buttons apart, which a plain count of taps would not.
    EXPECT_EQ(script("tap " + centreOf("Item5")), "") << "the buttons moved with their list";
    EXPECT_EQ(label(), "Clicks: 6   Bar: 0.00");

    // The content already stands at 300, and another 1200 units of drag would take it to 1500. It
    // is held at 1100 - 440 = 660.
    EXPECT_EQ(script("drag 540 1400 540 200 0.5"), "");
    EXPECT_NEAR(content->anchoredPosition.y, 1100 - 440, 0.01) << "the list stops at its end";
}

// A finger drifts on a tap: the press keeps its click unless something else takes the drag,
// and a drag starts only past the touch slop. Script points: the button's centre is
// (540, 660), its right edge at x 740; the listed button's centre is (540, 1210).
const char* const kDrift = R"({"name": "Canvas", "size": [1080, 1920],
  "components": [{"type": "EngineProbe", "label": "p"}],
  "children": [
    {"name": "Btn", "pos": [0, 300], "size": [400, 200], "components": [{"type": "Image"},
      {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": 7}}]},
    {"name": "List", "pos": [0, -300], "size": [600, 400], "clip": true,
     "components": [{"type": "Image"}, {"type": "ScrollView", "content": "List/Content"}],
     "children": [{"name": "Content", "anchor": [0, 1], "pivot": [0, 1], "size": [600, 1200],
       "children": [{"name": "Item", "anchor": [0, 1], "pos": [300, -150], "size": [400, 200],
         "components": [{"type": "Image"},
           {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": 8}}]}]}]}
  ]})";

TEST_F(EngineInput, ATapThatDriftsStillPressesUnlessSomethingElseTakesTheDrag) {
    struct Place {
        const char* where;
        float x, y, dx, dy;  // the press, and the way the finger slides
        int click;
        float clickedBelow;  // slides shorter than this still click
        bool scrolls;        // a slide past the touch slop moves the list with the finger
    };
    const float slop = engine::Input::kTouchSlop;
    const Place places[] = {
        {"inside a button", 540, 660, 1, 0, 7, 1e9f, false},
        {"inside a scroll view", 540, 1210, 0, -1, 8, slop, true},
        {"off the button", 725, 660, 1, 0, 7, 15, false},  // 15 units in from its edge
    };
    for (const Place& place : places)
        for (float slide : {0.0f, 11.0f, 20.0f, 40.0f, 100.0f}) {
            SCOPED_TRACE(std::string(place.where) + ", a slide of " + std::to_string(static_cast<int>(slide)));
            engine::world().clear();
            engine::input().reset();
            enginetest::journal().clear();
            engine::Object* canvas = addTree(kDrift);
            firstFrame();
            const std::string from = std::to_string(place.x) + " " + std::to_string(place.y);
            const std::string to =
                std::to_string(place.x + place.dx * slide) + " " + std::to_string(place.y + place.dy * slide);
            EXPECT_EQ(script("drag " + from + " " + to + " 0.1"), "");
            EXPECT_EQ(hits(), slide < place.clickedBelow ? std::vector<int>{place.click} : std::vector<int>{});
            const float scrolled = place.scrolls && slide >= slop ? slide : 0;
            EXPECT_NEAR(canvas->find("List/Content")->anchoredPosition.y, scrolled, 0.01f);
        }
}

// The mouse wheel over the demonstration's list moves it a step a notch, up to its ends;
// over anything else it moves nothing.
TEST_F(EngineInput, TheMouseWheelScrollsTheListUnderIt) {
    useRealAssets();
    engine::world().loadScene("SceneDemo");
    firstFrame();
    auto* content = find("List/Content");
    const nlohmann::json r = engine::Automation::inspect("List")["rect"];
    const engine::Vec2 over{r["x"].get<float>() + r["w"].get<float>() / 2,
                            r["y"].get<float>() + r["h"].get<float>() / 2};
    auto turn = [](engine::Vec2 at, float notches) {
        engine::input().queueWheel(at, notches);
        engine::world().step(1.0 / 60);
    };
    turn(over, -2);  // towards the end of the list
    EXPECT_NEAR(content->anchoredPosition.y, 2 * engine::ScrollView::kWheelStep, 0.01);
    turn(over, 1);
    EXPECT_NEAR(content->anchoredPosition.y, engine::ScrollView::kWheelStep, 0.01);
    turn(over, -20);
    EXPECT_NEAR(content->anchoredPosition.y, 1100 - 440, 0.01) << "the list stops at its end";
    turn(over, 20);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01) << "and at its top";
    turn({20, 20}, -2);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01) << "the wheel away from the list moved it";
}

class EngineScrollbar : public EngineTest {};

// A bar 800 units long whose handle is a quarter of it: the handle's centre travels 600 units.
const char* const kBar = R"({"name": "Canvas", "size": [1080, 1920],
  "components": [{"type": "EngineProbe", "label": "p", "bar": "Bar", "clampAbove": 0.5}],
  "children": [{"name": "Bar", "size": [800, 100], "components": [{"type": "Image"},
      {"type": "Scrollbar", "handle": "Bar/Handle", "size": 0.25,
       "onValueChanged": {"target": "", "call": "EngineProbe.hitFloat"}}],
    "children": [{"name": "Handle", "size": [200, 100], "components": [{"type": "Image"}]}]}]})";

TEST_F(EngineScrollbar, AHandlerThatSetsTheValueIsCalledAgainInsideItself) {
    engine::Object* canvas = addTree(kBar);
    firstFrame();
    auto* bar = canvas->find("Bar")->getComponent<engine::Scrollbar>();
    bar->setValue(0.8f);
    EXPECT_EQ(lifeOf("p"),
              (Lines{"awake", "onEnable", "start", "update", "hitFloat 0.80 depth 1", "hitFloat 0.50 depth 2"}));
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_NEAR(canvas->find("Bar/Handle")->anchoredPosition.x, 0, 1e-3);

    enginetest::journal().clear();
    bar->setValue(0.5f);
    EXPECT_TRUE(lifeOf("p").empty()) << "setting the value it already has is no change";
    bar->setValue(-3);
    EXPECT_EQ(lifeOf("p"), (Lines{"hitFloat 0.00 depth 1"})) << "values are held to 0..1";
    EXPECT_NEAR(canvas->find("Bar/Handle")->anchoredPosition.x, -300, 1e-3);
}

// The bar's centre is at x = 540, so at value 0 the handle's centre is at 240, where the drag
// begins. After it the handle stands at 300, and the second drag starts there, so a bar that did
// respond would gain 200 / 600, about 0.33.
TEST_F(EngineScrollbar, DraggingTheHandleMovesTheValueUnlessTheBarIsNotInteractable) {
    engine::Object* canvas = addTree(kBar);
    firstFrame();
    auto* bar = canvas->find("Bar")->getComponent<engine::Scrollbar>();
    // The handle starts at the left end, its centre 300 units left of the bar's.
    EXPECT_EQ(script("drag 240 960 300 960"), "");
    EXPECT_NEAR(bar->value(), 0.1f, 1e-3) << "60 of 600 units";

    bar->interactable = false;
    EXPECT_EQ(script("drag 300 960 500 960"), "");
    EXPECT_NEAR(bar->value(), 0.1f, 1e-3);
    // The first drag has already logged its own value changes, so the journal is emptied to leave
    // only the call made by setValue.
    enginetest::journal().clear();
    bar->setValue(0.3f);
    EXPECT_EQ(lifeOf("p"), (Lines{"hitFloat 0.30 depth 1"})) << "code still moves a bar the player cannot";
}

// Each back event is expected to reach exactly one taker. The test then removes the front one
// twice, once by hiding it and once by destroying it, so the event falls from PanelB to PanelA and
// then to the shell with its lower priority.
TEST_F(EngineInput, TheBackEventGoesToTheTopmostTaker) {
    engine::Object* root = addTree(R"({"name": "Root", "children": [
        {"name": "Shell", "components": [{"type": "EngineProbe", "label": "shell", "backPriority": 0}]},
        {"name": "PanelA", "components": [{"type": "EngineProbe", "label": "a", "backPriority": 10}]},
        {"name": "PanelB", "components": [{"type": "EngineProbe", "label": "b", "backPriority": 10}]}]})");
    firstFrame();
    // Keeps the journal lines that end in ":back" and then empties the journal, so each call sees
    // only what happened since the one before.
    auto takers = [] {
        Lines out;
        for (const std::string& l : enginetest::journal())
            if (l.ends_with(":back")) out.push_back(l);
        enginetest::journal().clear();
        return out;
    };
    EXPECT_EQ(script("back"), "");
    EXPECT_EQ(takers(), (Lines{"b:back"})) << "the latest of the highest priority goes first";
    root->find("PanelB")->setActive(false);
    EXPECT_EQ(script("back"), "");
    EXPECT_EQ(takers(), (Lines{"a:back"}));
    engine::world().destroy(root->find("PanelA"));
    EXPECT_EQ(script("back"), "");
    EXPECT_EQ(takers(), (Lines{"shell:back"})) << "a destroyed taker is never asked";
}

// The viewport is one shared object and no fixture is used here, so the test keeps a copy and
// assigns it back on its last line.
TEST(EngineCamera, ConvertsScreenPointsToWorldAndToARectangle) {
    engine::Viewport& vp = engine::viewport();
    const engine::Viewport saved = vp;
    vp.setOutputSize(1000, 1000);  // a wide window: the canvas sits in the middle, bars left and right
    // The canvas height fills the 1000 pixels, giving a scale of about 0.5208. The canvas is then
    // 562.5 pixels wide, which leaves a bar of 218.75 on each side, so the screen point (218.75,
    // 0) is the canvas's top-left corner. World y grows upwards, hence +5 at the top.
    const float scale = 1000 / 1920.0f;
    const float left = (1000 - 1080 * scale) / 2;
    engine::Vec2 w = engine::screenToWorld({left, 0});
    EXPECT_NEAR(w.x, -2.8125f, 1e-4);  // half of 1080 / 192
    EXPECT_NEAR(w.y, 5, 1e-4);
    w = engine::screenToWorld({500, 500});
    EXPECT_NEAR(w.x, 0, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);

    // A rectangle pivoted at its bottom-left, turned a quarter counter-clockwise, at the centre.
    engine::Object rect("Rect");
    // With the pivot at the corner, local points run from (0, 0) to (200, 100). A quarter turn
    // counter-clockwise sends local (x, y) to canvas (-y, x), so canvas (-30, 150) comes back as
    // local (150, 30), which lies inside.
    rect.pivot = {0, 0};
    rect.size = {200, 100};
    rect.rotation = 90;
    engine::Vec2 local;
    ASSERT_TRUE(engine::screenToLocal(rect, vp.canvasToScreen({-30, 150}), local));
    EXPECT_NEAR(local.x, 150, 1e-3);
    EXPECT_NEAR(local.y, 30, 1e-3);
    EXPECT_TRUE(rect.containsLocal(local));
    // A scale of 0 in x maps the whole width onto a line, so there is no inverse to compute. The
    // screen's centre is the rectangle's own pivot, and even that point must be refused.
    rect.scale = {0, 1, 1};
    EXPECT_FALSE(engine::screenToLocal(rect, {500, 500}, local)) << "a rectangle squashed flat has no inside";
    vp = saved;
}

// A screen with a notch: the canvas stays inside the safe area, centred on the screen where
// the bands round it already clear the insets, moved no further than they demand otherwise.
TEST(EngineCamera, TheCanvasStaysInsideTheSafeArea) {
    struct Case {
        const char* what;
        int w, h;
        engine::SafeInsets safe;  // top, right, bottom, left: fractions of the height or width
        float scale, x, y;        // the canvas's scale and top-left corner on the screen
    };
    const Case cases[] = {
        {"a tall phone whose bands clear its notch",
         393,
         852,
         {59 / 852.f, 0, 34 / 852.f, 0},
         393 / 1080.f,
         0,
         (852 - 1920 * 393 / 1080.f) / 2},
        {"a notch deeper than the band above", 1080, 2160, {150 / 2160.f, 0, 0, 0}, 1, 0, 150},
        {"landscape with the notch at the side and a bar below",
         852,
         393,
         {0, 59 / 852.f, 21 / 393.f, 59 / 852.f},
         372 / 1920.f,
         (852 - 1080 * (372 / 1920.f)) / 2,
         0},
        {"no insets", 1000, 1000, {}, 1000 / 1920.f, (1000 - 1080 * (1000 / 1920.f)) / 2, 0},
    };
    engine::Viewport& vp = engine::viewport();
    const engine::Viewport saved = vp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vp.setSafeInsets(c.safe);
        vp.setOutputSize(c.w, c.h);
        EXPECT_NEAR(vp.scale, c.scale, 1e-4);
        const engine::Vec2 topLeft = vp.canvasToScreen({-540, 960}), bottomRight = vp.canvasToScreen({540, -960});
        EXPECT_NEAR(topLeft.x, c.x, 0.01);
        EXPECT_NEAR(topLeft.y, c.y, 0.01);
        EXPECT_GE(topLeft.y, c.safe.top * c.h - 0.01);
        EXPECT_LE(bottomRight.y, c.h * (1 - c.safe.bottom) + 0.01);
        EXPECT_GE(topLeft.x, c.safe.left * c.w - 0.01);
        EXPECT_LE(bottomRight.x, c.w * (1 - c.safe.right) + 0.01);
        // New insets for the same screen refit it at once.
        vp.setSafeInsets({});
        EXPECT_NEAR(vp.scale, std::min(c.w / 1080.f, c.h / 1920.f), 1e-4);
    }
    vp = saved;
}

}  // namespace
