// Drawing: a picture of one colour is filled as a rectangle and looks the same as the
// stretched texture it replaces; a frame that changed nothing is left alone.

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine_support.h"

namespace {

using enginetest::EngineTest;

// The renderer's pixels as they are.
// The frame drawn whole, from nothing.
std::vector<Uint32> drawnPixels() {
    // The true argument asks for a frame even when nothing has changed since the last one, so a
    // caller can change a renderer switch and draw again without touching the world. The pixels
    // must be read straight after, before another draw replaces them.
    engine::renderer().render(engine::world(), true);
    return enginetest::readPixels();
}

// The largest difference of any channel of any pixel.
int largestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    // Starts at 0, so equal pictures, and empty ones, give 0. Indexes come from a alone, so b must
    // be at least as long; callers that cannot be sure of this compare the sizes first.
    int worst = 0;
    // Shifts 0, 8, 16 and 24 split a pixel into its four bytes, so alpha counts as well as the
    // colours. Each byte becomes an int before the subtraction: 3 - 5 must give -2 and then 2,
    // where unsigned arithmetic would wrap to a huge number.
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(
                worst, std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255)));
    return worst;
}

// Tests here switch the renderer between two ways of drawing one scene and compare the pixels. The
// renderer is reached through a global function, so a switch left off would carry over into the
// next test; the teardown puts both back on.
class EngineRender : public EngineTest {
protected:
    // GoogleTest runs this even when an ASSERT has left the test body early, which a line at the
    // end of the body could not promise.
    void TearDown() override {
        engine::renderer().setSolidPicturesAsFills(true);
        engine::renderer().setScreenFillsHere(true);
        EngineTest::TearDown();
    }
};

// One world is drawn twice with nothing but the fill switch changed between, so whatever differs
// in the pixels comes from the way plain pictures are drawn.
TEST_F(EngineRender, APlainPictureFilledLooksAsItDidStretched) {
    writeAsset(
        "pic/white.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#ffffff"/></svg>)");
    writeAsset(
        "pic/teal.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#2a8f86"/></svg>)");
    // The counterexample: several colours in one picture, so it cannot be replaced by a fill. Used
    // as the background, it also gives the translucent covers something uneven to blend with.
    writeAsset(
        "pic/stripes.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40"><rect width="40" height="40" fill="#203040"/>)"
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

    // Both vectors are copies, so the second drawing cannot disturb the first. The switch is on
    // again after this pair, which is also how the teardown leaves it.
    engine::renderer().setSolidPicturesAsFills(false);
    const std::vector<Uint32> stretched = drawnPixels();
    engine::renderer().setSolidPicturesAsFills(true);
    const std::vector<Uint32> filled = drawnPixels();

    // One variable takes the answer of each call in turn. The green check below has to stay
    // directly after the teal call, because it reads what that call stored: 0x8f is 143, and 143 /
    // 255 is about 0.561.
    engine::Color c;
    EXPECT_TRUE(engine::resources().solidColor("pic/white", c));
    EXPECT_TRUE(engine::resources().solidColor("pic/teal", c));
    EXPECT_NEAR(c.g, 0x8f / 255.0f, 1e-6f);
    EXPECT_FALSE(engine::resources().solidColor("pic/stripes", c)) << "a drawn picture is never filled";
    ASSERT_EQ(stretched.size(), filled.size());
    // One step out of 255 is allowed in a channel, since a fill and a stretched texture may round
    // a blended colour differently.
    EXPECT_LE(largestDifference(stretched, filled), 1);
    // Two blank frames would also agree with each other. Comparing with a frame made wholly of the
    // first pixel's colour shows that something was really drawn.
    EXPECT_NE(stretched, std::vector<Uint32>(stretched.size(), stretched[0])) << "the frame shows something";
}

