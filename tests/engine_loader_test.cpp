// The template loader: every fault named by file, object and field, nothing built from a
// broken file, repeated cells, and templates inside templates.

#include "engine/effects.h"
#include "engine/loader.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine_support.h"

namespace {

using enginetest::EngineProbe;
using enginetest::EngineTest;
using enginetest::lifeOf;
using Lines = std::vector<std::string>;

class EngineLoader : public EngineTest {};

// One faulty component or node on "Cell" under "Root", and the words its message must hold.
TEST_F(EngineLoader, NamesFileObjectAndFieldOfEachFaultAndBuildsNothing) {
    struct Case {
        const char* fault;
        const char* cell;  // the Cell node's keys
        Lines mustName;
    };
    const Case cases[] = {
        {"unknown type", R"("components": [{"type": "NoSuchKind"}])", {"unknown component type 'NoSuchKind'"}},
        {"unknown field", R"("components": [{"type": "EngineProbe", "lable": "x"}])", {"EngineProbe", "unknown field 'lable'"}},
        {"unknown node key", R"("colour": "#ffffff")", {"unknown key 'colour'"}},
        {"wrong type", R"("components": [{"type": "EngineProbe", "invokeAfter": "soon"}])", {"EngineProbe", "'invokeAfter'", "number"}},
        {"wrong type of a colour", R"("components": [{"type": "Image", "color": "orange"}])", {"Image", "'color'"}},
        {"wrong type in a list", R"("components": [{"type": "Line", "points": [[0, 0], "far"]}])", {"Line", "'points[1]'"}},
        {"wrong type of a rectangle", R"("size": "big")", {"'size'"}},
        {"wrong type of a name", R"("children": [{"name": true}])", {"'name'"}},
        {"wrong type of a tag", R"("tag": 3)", {"'tag'"}},
        {"wrong type of a repeat", R"("children": [{"name": "X", "repeat": {"count": "three"}}])", {"'count'"}},
        {"wrong type of an event target", R"("components": [{"type": "Button", "onClick": {"target": 3, "call": "EngineProbe.hit"}}])",
         {"Button", "'onClick'", "target"}},
        {"wrong type of an animation clip", R"("components": [{"type": "Animator", "clips": ["pop"]}])", {"Animator", "'clips'"}},
        {"dangling reference", R"("components": [{"type": "EngineProbe", "victim": "Nowhere"}])",
         {"EngineProbe", "'victim'", "'Nowhere'"}},
        {"dangling event target", R"("components": [{"type": "Button", "onClick": {"target": "Ghost", "call": "EngineProbe.hit"}}])",
         {"Button", "'onClick'", "'Ghost'"}},
        {"reference to an object without the component", R"("components": [{"type": "EngineProbe", "bar": "Cell"}])",
         {"EngineProbe", "'bar'", "'Cell'"}},
        {"unknown handler", R"("components": [{"type": "Button", "onClick": {"target": "", "call": "EngineProbe.nope"}}])",
         {"Button", "'onClick'", "'EngineProbe.nope'"}},
        {"handler of a type the target lacks", R"("components": [{"type": "Button", "onClick": {"target": "Cell", "call": "EngineProbe.hit"}}])",
         {"Button", "'onClick'", "EngineProbe"}},
        {"missing picture", R"("components": [{"type": "Image", "picture": "ui/nothing_here"}])", {"Image", "'picture'", "ui/nothing_here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string doc = std::string(R"({"name": "Root", "components": [{"type": "EngineProbe"}], "children": [
            {"name": "Fine", "components": [{"type": "Image"}]},
            {"name": "Cell", )") + c.cell + "}]}";
        Lines faults;
        EXPECT_NO_THROW(faults = faultsOf(doc));
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault reported" : faults.front());
        EXPECT_EQ(faults[0].rfind("fixture.json: object 'Root/Cell", 0), 0u) << faults[0];
        for (const std::string& word : c.mustName) EXPECT_NE(faults[0].find(word), std::string::npos) << faults[0];
    }
}

TEST_F(EngineLoader, ABrokenTemplateMakesNoObjectAndWakesNothing) {
    writeAsset("Broken.json", R"({"name": "Broken", "components": [{"type": "EngineProbe", "label": "good"}],
        "children": [{"name": "Bad", "components": [{"type": "EngineProbe", "victim": "Missing"}]}]})");
    EXPECT_EQ(engine::world().instantiate("Broken", nullptr), nullptr);
    EXPECT_EQ(engine::world().instantiate("Broken", nullptr, {1, 1}), nullptr);
    EXPECT_TRUE(engine::world().roots().empty());
    EXPECT_TRUE(enginetest::journal().empty()) << "a component of a broken template came to life";
}

TEST_F(EngineLoader, RepeatedCellsSubstituteTheirIndexEverywhere) {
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
    EXPECT_FLOAT_EQ(cell4->anchoredPosition.x, 5) << "origin + column 1 step + the node's own offset";
    EXPECT_FLOAT_EQ(cell4->anchoredPosition.y, -50);
    EXPECT_EQ(cell4->tag, "r1c1");
    EXPECT_EQ(grid->find("Cell2")->tag, "r0c2");
    auto* probe = cell4->getComponent<EngineProbe>();
    EXPECT_EQ(probe->label, "cell5");
    EXPECT_EQ(probe->victim.get(), cell4->find("Dot")) << "each copy refers to its own parts";
    EXPECT_EQ(grid->find("Cell5/Dot")->getComponent<engine::Text>()->text, "6") << "a lone token becomes a number, read as text";

    grid->find("Cell5")->getComponent<engine::Button>()->onClick.fire();
    EXPECT_EQ(lifeOf("grid").back(), "hitInt 6");

    // A name that is only the token is a number too, and still a name.
    engine::Object* row = addTree(R"({"name": "Row", "children": [{"name": "{n}", "repeat": {"count": 2}}]})");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->find("2"));
}

class EngineNested : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeAsset("panels/Inner.json", R"({"name": "Inner", "size": [300, 200],
          "components": [{"type": "EngineProbe", "label": "inner", "victim": "Dot"}, {"type": "Image"},
                         {"type": "Button", "onClick": {"target": "", "call": "EngineProbe.hitInt", "arg": 5}}],
          "children": [{"name": "Dot", "pos": [10, 0]}]})");
    }
};

