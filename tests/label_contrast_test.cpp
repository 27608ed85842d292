// Every label drawn on a control reads against it: the label's colour against each colour of
// the control under the label's letters reaches 4.5:1, or 3:1 for large bold text. The control
// is drawn as its template draws it (its picture, then the pictures laid on it before the
// label) by the game's own rasteriser, and the letters by its own font. Large: bold at 56
// canvas units or more once fitted to its rectangle, that is 14 points on a phone whose
// 1080-unit canvas is 360 dp wide.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>

#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "engine_support.h"
#include "game/level/games_btn_level.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kLabelAssets = TESSARINE_SOURCE_ASSETS;
constexpr float kLargeBold = 56;
const std::string kLevelButton = "panels/BtnLevel.json";

double linearChannel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double relativeLuminance(double r, double g, double b) {
    return 0.2126 * linearChannel(r) + 0.7152 * linearChannel(g) + 0.0722 * linearChannel(b);
}
double contrastRatio(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// A picture laid on the control: its centre relative to the control's, y up.
struct LabelLayer {
    std::string picture;
    engine::Vec2 centre, size;
    engine::Color tint;
};

struct ControlLabel {
    std::string where, text;
    engine::Vec2 controlSize, centre, size;
    std::vector<LabelLayer> under;  // bottom first
    engine::Color colour;
    float fontSize = 60;
    bool bold = false;
    int align = engine::Text::Center;
};

engine::Vec2 jsonVec(const json& node, const char* key, engine::Vec2 fallback) {
    auto it = node.find(key);
    // A value a `repeat` fills in per copy is not a number here: the default stands in.
    if (it == node.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

const json* componentOf(const json& node, const std::string& type) {
    if (auto it = node.find("components"); it != node.end())
        for (const json& c : *it)
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

// A node's centre relative to the control's, from its parent's centre and size.
engine::Vec2 labelCentreOf(const json& node, engine::Vec2 parentCentre, engine::Vec2 parentSize) {
    const engine::Vec2 size = jsonVec(node, "size", {100, 100});
    const engine::Vec2 anchor = jsonVec(node, "anchor", {0.5f, 0.5f}), pivot = jsonVec(node, "pivot", {0.5f, 0.5f});
    const engine::Vec2 pos = jsonVec(node, "pos", {0, 0});
    return {parentCentre.x + parentSize.x * (anchor.x - 0.5f) + pos.x + size.x * (0.5f - pivot.x),
            parentCentre.y + parentSize.y * (anchor.y - 0.5f) + pos.y + size.y * (0.5f - pivot.y)};
}

std::optional<LabelLayer> labelLayerOf(const json& node, engine::Vec2 centre, engine::Vec2 size) {
    const json* image = componentOf(node, "Image");
    if (!image || !image->contains("picture") || !(*image)["picture"].is_string() || !node.value("active", true))
        return std::nullopt;
    LabelLayer l{(*image)["picture"].get<std::string>(), centre, size, {}};
    if (image->contains("color")) engine::readColor((*image)["color"], l.tint);
    return l;
}

// The labels of a template's controls: Text under a node that takes clicks and has a picture.
// `offset` is the parent's centre relative to the control's; `under` what is drawn below.
void collectLabels(const json& node, const std::string& path, engine::Vec2 parentSize, const engine::Vec2* controlSize,
                   engine::Vec2 offset, std::vector<LabelLayer> under, std::vector<ControlLabel>& out) {
    const engine::Vec2 size = jsonVec(node, "size", {100, 100});
    engine::Vec2 centre = labelCentreOf(node, offset, parentSize);
    if (componentOf(node, "Button") || componentOf(node, "EventTrigger"))
        if (auto own = labelLayerOf(node, {0, 0}, size)) {
            controlSize = &size;
            centre = {0, 0};
            under = {*own};
        }
    if (const json* text = componentOf(node, "Text"); text && controlSize) {
        ControlLabel l;
        l.where = path;
        if (auto t = text->find("text"); t != text->end() && t->is_string()) l.text = t->get<std::string>();
        l.controlSize = *controlSize;
        l.centre = centre;
        l.size = size;
        l.under = under;
        const engine::Text defaults;
        l.colour = defaults.color;
        if (text->contains("color")) engine::readColor((*text)["color"], l.colour);
        l.fontSize = defaults.fontSize;
        if (auto f = text->find("fontSize"); f != text->end() && f->is_number()) l.fontSize = f->get<float>();
        l.bold = text->value("bold", false);
        l.align = text->value("align", defaults.align);
        out.push_back(l);
    }
    if (auto it = node.find("children"); it != node.end())
        for (const json& child : *it) {
            collectLabels(child, path + "/" + child.value("name", "?"), size, controlSize, centre, under, out);
            // What a child draws lies under its later siblings.
            if (controlSize && !componentOf(child, "Text"))
                if (auto layer =
                        labelLayerOf(child, labelCentreOf(child, centre, size), jsonVec(child, "size", {100, 100})))
                    under.push_back(*layer);
        }
}

std::vector<ControlLabel> allControlLabels() {
    std::vector<ControlLabel> out;
    for (const auto& entry : fs::recursive_directory_iterator(kLabelAssets)) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "settings.json") continue;
        std::ifstream in(entry.path());
        const json doc = json::parse(in, nullptr, false, true);
        if (!doc.is_object()) continue;  // --check-assets reports it
        const std::string file = fs::relative(entry.path(), kLabelAssets).string();
        // The level button's looks are chosen by the game as it starts: checked live below.
        if (file == kLevelButton) continue;
        collectLabels(doc, file + ":" + doc.value("name", ""), {1080, 1920}, nullptr, {}, {}, out);
    }
    return out;
}

SDL_Surface* drawnPicture(const std::string& name, int w, int h) {
    return enginetest::drawAssetPicture(name, w, h);
}

// The game's font at a size, opened once.
TTF_Font* labelFont(int px, bool bold) {
    struct Fonts {
        std::map<std::pair<int, bool>, TTF_Font*> open;
        ~Fonts() {
            for (auto& [key, f] : open)
                if (f) TTF_CloseFont(f);
        }
    };
    static Fonts fonts;
    TTF_Font*& f = fonts.open[{px, bold}];
    if (!f)
        f = TTF_OpenFont((kLabelAssets / (bold ? "fonts/Quicksand-Bold.ttf" : "fonts/Quicksand-Regular.ttf")).c_str(),
                         px);
    return f;
}

struct LabelMeasure {
    double worst = 0, needed = 4.5;
    bool seen = false;
};
// The control drawn as the template lays it out, the label's letters over it, and the worst
// contrast of the label against what lies under a letter.
LabelMeasure measureLabel(const ControlLabel& l) {
    LabelMeasure m;
    const int w = static_cast<int>(std::lround(l.controlSize.x)), h = static_cast<int>(std::lround(l.controlSize.y));
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return m;
    SDL_FillRect(canvas, nullptr, 0);
    for (const LabelLayer& layer : l.under) {
        SDL_Surface* p = drawnPicture(layer.picture, static_cast<int>(std::lround(layer.size.x)),
                                      static_cast<int>(std::lround(layer.size.y)));
        if (!p) continue;
        SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(p, Uint8(layer.tint.r * 255), Uint8(layer.tint.g * 255), Uint8(layer.tint.b * 255));
        SDL_SetSurfaceAlphaMod(p, Uint8(layer.tint.a * 255));
        SDL_Rect at{static_cast<int>(std::lround(w / 2.0f + layer.centre.x - p->w / 2.0f)),
                    static_cast<int>(std::lround(h / 2.0f - layer.centre.y - p->h / 2.0f)), p->w, p->h};
        SDL_BlitSurface(p, nullptr, canvas, &at);
        SDL_FreeSurface(p);
    }
    // The letters, shrunk as the game shrinks them to fit their rectangle.
    std::string text = std::regex_replace(l.text, std::regex("\\{[^}]*\\}"), "00");
    if (text.empty()) text = "00";  // filled in by the game: a number
    float size = l.fontSize;
    SDL_Surface* ink = nullptr;
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (ink) SDL_FreeSurface(ink);
        ink = TTF_RenderUTF8_Blended(labelFont(static_cast<int>(std::lround(size)), l.bold), text.c_str(),
                                     SDL_Color{255, 255, 255, 255});
        if (!ink || (ink->w <= l.size.x + 1 && ink->h <= l.size.y + 1) || size <= l.fontSize * 0.5f) break;
        size *= 0.88f;
    }
    if (ink) {
        SDL_Surface* mask = SDL_ConvertSurfaceFormat(ink, SDL_PIXELFORMAT_RGBA32, 0);
        const float left = l.align == engine::Text::Left    ? l.centre.x - l.size.x / 2
                           : l.align == engine::Text::Right ? l.centre.x + l.size.x / 2 - mask->w
                                                            : l.centre.x - mask->w / 2.0f;
        const int x0 = static_cast<int>(std::lround(w / 2.0f + left)),
                  y0 = static_cast<int>(std::lround(h / 2.0f - l.centre.y - mask->h / 2.0f));
        const double label = relativeLuminance(l.colour.r, l.colour.g, l.colour.b);
        double darkest = 1, lightest = 0;
        for (int y = 0; y < mask->h; ++y)
            for (int x = 0; x < mask->w; ++x) {
                const Uint8* letter = static_cast<const Uint8*>(mask->pixels) + y * mask->pitch + x * 4;
                const int cx = x0 + x, cy = y0 + y;
                if (letter[3] < 128 || cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
                const Uint8* p = static_cast<const Uint8*>(canvas->pixels) + cy * canvas->pitch + cx * 4;
                if (p[3] < 250) continue;  // the control's soft edge: what is behind it shows there
                const double lum = relativeLuminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0);
                darkest = std::min(darkest, lum);
                lightest = std::max(lightest, lum);
                m.seen = true;
            }
        m.worst = std::min(contrastRatio(label, darkest), contrastRatio(label, lightest));
        m.needed = l.bold && size >= kLargeBold ? 3.0 : 4.5;
        SDL_FreeSurface(mask);
        SDL_FreeSurface(ink);
    }
    SDL_FreeSurface(canvas);
    return m;
}

class LabelContrast : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
};

