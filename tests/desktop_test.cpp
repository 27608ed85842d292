// The game as a desktop user installs and starts it: the user's data and config folders, the
// progress an older build left one folder deeper, and the settings read from each place.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/assets.h"
#include "engine/platform.h"
#include "engine/store.h"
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
        const std::string command = "cd " + home_.string() + " && env -u TESSARINE_ASSETS -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" +
                                    home_.string() + " " + env + " " TESSARINE_BINARY +
                                    " --headless --scene SceneDemo --script - <<< state > out 2> err";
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
        if (before[i]) setenv(saved[i], before[i]->c_str(), 1);
        else unsetenv(saved[i]);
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

}  // namespace
