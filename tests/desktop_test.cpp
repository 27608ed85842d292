// The game as a desktop user installs and starts it: the user's data and config folders, the
// progress an older build left one folder deeper, the settings read from each place, and the
// window's size, place and full screen kept for the next start.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/app.h"
#include "engine/assets.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/window_config.h"
#include "engine_support.h"
#include "game/game_app.h"
#include "host.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_PROCESSES();
        static int counter = 0;
        home_ = fs::temp_directory_path() / ("desktop-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(home_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A store with one key saved in `dir`, as a game that was played there leaves it.
    void played(const fs::path& dir, const std::string& key, int value) {
        fs::create_directories(dir);
        auto s = engine::Store::open((dir / "progress.db").string());
        s->setInt(key, value);
        ASSERT_TRUE(s->save());
    }
    // The game started headless with this home and no --data-dir; whether its store has `key`.
    bool startedWith(const std::string& key, const std::string& env = "") {
        const std::string command =
            "cd " + home_.string() +
            " && env -u TESSARINE_ASSETS -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + home_.string() + " " + env +
            " " TESSARINE_BINARY + " --headless --scene SceneDemo --script - <<< state > out 2> err";
        const int status = std::system(("bash -c '" + command + "'").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(home_ / "err");
        auto state = nlohmann::json::parse(readFile(home_ / "out"), nullptr, false);
        if (!state.is_object()) return false;
        for (const auto& k : state["store_keys"])
            if (k == key) return true;
        return false;
    }
    fs::path home_;
};

TEST(DesktopFolders, FollowTheXdgVariablesAndFallBackUnderHome) {
    SKIP_OFF_THE_DESKTOP();
    const char* saved[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    std::vector<std::optional<std::string>> before;
    for (const char* v : saved) before.push_back(getenv(v) ? std::optional<std::string>(getenv(v)) : std::nullopt);
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    unsetenv("XDG_CACHE_HOME");
    const engine::UserFolders f = engine::userFolders();
    EXPECT_EQ(f.data, "/data/tessarine");
    EXPECT_EQ(f.config, "/home/ann/.config/tessarine");
    EXPECT_EQ(f.cache, "/home/ann/.cache/tessarine");
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i])
            setenv(saved[i], before[i]->c_str(), 1);
        else
            unsetenv(saved[i]);
}

// Progress an older build kept in tessarine/tessarine comes up one folder, once, by the game's
// first start; the next start finds it where it now is.
TEST_F(Desktop, OldProgressMovesToTheNewDataFolderOnce) {
    const fs::path data = home_ / ".local/share/tessarine";
    played(data / "tessarine", "keptFromAnOlderBuild", 7);
    write(data / "tessarine" / "notes.txt", "kept");
    EXPECT_TRUE(startedWith("keptFromAnOlderBuild"));
    EXPECT_FALSE(fs::exists(data / "tessarine")) << "the emptied old folder stays behind";
    EXPECT_EQ(readFile(data / "notes.txt"), "kept");
    EXPECT_TRUE(startedWith("keptFromAnOlderBuild"));
}

// Nothing is lost: what the new folder already has stays, and so does the old copy of it.
TEST_F(Desktop, MovingOldDataOverwritesNothing) {
    const fs::path old = home_ / "old", now = home_ / "new";
    write(old / "progress.db", "old progress");
    write(old / "records.txt", "old records");
    write(now / "progress.db", "new progress");
    engine::moveOldData(old.string(), now.string());
    EXPECT_EQ(readFile(now / "progress.db"), "new progress");
    EXPECT_EQ(readFile(old / "progress.db"), "old progress");
    EXPECT_EQ(readFile(now / "records.txt"), "old records");
    EXPECT_FALSE(fs::exists(old / "records.txt"));
    engine::moveOldData((home_ / "none").string(), now.string());  // no old folder: nothing happens
    EXPECT_FALSE(fs::exists(home_ / "none"));
}

