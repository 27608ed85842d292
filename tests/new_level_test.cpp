// A level is its template, its solution and its art, and nothing else: a copy of the game's
// assets where level 54's template is copied as p/GS55.json (and its solution as GS55.txt)
// has 55 levels, lists 55 in the pause panel, sells the copied template's hint and is played
// to its win; --check-assets passes it, and names each fault of a broken copy: no hint, a
// hint picture that does not exist, no solution.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets.h"
#include "engine/resources.h"
#include "game/level/games_btn_level.h"
#include "game/level/level.h"
#include "host.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;
using CG = game::ControlGames;

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// A folder of links to what `from` holds.
void linkEach(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) fs::create_symlink(e.path(), to / e.path().filename());
}

class NewLevelTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        static int counter = 0;
        dir_ = fs::temp_directory_path() / ("new-level-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // The game's assets and solutions beside each other as in the source tree: a copy of
        // the assets (--check-assets reads the folder as it is), links to the solutions.
        fs::create_directories(dir_);
        fs::copy(TESSARINE_SOURCE_ASSETS, dir_ / "assets", fs::copy_options::recursive);
        linkEach(TESSARINE_SOURCE_DIR "/tests/solutions", dir_ / "tests" / "solutions");
        // The walk-through: copy a level's template under the next number and its solution.
        std::string level = readText(dir_ / "assets/p/GS54.json");
        const std::string name = "\"name\": \"GS54\"";
        level.replace(level.find(name), name.size(), "\"name\": \"GS55\"");
        writeText(dir_ / "assets/p/GS55.json", level);
        fs::copy_file(dir_ / "tests/solutions/GS54.txt", dir_ / "tests/solutions/GS55.txt");
        useCopy();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
        engine::resources().clear();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void useCopy() {
        engine::setAssetRoot((dir_ / "assets").string());
        engine::resources().clear();
    }

    // --check-assets on the copy: its exit code and its report.
    std::pair<int, std::string> checkAssets() {
        const fs::path out = dir_ / "out";
        const std::string command = std::string("'") + TESSARINE_BINARY + "' --data-dir '" + (dir_ / "data").string() +
                                    "' --check-assets --assets '" + (dir_ / "assets").string() + "' > '" +
                                    out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(out)};
    }
    // The copied template with `from` written as `to`.
    void rewriteLevel(const std::string& from, const std::string& to) {
        const fs::path p = dir_ / "assets/p/GS55.json";
        std::string level = readText(p);
        ASSERT_NE(level.find(from), std::string::npos) << from;
        level.replace(level.find(from), from.size(), to);
        writeText(p, level);
    }

    fs::path dir_;
};

TEST_F(NewLevelTest, ACopiedTemplateIsTheNextLevel) {
    EXPECT_EQ(game::Level::count(), 55);
    EXPECT_STREQ(game::Level::hintText(55), "Mixed 2 colors.");

    // Listed in the pause panel, its button numbered.
    open("SceneGames", 55);
    EXPECT_EQ(text("Canvas/Hud/Level"), "Lv: 55");
    script("press BtnPause");
    engine::Object* content = find("PanelPause/Panel/List/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->children().size(), 55u);
    engine::Object* button = find("PanelPause/Panel/List/Content/Level" + game::GamesBtnLevel::levelLabel(55));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->find("Number")->getComponent<engine::Text>()->text, "55");

    // Its hint bought in the hint panel, then the level won by its solution.
    restart();
    engine::store().setInt("pbl", 50);
    engine::store().save();
    open("SceneGames", 55);
    script("press Hud/BtnHint\npress BtnBuyHint");
    EXPECT_NE(state()["texts"].dump().find("\"Mixed 2 colors.\""), std::string::npos);
    script("press PanelHint/Panel/BtnClose\n" + readText(dir_ / "tests/solutions/GS55.txt"));
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);

    SKIP_WITHOUT_PROCESSES();
    const auto [code, report] = checkAssets();
    EXPECT_EQ(code, 0) << report;
    EXPECT_NE(report.find(" 0 faults"), std::string::npos) << report;
}

TEST_F(NewLevelTest, CheckAssetsNamesWhatTheLevelLacks) {
    SKIP_WITHOUT_PROCESSES();
    struct Case {
        const char* what;
        std::string from, to;
        bool solution;
        const char* fault;
    };
    const Case cases[] = {
        {"no hint", R"({"type": "Level", "hint": "Mixed 2 colors."})", R"({"type": "Level"})", true,
         "p/GS55.json: object 'GS55', Level: field 'hint': the level has no hint"},
        {"no Level at all", R"(,
    {"type": "Level", "hint": "Mixed 2 colors."})",
         "", true, "p/GS55.json: object 'GS55': has no hint"},
        {"a hint picture that is not there", R"("hint": "Mixed 2 colors.")", R"("hintPicture": "i/h55")", true,
         "p/GS55.json: object 'GS55', Level: field 'hintPicture': no picture 'i/h55'"},
        {"no solution", "", "", false, "p/GS55.json: has no solution: tests/solutions/GS55.txt is missing"},
    };
    const std::string level = readText(dir_ / "assets/p/GS55.json");
    for (const Case& c : cases) {
        writeText(dir_ / "assets/p/GS55.json", level);
        if (!c.from.empty()) rewriteLevel(c.from, c.to);
        const fs::path solution = dir_ / "tests/solutions/GS55.txt";
        if (!c.solution) fs::remove(solution);
        const auto [code, report] = checkAssets();
        EXPECT_EQ(code, 1) << c.what << "\n" << report;
        EXPECT_NE(report.find(c.fault), std::string::npos) << c.what << "\n" << report;
        if (!c.solution) fs::copy_file(dir_ / "tests/solutions/GS54.txt", solution);
    }
}

}  // namespace
