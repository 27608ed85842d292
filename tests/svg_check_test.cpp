/*
 * Feeds the picture checker small SVG strings and the asset folder's own .svg files, and compares
 * the problems it returns with the expected texts; an empty list means the picture passed. Bodies
 * under test are mostly wrapped in a sound root first, so that a reported problem comes from the
 * body alone and its line number can be foretold. The last test runs the size reader beside the
 * checker on the same strings, because a picture that passes must also yield a size. The tests
 * share no state and can run in any order.
 */
#include "engine/svg_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string picture(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" "
           "height=\"100\">\n" +
           body + "\n</svg>\n";
}

// Used only for failure messages, so a wrong count shows which problems were found; an empty list
// gives an empty string.
std::string joinedProblems(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

// The markup put inside the root, and a part of the single message it must cause. The line suffix
// is left out here because the loop checks it for every case.
struct BadCase {
    const char* body;
    const char* problem;
};

// Exactly one problem per body: a rect nested in a clipPath, or the three sound coordinates beside
// a gradient's y2="1", must add none of their own.
TEST(SvgCheck, EachUnsupportedThingIsReportedOnce) {
    // Some rows also fix how a value is quoted: style="stroke: White ;" must be reported as
    // 'White', with the spaces around it dropped and its capital kept.
    const BadCase cases[] = {
        {"<text x=\"10\" y=\"20\">Hi</text>", "<text> element"},
        {"<use href=\"#a\"/>", "<use> element"},
        {"<image href=\"a.png\" width=\"10\" height=\"10\"/>", "<image> element"},
        {"<style>rect { fill: #ffffff }</style>", "<style> element"},
        {"<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath>", "<clipPath> element"},
        {"<rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/>", "clip-path"},
        {"<rect width=\"5\" height=\"5\" mask=\"url(#m)\"/>", "mask"},
        {"<rect width=\"5\" height=\"5\" style=\"filter: url(#f)\"/>", "filter in style"},
        {"<filter id=\"f\"></filter>", "<filter> element"},
        {"<pattern id=\"p\"></pattern>", "<pattern> element"},
        {"<rect width=\"5\" height=\"5\" fill=\"red\"/>", "named colour 'red' in fill"},
        {"<rect width=\"5\" height=\"5\" style=\"stroke: White ;\"/>", "named colour 'White' in stroke in style"},
        {"<circle r=\"5\" fill=\"rgba(255, 0, 0, 0.5)\"/>", "rgba() colour in fill"},
        {"<circle r=\"5\" stroke=\"rgb(1,2,3)\"/>", "rgb() colour in stroke"},
        {"<circle r=\"5\" fill=\"hsl(30, 90%, 50%)\"/>", "hsl() colour in fill"},
        {"<circle r=\"5\" fill=\"currentColor\"/>", "currentColor in fill"},
        {"<circle r=\"5\" fill=\"#12345\"/>", "bad hex colour '#12345' in fill"},
        {"<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"transparent\"/>"
         "</linearGradient>",
         "named colour 'transparent' in stop-color"},
        {"<rect width=\"5\" height=\"5\" fill=\"url(#nowhere)\"/>",
         "fill refers to '#nowhere', which is not a gradient"},
        {"<linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#ffffff\"/></linearGradient>",
         "gradient 'g' y2=\"1\" in box units"},
    };
    for (const BadCase& c : cases) {
        std::vector<std::string> problems = engine::checkSvgSubset(picture(c.body));
        SCOPED_TRACE(c.body);
        // Stops the test before problems[0] is read from an empty list. It also ends the whole
        // loop, so cases after the first wrong count are not tried.
        ASSERT_EQ(problems.size(), 1u) << joinedProblems(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        // The body sits on the picture's second line; the report says so.
        EXPECT_NE(problems[0].find("(line 2)"), std::string::npos) << problems[0];
    }
}

// Width and height do not stand in for a viewBox here, and a document with no svg root gives that
// one problem, without a second about the viewBox.
TEST(SvgCheck, RootWithoutViewBoxOrNoSvgAtAll) {
    auto problems = engine::checkSvgSubset("<svg width=\"10\" height=\"10\"><rect/></svg>");
    ASSERT_EQ(problems.size(), 1u) << joinedProblems(problems);
    EXPECT_NE(problems[0].find("missing viewBox"), std::string::npos);

    problems = engine::checkSvgSubset("<html><body></body></html>");
    ASSERT_EQ(problems.size(), 1u) << joinedProblems(problems);
    EXPECT_NE(problems[0].find("no <svg> element"), std::string::npos);
}

TEST(SvgCheck, EveryProblemIsListedWithItsLine) {
    const std::string svg = picture(
        "<rect fill=\"blue\"/>\n"
        "<text>a</text>\n"
        "<g>\n"
        "  <path stroke=\"rgba(0,0,0,1)\" d=\"M0 0\"/>\n"
        "</g>");
    auto problems = engine::checkSvgSubset(svg);
    ASSERT_EQ(problems.size(), 3u) << joinedProblems(problems);
    EXPECT_EQ(problems[0], "named colour 'blue' in fill (line 2)");
    EXPECT_EQ(problems[1], "<text> element (line 3)");
    EXPECT_EQ(problems[2], "rgba() colour in stroke (line 5)");
}

// The gradient 'pool' has plain numbers such as cx="60" and must pass because its units are
// userSpaceOnUse; the same spelling in box units is a problem in the table above.
TEST(SvgCheck, AGoodPictureHasNoProblems) {
    // Everything here is inside what the rasteriser draws, including the spellings a tolerant
    // reader must accept: short and upper-case hex, single quotes, a gradient defined after
    // its first use and one inheriting another's stops, markup names inside a comment.
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- drawn without <text> or <use>; fill=\"red\" here is only a comment -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
        "     viewBox='0 0 120 120' width='120' height='120'>\n"
        "  <rect x=\"4\" y=\"4\" width=\"112\" height=\"112\" rx=\"20\" fill=\"url(#body)\"\n"
        "        stroke=\"#FFF\" stroke-width=\"4\" stroke-dasharray=\"6 3\"/>\n"
        "  <circle cx=\"60\" cy=\"60\" r=\"30\" style=\"fill: url('#glow'); stroke:none;"
        " fill-opacity:.5\"/>\n"
        "  <path d=\"M10 10 L50 50\" stroke=\"#f08a05\" opacity=\"0.8\" fill=\"none\"/>\n"
        "  <g transform=\"rotate(30 60 60)\"><ellipse cx=\"60\" cy=\"60\" rx=\"9\" ry=\"4\""
        " fill=\"#abc\"/></g>\n"
        "  <defs>\n"
        "    <linearGradient id=\"body\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">\n"
        "      <stop offset=\"0%\" stop-color=\"#ffb347\"/>\n"
        "      <stop offset=\"100%\" style=\"stop-color:#B35F00;stop-opacity:1\"/>\n"
        "    </linearGradient>\n"
        "    <radialGradient id=\"glow\" xlink:href=\"#body\" cx=\"50%\" cy=\"50%\" r=\"50%\"/>\n"
        "    <radialGradient id=\"pool\" gradientUnits=\"userSpaceOnUse\" cx=\"60\" cy=\"60\""
        " r=\"40\"><stop offset=\".5\" stop-color=\"#000\"/></radialGradient>\n"
        "  </defs>\n"
        "</svg>\n";
    auto problems = engine::checkSvgSubset(svg);
    EXPECT_TRUE(problems.empty()) << joinedProblems(problems);
}

TEST(SvgCheck, EveryPictureInTheAssetsKeepsToTheSubset) {
    namespace fs = std::filesystem;
    const fs::path root = TESSARINE_SOURCE_ASSETS;
    // Walking a folder that does not exist would throw, so a wrong path ends the test here with
    // the path in its message.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The extension is compared exactly, so a file ending in .SVG would be passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto problems = engine::checkSvgSubset(text.str());
        // Does not stop at the first bad picture: one run lists the problems of all of them, each
        // under its path within the assets.
        EXPECT_TRUE(problems.empty()) << fs::relative(entry.path(), root).string() << ":\n" << joinedProblems(problems);
        ++checked;
    }
    // The level scene cannot draw without its door; finding no pictures means a wrong path.
    EXPECT_TRUE(fs::exists(root / "ui" / "door.svg"));
    EXPECT_GT(checked, 0);
}

// The size a picture is drawn at comes from the same root element the check judged: markup
// before it (a comment, a declaration) or a stray quote does not lend it another viewBox.
TEST(SvgCheck, TheSizeIsReadFromTheRootTheCheckReads) {
    struct Case {
        const char* name;
        std::string svg;
        float w, h;  // 0: no size
    };
    // A viewBox wins over width and height: the first row gives 120 by 80, not 9 by 9. One that
    // cannot be read gives no size at all, with no falling back to the 5 by 5 beside it.
    const Case cases[] = {
        {"viewBox", R"(<svg viewBox="0 0 120 80" width="9" height="9"/>)", 120, 80},
        {"width and height", R"(<svg width="120px" height="80"/>)", 120, 80},
        {"a commented viewBox first", R"(<?xml version="1.0"?><!-- viewBox="0 0 1e39 1" --><svg viewBox="0 0 20 10"/>)",
         20, 10},
        {"a viewBox of a later element", R"(<svg width="30" height="40"><svg viewBox="0 0 5 5"/></svg>)", 30, 40},
        {"a stray quote", R"(<svg xmlns="x" [viewBox="0 <svg xmlns="y" viewBox="0 0 420 150" width="9" height="9">)",
         420, 150},
        {"no root", R"(<g viewBox="0 0 10 10"/>)", 0, 0},
        {"a bad viewBox", R"(<svg viewBox="0 0 . 10" width="5" height="5"/>)", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float w = 0, h = 0;
        const bool sized = engine::readSvgSize(c.svg, w, h);
        EXPECT_EQ(sized, c.w > 0);
        if (sized) {
            // Exact comparison works because the sizes in the table are small whole numbers, which
            // a float holds exactly.
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
        // Whatever the check passes, the game can size.
        if (engine::checkSvgSubset(c.svg).empty()) {
            // This holds one way only: the root with just width="120px" and height="80" is sized,
            // though the check reports its missing viewBox.
            EXPECT_TRUE(sized);
        }
    }
}

}  // namespace