// Settings: the game's own, then the data folder's (where older builds read them), then the
// config folder's; a run given its own data folder reads only that folder's.
TEST_F(Desktop, SettingsAreOverriddenByTheDataThenTheConfigFolder) {
    write(home_ / "assets/settings.json", R"({"a": "game", "b": "game", "c": "game"})");
    write(home_ / "data/settings.json", R"({"b": "data", "c": "data"})");
    write(home_ / "config/settings.json", R"({"c": "config"})");
    engine::HeadlessSetup setup;
    setup.assets = (home_ / "assets").string();
    setup.dataDir = (home_ / "data").string();
    setup.configDir = (home_ / "config").string();
    ASSERT_TRUE(engine::startHeadless(setup));
    EXPECT_EQ(engine::settingString("a", ""), "game");
    EXPECT_EQ(engine::settingString("b", ""), "data");
    EXPECT_EQ(engine::settingString("c", ""), "config");
    setup.configDir.clear();
    ASSERT_TRUE(engine::startHeadless(setup));
    EXPECT_EQ(engine::settingString("c", ""), "data");
    engine::stopHeadless();
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
}

// A settings.json of the player's that the game cannot use stops nothing: each fault is a
// line naming the file or the key, and the settings below it stand.
TEST_F(Desktop, DamagedSettingsAreNamedAndTheSettingsBelowStand) {
    const fs::path file = home_ / "data/settings.json";
    auto text = [this, file](std::string t) { return [this, file, t] { write(file, t); }; };
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> logged;
        const char* storePage;  // as the rest of the file leaves it
    } cases[] = {
        {"a folder", [file] { fs::create_directories(file); }, {file.string(), "not a file"}, "shop"},
        {"nested 100,000 deep",
         text("{\"storePageUrl\": \"x\", \"deep\": " + deep + "}"),
         {file.string(), "nested deeper"},
         "shop"},
        {"cut short",
         text("{\"storePageUrl\": \"x\", \"adsInterstitials\": tr"),
         {file.string(), "not valid JSON"},
         "shop"},
        {"a string for a switch",
         text(R"({"storePageUrl": "x", "adsInterstitials": "true"})"),
         {file.string(), "'adsInterstitials'", "string"},
         "x"},
        {"a number for a switch",
         text(R"({"storePageUrl": "x", "adsInterstitials": 1})"),
         {"'adsInterstitials'", "number"},
         "x"},
    };
    write(home_ / "assets/settings.json", R"({"storePageUrl": "shop", "adsInterstitials": false})");
    engine::HeadlessSetup setup;
    setup.assets = (home_ / "assets").string();
    setup.dataDir = (home_ / "data").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home_ / "data");
        c.make();
        enginetest::LogCapture log;
        ASSERT_TRUE(engine::startHeadless(setup));
        EXPECT_FALSE(engine::settingBool("adsInterstitials", true)) << "the shipped setting stands";
        EXPECT_EQ(engine::settingString("storePageUrl", ""), c.storePage);
        EXPECT_TRUE(log.has(c.logged)) << log.all();
    }
    // A key the shipped file lacks, of a kind the code does not ask for: named, and the
    // code's own default.
    write(file, R"({"pictureCacheMB": "lots", "gamesSignIn": 0})");
    {
        enginetest::LogCapture log;
        ASSERT_TRUE(engine::startHeadless(setup));
        EXPECT_EQ(engine::settingInt("pictureCacheMB", 256), 256);
        EXPECT_TRUE(engine::settingBool("gamesSignIn", true));
        EXPECT_TRUE(log.has({"'pictureCacheMB'", "string"})) << log.all();
        EXPECT_TRUE(log.has({"'gamesSignIn'", "number"})) << log.all();
    }
    engine::stopHeadless();
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
}

// A window manager's frame (a title bar of 20 and borders) is part of what must fit: on a
// laptop's 1366 x 768 the game's own area is shortened by the frame, and the frame's corner
// (the place kept) stays on the screen.
TEST(WindowPlace, IsFittedFrameAndAll) {
    using engine::WindowPlace;
    const std::vector<engine::DisplayArea> laptop = {{0, 0, 1366, 768}};
    const engine::FrameBorders frame{1, 20, 1, 5};
    struct Case {
        const char* name;
        WindowPlace saved, want;
    };
    const Case cases[] = {
        {"taller than the screen", {400, 0, 540, 960, true}, {400, 0, 540, 743, true}},
        {"its bottom row below the screen", {400, 300, 540, 500, true}, {400, 243, 540, 500, true}},
        {"its frame left of the screen", {-1, 100, 540, 500, true}, {0, 100, 540, 500, true}},
        {"at the right edge", {900, 100, 540, 500, true}, {824, 100, 540, 500, true}},
        {"never placed", {0, 0, 540, 960, false}, {412, 0, 540, 743, false}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.saved.frame = frame;
        const WindowPlace got = engine::fitToDisplays(c.saved, laptop);
        EXPECT_EQ(std::vector<int>({got.x, got.y, got.w, got.h}),
                  std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}));
        EXPECT_LE(got.x + got.w + frame.left + frame.right, 1366);
        EXPECT_LE(got.y + got.h + frame.top + frame.bottom, 768);
        EXPECT_TRUE(got.frame == frame);
    }
}

