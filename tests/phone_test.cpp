// What a phone asks of the game beyond a desktop window: the back key, the app sent to the
// background or ended by the system, the graphics device losing its textures, and screens
// of another shape than the canvas.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine_support.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

class PhoneTest : public testsupport::GameTest {
protected:
    // An event as the platform sends it: queued in SDL, taken from the queue, given to the app.
    void send(engine::App& app, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        // What earlier tests left queued (more than a poll or two takes) goes first.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // SDL's own marker of the end of a poll may stand before it: what else waits is skipped.
        SDL_Event got{};
        for (int tries = 0; tries < 4 && !(SDL_PollEvent(&got) && got.type == type); ++tries) got.type = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
        // The marker the poll queued behind ours stays otherwise, and the next test's first poll
        // ends at it: what that test pushed before its first frame would be left unread.
        SDL_FlushEvent(SDL_POLLSENTINEL);
#endif
        ASSERT_EQ(got.type, type);
        app.event(got);
    }
};

// The back key at the main menu with nothing open belongs to the system (on a phone the game
// goes to the background); wherever the game has something to close or a way back, it keeps it.
TEST_F(PhoneTest, OnlyBackAtTheMenuAtRestGoesToTheSystem) {
    struct Case {
        const char* scene;
        const char* before;  // script lines before the back
        int handed;          // backs handed to the system
    };
    const Case cases[] = {
        {"SceneMenu", "", 1},
        {"SceneMenu", "press BtnSetting", 0},  // it closes the settings
        {"SceneMenu", "press BtnPlay", 0},     // on its way into the level
        {"SceneMenu", "press BtnLeaderBroad", 0},
        {"SceneGames", "", 0},  // it pauses the level
        {"SceneShop", "", 0},   // it goes back to the menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " after '" + c.before + "'");
        restart();
        open(c.scene, 1);
        frames(30);
        if (*c.before) script(c.before);
        const int before = engine::backsHandedToSystem();
        script("back\nwait 0.5");
        EXPECT_EQ(engine::backsHandedToSystem() - before, c.handed);
    }
    // Back that closed the settings leaves the menu at rest: the next one is the system's.
    restart();
    open("SceneMenu");
    const int before = engine::backsHandedToSystem();
    script("press BtnSetting\nback");
    EXPECT_FALSE(find("Canvas/PanelSetting")->activeSelf());
    EXPECT_EQ(engine::backsHandedToSystem(), before);
    script("back");
    EXPECT_EQ(engine::backsHandedToSystem(), before + 1);
}

// Sent to the background the music pauses and what was played is committed; ended by the
// system (which may kill the process right after) it is committed too.
TEST_F(PhoneTest, BackgroundAndTerminationCommitTheStore) {
    const fs::path dir = fs::temp_directory_path() / ("phone-store-" + std::to_string(getpid()));
    fs::remove_all(dir);
    struct Case {
        const char* name;
        Uint32 event;
        bool paused;
    };
    const Case cases[] = {
        {"to the background", SDL_APP_WILLENTERBACKGROUND, true},
        {"terminated", SDL_APP_TERMINATING, false},
    };
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"tessarine", "--headless", "--data-dir", dir.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        engine::App app(game::makeGameConfig());
        ASSERT_EQ(app.parse(static_cast<int>(argv.size()), argv.data()), std::nullopt);
        ASSERT_EQ(app.init(), std::nullopt);
        auto* audio = dynamic_cast<engine::SilentAudio*>(&engine::audio());
        ASSERT_NE(audio, nullptr);
        engine::store().setInt("pbl", ++value);  // played, not saved yet
        send(app, c.event);
        EXPECT_EQ(audio->paused(), c.paused);
        {
            // What another process would read from the file now.
            auto onDisk = engine::Store::open((dir / "progress.db").string());
            EXPECT_EQ(onDisk->getInt("pbl", 0), value);
        }
        if (c.paused) {
            send(app, SDL_APP_DIDENTERFOREGROUND);
            EXPECT_FALSE(audio->paused());
        }
        app.quit(0);
    }
    fs::remove_all(dir);
}