TEST_F(LabelContrast, EveryControlsLabelReadsAgainstIt) {
    bool sawPlay = false;
    for (const ControlLabel& l : allControlLabels()) {
        SCOPED_TRACE(l.where + " '" + l.text + "' on " + l.under.front().picture);
        sawPlay = sawPlay || l.where == "scenes/SceneMenu.json:Canvas/Bottom/BtnPlay/Text";
        const LabelMeasure m = measureLabel(l);
        EXPECT_TRUE(m.seen) << "nothing of the control lies under the label";
        EXPECT_GE(m.worst, m.needed);
    }
    EXPECT_TRUE(sawPlay) << "the menu's Play button was not among the labels found";
}

// The measure itself, on what the buttons had: white on the game's orange does not read, and a
// dark disc laid between a light button and its label is what the label is read against.
TEST_F(LabelContrast, MeasuresWhatLiesUnderTheLetters) {
    ControlLabel white;
    white.where = "white on orange";
    white.text = "Play";
    white.controlSize = {420, 150};
    white.centre = {45, 4};
    white.size = {240, 110};
    white.under = {{"ui/btn_orange", {0, 0}, {420, 150}, {}}};
    white.fontSize = 72;
    white.bold = true;
    LabelMeasure m = measureLabel(white);
    EXPECT_TRUE(m.seen);
    EXPECT_LT(m.worst, 3.0);

    ControlLabel onDisc = white;
    onDisc.text = "7";
    onDisc.centre = {0, 0};
    onDisc.size = {100, 100};
    onDisc.under = {{"ui/white", {0, 0}, {420, 150}, {}}};
    m = measureLabel(onDisc);
    EXPECT_LT(m.worst, 1.1) << "white on white";
    onDisc.under.push_back({"ui/round", {0, 0}, {140, 140}, {0.1f, 0.1f, 0.2f, 1}});
    m = measureLabel(onDisc);
    EXPECT_GT(m.worst, 7.0) << "white on a dark disc";
}