// An opaque picture drawn upright at full opacity is copied, not blended: the same pixels,
// scaled (a zoom) or not; drawn translucent or turned, it is blended as any other.
TEST_F(EngineRender, AnOpaquePictureCopiedLooksAsItDidBlended) {
    // The first rectangle covers the whole view box and nothing in the picture is translucent, so
    // it is opaque throughout. That is the condition for copying it in place of blending.
    writeAsset(
        "pic/wall.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 60 40"><rect width="60" height="40" fill="#203040"/>)"
        R"(<rect x="10" y="5" width="30" height="20" fill="#e0c060"/><circle cx="45" cy="25" r="9" fill="#c04080"/></svg>)");
    addTree(R"({"name": "Root", "children": [
        {"name": "Back", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/wall"}]},
        {"name": "Zoomed", "pos": [10, 300], "size": [600, 400], "scale": [1.37, 1.37, 1], "components": [{"type": "Image", "picture": "pic/wall"}]},
        {"name": "Faded", "pos": [-200, -500], "size": [300, 200], "components": [{"type": "Image", "picture": "pic/wall", "color": [1, 1, 1, 0.5]}]},
        {"name": "Turned", "pos": [250, -300], "size": [300, 200], "rotation": 20, "components": [{"type": "Image", "picture": "pic/wall"}]}]})");
    firstFrame();
    // Rasters for the sizes just drawn may still be in the making. Finishing them first means both
    // drawings below use the same textures, and the list of sizes holds still while it is walked.
    engine::resources().finishBackground(engine::renderer().sdl());
    const std::vector<Uint32> copied = drawnPixels();
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Texture*> opaque;
    // A picture can have several rasters, one for each size kept. Asking for a texture at exactly
    // a listed size gets that raster, whose blend mode shows whether it was marked opaque.
    for (const auto& size : engine::resources().textureSizes("pic/wall")) {
        SDL_Texture* t = engine::resources().texture(engine::renderer().sdl(), "pic/wall",
                                                     static_cast<float>(size.first), static_cast<float>(size.second));
        SDL_GetTextureBlendMode(t, &mode);
        if (mode == engine::kOpaqueMode) opaque.push_back(t);
    }
    // Without a marked raster the two drawings would be made the same way, and their agreement
    // would prove nothing.
    ASSERT_FALSE(opaque.empty()) << "no raster of the opaque picture was marked opaque";
    // Changing the mode on the textures themselves makes the next drawing blend them, with the
    // same texels and the same scene.
    for (SDL_Texture* t : opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The modes were changed behind the renderer's back, so it is told that what it drew before no
    // longer stands.
    engine::renderer().invalidate();
    const std::vector<Uint32> blended = drawnPixels();
    ASSERT_EQ(copied.size(), blended.size());
    EXPECT_LE(largestDifference(copied, blended), 1);
}

