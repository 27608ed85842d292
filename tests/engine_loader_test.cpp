// The template loader: every fault named by file, object and field, nothing built from a
// broken file, repeated cells with their own values, list patterns, which pictures take
// touches, and templates inside templates.

#include "engine/effects.h"
#include "engine/graphic.h"
#include "engine/loader.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine_support.h"

namespace {

using enginetest::EngineProbe;
using enginetest::EngineTest;
using enginetest::lifeOf;
using Lines = std::vector<std::string>;

// The loader tests need nothing beyond the EngineTest fixture; the class gives them a suite name
// of their own. They come in two shapes: tables of broken templates, where the fault list is
// checked, and sound templates, where a tree is built with addTree and its objects, fields and
// journal are read back.
class EngineLoader : public EngineTest {};

// One faulty component or node on "Cell" under "Root", and the words its message must hold.
TEST_F(EngineLoader, NamesFileObjectAndFieldOfEachFaultAndBuildsNothing) {
    // One row of the table. The text in cell is pasted into an open JSON object, so it must be a
    // run of keys without outer braces; a stray comma or brace would break the document itself and
    // hide the fault under test.
    struct Case {
        const char* fault;
        const char* cell;  // the Cell node's keys
        // Each word must occur somewhere in the message, in no set order. Words written with their
        // quotes, such as 'lable', match a whole quoted name and not a longer one that contains
        // it.
        Lines mustName;
    };
    // Each row holds exactly one mistake, since the loop demands exactly one message. List
    // elements are counted from zero: in [[0, 0], "far"] the second one is at fault, hence
    // 'points[1]'. In the row about a handler of a type the target lacks, Root has an EngineProbe
    // but Cell has just a Button, so naming Cell as target is the mistake.
    const Case cases[] = {
        {"unknown type", R"("components": [{"type": "NoSuchKind"}])", {"unknown component type 'NoSuchKind'"}},
        {"unknown field",
         R"("components": [{"type": "EngineProbe", "lable": "x"}])",
         {"EngineProbe", "unknown field 'lable'"}},
        {"unknown node key", R"("colour": "#ffffff")", {"unknown key 'colour'"}},
        {"wrong type",
         R"("components": [{"type": "EngineProbe", "invokeAfter": "soon"}])",
         {"EngineProbe", "'invokeAfter'", "number"}},
        {"wrong type of a colour", R"("components": [{"type": "Image", "color": "orange"}])", {"Image", "'color'"}},
        {"wrong type in a list",
         R"("components": [{"type": "Line", "points": [[0, 0], "far"]}])",
         {"Line", "'points[1]'"}},
        {"wrong type of a rectangle", R"("size": "big")", {"'size'"}},
        {"wrong type of a name", R"("children": [{"name": true}])", {"'name'"}},
        {"wrong type of a tag", R"("tag": 3)", {"'tag'"}},
        {"wrong type of a repeat", R"("children": [{"name": "X", "repeat": {"count": "three"}}])", {"'count'"}},
        {"wrong type of an event target",
         R"("components": [{"type": "Button", "onClick": {"target": 3, "call": "EngineProbe.hit"}}])",
         {"Button", "'onClick'", "target"}},
        {"wrong type of an animation clip",
         R"("components": [{"type": "Animator", "clips": ["pop"]}])",
         {"Animator", "'clips'"}},
        {"dangling reference",
         R"("components": [{"type": "EngineProbe", "victim": "Nowhere"}])",
         {"EngineProbe", "'victim'", "'Nowhere'"}},
        {"dangling event target",
         R"("components": [{"type": "Button", "onClick": {"target": "Ghost", "call": "EngineProbe.hit"}}])",
         {"Button", "'onClick'", "'Ghost'"}},
        {"reference to an object without the component",
         R"("components": [{"type": "EngineProbe", "bar": "Cell"}])",
         {"EngineProbe", "'bar'", "'Cell'"}},
        {"unknown handler",
         R"("components": [{"type": "Button", "onClick": {"target": "", "call": "EngineProbe.nope"}}])",
         {"Button", "'onClick'", "'EngineProbe.nope'"}},
        {"handler of a type the target lacks",
         R"("components": [{"type": "Button", "onClick": {"target": "Cell", "call": "EngineProbe.hit"}}])",
         {"Button", "'onClick'", "EngineProbe"}},
        {"missing picture",
         R"("components": [{"type": "Image", "picture": "ui/nothing_here"}])",
         {"Image", "'picture'", "ui/nothing_here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Root and the node "Fine" are sound, so a message about anything but Cell or what lies
        // under it means the loader blamed the wrong object.
        const std::string doc = std::string(R"({"name": "Root", "components": [{"type": "EngineProbe"}], "children": [
            {"name": "Fine", "components": [{"type": "Image"}]},
            {"name": "Cell", )") +
                                c.cell + "}]}";
        // Declared outside the macro because EXPECT_NO_THROW puts its statement in a scope of its
        // own. If faultsOf throws, the list stays empty and the size check below reports it.
        Lines faults;
        EXPECT_NO_THROW(faults = faultsOf(doc));
        // ASSERT and not EXPECT, as the next lines read faults[0]. It leaves the whole test, so
        // the rows after a failing one are not run. The message handles the empty list too,
        // because front() on an empty vector is undefined.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault reported" : faults.front());
        // rfind with position 0 can match at the start alone, so this is a prefix test. The quote
        // after Cell is left open on purpose: rows that put the mistake in a child of Cell may
        // report a longer path.
        EXPECT_EQ(faults[0].rfind("fixture.json: object 'Root/Cell", 0), 0u) << faults[0];
        for (const std::string& word : c.mustName) EXPECT_NE(faults[0].find(word), std::string::npos) << faults[0];
    }
}

TEST_F(EngineLoader, ABrokenTemplateMakesNoObjectAndWakesNothing) {
    // The sound probe sits on the root, ahead of the child with the dangling victim. A loader that
    // woke components as it went along would have journalled "good" before it met the fault.
    writeAsset("Broken.json", R"({"name": "Broken", "components": [{"type": "EngineProbe", "label": "good"}],
        "children": [{"name": "Bad", "components": [{"type": "EngineProbe", "victim": "Missing"}]}]})");
    EXPECT_EQ(engine::world().instantiate("Broken", nullptr), nullptr);
    // The same broken template through the call that takes one more argument; it must refuse in
    // the same way and return null.
    EXPECT_EQ(engine::world().instantiate("Broken", nullptr, {1, 1}), nullptr);
    // Checked after both calls, so neither may have left a half-built root behind.
    EXPECT_TRUE(engine::world().roots().empty());
    EXPECT_TRUE(enginetest::journal().empty()) << "a component of a broken template came to life";
}

TEST_F(EngineLoader, RepeatedCellsSubstituteTheirIndexEverywhere) {
    // With 3 columns, copy i sits in row i / 3 and column i % 3, and {n} is i + 1. Copy 4 is
    // therefore row 1, column 1, with n = 5. The victim path also carries {i}, since references
    // start at the file's root, where six cells stand side by side.
    engine::Object* grid = addTree(R"({"name": "Grid", "components": [{"type": "EngineProbe", "label": "grid"}],
      "children": [{"name": "Cell{i}", "tag": "r{row}c{col}", "pos": [5, 0],
        "repeat": {"count": 6, "columns": 3, "origin": [-200, 100], "step": [200, -150]},
        "components": [
          {"type": "EngineProbe", "label": "cell{n}", "victim": "Cell{i}/Dot"},
          {"type": "Image"},
          {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": "{n}"}}],
        "children": [{"name": "Dot", "size": [20, 20], "components": [{"type": "Text", "text": "{n}"}]}]}]})");
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->children().size(), 6u);
    engine::Object* cell4 = grid->find("Cell4");
    ASSERT_TRUE(cell4);
    // Copy 4 is in column 1: -200 + 1 * 200 + 5 = 5. Without the node's own pos of [5, 0] it would
    // be 0.
    EXPECT_FLOAT_EQ(cell4->anchoredPosition.x, 5) << "origin + column 1 step + the node's own offset";
    // Row 1 gives 100 + 1 * -150 + 0 = -50; the negative step makes later rows go down in y.
    EXPECT_FLOAT_EQ(cell4->anchoredPosition.y, -50);
    EXPECT_EQ(cell4->tag, "r1c1");
    // Copy 2 is the last of the first row (2 / 3 = 0, 2 % 3 = 2), which pins the point where the
    // columns wrap.
    EXPECT_EQ(grid->find("Cell2")->tag, "r0c2");
    auto* probe = cell4->getComponent<EngineProbe>();
    EXPECT_EQ(probe->label, "cell5");
    EXPECT_EQ(probe->victim.get(), cell4->find("Dot")) << "each copy refers to its own parts";
    // Copy 5 has n = 6. The token reaches a grandchild of the repeated node, and the path with a
    // slash finds it from the grid.
    EXPECT_EQ(grid->find("Cell5/Dot")->getComponent<engine::Text>()->text, "6")
        << "a lone token becomes a number, read as text";

    grid->find("Cell5")->getComponent<engine::Button>()->onClick.fire();
    // The click on Cell5 lands in the journal of the probe labelled "grid", not in that of the
    // cell. Just the last entry is compared, because the grid's earlier life is in the journal as
    // well. The argument is the number 6, from "{n}" in copy 5.
    EXPECT_EQ(lifeOf("grid").back(), "hitInt 6");

    // A name that is only the token is a number too, and still a name.
    engine::Object* row = addTree(R"({"name": "Row", "children": [{"name": "{n}", "repeat": {"count": 2}}]})");
    // The first table refuses true as a name, yet a number made from a token has to pass. The
    // copies here are named "1" and "2".
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->find("2"));
}

// Lists of each kind a template may write as a pattern.
class ListProbe : public engine::Component {
public:
    // Filled from paths, which the loader resolves to objects of the same tree; a path that finds
    // nothing is a fault that names the element, as 'parts[2]' in the table further down.
    std::vector<engine::Ref<engine::Object>> parts;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<engine::Vec2> points;
    // The strings are the keys a template uses and the names that appear in fault messages, so
    // renaming one means changing the templates and the expected words in these tests.
    static void reflect(engine::Reflect<ListProbe>& r) {
        r.field("parts", &ListProbe::parts)
            .field("numbers", &ListProbe::numbers)
            .field("words", &ListProbe::words)
            .field("points", &ListProbe::points);
    }
};
// The templates below ask for this component by the name "ListProbe", so it has to be known to the
// engine under that name before they are loaded.
ENGINE_COMPONENT(ListProbe);

TEST_F(EngineLoader, ListPatternsExpandToTheirCopies) {
    // Each pattern is written out count times, with {i} from 0 and {n} from 1. For words, copy 0
    // takes "up" and gives "up-0", copy 1 takes "down" and gives "down-1". The parts pattern uses
    // {n} just as the repeated child does, so the names Light1 to Light3 meet.
    engine::Object* board = addTree(R"({"name": "Board", "components": [{"type": "ListProbe",
        "parts": {"each": "Light{n}", "count": 3},
        "numbers": {"each": "{i}", "count": 4},
        "words": {"each": "{w}-{i}", "count": 2, "with": {"w": ["up", "down"]}},
        "points": {"each": ["{i}", 5], "count": 2}}],
      "children": [{"name": "Light{n}", "repeat": {"count": 3}}]})");
    ASSERT_TRUE(board);
    auto* probe = board->getComponent<ListProbe>();
    ASSERT_EQ(probe->parts.size(), 3u);
    // k counts from 0 and the lights from 1, hence k + 1. Comparing pointers shows that the
    // references lead to the very objects of this tree and keep the pattern's order.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(probe->parts[k].get(), board->find("Light" + std::to_string(k + 1)));
    EXPECT_EQ(probe->numbers, (std::vector<int>{0, 1, 2, 3})) << "a lone token is a number: a range";
    EXPECT_EQ(probe->words, (Lines{"up-0", "down-1"}));
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[1], (engine::Vec2{1, 5})) << "tokens are substituted inside the value";
}