// Level 20's goal numbers, drawn faint on its board beside each rim node (outside its socket,
// along its spoke), still read against the board: 3:1 at least, the lightest of a number's
// letters against the board round it (the middle of what lies in a box round the number).
TEST(GoalNumbers, Level20sReadOnItsBoard) {
    std::ifstream in(kLabelAssets / "p/GS20.json");
    const json doc = json::parse(in, nullptr, false, true);
    ASSERT_TRUE(doc.is_object());
    const json& board = doc["children"][0];
    const engine::Vec2 size = jsonVec(board, "size", {0, 0});
    const json& nodes = board["children"][0]["repeat"]["with"]["p"];
    ASSERT_EQ(nodes.size(), 9u);
    SDL_Surface* drawn = drawnPicture("i/gs20_board", static_cast<int>(size.x), static_cast<int>(size.y));
    ASSERT_NE(drawn, nullptr);
    SDL_Surface* px = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    const float kOut = 128, kBox = 40;  // the number's distance beyond its node, half a box round it
    for (size_t i = 0; i < 8; ++i) {
        const float nx = nodes[i][0].get<float>(), ny = nodes[i][1].get<float>();
        const float r = std::hypot(nx, ny);
        const float cx = size.x / 2 + nx * (r + kOut) / r, cy = size.y / 2 - ny * (r + kOut) / r;
        std::vector<double> lums;
        for (int y = static_cast<int>(cy - kBox); y < cy + kBox; ++y)
            for (int x = static_cast<int>(cx - kBox); x < cx + kBox; ++x) {
                if (x < 0 || y < 0 || x >= px->w || y >= px->h) continue;
                const Uint8* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
                lums.push_back(relativeLuminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
            }
        ASSERT_FALSE(lums.empty());
        std::sort(lums.begin(), lums.end());
        EXPECT_GE(contrastRatio(lums.back(), lums[lums.size() / 2]), 3.0) << "node " << i << "'s number";
    }
    SDL_FreeSurface(px);
}

// The level list's buttons in the looks the game gives them: won (the green badge over the
// square), playable (the orange square) and locked (the grey badge over it): a player reads
// how far the list goes on the locked ones too.
class LevelButtonContrast : public testsupport::GameTest {};

TEST_F(LevelButtonContrast, NumbersReadOnEveryButton) {
    using game::ControlData;
    engine::store().setInt(ControlData::levelKey(1), game::ControlGames::LEVEL_WIN);
    engine::store().setInt(ControlData::levelKey(2), game::ControlGames::LEVEL_PLAY);
    engine::store().save();
    open("SceneGames", 2);
    script("press BtnPause");
    int checked = 0;
    for (int level : {1, 2, 3}) {
        engine::Object* b = find("PanelPause/Panel/List/Content/Level" + game::GamesBtnLevel::levelLabel(level));
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(b->getComponent<game::GamesBtnLevel>()->isActive, level != 3)
            << "only the locked level takes no press";
        ControlLabel l;
        l.where = kLevelButton;
        l.controlSize = b->size;
        auto layer = [](engine::Object* o, engine::Vec2 centre) {
            const engine::Image* i = o->getComponent<engine::Image>();
            return LabelLayer{i->picture.name, centre, o->size, i->color};
        };
        l.under = {layer(b, {0, 0})};
        for (const auto& child : b->children()) {
            if (!child->activeSelf()) continue;
            if (const engine::Text* t = child->getComponent<engine::Text>()) {
                l.text = t->text;
                l.centre = child->anchoredPosition;
                l.size = child->size;
                l.colour = t->color;
                l.fontSize = t->fontSize;
                l.bold = t->bold;
                break;
            }
            if (child->getComponent<engine::Image>()) l.under.push_back(layer(child.get(), child->anchoredPosition));
        }
        ASSERT_EQ(l.text, game::GamesBtnLevel::levelLabel(level));
        const LabelMeasure m = measureLabel(l);
        EXPECT_TRUE(m.seen);
        EXPECT_GE(m.worst, m.needed) << "on " << l.under.back().picture;
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

}  // namespace