// Rays are lit from the centre outward, fading to nothing at the rim, with dark gaps between
// them, and they turn with their object.
TEST_F(EngineRender, RaysFadeOutwardBetweenGapsAndTurn) {
    // Six rays share 360 degrees, 60 each, and a spread of 0.5 lights half of that: 30 degrees of
    // ray, then 30 of gap. The size of 800 puts the rim 400 pixels from the centre.
    addTree(R"({"name": "Glow", "size": [800, 800], "components": [{"type": "Rays", "count": 6, "spread": 0.5,
        "centreColor": [1, 1, 1, 1], "middleColor": [1, 1, 1, 0.5], "rimColor": [1, 1, 1, 0]}]})");
    firstFrame();
    // The brightness (red channel) at a distance and an angle from the centre of the screen.
    auto at = [](const std::vector<Uint32>& px, float r, float degrees) {
        // The standard cosine and sine take radians.
        const float a = degrees * 3.14159265f / 180;
        // The centre of a 1080 by 1920 screen is (540, 960). Rows count downward, so the sine is
        // subtracted and angles run anticlockwise: 200 pixels out at 45 degrees is x 681, y 818.
        const int x = static_cast<int>(540 + r * std::cos(a)), y = static_cast<int>(960 - r * std::sin(a));
        // Rows lie one after another, 1080 pixels each, so (681, 818) is element 818 * 1080 + 681
        // = 884121. In ARGB pixels the red byte sits at bits 16 to 23.
        return static_cast<int>((px[static_cast<size_t>(y) * 1080 + x] >> 16) & 255);
    };
    const std::vector<Uint32> px = drawnPixels();
    const int background = at(px, 600, 15);
    // A ray fills 0 to 30 degrees, the gap 30 to 60.
    EXPECT_GT(at(px, 40, 15), at(px, 160, 15));
    // Along the middle of one ray the samples at 40, 160, 300 and 398 pixels must fall step by
    // step towards the background.
    EXPECT_GT(at(px, 160, 15), at(px, 300, 15));
    EXPECT_GT(at(px, 300, 15), background);
    // At 398 of 400 pixels a trace of light may be left, hence the allowance of 3.
    EXPECT_LE(at(px, 398, 15), background + 3) << "nothing at the rim";
    // 45 degrees is the middle of the gap from 30 to 60, and 105 the middle of the next, from 90
    // to 120. Gaps are not drawn at all, so they must equal the background exactly.
    EXPECT_EQ(at(px, 200, 45), background) << "a gap";
    EXPECT_EQ(at(px, 200, 105), background) << "another gap";
    // Turning by 30 degrees, half of one ray and gap together, swaps the two: the ray from 0 to 30
    // now fills 30 to 60, and a gap takes its old place. The samples at 45 and 15 therefore trade
    // results.
    find("Glow")->rotation = 30;
    const std::vector<Uint32> turned = drawnPixels();
    EXPECT_GT(at(turned, 200, 45), background) << "turned into the gap";
    EXPECT_EQ(at(turned, 200, 15), background);
}