TEST_F(EngineLoader, RepeatedNodesTakeTheirOwnValuesFromWith) {
    // Copy i takes element i of each list in "with". The second copy gets p = [370, -85], v = 28
    // and pic = "b". The repeat has no origin or step, so the positions come from p alone.
    engine::Object* ring = addTree(R"({"name": "Ring", "children": [
        {"name": "Light{n}", "pos": "{p}", "size": [200, 200],
         "repeat": {"count": 3, "with": {"p": [[297, 237], [370, -85], [165, -342]], "v": [17, 28, 24], "pic": ["a", "b", "c"]}},
         "components": [{"type": "EngineProbe", "label": "light{v}"},
                        {"type": "ListProbe", "numbers": {"each": "{v}", "count": 2}, "words": {"each": "{pic}{i}", "count": 2}}],
         "children": [{"name": "Number", "components": [{"type": "Text", "text": "{v}"}]}]}]})");
    ASSERT_TRUE(ring);
    ASSERT_EQ(ring->children().size(), 3u);
    engine::Object* second = ring->find("Light2");
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->anchoredPosition.x, 370) << "a token that is the whole value takes the value's own kind";
    EXPECT_FLOAT_EQ(second->anchoredPosition.y, -85);
    EXPECT_EQ(second->getComponent<EngineProbe>()->label, "light28");
    // The values of a copy reach its children as well: Light3 is copy 2, so v is 24, and the Text
    // shows the number as a string.
    EXPECT_EQ(ring->find("Light3/Number")->getComponent<engine::Text>()->text, "24");
    // A list pattern inside a copy counts its own {i}; the copy's values reach into it.
    auto* lists = ring->find("Light3")->getComponent<ListProbe>();
    EXPECT_EQ(lists->numbers, (std::vector<int>{24, 24}));
    // Light3 is copy 2 of the ring, so if the repeat had replaced {i} inside the pattern the
    // result would be c2 twice. {pic} comes from the ring's copy, {i} from the pattern's own
    // count.
    EXPECT_EQ(lists->words, (Lines{"c0", "c1"}));
}

