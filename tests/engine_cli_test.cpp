// The built binary as a user and a script drive it: the command line, --check-assets,
// headless automation with its errors, state, inspect and screenshots.

#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/automation.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/world.h"
#include "engine_support.h"
#include "host.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Wraps a string in single quotes so that the shell started by std::system takes it as one word
// with nothing in it expanded. A quote inside closes the string, adds an escaped quote and opens
// the string again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A file that cannot be opened reads as an empty string, so a caller that needs the file to exist
// must check the contents.
std::string readOutput(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The final newline adds no empty line: "a\nb\n" gives two entries and empty text gives none.
// Blank lines in the middle are kept, so the size is the number of lines printed.
Lines linesOf(const std::string& text) {
    Lines out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct Outcome {
    // Stays -1 unless the shell exited normally, so it cannot be mistaken for an exit code, which
    // runs from 0 to 255.
    int code = -1;
    std::string out, err;
    // The script's own error lines (the debug log may add others).
    Lines scriptErrors() const {
        // Searching backwards from position 0 can match only at the start of the line, so a log
        // line that merely quotes the phrase is left out.
        Lines found;
        for (const std::string& l : linesOf(err))
            if (l.rfind("script line ", 0) == 0) found.push_back(l);
        return found;
    }
};

class EngineCli : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_PROCESSES();
        // The process id keeps test processes running at the same time apart, and the counter does
        // the same for the tests within one process.
        static int counter = 0;
        dir_ = fs::temp_directory_path() / ("engine-cli-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Makes dir_ itself on the way. The data folder is not made here, so its presence after a
        // run tells something about that run.
        fs::create_directories(dir_ / "cwd");
    }
    void TearDown() override {
        // With an error code passed in, a folder that cannot be removed throws nothing and does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs the game binary from `cwd` (an empty folder unless told) with the script on its
    // standard input, no asset folder in its environment and a data folder of its own.
    Outcome game(const std::string& args, const std::string& input = "", const fs::path& cwd = {}) {
        // The temporary stream closes at the end of this statement, so the input is wholly on disk
        // before the shell opens it.
        std::ofstream(dir_ / "in") << input;
        // Paths are quoted, but args goes in as it stands: the shell splits it into words, and a
        // caller must quote any path inside it. Relative names in args are looked up from cwd. The
        // fixed --data-dir comes first, so a test can give another one after it.
        const std::string command = "cd " + quoted((cwd.empty() ? dir_ / "cwd" : cwd).string()) +
                                    " && env -u TESSARINE_ASSETS " + env_ + " " + quoted(TESSARINE_BINARY) +
                                    " --data-dir " + quoted((dir_ / "data").string()) + " " + args + " < " +
                                    quoted((dir_ / "in").string()) + " > " + quoted((dir_ / "out").string()) + " 2> " +
                                    quoted((dir_ / "err").string());
        Outcome r;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. When a signal ends the game, the
        // shell usually reports 128 plus the signal's number, such as 139 for signal 11; if the
        // shell itself ends that way, the code is -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readOutput(dir_ / "out");
        r.err = readOutput(dir_ / "err");
        return r;
    }
    // The lone dash makes the game read its script from standard input, which game() connects to
    // the file holding these lines.
    Outcome demo(const std::string& lines) { return game("--headless --scene SceneDemo --script -", lines); }

    // The path is relative to dir_. Missing parent folders are made, and a file already there is
    // replaced.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel) << text;
    }

    fs::path dir_;
    // Placed before the binary's name, so it may hold -u NAME or NAME=value. It stays in force for
    // every later run of the same test, and the next test starts with it empty.
    std::string env_;  // more of `env`'s arguments for the next runs
};

class EngineAutomation : public EngineCli {};

// The bad line is the third of four, after a command and a comment, so the number in the error
// shows that comments are counted. The closing state line would print JSON if the script ran on,
// so empty output shows that it stopped.
TEST_F(EngineAutomation, EachBadLineGivesOneErrorNamingItsLineAndStopsTheScript) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The two upper limits agree: 86400 seconds at 60 frames a second are 5184000 frames, so 86401
    // and 5184001 are the first whole numbers refused. 4294967297 is one more than 2 to the power
    // 32 and would turn into an acceptable 1 if it were cut to 32 bits.
    const Case cases[] = {
        {"wait soon", "'soon' is not a number of seconds"},
        {"wait -1", "'-1' is not a number of seconds"},
        {"frames 2.5", "'2.5' is not a number of frames"},
        {"tap 100", "usage: tap X Y"},
        {"move 1 two", "'1 two' is not a point"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [SECONDS]"},
        {"drag 1 2 3 4 never", "'never' is not a number of seconds"},
        {"press", "usage: press NAME"},
        {"press NoSuchThing", "no active object 'NoSuchThing'"},
        {"press Num", "'Num' matches several active objects: Canvas/List/Content/Item1/Num, "},
        // The third row of the list lies below its clipping rectangle.
        {"press Item9", "the centre of 'Canvas/List/Content/Item9' is covered"},
        {"back now", "usage: back"},
        {"load NoSuchScene", "no scene 'NoSuchScene'"},
        {"load ../panels/GameEnd", "'../panels/GameEnd' is not a scene name"},
        {"wait 1e30", "'1e30' is not a number of seconds from 0 to 86400"},
        {"wait 86401", "'86401' is not a number of seconds"},
        {"frames 4294967297", "'4294967297' is not a number of frames from 0 to 5184000"},
        {"frames 5184001", "'5184001' is not a number of frames"},
        {"drag 1 2 3 4 1e9", "'1e9' is not a number of seconds"},
        {"store pbl lots", "'lots' is not a 32-bit integer"},
        {"store pbl 4294967296", "'4294967296' is not a 32-bit integer"},
        {"state please", "usage: state"},
        {"inspect Nothing", "no object 'Nothing'"},
        {"screenshot /no/such/folder/shot.png", "cannot write '/no/such/folder/shot.png'"},
        {"screenshot full.png", "cannot write 'full.png'"},  // a disk with no room left
        {"screenshot shot.jpg", "a screenshot is written to a name ending in .png or .bmp, not 'shot.jpg'"},
        {"quit now", "usage: quit"},
        {"explode", "unknown command 'explode'"},
    };
    // Opening /dev/full succeeds and writing to it fails for want of space, so this case reaches
    // the write itself, unlike the one whose folder does not exist. The script names the link
    // without a folder, so it must lie in the run's working folder.
    fs::create_symlink("/dev/full", dir_ / "cwd" / "full.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome r = demo(std::string("frames 1\n# a comment line counts too\n") + c.line + "\nstate\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "") << "the script went on after its error";
        const Lines errors = r.scriptErrors();
        // Must stop the test here, because the next line reads the first entry.
        ASSERT_EQ(errors.size(), 1u) << r.err;
        // Compares only the start of the message, so a case may leave out a tail that varies, such
        // as the rest of the list of objects matching 'Num'.
        EXPECT_EQ(errors[0].rfind(std::string("script line 3: ") + c.says, 0), 0u) << errors[0];
    }
}

// Time moves by a fixed step: 60 frames make 1.0 second, and a wait of 0.5 adds 30 frames, giving
// frame 90 at 1.5. The times are compared without a tolerance, so a clock that drifts by rounding
// fails.
TEST_F(EngineAutomation, StateGivesTheExactFrameAndTimeAndWhatIsShowing) {
    const Outcome r = demo("frames 60\nstate\nwait 0.5\nstate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const Lines lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const nlohmann::json s = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(s["frame"], 60) << "the first scene loads in frame 0, zero seconds long";
    EXPECT_EQ(s["time"], 1.0);
    EXPECT_EQ(s["scene"], "SceneDemo");
    EXPECT_TRUE(s["sounds"].is_array());
    EXPECT_TRUE(s["urls"].is_array());
    EXPECT_TRUE(s["store_keys"].is_array());
    for (const char* key : {"track", "playing", "muted", "starts"}) EXPECT_TRUE(s["music"].contains(key)) << key;
    Lines paths;
    for (auto& t : s["texts"]) paths.push_back(t["path"]);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "Canvas/Title"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "Canvas/List/Content/Item8/Num"), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), "Canvas/List/Content/Item9/Num"), paths.end()) << "clipped away";
    const nlohmann::json later = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(later["frame"], 90);
    EXPECT_EQ(later["time"], 1.5);
}