// Colours that cover the screen can be blended by the renderer itself or by SDL. Each case draws
// the scene both ways and allows no difference at all, unlike the tests above that accept a
// rounding step.
TEST_F(EngineRender, ColoursOverTheWholeScreenDrawSdlsVeryPixels) {
    writeAsset(
        "pic/white.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#ffffff"/></svg>)");
    writeAsset(
        "pic/stripes.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40"><rect width="40" height="40" fill="#203040"/>)"
        R"(<rect x="0" y="0" width="20" height="40" fill="#e0c060"/><circle cx="30" cy="20" r="8" fill="#c04080" fill-opacity="0.5"/></svg>)");
    // Order matters here: the veil lies over a drawn background and under a half-transparent
    // picture, so a wrong veil would show through the picture too. Both veils are white and take
    // their colour from the tint set in each case.
    addTree(R"({"name": "Root", "children": [
        {"name": "Back", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/stripes"}]},
        {"name": "Veil", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/white"}]},
        {"name": "Clip", "size": [1080, 1920], "clip": true, "children": [
          {"name": "Inner", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/white", "color": [0, 0, 0, 0]}]}]},
        {"name": "Top", "pos": [0, 500], "size": [400, 300], "components": [{"type": "Image", "picture": "pic/stripes", "color": [1, 1, 1, 0.5]}]}]})");
    firstFrame();
    // A scene's black cover as it fades, a panel's tinted veil, a light one, two veils one
    // over another (the lower one under a half-transparent picture), one inside a clip.
    const engine::Color veils[][2] = {{{0, 0, 0, 1}, {0, 0, 0, 0}},
                                      {{0, 0, 0, 0.62f}, {0, 0, 0, 0}},
                                      {{0.02f, 0.02f, 0.06f, 0.65f}, {0, 0, 0, 0}},
                                      {{1, 1, 1, 0.2f}, {0, 0, 0, 0}},
                                      {{0.94f, 0.54f, 0.02f, 0.5f}, {0, 0, 0, 0.3f}},
                                      {{0, 0, 0, 0}, {0.1f, 0.7f, 0.3f, 0.45f}}};
    for (const auto& v : veils) {
        find("Veil")->getComponent<engine::Image>()->color = v[0];
        find("Inner")->getComponent<engine::Image>()->color = v[1];
        // SDL's drawing comes first and serves as the reference.
        engine::renderer().setScreenFillsHere(false);
        const std::vector<Uint32> bySdl = drawnPixels();
        engine::renderer().setScreenFillsHere(true);
        // The counter runs on for the renderer's whole life, so it is read just before the second
        // drawing and the difference belongs to that frame alone. An alpha of 0.62 must add 1;
        // alphas of 1 and 0 must add nothing, even when the clipped veil is visible.
        const long blended = engine::renderer().screenFillsBlended();
        const std::vector<Uint32> byUs = drawnPixels();
        EXPECT_EQ(largestDifference(bySdl, byUs), 0) << "veil alpha " << v[0].a << ", clipped " << v[1].a;
        // An opaque veil hides what lies below, an invisible one is never drawn, a clipped one is SDL's.
        EXPECT_EQ(engine::renderer().screenFillsBlended() - blended, v[0].a > 0 && v[0].a < 1 ? 1 : 0)
            << "veil alpha " << v[0].a;
    }
}

}  // namespace

namespace {

// Frames at rest: a frame that would draw what is on screen already draws nothing, and
// anything that changes what is drawn draws again.
class EngineStillFrames : public EngineTest {
protected:
    // Leaves the scene drawn and at rest, so a test's first question can be whether the next frame
    // is left alone.
    void SetUp() override {
        EngineTest::SetUp();
        writeAsset(
            "pic/teal.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#2a8f86"/></svg>)");
        // The label needs a real font, and copying a file does not create the folder it goes into.
        std::filesystem::create_directories(assets_ / "fonts");
        std::filesystem::copy_file(std::filesystem::path(TESSARINE_SOURCE_ASSETS) / engine::kFontRegular,
                                   assets_ / engine::kFontRegular);
        writeAsset(
            "pic/ring.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="4" fill="#e0c060"/></svg>)");
        // Inner reaches from 0 to 300 across while the clip ends at 200, so part of it is cut off.
        // Widening the clip or switching it off therefore changes visible pixels.
        addTree(R"({"name": "Root", "children": [
            {"name": "Box", "pos": [-200, 300], "size": [300, 200], "components": [{"type": "Image", "picture": "pic/ring"}]},
            {"name": "Label", "pos": [0, -300], "size": [600, 120], "components": [{"type": "Text", "text": "Still"}]},
            {"name": "Clip", "size": [400, 400], "clip": true, "children": [
              {"name": "Inner", "pos": [150, 0], "size": [300, 100], "components": [{"type": "Image", "picture": "pic/teal"}]}]}]})");
        firstFrame();
        // A failed ASSERT in SetUp keeps the test body from running, so no test starts without a
        // first frame on screen.
        ASSERT_TRUE(engine::renderer().render(engine::world())) << "the first frame draws";
    }
    // One frame of 1/60 s, then whether drawing it drew anything. A frame drawn whole is
    // cleared first, so a mark painted beside the renderer's back survives only frames left
    // alone (and those drawn again only round what changed, elsewhere).
    static bool frameDraws() {
        // The mark goes straight to SDL, so the renderer does not know of it and cannot take it
        // for a change in the scene.
        SDL_Renderer* r = engine::renderer().sdl();
        SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
        const SDL_Rect mark{0, 0, 4, 4};
        SDL_RenderFillRect(r, &mark);
        engine::runFrames(1);
        // Read after the update and before the drawing, so that the differences below belong to
        // this one render call.
        const long before = engine::renderer().framesDrawn(), inPart = engine::renderer().framesRedrawnInPart();
        const bool drew = engine::renderer().render(engine::world());
        Uint32 pixel = 0;
        const SDL_Rect corner{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        // The returned answer and the counter must agree: one more frame when it drew, none when
        // it did not.
        EXPECT_EQ(engine::renderer().framesDrawn() - before, drew ? 1 : 0);
        // A frame redrawn in part may leave this corner alone although it drew, so the mark tells
        // nothing then.
        if (engine::renderer().framesRedrawnInPart() == inPart) {
            // 0xffff00ff is the mark's magenta at full alpha. Still there means nothing was
            // cleared; gone means a whole frame was drawn.
            EXPECT_EQ(pixel == 0xffff00ffu, !drew) << "a frame left alone neither clears nor draws";
        }
        return drew;
    }
};

// The cases run in order on one scene and build on each other: the old text returns only after a
// new one, showing follows hiding, and destroying needs the object spawned just before. A case
// moved or removed can break the next.
TEST_F(EngineStillFrames, AStillFrameDrawsNothingAndEveryChangeDraws) {
    EXPECT_FALSE(frameDraws());
    EXPECT_FALSE(frameDraws()) << "updates that change nothing drawn";
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"moved", [this] { find("Box")->anchoredPosition.x += 1; }},
        {"resized", [this] { find("Box")->size.y += 2; }},
        {"turned", [this] { find("Box")->rotation = 10; }},
        {"scaled",
         [this] {
             find("Box")->scale = {1.2f, 1.2f, 1};
         }},
        {"a parent moved", [this] { find("Clip")->anchoredPosition.y -= 5; }},
        {"faded", [this] { find("Box")->getComponent<engine::Image>()->color.a = 0.5f; }},
        {"another picture", [this] { find("Box")->getComponent<engine::Image>()->setPicture("pic/teal"); }},
        {"new text", [this] { find("Label")->getComponent<engine::Text>()->setText("Moved"); }},
        {"text back again", [this] { find("Label")->getComponent<engine::Text>()->setText("Still"); }},
        {"text tinted",
         [this] {
             find("Label")->getComponent<engine::Text>()->color = {1, 0, 0, 1};
         }},
        {"hidden", [this] { find("Inner")->setActive(false); }},
        {"shown", [this] { find("Inner")->setActive(true); }},
        {"clip widened", [this] { find("Clip")->size.x = 500; }},
        {"clip off", [this] { find("Clip")->clipChildren = false; }},
        {"reordered", [this] { find("Box")->setAsLastSibling(); }},
        {"spawned",
         [] {
             // Built in code rather than from a tree, to cover objects that appear while the scene
             // runs. The move hands ownership to the world, which later destroys the object by
             // name.
             auto o = std::make_unique<engine::Object>("New");
             o->addComponent<engine::Image>()->picture.name = "pic/teal";
             engine::world().addRoot(std::move(o));
         }},
        {"destroyed", [this] { engine::world().destroy(find("New")); }},
        {"output resized", [] { engine::viewport().setOutputSize(1080, 1600); }},
    };
    // Each change must draw on the very next frame and then come to rest. The second half catches
    // a change that would be reported again and again.
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(frameDraws()) << c.what;
        // A picture that keeps a new size gets a raster of that size a frame or two later,
        // made in the background, and is drawn once more with it.
        for (int i = 0; i < 2; ++i) {
            engine::runFrames(1);
            engine::renderer().render(engine::world());
            engine::resources().finishBackground(engine::renderer().sdl());
        }
        EXPECT_FALSE(frameDraws()) << c.what << ", then left alone";
    }
    // The last case made the output shorter, and the viewport is global, so the usual size is put
    // back.
    engine::viewport().setOutputSize(1080, 1920);
}