// A fault in a pattern names the file, the object and the field, and builds nothing.
TEST_F(EngineLoader, FaultsOfPatternsNameTheFieldOrTheRepeat) {
    struct Case {
        const char* fault;
        const char* cell;  // keys of the node "Cell" under "Root"
        Lines mustName;
    };
    // A "with" list must be exactly as long as the count: two values fail for three copies and for
    // one. In the first row the pattern asks for Dot0 to Dot2 while the repeat makes Dot0 and
    // Dot1, so the element at index 2 is the one blamed. The name row is refused in "with" because
    // it would clash with the token each copy already has.
    const Case cases[] = {
        {"pattern naming a missing object",
         R"("components": [{"type": "ListProbe", "parts": {"each": "Cell/Dot{i}", "count": 3}}],
          "children": [{"name": "Dot{i}", "repeat": {"count": 2}}])",
         {"ListProbe", "'parts[2]'", "'Cell/Dot2'"}},
        {"pattern without a count",
         R"("components": [{"type": "ListProbe", "numbers": {"each": 0}}])",
         {"ListProbe", "'numbers'", "'count'"}},
        {"pattern with count 0",
         R"("components": [{"type": "ListProbe", "numbers": {"each": 0, "count": 0}}])",
         {"'numbers'", "'count'"}},
        {"pattern with an unknown key",
         R"("components": [{"type": "ListProbe", "numbers": {"each": 0, "count": 2, "cuont": 3}}])",
         {"'numbers'", "'cuont'"}},
        {"pattern's with too short",
         R"("components": [{"type": "ListProbe", "numbers": {"each": "{v}", "count": 3, "with": {"v": [1, 2]}}}])",
         {"'numbers'", "'v'", "2 values for 3 copies"}},
        {"repeat's with too short",
         R"("children": [{"name": "L{i}", "repeat": {"count": 3, "with": {"v": [17, 28]}}}])",
         {"'repeat'", "'v'", "2 values for 3 copies"}},
        {"repeat's with too long",
         R"("children": [{"name": "L{i}", "repeat": {"count": 1, "with": {"v": [17, 28]}}}])",
         {"'repeat'", "'v'", "2 values for 1 copies"}},
        {"repeat's with not a list",
         R"("children": [{"name": "L{i}", "repeat": {"count": 2, "with": {"v": 17}}}])",
         {"'repeat'", "'v'", "list"}},
        {"repeat's with taking a copy's own token",
         R"("children": [{"name": "L{i}", "repeat": {"count": 1, "with": {"row": [1]}}}])",
         {"'repeat'", "'row'"}},
        {"repeat with an unknown key",
         R"("children": [{"name": "L{i}", "repeat": {"count": 2, "whith": {}}}])",
         {"'repeat'", "'whith'"}},
        {"repeat's value of the wrong kind",
         R"("children": [{"name": "L{i}", "pos": "{v}", "repeat": {"count": 1, "with": {"v": ["far"]}}}])",
         {"'pos'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // As in the first table, the row's text continues an open object, and the tail closes
        // Cell, the children list and Root in that order.
        const std::string doc = std::string(R"({"name": "Root", "children": [{"name": "Cell", )") + c.cell + "}]}";
        Lines faults;
        EXPECT_NO_THROW(faults = faultsOf(doc));
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault reported" : faults.front());
        EXPECT_EQ(faults[0].rfind("fixture.json: object 'Root/Cell", 0), 0u) << faults[0];
        for (const std::string& word : c.mustName) EXPECT_NE(faults[0].find(word), std::string::npos) << faults[0];
    }
}

// A picture takes touches when its object is a control, or when it says so (a panel's cover);
// any other picture is a decoration, and so is every text unless it says otherwise.
TEST_F(EngineLoader, OnlyControlsAndPicturesThatSaySoTakeTouches) {
    struct Case {
        const char* what;
        const char* components;
        bool takesTouches;
    };
    // Components are listed both before and after the picture, so the loader can't decide on
    // seeing the Image; it has to know the whole object. A written raycastTarget beats the rule in
    // both directions: true on a bare picture, false on a button's.
    const Case cases[] = {
        {"a picture", R"([{"type": "Image"}])", false},
        {"a picture with a button after it", R"([{"type": "Image"}, {"type": "Button"}])", true},
        {"a picture with a trigger", R"([{"type": "EventTrigger"}, {"type": "Image"}])", true},
        {"a scroll bar's track", R"([{"type": "Image"}, {"type": "Scrollbar"}])", true},
        {"a scrolled list's window", R"([{"type": "Image"}, {"type": "ScrollView"}])", true},
        {"a cover that says so", R"([{"type": "Image", "raycastTarget": true}])", true},
        {"a control's picture that says not", R"([{"type": "Image", "raycastTarget": false}, {"type": "Button"}])",
         false},
        {"a button's text", R"([{"type": "Text", "text": "Go"}, {"type": "Button"}])", false},
        {"a picture beside a component that takes no touches", R"([{"type": "Image"}, {"type": "EngineProbe"}])",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object* root = addTree(std::string(R"({"name": "Root", "components": )") + c.components + "}");
        ASSERT_TRUE(root);
        // Graphic is asked for and not Image, because one row has a Text in its place; the lookup
        // must find either through the shared type.
        auto* g = root->getComponent<engine::Graphic>();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->raycastTarget, c.takesTouches);
        // Each row adds another object named "Root" to the same world, so it is emptied before the
        // next one. root and g must not be used after this.
        engine::world().clear();
    }
}

// Fixture for templates that are placed inside other templates; each test starts with panels/Inner
// in place.
class EngineNested : public EngineTest {
protected:
    // The base set-up runs first, then Inner is written. Its victim "Dot" is a path from Inner's
    // own root, which lets the tests tell whether a reference was resolved inside the instance or
    // from the outer file.
    void SetUp() override {
        EngineTest::SetUp();
        writeAsset("panels/Inner.json", R"({"name": "Inner", "size": [300, 200],
          "components": [{"type": "EngineProbe", "label": "inner", "victim": "Dot"}, {"type": "Image"},
                         {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": 5}}],
          "children": [{"name": "Dot", "pos": [10, 0]}]})");
    }
};

TEST_F(EngineNested, AnInstanceIsRenamedPlacedAndHiddenAndResolvesItsOwnReferences) {
    // PanelA sets each key an instance may change here, while PanelB sets just its name and so
    // shows the template's defaults. The outer probe's path goes through PanelA into a child that
    // exists in the inner file alone.
    writeAsset("Outer.json",
               R"({"name": "Outer", "components": [{"type": "EngineProbe", "label": "outer", "victim": "PanelA/Dot"}],
      "children": [
        {"name": "PanelA", "template": "panels/Inner", "pos": [100, 200], "active": false, "tag": "first"},
        {"name": "PanelB", "template": "panels/Inner"}]})");
    engine::Object* outer = engine::world().instantiate("Outer", nullptr);
    ASSERT_TRUE(outer);
    engine::Object* a = outer->find("PanelA");
    engine::Object* b = outer->find("PanelB");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->tag, "first");
    EXPECT_FLOAT_EQ(a->anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(a->anchoredPosition.y, 200);
    EXPECT_FLOAT_EQ(a->size.x, 300) << "the instance keeps its template's size";
    EXPECT_EQ(a->getComponent<EngineProbe>()->victim.get(), a->find("Dot"));
    EXPECT_EQ(b->getComponent<EngineProbe>()->victim.get(), b->find("Dot"));
    EXPECT_EQ(outer->getComponent<EngineProbe>()->victim.get(), a->find("Dot")) << "the outer file reaches inside";
    // Both panels carry the label "inner" and share one journal entry list, so a second awake here
    // would mean that the hidden PanelA came to life too.
    EXPECT_EQ(lifeOf("inner"), (Lines{"awake", "onEnable"})) << "only the shown instance is created";

    // Drops the awake and onEnable entries, so that the next check can compare the whole list and
    // catch a second or misdirected call.
    enginetest::journal().clear();
    b->getComponent<engine::Button>()->onClick.fire();
    EXPECT_EQ(lifeOf("inner"), (Lines{"hitInt 5"})) << "an instance's events go to its own components";
}

// An instance sets fields of the components inside it, read as the outer file reads its own:
// references from the outer file's root, a repeat's tokens substituted, the other instances
// of the same template left as they are.
TEST_F(EngineNested, AnInstanceOverridesTheFieldsOfItsComponents) {
    // An override without "object" applies to the instance's root, one with it to the named object
    // inside. Tokens are filled in per copy: Panel1 is copy 1, so its label is "panel1" and its
    // button's argument is 2. Plain has no overrides and serves as the control.
    writeAsset("Outer.json", R"({"name": "Outer", "components": [{"type": "EngineProbe", "label": "outer"}],
      "children": [
        {"name": "Panel{i}", "template": "panels/Inner", "repeat": {"count": 2},
         "overrides": [{"type": "EngineProbe", "label": "panel{i}", "victim": "Plain/Dot"},
                       {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": "{n}"}},
                       {"object": "Dot", "type": "EngineProbe", "label": "dot"}]},
        {"name": "Plain", "template": "panels/Inner"}]})");
    // Replaces the Inner written by SetUp, whose Dot has no components. The override for "Dot"
    // needs an EngineProbe to be there, because naming a component the object lacks is a fault. It
    // must be written before Outer is instantiated.
    writeAsset("panels/Inner.json", R"({"name": "Inner", "size": [300, 200],
      "components": [{"type": "EngineProbe", "label": "inner", "victim": "Dot"}, {"type": "Image"},
                     {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": 5}}],
      "children": [{"name": "Dot", "pos": [10, 0], "components": [{"type": "EngineProbe", "label": "inner dot"}]}]})");
    engine::Object* outer = engine::world().instantiate("Outer", nullptr);
    ASSERT_TRUE(outer);
    engine::Object* plain = outer->find("Plain");
    ASSERT_TRUE(outer->find("Panel0") && outer->find("Panel1") && plain);
    // The first pair spells out its type so that the second can be given as a plain braced list;
    // both hold C strings.
    for (auto [panel, label] : {std::pair{"Panel0", "panel0"}, {"Panel1", "panel1"}}) {
        auto* probe = outer->find(panel)->getComponent<EngineProbe>();
        EXPECT_EQ(probe->label, label) << panel;
        // Inner's own victim is "Dot", so each panel would point at its own child without the
        // override. Reaching Plain's Dot shows that the path was read from Outer's root.
        EXPECT_EQ(probe->victim.get(), plain->find("Dot")) << panel << ": a reference from the outer file's root";
        EXPECT_EQ(outer->find(std::string(panel) + "/Dot")->getComponent<EngineProbe>()->label, "dot") << panel;
    }
    EXPECT_EQ(plain->getComponent<EngineProbe>()->label, "inner") << "another instance keeps the template's values";
    EXPECT_EQ(plain->getComponent<EngineProbe>()->victim.get(), plain->find("Dot"));

    enginetest::journal().clear();
    // The two clicks take different ways: Panel1's goes to the outer probe with its own n, 2, and
    // Plain's stays in its instance with the template's 5. Panel1's probe is now labelled
    // "panel1", so the "inner" list speaks for Plain alone.
    outer->find("Panel1")->getComponent<engine::Button>()->onClick.fire();
    plain->getComponent<engine::Button>()->onClick.fire();
    EXPECT_EQ(lifeOf("outer"), (Lines{"hitInt 2"})) << "the overridden button calls the outer file's root";
    EXPECT_EQ(lifeOf("inner"), (Lines{"hitInt 5"}));
}

TEST_F(EngineNested, ShowingAHiddenTemplateFromTheOuterFileWaitsForTheWorld) {
    writeAsset("panels/Hidden.json",
               R"({"name": "Hidden", "active": false, "components": [{"type": "EngineProbe", "label": "hidden"}]})");
    std::vector<std::string> errors;
    // The loader is called directly, as instantiate would also put the tree into the world and the
    // moment between the two could not be observed. The outer "active": true overrides the
    // template's false while the tree is still detached, and that change must not wake anything.
    auto tree = engine::Loader::build(nlohmann::json::parse(R"({"name": "Outer", "children": [
        {"name": "Shown", "template": "panels/Hidden", "active": true}]})"),
                                      "fixture.json", errors);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(lifeOf("hidden").empty()) << "a component woke in a tree that is not in the world yet";
    // The tree is handed over here, so the local variable must not be used afterwards. Entering
    // the world is what wakes the component, awake first and then onEnable.
    engine::world().addRoot(std::move(tree));
    EXPECT_EQ(lifeOf("hidden"), (Lines{"awake", "onEnable"}));
}

