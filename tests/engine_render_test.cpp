// Drawing: a picture of one colour is filled as a rectangle and looks the same as the
// stretched texture it replaces.

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "engine_support.h"

namespace {

using enginetest::EngineTest;

std::vector<Uint32> drawnPixels() {
    engine::renderer().render(engine::world());
    SDL_Renderer* r = engine::renderer().sdl();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> px(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0) << SDL_GetError();
    return px;
}

// The largest difference of any channel of any pixel.
int largestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255)));
    return worst;
}

class EngineRender : public EngineTest {
protected:
    void TearDown() override {
        engine::renderer().setSolidPicturesAsFills(true);
        EngineTest::TearDown();
    }
};

TEST_F(EngineRender, APlainPictureFilledLooksAsItDidStretched) {
    writeAsset("pic/white.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#ffffff"/></svg>)");
    writeAsset("pic/teal.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#2a8f86"/></svg>)");
    writeAsset("pic/stripes.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40"><rect width="40" height="40" fill="#203040"/>)"
                                  R"(<rect x="0" y="0" width="20" height="40" fill="#e0c060"/><circle cx="30" cy="20" r="8" fill="#c04080"/></svg>)");
    // A drawn background, then covers: full-screen and half-transparent, smaller at fractional
    // places, tinted, and one preserving its aspect.
    addTree(R"({"name": "Root", "children": [
        {"name": "Back", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/stripes"}]},
        {"name": "Cover", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/white", "color": [0, 0, 0, 0.5]}]},
        {"name": "Veil", "pos": [17.25, -40.5], "size": [333.3, 211.7], "components": [{"type": "Image", "picture": "pic/white", "color": [0.9, 0.2, 0.4, 0.7]}]},
        {"name": "Tint", "pos": [-300.6, 500.4], "size": [250.5, 401.2], "components": [{"type": "Image", "picture": "pic/teal", "color": [1, 1, 1, 0.35], "preserveAspect": true}]},
        {"name": "Opaque", "pos": [260, 700], "size": [121, 77], "components": [{"type": "Image", "picture": "pic/teal"}]}]})");
    firstFrame();

    engine::renderer().setSolidPicturesAsFills(false);
    const std::vector<Uint32> stretched = drawnPixels();
    engine::renderer().setSolidPicturesAsFills(true);
    const std::vector<Uint32> filled = drawnPixels();

    engine::Color c;
    EXPECT_TRUE(engine::resources().solidColor("pic/white", c));
    EXPECT_TRUE(engine::resources().solidColor("pic/teal", c));
    EXPECT_NEAR(c.g, 0x8f / 255.0f, 1e-6f);
    EXPECT_FALSE(engine::resources().solidColor("pic/stripes", c)) << "a drawn picture is never filled";
    ASSERT_EQ(stretched.size(), filled.size());
    EXPECT_LE(largestDifference(stretched, filled), 1);
    EXPECT_NE(stretched, std::vector<Uint32>(stretched.size(), stretched[0])) << "the frame shows something";
}

}  // namespace
