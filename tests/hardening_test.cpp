// Bad files a player's copy of the game may hold: each is a named fault for --check-assets
// and never a crash, an exception or a runaway allocation when the game meets it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/loader.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/svg_check.h"
#include "engine/world.h"
#include "engine_support.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace {

using enginetest::EngineTest;

// Ends each entry with a newline, so one search can look through all the faults at once and a
// failure prints them one to a line. An empty list gives an empty string, in which no expected
// piece is found, so a missed fault fails the test.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

class HardeningTest : public EngineTest {};

// Each case is used twice: its text goes straight to the subset check, which must name the fault,
// and the same text is written as an asset and drawn. Drawing passes with no texture at all or
// with one of at most 4096 on a side.
TEST_F(HardeningTest, BadPicturesAreNamedAndDrawNothingOrABoundedRaster) {
    struct Case {
        const char* name;
        std::string svg;
        const char* fault;  // in the --check-assets lines
    };
    // Only the viewBox value varies, so a fault in a case built with this comes from that value
    // and not from the rest of the picture.
    auto box = [](const std::string& v) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + v +
               "\"><rect width=\"10\" height=\"10\" fill=\"#123456\"/></svg>";
    };
    // The dash count is the outline over the pattern: 2 * (10000000 + 5) = 20000010 units, by 2
    // for a dash and its gap, gives 10000005. The styled circle is scaled down to a radius of 10,
    // where its dashes would be few; it must still be a fault, so the scale does not excuse it.
    // The cut picture keeps its 60-character opening tag and stops inside the rect, 10 characters
    // later.
    const std::vector<Case> cases = {
        {"empty", "", "no <svg> element"},
        {"over", box("0 0 1e39 10"), "viewBox width '1e39' is not a number in range"},
        {"dot", box("0 0 . 10"), "viewBox width '.' is not a number in range"},
        {"e", box("0 0 10 e"), "viewBox height 'e' is not a number in range"},
        {"nan", box("nan 0 10 10"), "viewBox min-x 'nan' is not a number in range"},
        {"three", box("0 0 10"), "does not have four numbers"},
        {"flat", box("0 0 0 10"), "has no area"},
        {"huge", box("0 0 100000 100000"), "is larger than 4096 on a side"},
        {"vast", box("0 0 1e30 1e30"), "is larger than 4096 on a side"},
        // A dash a unit long round a shape ten million long: ten million steps of the rasteriser.
        {"dashed",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="1e7" height="5" fill="none" stroke="#123456" stroke-dasharray="1 1"/></svg>)",
         "stroke-dasharray: some 10000005 dashes to draw, more than 100000 (line 1)"},
        {"dashed in a style",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g transform="scale(1e-5)"><circle r="1e6" style="fill:none;stroke:#123456;stroke-dasharray:1"/></g></svg>)svg",
         "stroke-dasharray: some"},
        {"cut short", box("0 0 10 10").substr(0, 70), "cut short: the <svg> element is never closed"},
    };
    std::vector<engine::PictureRequest> all;
    for (const Case& c : cases) {
        const std::string faults = joined(engine::checkSvgSubset(c.svg));
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.name << ":\n" << faults;
        writeAsset(std::string("i/") + c.name + ".svg", c.svg);
        // Requests name a picture without the ".svg" its file has. The side of 4000 is just under
        // the 4096 limit.
        all.push_back({std::string("i/") + c.name, 4000, 4000});
    }
    SDL_Renderer* r = engine::renderer().sdl();
    ASSERT_NE(r, nullptr);
    // Through the workers (several at once) and then one by one, drawn very large.
    engine::resources().prepare(r, all);
    for (const Case& c : cases) {
        engine::Vec2 size;
        // The result is ignored: a faulty picture may have no size, and the call only has to
        // return.
        engine::resources().nativeSize(std::string("i/") + c.name, size);
        // Ten million a side is far over the limit, so a texture that does come back shows that
        // the raster was bounded and not made as asked.
        SDL_Texture* t = engine::resources().texture(r, std::string("i/") + c.name, 1e7f, 1e7f);
        if (!t) continue;
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        EXPECT_LE(w, 4096) << c.name;
        EXPECT_LE(h, 4096) << c.name;
    }
    // A good picture still draws at the size asked for.
    writeAsset("i/good.svg", box("0 0 100 50"));
    // 400 by 200 has the 2 to 1 shape of the 100 by 50 viewBox and lies inside the limit, so both
    // sides must come out exact.
    SDL_Texture* good = engine::resources().texture(r, "i/good", 400, 200);
    ASSERT_NE(good, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(good, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
    EXPECT_TRUE(engine::checkSvgSubset(box("0 0 100 50")).empty());
    // Dashes of a size pictures have, and a comment after the end, are no fault.
    EXPECT_TRUE(
        engine::checkSvgSubset(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><circle cx="50" cy="50" r="40" fill="none" stroke="#123456" stroke-dasharray="4 2"/></svg>
<!-- drawn by hand -->
)")
            .empty());
}

TEST_F(HardeningTest, BadTemplatesAreNamedFaultsNotCrashes) {
    // The text is built in two halves. The opening half leaves every object unclosed; the closing
    // half starts with the brace of the innermost object, then each "]}" ends a children array and
    // the object that holds it. The result is well-formed JSON, so the fault must come from the
    // loader's depth limit and not from the parser.
    std::string deep = R"({"name": "Deep")";
    std::string close = "}";
    for (int i = 0; i < 20000; ++i) {
        deep += R"(, "children": [{"name": "In")";
        close += "]}";
    }
    // Written before the cases run, since one of them reaches this template through its Holder and
    // must be stopped although the file names itself without end.
    writeAsset("p/Self.json", R"({"name": "Self", "children": [{"name": "Again", "template": "p/Self"}]})");
    struct Case {
        const char* name;
        std::string json;
        const char* fault;
    };
    // The integers lie just outside 32 bits, where a careless narrowing would give a believable
    // value: 4294967300 would wrap to 4 and a count of 4294967297 to 1. 1e39 fits a double but not
    // a float, whose largest value is about 3.4e38.
    const std::vector<Case> cases = {
        {"int field over int", R"({"name": "A", "components": [{"type": "Text", "align": 4294967300}]})",
         "object 'A', Text: field 'align' expects an integer between -2147483648 and 2147483647"},
        {"int field under int", R"({"name": "A", "components": [{"type": "Text", "align": -2147483649}]})",
         "field 'align' expects an integer between"},
        {"sorting order over int", R"({"name": "A", "sortingOrder": 2147483648})", "'sortingOrder' expects an integer"},
        {"repeat count over int", R"({"name": "A", "children": [{"name": "C{n}", "repeat": {"count": 4294967297}}]})",
         "'repeat': 'count' expects an integer"},
        {"float field over float", R"({"name": "A", "components": [{"type": "Text", "fontSize": 1e39}]})",
         "field 'fontSize' expects a number"},
        {"nested 20,000 deep", deep + close, "objects nest deeper than 64 levels"},
        {"a template holding itself", R"({"name": "Holder", "children": [{"name": "S", "template": "p/Self"}]})",
         "templates nest too deep"},
        {"a missing template named by a repeat's number",
         R"({"name": "Holder", "children": [{"name": "{i}", "template": "p/None", "repeat": {"count": 2}}]})",
         "no template 'p/None'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        ASSERT_NO_THROW(engine::Loader::build(nlohmann::json::parse(c.json), "fixture.json", faults)) << c.name;
        const std::string all = joined(faults);
        // Looks for a piece of the text, so a case may raise further faults beside the expected
        // one.
        EXPECT_NE(all.find(c.fault), std::string::npos) << c.name << ":\n" << all;
    }
    // The limits leave real values alone.
    std::vector<std::string> none;
    // -2147483648 is the lowest value allowed, so this guards against a range check that is off by
    // one.
    EXPECT_NE(engine::Loader::build(
                  nlohmann::json::parse(
                      R"({"name": "A", "sortingOrder": -2147483648, "components": [{"type": "Text", "align": 2}]})"),
                  "fixture.json", none),
              nullptr);
    EXPECT_TRUE(none.empty()) << joined(none);
}

// A template spawned inside a copy of itself (a level holding the level scene) is refused
// with a log line, however it comes about.
TEST_F(HardeningTest, ATemplateIsNeverSpawnedInsideItself) {
    writeAsset("p/Box.json", R"({"name": "Box", "children": [{"name": "Anchor"}]})");
    engine::Object* outer = engine::world().instantiate("p/Box", nullptr);
    ASSERT_NE(outer, nullptr);
    engine::Object* anchor = find("Box/Anchor");
    ASSERT_NE(anchor, nullptr);
    // The anchor belongs to a live copy of p/Box, so the refusal has to come from looking at what
    // the parent stands in. The anchor must also stay empty, with no half-built copy left behind.
    EXPECT_EQ(engine::world().instantiate("p/Box", anchor), nullptr);
    EXPECT_TRUE(anchor->children().empty());
    writeAsset("p/Other.json", R"({"name": "Other"})");
    EXPECT_NE(engine::world().instantiate("p/Other", anchor), nullptr) << "other templates still go in";
}

// Values the game could never have written read as their defaults; coins never overflow.
TEST(StoredValues, OutOfRangeValuesReadAsDefaults) {
    using game::ControlData;
    using CG = game::ControlGames;
    engine::setStore(engine::Store::open(""));
    struct Case {
        const char* key;
        int stored;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. The coin ones use the comma operator to load first and then return the loaded
        // count.
        int (*read)();
        int expected;
    };
    // A stored 0 coins is kept, while -5 and one above the maximum fall back to 5. The default
    // status depends on the level: level 1 reads as open to play, level 3 as locked. 2 is refused
    // too, so a status must be a known one and not merely small. The last case shows that a valid
    // status passes unchanged.
    const Case cases[] = {
        {"pbl", -5, [] { return ControlData::mLoadCoin(), ControlData::inCoin; }, 5},
        {"pbl", ControlData::MAX_COINS + 1, [] { return ControlData::mLoadCoin(), ControlData::inCoin; }, 5},
        {"pbl", 0, [] { return ControlData::mLoadCoin(), ControlData::inCoin; }, 0},
        {"pbh3", 99, [] { return ControlData::getLevelStatus(3); }, CG::LEVEL_LOCK},
        {"pbh3", 2, [] { return ControlData::getLevelStatus(3); }, CG::LEVEL_LOCK},
        {"pbh3", -1, [] { return ControlData::getLevelStatus(3); }, CG::LEVEL_LOCK},
        {"pbh1", 99, [] { return ControlData::getLevelStatus(1); }, CG::LEVEL_PLAY},
        {"pbh3", CG::LEVEL_WIN_PERFECT_HINT, [] { return ControlData::getLevelStatus(3); }, CG::LEVEL_WIN_PERFECT_HINT},
    };
    for (const Case& c : cases) {
        engine::store().setInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    }
    ControlData::inCoin = ControlData::MAX_COINS - 1;
    // A plain int sum would overflow here, so the cap has to be applied without first forming that
    // sum in an int.
    ControlData::addCoins(INT32_MAX);
    EXPECT_EQ(ControlData::inCoin, ControlData::MAX_COINS);
    // The capped count must reach the store as well; the fallback of 0 makes a missing write fail.
    EXPECT_EQ(engine::store().getInt("pbl", 0), ControlData::MAX_COINS);
    // The coin count is static and outlives the test, so it is reset before the store is replaced.
    ControlData::resetForTests();
    engine::setStore(engine::Store::open(""));
}

}  // namespace