TEST_F(EngineNested, AnInstanceIsRenamedPlacedAndHiddenAndResolvesItsOwnReferences) {
    writeAsset("Outer.json", R"({"name": "Outer", "components": [{"type": "EngineProbe", "label": "outer", "victim": "PanelA/Dot"}],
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
    EXPECT_EQ(lifeOf("inner"), (Lines{"awake", "onEnable"})) << "only the shown instance is created";

    enginetest::journal().clear();
    b->getComponent<engine::Button>()->onClick.fire();
    EXPECT_EQ(lifeOf("inner"), (Lines{"hitInt 5"})) << "an instance's events go to its own components";
}

TEST_F(EngineNested, ShowingAHiddenTemplateFromTheOuterFileWaitsForTheWorld) {
    writeAsset("panels/Hidden.json", R"({"name": "Hidden", "active": false, "components": [{"type": "EngineProbe", "label": "hidden"}]})");
    std::vector<std::string> errors;
    auto tree = engine::Loader::build(nlohmann::json::parse(R"({"name": "Outer", "children": [
        {"name": "Shown", "template": "panels/Hidden", "active": true}]})"),
                                      "fixture.json", errors);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(lifeOf("hidden").empty()) << "a component woke in a tree that is not in the world yet";
    engine::world().addRoot(std::move(tree));
    EXPECT_EQ(lifeOf("hidden"), (Lines{"awake", "onEnable"}));
}

TEST_F(EngineNested, FaultsInsideNameTheInnerFileAndBuildNothing) {
    writeAsset("panels/Bad.json", R"({"name": "Bad", "children": [{"name": "Knob", "components": [{"type": "Image", "colr": "#fff"}]}]})");
    writeAsset("panels/Loop.json", R"({"name": "Loop", "children": [{"name": "Again", "template": "panels/Loop"}]})");
    struct Case {
        const char* node;
        std::string mustStart;
        std::string mustHold;
    };
    const Case cases[] = {
        {R"({"name": "Slot", "template": "panels/Bad"})", "panels/Bad.json: object 'Bad/Knob', Image", "unknown field 'colr'"},
        {R"({"name": "Slot", "template": "panels/Nope"})", "fixture.json: object 'Outer/Slot'", "no template 'panels/Nope'"},
        {R"({"name": "Slot", "template": "panels/Inner", "children": []})", "fixture.json: object 'Outer/Slot'", "'children'"},
        {R"({"name": "Slot", "template": "panels/Loop"})", "panels/Loop.json", "nest too deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const Lines faults = faultsOf(std::string(R"({"name": "Outer", "children": [)") + c.node + "]}");
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault reported" : faults.front());
        EXPECT_EQ(faults[0].rfind(c.mustStart, 0), 0u) << faults[0];
        EXPECT_NE(faults[0].find(c.mustHold), std::string::npos) << faults[0];
    }
}

}  // namespace