// A saved place is kept where it still shows, pulled inside the display it mostly shows on,
// and centred on the first display when it shows nowhere (its screen was unplugged).
TEST(WindowPlace, IsFittedToTheDisplaysThereAre) {
    using engine::WindowPlace;
    const std::vector<engine::DisplayArea> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowPlace saved, want;
        std::vector<engine::DisplayArea> displays;
    };
    const Case cases[] = {
        {"on the first display", {100, 100, 540, 960, true}, {100, 100, 540, 960, true}, two},
        {"on the second display", {2000, 50, 540, 960, true}, {2000, 50, 540, 960, true}, two},
        {"mostly on the second", {1890, 10, 540, 960, true}, {1920, 10, 540, 960, true}, two},
        {"partly below the first", {100, 900, 540, 960, true}, {100, 120, 540, 960, true}, two},
        {"on a display since unplugged", {4000, 200, 540, 960, true}, {690, 60, 540, 960, true}, two},
        {"a sliver showing only", {-510, 100, 540, 960, true}, {690, 60, 540, 960, true}, two},
        {"above every display", {300, -2000, 540, 960, true}, {690, 60, 540, 960, true}, two},
        {"bigger than its display", {0, 0, 3000, 3000, true}, {0, 0, 1920, 1080, true}, two},
        {"too small to play in", {10, 10, 50, 50, true}, {10, 10, 270, 480, true}, two},
        {"never placed", {0, 0, 540, 960, false}, {690, 60, 540, 960, false}, two},
        {"full screen keeps its windowed place",
         {100, 100, 540, 960, true, true},
         {100, 100, 540, 960, true, true},
         two},
        {"no display known", {-9000, 5, 540, 960, true}, {-9000, 5, 540, 960, true}, {}},
        // A file's numbers may be anything an int holds: the far edge lies beyond them.
        {"at the end of the numbers", {INT_MAX - 10, INT_MAX - 10, 540, 960, true}, {690, 60, 540, 960, true}, two},
        {"far beyond an int's reach", {2147483600, 2147483600, 2147483000, 960, true}, {0, 60, 1920, 960, true}, two},
        {"from the far negative side", {-2147483647, -2147483647, 540, 960, true}, {690, 60, 540, 960, true}, two},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlace got = engine::fitToDisplays(c.saved, c.displays);
        EXPECT_EQ(std::vector<int>({got.x, got.y, got.w, got.h}),
                  std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}));
        EXPECT_EQ(got.placed, c.want.placed);
        EXPECT_EQ(got.fullscreen, c.want.fullscreen);
    }
}