// The graphics device lost its textures: every cached one (pictures and texts) is made again,
// and the next frame is the frame drawn before.
TEST_F(PhoneTest, ARenderResetMakesEveryTextureAgainAndDrawsTheSameFrame) {
    open("SceneMenu");
    frames(120);  // the menu's entrance is over
    engine::App app(config_);
    SDL_Renderer* r = engine::renderer().sdl();
    ASSERT_NE(r, nullptr);
    // The level scene that play leads to is made ahead meanwhile: done before the reset.
    engine::renderFrame();
    engine::resources().finishBackground(r);
    for (Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        SCOPED_TRACE(type == SDL_RENDER_DEVICE_RESET ? "device reset" : "targets reset");
        engine::renderer().texturesLost();  // from nothing cached
        unsigned long made = engine::texturesMade();
        engine::renderFrame();
        const unsigned long inAFrame = engine::texturesMade() - made;
        const std::vector<Uint32> drawn = enginetest::readPixels(r);
        ASSERT_GT(inAFrame, 5u) << "the menu draws pictures and texts";
        made = engine::texturesMade();
        engine::renderFrame();
        ASSERT_EQ(engine::texturesMade(), made) << "a frame with nothing lost makes no texture";

        send(app, type);
        engine::renderFrame();
        EXPECT_EQ(engine::texturesMade() - made, inAFrame) << "every texture of the frame made again";
        EXPECT_TRUE(enginetest::readPixels(r) == drawn) << "the frame after the reset differs from the one before";
    }
}

// A screen taller (or wider) than the canvas shows the background beyond it, not bars.
TEST_F(PhoneTest, TheBackgroundFillsAScreenOfAnotherShape) {
    struct Case {
        int w, h;
        int barX, barY;    // a point outside the canvas
        int edgeX, edgeY;  // the canvas's pixel next to it
        engine::SafeInsets safe = {};
    };
    const Case cases[] = {
        {540, 1170, 270, 4, 270, 106},   // taller: the canvas is 540 x 960, 105 above and below
        {1000, 1170, 4, 585, 172, 585},  // wider: 658 x 1170, 171 each side
        // A bar at the foot of the screen to keep clear: the canvas is 592 x 1053 at (204, 0),
        // with room beside and below it, and the corner between them is the background's too.
        {1000, 1170, 4, 1166, 206, 1051, {0, 0, 0.1f, 0}},
    };
    open("SceneGames", 1);
    frames(120);
    // Given back as it was: the headless renderer with the frame it draws into, without which
    // the tests after this one would draw every layer of every frame (nothing could be kept).
    SDL_Renderer* headless = engine::renderer().sdl();
    SDL_Surface* headlessFrame = engine::renderer().frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(frame);
        ASSERT_NE(r, nullptr);
        engine::renderer().attach(r);
        engine::viewport().setSafeInsets(c.safe);
        engine::viewport().setOutputSize(c.w, c.h);
        engine::renderFrame();
        const std::vector<Uint32> px = enginetest::readPixels(r);
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * c.w + x]; };
        auto channel = [](Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xff); };
        const Uint32 bar = at(c.barX, c.barY), edge = at(c.edgeX, c.edgeY);
        EXPECT_NE(bar & 0xffffff, 0x08080eu) << "the letterbox colour shows outside the canvas";
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(channel(bar, shift), channel(edge, shift), 24)
                << "the background does not run on past the canvas";
        engine::world().clear();  // the texts' textures go with this renderer
        engine::renderer().attach(headless, headlessFrame);
        engine::viewport().setSafeInsets({});
        engine::viewport().setOutputSize(1080, 1920);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(frame);
        if (&c != &cases[std::size(cases) - 1]) {
            restart();
            open("SceneGames", 1);
            frames(120);
        }
    }
}

}  // namespace