// At 60 frames a second the scale runs for 0.5 s, 30 frames, and the particles live 0.2 to 0.3 s,
// 12 to 18 frames.
TEST_F(EngineStillFrames, AnimationsDrawEveryFrameUntilTheyEnd) {
    addTree(R"({"name": "Fx", "children": [
        {"name": "Pop", "size": [200, 200], "components": [{"type": "Image", "picture": "pic/teal"},
          {"type": "Animator", "clips": [{"name": "pop", "tracks": [{"target": "", "property": "scale", "keys": [[0, 0.5], [0.5, 1]]}]}]}]},
        {"name": "Burst", "components": [{"type": "ParticleBurst", "picture": "pic/ring", "count": 8, "lifetime": [0.2, 0.3]}]}]})");
    // Twelve frames are 0.2 s, within the scale's run, so something changes in each of them.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(frameDraws()) << "frame " << i << " of the animations";
    // These bring the total to 42 frames, 0.7 s, past the end of both. The answers are ignored
    // because drawing stops somewhere among them.
    for (int i = 0; i < 30; ++i) frameDraws();
    EXPECT_FALSE(frameDraws()) << "both ended: the scale rests at 1 and the burst is gone";
}

// Each step is drawn the ordinary way, where layers that did not change may come from a kept copy,
// and then again from nothing. A stale copy would show up as a difference.
TEST_F(EngineStillFrames, FramesFromKeptLowerLayersLookAsIfDrawnWhole) {
    writeAsset(
        "pic/white.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#ffffff"/></svg>)");
    addTree(R"({"name": "Top", "children": [
        {"name": "Back", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/ring"}]},
        {"name": "Piece", "pos": [100, 100], "size": [200, 200], "components": [{"type": "Image", "picture": "pic/teal", "color": [1, 1, 1, 0.8]}]},
        {"name": "Cover", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/white", "color": [0, 0, 0, 0.9]}]}]})");
    engine::runFrames(1);
    // A scene's cover fading, a piece moving over still layers, a change low down, a window
    // drawn again, the cover hidden and shown: each frame as it would look drawn from nothing.
    const long kept = engine::renderer().framesFromKeptLayers();
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"fading", [this] { find("Top/Cover")->getComponent<engine::Image>()->color.a -= 0.1f; }},
        {"piece moving", [this] { find("Top/Piece")->anchoredPosition.x += 7; }},
        {"fading and moving",
         [this] {
             // The cover starts at 0.9 and loses 0.1 in four frames of the first step and four of
             // this one, ending near 0.1. It stays translucent throughout, so what lies below
             // keeps showing.
             find("Top/Cover")->getComponent<engine::Image>()->color.a -= 0.1f;
             find("Top/Piece")->anchoredPosition.y -= 3;
         }},
        {"a lower layer changed", [this] { find("Box")->anchoredPosition.x += 5; }},
        {"drawn again", [] { engine::renderer().invalidate(); }},
        {"clip moved", [this] { find("Clip")->anchoredPosition.x -= 4; }},
        {"cover off and on", [this] { find("Top/Cover")->setActive(!find("Top/Cover")->activeSelf()); }},
    };
    // Four rounds also bring the last step back to where it began: off, on, off, on.
    for (const Step& step : steps)
        for (int i = 0; i < 4; ++i) {
            step.change();
            engine::runFrames(1);
            ASSERT_TRUE(engine::renderer().render(engine::world())) << step.what;
            // Has to be read before the comparison below, which draws over it.
            const std::vector<Uint32> drawn = enginetest::readPixels();
            EXPECT_EQ(drawn, drawnPixels()) << step.what << ", frame " << i;
        }
    // Seven steps of four frames make 28, of which at least 6 must have used the kept copy.
    // Otherwise the pixels could agree merely because everything was drawn whole.
    EXPECT_GE(engine::renderer().framesFromKeptLayers(), kept + 6) << "the still layers below were kept";
    // With the switch off, a move of the same piece must still draw but must not add to the
    // counter.
    engine::renderer().setLowerLayersKept(false);
    find("Top/Piece")->anchoredPosition.x += 7;
    engine::runFrames(1);
    const long before = engine::renderer().framesFromKeptLayers();
    EXPECT_TRUE(engine::renderer().render(engine::world()));
    EXPECT_EQ(engine::renderer().framesFromKeptLayers(), before) << "switched off";
    // This fixture has no teardown of its own to restore the switch. The checks since it was
    // turned off are EXPECTs, which do not leave the test, so this line is reached.
    engine::renderer().setLowerLayersKept(true);
}