TEST_F(EngineAutomation, InspectDescribesAnObjectOnScreen) {
    const Outcome r = demo("inspect Button\ninspect Button/Text\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const Lines lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // The whole object is compared, so a missing or an extra key fails too. The order of keys does
    // not matter, and 330 equals 330.0.
    EXPECT_EQ(nlohmann::json::parse(lines[0]), nlohmann::json::parse(R"({"path": "Canvas/Button", "active": true,
        "rect": {"x": 330, "y": 785, "w": 420, "h": 150}, "picture": "ui/btn_orange", "color": [1, 1, 1, 1], "text": null})"));
    EXPECT_EQ(nlohmann::json::parse(lines[1])["text"], "Press me");
}

TEST_F(EngineAutomation, ScreenshotWritesTheFrameAsA1080x1920Png) {
    // The second name ends in capitals to show that the case of the ending does not matter when
    // the format is chosen.
    const fs::path shot = dir_ / "shot.png", bmp = dir_ / "shot.BMP";
    const Outcome r = demo("frames 2\nscreenshot " + shot.string() + "\nscreenshot " + bmp.string() + "\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // A PNG file starts with a byte that is not text, followed by these three letters, hence the
    // offset of 1.
    EXPECT_EQ(readOutput(shot).substr(1, 3), "PNG");
    EXPECT_EQ(readOutput(bmp).substr(0, 2), "BM") << "a name ending in .bmp is written as BMP";
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    // Converts to a format whose bytes lie in the order red, green, blue, alpha on any machine,
    // which the pixel reader below relies on. The result is a new surface, so the loaded one can
    // be freed straight after.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    // Rows are pitch bytes apart, which may be more than width times 4. The lambda keeps the
    // surface's pointer, so it must not be called once the surface is freed at the end of the
    // test.
    auto pixel = [s](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The button covers x 330 to 750 and y 785 to 935, as the inspect test gives it, so this point
    // is 30 pixels in from its left edge and halfway down. The bounds are loose enough for shading
    // but still demand orange.
    const auto button = pixel(360, 860);  // the orange button, left of its label
    EXPECT_GT(button[0], 200);
    EXPECT_GT(button[1], 80);
    EXPECT_LT(button[1], 200);
    EXPECT_LT(button[2], 90);
    const auto corner = pixel(20, 20);  // the dark room
    EXPECT_LT(corner[0] + corner[1] + corner[2], 300);
    SDL_FreeSurface(s);
}

// A script saved on another system: a byte-order mark and CRLF line ends.
TEST_F(EngineAutomation, ScriptsWithAByteOrderMarkAndCrlfLineEndsRun) {
    // The # after the mark also ends the last hex escape. A letter from a to f there, such as the
    // f of frames, would be read as part of the escape.
    const Outcome r = demo("\xEF\xBB\xBF# saved elsewhere\r\nframes 2\r\nstate\r\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Parses the whole output as one document, so a second line of output would throw and fail the
    // test.
    EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 2);
}

// Ctrl-C or SIGTERM in the middle of a long wait ends the run at once, cleanly and saved.
TEST_F(EngineAutomation, AStopSignalEndsAHeadlessRunCleanly) {
    for (const char* signal : {"INT", "TERM"}) {
        SCOPED_TRACE(signal);
        // After one second timeout sends the signal, and 30 seconds later it kills a game that has
        // not ended. With --preserve-status it passes on the game's own exit code instead of its
        // usual 124, so a death by INT or TERM would show as 130 or 143, not 0.
        const std::string command = "cd " + quoted((dir_ / "cwd").string()) + " && env -u TESSARINE_ASSETS timeout " +
                                    "--preserve-status -k 30 -s " + signal + " 1 " + quoted(TESSARINE_BINARY) +
                                    " --data-dir " + quoted((dir_ / "data").string()) +
                                    " --headless --scene SceneDemo --script " + quoted((dir_ / "in").string()) +
                                    " > /dev/null 2>&1";
        // The value is stored before the wait begins, so finding it afterwards shows that the
        // interrupted run kept it. The wait is the longest a script may ask for.
        std::ofstream(dir_ / "in") << "store pbl 78\nwait 86400\n";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "ended by the signal, not by the program";
        // Opened only after the game has ended. The fallback of 0 differs from the stored 78, so a
        // lost value cannot pass.
        EXPECT_EQ(engine::Store::open((dir_ / "data" / "progress.db").string())->getInt("pbl", 0), 78);
    }
}

TEST_F(EngineCli, HelpVersionAndBadOptionsAnswerAsAUserExpects) {
    Outcome r = game("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("Usage: tessarine [options]", 0), 0u) << r.out;
    for (const char* option : {"--headless", "--script FILE", "--data-dir DIR", "--cache-dir DIR", "--seed N",
                               "--scene NAME", "--assets DIR", "--check-assets", "--version", "--level N"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    for (const std::string& line : linesOf(r.out)) EXPECT_LE(line.size(), 80u) << "wider than a terminal: " << line;

    // A script that never ends a line (a device) is not read into memory without end.
    r = game("--headless --scene SceneDemo --script /dev/zero");
    // A fault met while the script runs gives 1, while the faults of the command line below give
    // 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script line 1: longer than 65536 characters"), std::string::npos) << r.err;

    r = game("--version");
    EXPECT_EQ(r.code, 0);
    // regex_match must cover the entire output, so this demands exactly one line with three
    // numbers and its newline.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("tessarine [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;

    struct Case {
        const char* args;
        const char* says;
    };
    // The seed's limit is the largest unsigned 32-bit number, 4294967295, and the case tries the
    // next one. The relative names missing.txt and . are looked up in the empty working folder, so
    // the first never exists and the second is a folder.
    for (const Case c :
         {Case{"--frobnicate", "unknown option '--frobnicate'"}, Case{"--seed many", "--seed expects a whole number"},
          Case{"--headless --script", "--script needs a value"},
          Case{"--script x.txt", "--script runs only with --headless"},
          Case{"--headless --scene NoSuchScene", "no scene 'NoSuchScene'"},
          Case{"--headless --scene ../panels/GameEnd", "'../panels/GameEnd' is not a scene name"},
          Case{"--headless --scene SceneDemo --script missing.txt", "cannot read the script 'missing.txt'"},
          Case{"--headless --scene SceneDemo --script .", "the script '.' is a folder"},
          Case{"--headless --seed -1", "--seed expects a whole number, got '-1'"},
          Case{"--headless --seed 4294967296",
               "--seed expects a whole number, got '4294967296' (from 0 to 4294967295)"},
          Case{"--headless --cache-dir /dev/null", "--cache-dir: '/dev/null' is not a folder"},
          Case{"--headless --level 7", "--level needs --scene"}, Case{"--headless --now tomorrow", "--now expects"}}) {
        SCOPED_TRACE(c.args);
        r = game(c.args);
        // A scene that cannot be found gives 2 when it is named here, but 1 when a script's load
        // line names it.
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// The GNU forms of the options, with the same answers as the spaced forms.
TEST_F(EngineCli, OptionsTakeTheirGnuForms) {
    struct Case {
        std::string args;
        int code;
        // An empty string is found in any text, so "" here or in err means that the stream is not
        // checked.
        const char* out;  // found in the standard output
        const char* err;  // found in the standard error
    };
    const std::string other = (dir_ / "other").string();
    // Hides the fixture's demo() within this test, so the runs below call game() and pass the
    // script themselves.
    const std::string demo = "--headless --scene=SceneDemo --script=- ";
    // A lone -- ends the options: with nothing after it the run goes ahead, and a word after it is
    // refused. An empty value after = counts as given but wrong, so the message names what was
    // expected.
    const Case cases[] = {
        {"-h", 0, "Usage: tessarine [options]", ""},
        {"--help", 0, "TESSARINE_ASSETS", ""},
        {"-V", 0, "tessarine ", ""},
        {demo, 0, "\"scene\":\"SceneDemo\"", ""},
        {demo + "--seed=7", 0, "SceneDemo", ""},
        {demo + "--data-dir=" + quoted(other), 0, "SceneDemo", ""},
        {demo + "--", 0, "SceneDemo", ""},
        {demo + "-- stray", 2, "", "unexpected argument 'stray'"},
        {demo + "--seed=many", 2, "", "--seed expects a whole number, got 'many'"},
        {demo + "--seed=", 2, "", "--seed expects a whole number, got ''"},
        {demo + "--data-dir=", 2, "", "--data-dir needs a folder"},
        {demo + "--cache-dir=", 2, "", "--cache-dir needs a folder"},
        {"--headless=yes", 2, "", "--headless takes no value"},
        {"-V=1", 2, "", "unknown option '-V=1'"},
        {"--frobnicate=1", 2, "", "unknown option '--frobnicate'"},
        {"--headless --now=tomorrow", 2, "", "--now expects \"YYYY-MM-DD HH:MM\", got 'tomorrow'"},
        {"-x", 2, "", "unknown option '-x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Every case gets the same script on standard input; those that answer or fail at once
        // have no use for it.
        const Outcome r = game(c.args, "state\n");
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // game() has already passed a --data-dir of its own, so this also shows that the later one
    // wins.
    EXPECT_TRUE(fs::exists(dir_ / "other" / "progress.db")) << "--data-dir=DIR keeps progress in DIR";
}

// Without a display the window would be drawn off screen, unseen, at full speed. Such a start
// leaves nothing behind: no data folder, no progress file.
TEST_F(EngineCli, WithNoDisplayTheWindowedGameSaysSoAndPointsToHeadless) {
    // SDL_VIDEODRIVER is cleared as well as the two displays, because a driver named there, such
    // as SDL's dummy one, could open a window without any display.
    env_ = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    fs::remove_all(dir_ / "data");
    Outcome r = game("--scene SceneDemo");
    EXPECT_EQ(r.code, 1);
    // The whole error output is compared, so a further line, even a harmless log line, fails the
    // test.
    EXPECT_EQ(linesOf(r.err), (Lines{"tessarine: no display to open a window on; use --headless to run without one"}));
    // Checked before the headless run below, which is given the same data folder.
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "a start with no window made its data folder";
    r = game("--headless --scene SceneDemo --script -", "state\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "SceneDemo");
}

TEST_F(EngineCli, FindsItsAssetsWhenStartedFromAnotherFolder) {
    // An empty working folder rules out assets found by a relative path, and game() also clears
    // the variable that could name their folder.
    ASSERT_TRUE(fs::is_empty(dir_ / "cwd"));
    const Outcome r = game("--headless --scene SceneDemo --script -", "state\n", dir_ / "cwd");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "SceneDemo");
}

TEST_F(EngineCli, CheckAssetsPassesTheGamesOwnAssets) {
    const Outcome r = game("--check-assets");
    EXPECT_EQ(r.code, 0) << r.out;
    // The space in front matters: without it "10 faults" would match as well.
    EXPECT_NE(r.out.find(" 0 faults"), std::string::npos) << r.out;
}

TEST_F(EngineCli, CheckAssetsReportsEveryFaultOfABrokenFolder) {
    write("assets/settings.json", "{}");
    write("assets/scenes/Broken.json",
          R"({"name": "Broken", "children": [{"name": "Knob", "components": [{"type": "Gizmo"}]}]})");
    // The handler is reported although its target does not exist either, so the message expected
    // below concerns the call.
    write(
        "assets/p/Dangling.json",
        R"({"name": "Dangling", "components": [{"type": "Button", "onClick": {"target": "Ghost", "call": "Button.none"}}]})");
    write("assets/scenes/Torn.json", R"({"name": "Torn", )");
    write("assets/ui/words.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><text>hi</text></svg>)");
    // This picture and the Fine template using it are sound. They are the counterexample: the
    // checker must say nothing about them while it reports their neighbours.
    write(
        "assets/ui/fine.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#f08a05"/></svg>)");
    write("assets/p/Fine.json", R"({"name": "Fine", "components": [{"type": "Image", "picture": "ui/fine"}]})");
    write("assets/scenes/Holder.json",
          R"({"name": "Holder", "children": [{"name": "Slot", "template": "p/Dangling"}]})");
    // Files cut short, as a copy that ran out of room leaves them: the rest of each is never drawn or heard.
    auto cut = [this](const std::string& real, const std::string& rel, double part) {
        const std::string whole = readOutput(fs::path(TESSARINE_SOURCE_ASSETS) / real);
        write(rel, whole.substr(0, static_cast<size_t>(whole.size() * part)));
    };
    cut("i/gs21_outline.svg", "assets/ui/cut.svg", 0.9);
    cut("fonts/Quicksand-Bold.ttf", "assets/fonts/cut.ttf", 0.99);
    cut("audio/mSoundPass.wav", "assets/audio/cut.wav", 0.5);
    cut("audio/music.ogg", "assets/audio/cut.ogg", 0.9);

    const Outcome r = game("--check-assets --assets " + quoted((dir_ / "assets").string()));
    EXPECT_EQ(r.code, 1);
    const Lines out = linesOf(r.out);
    // Only the start of each line is matched, which leaves open details such as the table of the
    // font that is cut.
    for (const char* fault :
         {"ui/cut.svg: cut short: the <svg> element is never closed", "fonts/cut.ttf: cut short: table ",
          "audio/cut.wav: cannot be read as a WAV sound", "audio/cut.ogg: cut short"})
        EXPECT_TRUE(
            std::any_of(out.begin(), out.end(), [fault](const std::string& l) { return l.rfind(fault, 0) == 0; }))
            << fault << "\n"
            << r.out;
    // Each fault once, though the holder shows the dangling template's fault again.
    for (const char* fault :
         {"scenes/Broken.json: object 'Broken/Knob': unknown component type 'Gizmo'",
          "p/Dangling.json: object 'Dangling', Button: field 'onClick': unknown handler 'Button.none'",
          "scenes/Torn.json: not valid JSON"})
        EXPECT_EQ(std::count(out.begin(), out.end(), fault), 1) << fault << "\n" << r.out;
    EXPECT_NE(r.out.find("ui/words.svg: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Fine"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("fine.svg"), std::string::npos) << r.out;
    // The newline in front keeps 110 files from passing as 10, and the digit pattern refuses a
    // count of 0 faults.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\\n10 files checked, [1-9][0-9]* faults\\n$"))) << r.out;

    // A folder that is not there is no folder with nothing wrong in it.
    const Outcome none = game("--check-assets --assets " + quoted((dir_ / "nowhere").string()));
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.out.find("nowhere/: no folder of assets there"), std::string::npos) << none.out;
}

// Each level template is built on its own and its puzzle checks its data: a short answer
// list, an answer naming a light that is not there, a wheel shown in another colour than it
// starts in. The templates themselves load without a fault.
TEST_F(EngineCli, CheckAssetsNamesTheDataFaultsOfEveryLevel) {
    const Outcome r = game("--check-assets --assets " + quoted(TESSARINE_SOURCE_DIR "/tests/data/broken_levels"));
    EXPECT_EQ(r.code, 1);
    // Compares the full list, so the order of the faults counts and an unexpected one fails. In
    // the second, an answer of 2 is out of range because the only valid indices are 0 and 1.
    EXPECT_EQ(linesOf(r.out),
              (Lines{"p/GS3.json: object 'GS3', GS3: field 'arrAnswer': has 1 entry, needs 2",
                     "p/GS16.json: object 'GS16', GS16: field 'arrAnswer[1]': 2 is outside 0..1",
                     "p/GS54.json: object 'GS54', GS54: field 'arrImg[1]': shows 'i/on' but starts as 'i/off'",
                     "5 files checked, 3 faults"}))
        << r.out;
}

// Pictures the rasteriser cannot take and a level that holds the level scene are named by
// --check-assets; played, the level is shown once and the game goes on.
TEST_F(EngineCli, PicturesAndLevelsThatWouldBringTheGameDownAreNamed) {
    write("assets/settings.json", "{}");
    write("assets/scenes/SceneGames.json", R"({"name": "SceneGames"})");
    write("assets/p/GS9.json", R"({"name": "GS9", "children": [{"name": "Again", "template": "scenes/SceneGames"}]})");
    write("assets/i/huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100000 100000"/>)");
    // 1e39 is beyond the largest float, about 3.4e38, so it is refused as a number before any
    // comparison with the limit of 4096.
    write("assets/i/over.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e39 5"/>)");
    write("assets/i/empty.svg", "");
    const Outcome r = game("--check-assets --assets " + quoted((dir_ / "assets").string()));
    EXPECT_EQ(r.code, 1);
    for (const char* fault :
         {"p/GS9.json: holds the level scene (scenes/SceneGames)",
          "i/huge.svg: viewBox '0 0 100000 100000' is larger than 4096 on a side",
          "i/over.svg: viewBox width '1e39' is not a number in range", "i/empty.svg: no <svg> element"})
        EXPECT_NE(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;

    // The game's own assets with level 1 replaced by one that holds the level scene.
    const fs::path real = TESSARINE_SOURCE_DIR "/assets", copy = dir_ / "game";
    // The p folder must be a real one, not a link, because a file is replaced in it. Written
    // through a linked folder, the new GS1.json would land in the source tree.
    fs::create_directories(copy / "p");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "p") fs::create_symlink(e.path(), copy / e.path().filename());
    // GS1.json is left out for the same reason: opening a link for writing would overwrite the
    // real asset it points to. Removing the test's folder afterwards deletes the links, not their
    // targets.
    for (const auto& e : fs::directory_iterator(real / "p"))
        if (e.path().filename() != "GS1.json") fs::create_symlink(e.path(), copy / "p" / e.path().filename());
    write("game/p/GS1.json", R"({"name": "GS1", "children": [{"name": "Again", "template": "scenes/SceneGames"}]})");
    const Outcome played =
        game("--headless --scene SceneGames --level 1 --assets " + quoted(copy.string()) + " --script -",
             "frames 3\nstate\n");
    // Exit code 0 together with the message checked next shows that the nesting is reported but
    // does not end the run.
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.err.find("template 'p/GS1' is instantiated inside itself"), std::string::npos) << played.err;
}

// What a script sees of the runtime, without a separate process.
class EngineState : public enginetest::EngineTest {};

// Each text left out fails for a different reason: it is empty, fully transparent, under an
// inactive parent, far beside the canvas or clipped away. The list reaches 100 units above and
// below its centre, while the clipped row spans 350 to 450 below it. The expected array also fixes
// the order, which is that of the tree.
TEST_F(EngineState, TextsListOnlyWhatAPlayerCanRead) {
    addTree(R"({"name": "Canvas", "size": [1080, 1920], "children": [
        {"name": "Shown", "size": [400, 100], "components": [{"type": "Text", "text": "hello"}]},
        {"name": "Empty", "components": [{"type": "Text", "text": ""}]},
        {"name": "Clear", "components": [{"type": "Text", "text": "ghost", "color": [1, 1, 1, 0]}]},
        {"name": "Hidden", "active": false, "children": [{"name": "Deep", "components": [{"type": "Text", "text": "deep"}]}]},
        {"name": "Away", "pos": [2000, 0], "components": [{"type": "Text", "text": "far"}]},
        {"name": "List", "size": [400, 200], "clip": true, "children": [
            {"name": "Below", "pos": [0, -400], "size": [400, 100], "components": [{"type": "Text", "text": "clipped"}]},
            {"name": "Row", "size": [400, 100], "components": [{"type": "Text", "text": "in the list"}]}]}]})");
    firstFrame();
    const nlohmann::json texts = engine::Automation::state(engine::AppConfig{})["texts"];
    EXPECT_EQ(texts, nlohmann::json::parse(R"([{"path": "Canvas/Shown", "text": "hello"},
                                               {"path": "Canvas/List/Row", "text": "in the list"}])"));
}

TEST_F(EngineState, InspectPrefersActiveObjectsAndBoundsTurnedOnes) {
    addTree(R"({"name": "Canvas", "size": [1080, 1920], "children": [
        {"name": "A", "active": false, "children": [{"name": "Tip", "components": [{"type": "Text", "text": "first", "color": "#ff000080"}]}]},
        {"name": "B", "children": [{"name": "Tip", "components": [{"type": "Text", "text": "second"}]}]},
        {"name": "Turned", "size": [100, 200], "rotation": 90, "components": [{"type": "Image"}]}]})");
    firstFrame();
    // The inactive Tip under A comes first in the tree, so taking the first match would give the
    // wrong one. Naming A/Tip below still reaches it.
    EXPECT_EQ(engine::Automation::inspect("Tip")["path"], "Canvas/B/Tip");
    const nlohmann::json hidden = engine::Automation::inspect("A/Tip");
    EXPECT_EQ(hidden["active"], false) << "active means active in the whole chain";
    EXPECT_EQ(hidden["text"], "first");
    // The last two hex digits of the colour are its alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(hidden["color"][3].get<float>(), 128 / 255.0f, 1e-4);
    // A quarter turn makes the 100 by 200 picture 200 wide and 100 high. Centred on (540, 960),
    // its top-left corner is at 540 - 100 = 440 and 960 - 50 = 910.
    EXPECT_EQ(engine::Automation::inspect("Turned")["rect"],
              nlohmann::json::parse(R"({"x": 440, "y": 910, "w": 200, "h": 100})"));
    EXPECT_TRUE(engine::Automation::inspect("Tipp").is_null());
}

class EngineDrawing : public enginetest::EngineTest {};

// A new scene's pictures are made side by side before its first frame; they must come out
// exactly as when each is made alone at its first draw.
TEST_F(EngineDrawing, PicturesMadeAheadTogetherDrawAsPicturesMadeOneByOne) {
    useRealAssets();
    engine::world().loadScene("SceneDemo");
    firstFrame();
    const fs::path ahead = assets_ / "ahead.png", alone = assets_ / "alone.png";
    ASSERT_TRUE(engine::saveScreenshot(ahead.string()));
    // Drops the pictures made ahead, so the next screenshot has to make each one again as it draws
    // it. No frame is stepped in between, so both shots show the same moment.
    engine::resources().clear();
    ASSERT_TRUE(engine::saveScreenshot(alone.string()));
    const std::string a = readOutput(ahead), b = readOutput(alone);
    // Files that were never written would read as two equal empty strings, so the size is checked
    // first.
    EXPECT_GT(a.size(), 10000u);
    // Compared as a plain condition, so a failure prints the short message and not the bytes of
    // both pictures.
    EXPECT_TRUE(a == b) << "the frames differ";
}

}  // namespace