TEST_F(Desktop, WindowPlaceFileRoundTripsAndToleratesDamage) {
    const std::string file = (home_ / "config/window.json").string();
    EXPECT_FALSE(engine::readWindowPlace(file)) << "no file yet";
    ASSERT_TRUE(engine::writeWindowPlace(file, {-30, 45, 600, 900, true, true}));
    auto back = engine::readWindowPlace(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<int>({back->x, back->y, back->w, back->h}), std::vector<int>({-30, 45, 600, 900}));
    EXPECT_TRUE(back->placed && back->fullscreen);
    EXPECT_FALSE(fs::exists(file + ".new"));

    write(file, "{\"width\": 800, \"x\": \"left\", \"y\": 3, \"fullscreen\": 1}");
    back = engine::readWindowPlace(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 800);
    EXPECT_EQ(back->h, 960) << "a missing field keeps its default";
    EXPECT_FALSE(back->placed) << "a place needs both corners";
    EXPECT_FALSE(back->fullscreen);
    write(file, "[1, 2");
    EXPECT_FALSE(engine::readWindowPlace(file));
    write(file, "{\"width\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_FALSE(engine::readWindowPlace(file));
    // A folder where the file should be: named, and the first place.
    {
        fs::remove(file);
        fs::create_directories(file);
        enginetest::LogCapture log;
        EXPECT_FALSE(engine::readWindowPlace(file));
        EXPECT_TRUE(log.has({file, "not a file"})) << log.all();
        fs::remove(file);
    }

    // The frame round the window is kept with its place; one no desktop draws is none.
    engine::WindowPlace framed{10, 20, 540, 700, true};
    framed.frame = {1, 20, 1, 5};
    ASSERT_TRUE(engine::writeWindowPlace(file, framed));
    back = engine::readWindowPlace(file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->frame == framed.frame);
    for (const char* frameText : {"[1, 20, 1]", "[1, -20, 1, 5]", "[1, 20, 1, 99999]", "\"none\"", "[1, 20.5, 1, 5]"}) {
        write(file, std::string("{\"width\": 700, \"frame\": ") + frameText + "}");
        back = engine::readWindowPlace(file);
        ASSERT_TRUE(back) << frameText;
        EXPECT_TRUE(back->frame == engine::FrameBorders{}) << frameText;
        EXPECT_EQ(back->w, 700) << frameText;
    }

    // What the display taught about drawing: kept, and forgotten when it is not understood.
    engine::WindowPlace taught;
    taught.softwareDrawing = true;
    ASSERT_TRUE(engine::writeWindowPlace(file, taught));
    back = engine::readWindowPlace(file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->softwareDrawing);
    ASSERT_TRUE(engine::writeWindowPlace(file, {}));
    EXPECT_FALSE(engine::readWindowPlace(file)->softwareDrawing);
    for (const char* renderer : {"3", "true", "\"opengl\"", "\"Software\"", "{\"software\": 1}"}) {
        write(file, std::string("{\"width\": 700, \"renderer\": ") + renderer + "}");
        back = engine::readWindowPlace(file);
        ASSERT_TRUE(back) << renderer;
        EXPECT_FALSE(back->softwareDrawing) << renderer;
        EXPECT_EQ(back->w, 700) << "the rest of the place is still read";
    }
}

TEST(WindowPlace, SoftwareRasterisersAreToldFromGraphicsCards) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Apple Software Renderer", true},
        {"GDI Generic", true},
        // A card's name carries the shader compiler's "LLVM".
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

// The window as a player leaves it: F11 (through the game's own event handling) fills the
// screen, and the next start opens full screen where the window was; the place saved is the
// windowed one, never the full screen's size, and never goes into the progress store.
TEST_F(Desktop, FullScreenAndPlaceAreKeptForTheNextStart) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page has no desktop window to keep";
#endif
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window that shows nowhere, on a 1024 x 768 display
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path data = home_ / "data";
    const std::string file = (data / "window.json").string();
    // One start of the windowed game: `keys` pressed in its first frames, then closed.
    auto play = [&](std::vector<SDL_Keycode> keys) {
        std::vector<std::string> args = {"tessarine", "--data-dir", data.string(), "--scene", "SceneDemo"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        engine::App app(game::makeGameConfig());
        ASSERT_EQ(app.parse(static_cast<int>(argv.size()), argv.data()), std::nullopt);
        ASSERT_EQ(app.init(), std::nullopt);
        for (SDL_Keycode k : keys) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k;
            SDL_PushEvent(&e);
            ASSERT_EQ(app.iterate(), std::nullopt);
        }
        EXPECT_EQ(app.quit(0), 0);
    };
    auto saved = [&] {
        auto p = engine::readWindowPlace(file);
        EXPECT_TRUE(p) << "no window place was kept";
        return p.value_or(engine::WindowPlace{});
    };
    ASSERT_TRUE(engine::writeWindowPlace(file, {40, 30, 500, 700, true, false}));
    play({SDLK_F11});
    engine::WindowPlace p = saved();
    EXPECT_TRUE(p.fullscreen);
    EXPECT_EQ(std::vector<int>({p.x, p.y, p.w, p.h}), std::vector<int>({40, 30, 500, 700}));
    play({SDLK_a});  // opens full screen again; another key changes nothing
    EXPECT_TRUE(saved().fullscreen) << "the full screen was not given back";
    play({SDLK_F11});
    p = saved();
    EXPECT_FALSE(p.fullscreen);
    EXPECT_EQ(std::vector<int>({p.w, p.h}), std::vector<int>({500, 700}));
    {
        auto store = engine::Store::open((data / "progress.db").string());
        for (const std::string& key : store->keys()) EXPECT_EQ(key.find("window"), std::string::npos) << key;
    }

    // A place on a display that is gone comes back onto the one there is.
    ASSERT_TRUE(engine::writeWindowPlace(file, {-5000, 4000, 500, 2000, true, false}));
    play({});
    p = saved();
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.w, 1024);
    EXPECT_LE(p.y + p.h, 768);
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
}

}  // namespace