// Where little changes (rays turning behind a prize, a piece stepping, a turned picture),
// only the rectangle round it is drawn again, and the frame looks as if drawn whole: the
// layers below from the kept copy, those above clipped to it, a clip inside it and a veil
// under it too.
TEST_F(EngineStillFrames, FramesDrawnInPartLookAsIfDrawnWhole) {
    writeAsset(
        "pic/white.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#ffffff"/></svg>)");
    addTree(R"({"name": "Top", "children": [
        {"name": "Back", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/ring"}]},
        {"name": "Veil", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/white", "color": [0, 0, 0, 0.5]}]},
        {"name": "Rays", "pos": [0, 200], "size": [500, 500], "components": [{"type": "Rays", "count": 9, "spread": 0.4,
          "centreColor": [1, 0.9, 0.7, 0.8], "middleColor": [1, 0.8, 0.5, 0.4], "rimColor": [1, 0.8, 0.5, 0],
          "glowRadius": 0.5, "glowColor": [1, 1, 0.8, 0.4]}]},
        {"name": "Turned", "pos": [-300, -500], "size": [200, 120], "components": [{"type": "Image", "picture": "pic/teal"}]},
        {"name": "Over", "pos": [120, 260], "size": [260, 160], "components": [{"type": "Image", "picture": "pic/teal", "color": [1, 1, 1, 0.7]}]},
        {"name": "Window", "pos": [0, 150], "size": [300, 300], "clip": true, "children": [
          {"name": "Inside", "pos": [100, 0], "size": [300, 120], "components": [{"type": "Image", "picture": "pic/ring"}]}]}]})");
    // Lets rasters made in the background arrive and be drawn, so that later frames differ by the
    // steps alone.
    for (int i = 0; i < 3; ++i) {
        engine::runFrames(1);
        engine::renderer().render(engine::world());
        engine::resources().finishBackground(engine::renderer().sdl());
    }
    const long inPart = engine::renderer().framesRedrawnInPart();
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"rays turning", [this] { find("Top/Rays")->rotation += 0.6f; }},
        {"a piece stepping", [this] { find("Top/Over")->anchoredPosition.x += 3; }},
        {"a picture turning", [this] { find("Top/Turned")->rotation += 5; }},
        {"turning and stepping",
         [this] {
             // Two objects change in one frame. The window lies within the square of the rays, so
             // the clipped picture moves inside the area that is drawn again anyway.
             find("Top/Rays")->rotation -= 1.5f;
             find("Top/Window/Inside")->anchoredPosition.y += 2;
         }},
    };
    for (const Step& step : steps)
        for (int i = 0; i < 4; ++i) {
            step.change();
            engine::runFrames(1);
            ASSERT_TRUE(engine::renderer().render(engine::world())) << step.what;
            const std::vector<Uint32> drawn = enginetest::readPixels();
            // No rounding step is allowed: a seam round the redrawn rectangle would show here.
            EXPECT_EQ(largestDifference(drawn, drawnPixels()), 0) << step.what << ", frame " << i;
        }
    // Four steps of four frames make 16, and at least 10 must have been partial, which leaves room
    // for some drawn whole.
    EXPECT_GE(engine::renderer().framesRedrawnInPart(), inPart + 10) << "most drawn again only round what changed";
    // Something large changing is drawn whole.
    const long before = engine::renderer().framesRedrawnInPart();
    // The picture moved covers the screen, so the changed area is about as large as the frame. It
    // must be drawn, but not counted as partial.
    find("Top/Back")->anchoredPosition.x += 4;
    engine::runFrames(1);
    EXPECT_TRUE(engine::renderer().render(engine::world()));
    EXPECT_EQ(engine::renderer().framesRedrawnInPart(), before);
}