TEST_F(EngineNested, FaultsInsideNameTheInnerFileAndBuildNothing) {
    writeAsset("panels/Bad.json",
               R"({"name": "Bad", "children": [{"name": "Knob", "components": [{"type": "Image", "colr": "#fff"}]}]})");
    // The template contains itself, so building it would never end without a limit on depth. The
    // table expects a single fault from it, not one for each level.
    writeAsset("panels/Loop.json", R"({"name": "Loop", "children": [{"name": "Again", "template": "panels/Loop"}]})");
    struct Case {
        const char* node;
        std::string mustStart;
        std::string mustHold;
    };
    // The file named is the one where the mistake is written. A bad key inside Bad is reported
    // with that file and a path from its own root, 'Bad/Knob'; a missing template or a bad
    // override is reported with fixture.json and a path from Outer, since those keys stand in the
    // outer file.
    const Case cases[] = {
        {R"({"name": "Slot", "template": "panels/Bad"})", "panels/Bad.json: object 'Bad/Knob', Image",
         "unknown field 'colr'"},
        {R"({"name": "Slot", "template": "panels/Nope"})", "fixture.json: object 'Outer/Slot'",
         "no template 'panels/Nope'"},
        {R"({"name": "Slot", "template": "panels/Inner", "children": []})", "fixture.json: object 'Outer/Slot'",
         "'children'"},
        {R"({"name": "Slot", "template": "panels/Loop"})", "panels/Loop.json", "nest too deep"},
        {R"({"name": "Slot", "template": "panels/Inner", "overrides": {"type": "Image"}})",
         "fixture.json: object 'Outer/Slot'", "'overrides' expects a list"},
        {R"({"name": "Slot", "template": "panels/Inner", "overrides": [{"object": "Knob", "type": "Image"}]})",
         "fixture.json: object 'Outer/Slot/Knob'", "names no object"},
        {R"({"name": "Slot", "template": "panels/Inner", "overrides": [{"type": "Text", "text": "hi"}]})",
         "fixture.json: object 'Outer/Slot'", "names a Text the object does not have"},
        {R"({"name": "Slot", "template": "panels/Inner", "overrides": [{"type": "Image", "colr": "#fff"}]})",
         "fixture.json: object 'Outer/Slot', Image", "unknown field 'colr'"},
        {R"({"name": "Slot", "template": "panels/Inner", "overrides": [{"type": "EngineProbe", "victim": "Nowhere"}]})",
         "fixture.json: object 'Outer/Slot', EngineProbe", "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // The fragment is a whole node this time, braces included. The root is named Outer and the
        // node Slot, which gives the path 'Outer/Slot' that most rows expect.
        const Lines faults = faultsOf(std::string(R"({"name": "Outer", "children": [)") + c.node + "]}");
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault reported" : faults.front());
        EXPECT_EQ(faults[0].rfind(c.mustStart, 0), 0u) << faults[0];
        EXPECT_NE(faults[0].find(c.mustHold), std::string::npos) << faults[0];
    }
}

}  // namespace