// A picture stretched across the edge of what changed is drawn from other texels when SDL
// clips it: such a frame is drawn whole, and drawn in part again once nothing stretched
// reaches across.
TEST_F(EngineStillFrames, AStretchedPictureAcrossWhatChangedIsDrawnWhole) {
    // Seven by five pixels stretched to about 196 by 70 make each texel some 28 pixels wide, so a
    // texel chosen wrongly changes a visible block.
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(small, nullptr);
    // The 35 pixels can be written as one run because a row of 7 four-byte pixels has no padding.
    // Red rises by 7 to at most 238 and stays within its byte; green and blue alternate, and as
    // the width is odd they alternate down the columns too.
    for (int i = 0; i < 35; ++i)
        static_cast<Uint32*>(small->pixels)[i] = 0xff000000u | (i * 7u) << 16 | (i % 2 ? 0xff00u : 0x40u);
    std::filesystem::create_directories(assets_ / "pic");
    ASSERT_EQ(IMG_SavePNG(small, (assets_ / "pic/checks.png").string().c_str()), 0);
    SDL_FreeSurface(small);
    // The rays reach 200 to the right of the centre, while the stretched picture spans about 52 to
    // 249 and so crosses their edge.
    addTree(R"({"name": "Top", "children": [
        {"name": "Rays", "pos": [0, 200], "size": [400, 400], "components": [{"type": "Rays", "count": 7,
          "centreColor": [1, 1, 1, 0.9], "middleColor": [1, 1, 1, 0.5], "rimColor": [1, 1, 1, 0]}]},
        {"name": "Stretched", "pos": [150.3, 300.6], "size": [196.4, 70.2], "components": [{"type": "Image", "picture": "pic/checks"}]}]})");
    for (int i = 0; i < 3; ++i) {
        engine::runFrames(1);
        engine::renderer().render(engine::world());
        engine::resources().finishBackground(engine::renderer().sdl());
    }
    // At 700.3 the picture begins near 602, clear of the rays. Running the crossing case first
    // shows that partial drawing comes back afterwards.
    for (const bool across : {true, false}) {
        find("Top/Stretched")->anchoredPosition.x = across ? 150.3f : 700.3f;
        for (int i = 0; i < 4; ++i) {
            const long inPart = engine::renderer().framesRedrawnInPart();
            find("Top/Rays")->rotation += 2;
            engine::runFrames(1);
            ASSERT_TRUE(engine::renderer().render(engine::world()));
            // Decided before the comparison, which draws a whole frame of its own.
            const bool drawnInPart = engine::renderer().framesRedrawnInPart() > inPart;
            EXPECT_EQ(largestDifference(enginetest::readPixels(), drawnPixels()), 0) << across << ", frame " << i;
            // In the first frame the picture itself may have just jumped, which changes more than
            // the rays do. Its pixels are compared, but how it was drawn is judged from the second
            // frame on.
            if (i > 0) {
                EXPECT_EQ(drawnInPart, !across) << across << ", frame " << i;
            }
        }
    }
}

TEST_F(EngineStillFrames, ForcedFramesAndScreenshotsAlwaysDraw) {
    EXPECT_FALSE(frameDraws());
    // Holds for one frame: the next one draws although nothing in the world changed, and the one
    // after is left alone again.
    engine::renderer().invalidate();
    EXPECT_TRUE(frameDraws()) << "the window's pixels were lost";
    EXPECT_FALSE(frameDraws());
    EXPECT_TRUE(engine::renderer().render(engine::world(), true));
    engine::renderer().setLeaveStillFrames(false);
    EXPECT_TRUE(frameDraws()) << "told to draw every frame";
    engine::renderer().setLeaveStillFrames(true);
    // A screenshot after frames that drew nothing still holds the whole frame.
    EXPECT_FALSE(frameDraws());
    // The reference, drawn whole before the target is spoiled.
    const std::vector<Uint32> full = drawnPixels();
    SDL_Renderer* r = engine::renderer().sdl();
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    // Everything on the target is now magenta. A screenshot that merely copied the present pixels
    // would save that colour, so equality below means the frame was drawn anew.
    SDL_RenderClear(r);
    const std::string shot = (assets_ / "shot.png").string();
    ASSERT_TRUE(engine::saveScreenshot(shot));
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    // The comparison is made on whole 32-bit values, so the loaded picture must have the same
    // channel order as the pixels read back.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<Uint32> saved(full.size());
    // Copied row by row because a surface's pitch may be larger than its width times four bytes,
    // while the vector has no gaps between rows.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&saved[static_cast<size_t>(y) * argb->w], static_cast<Uint8*>(argb->pixels) + y * argb->pitch,
                    argb->w * 4u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
    // PNG loses nothing, so the saved picture can be held to exact equality.
    EXPECT_EQ(saved, full);
}

}  // namespace
