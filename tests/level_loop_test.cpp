// The level loop: stored progress and its transitions, the sound controller, the level
// scene's display and win sequence, the door, and level 1's swipe lock.

#include "engine/scroll.h"
#include "game/level/game_general.h"
#include "game/level/level.h"
#include "game/puzzles/swipe_lock.h"
#include "support.h"

using game::ControlAudio;
using game::ControlData;
using game::ControlGames;
using CG = game::ControlGames;

namespace {

class ProgressTest : public testsupport::GameTest {};

TEST_F(ProgressTest, FreshStoreHasDefaults) {
    EXPECT_EQ(ControlData::getLevelStatus(1), CG::LEVEL_PLAY);
    EXPECT_EQ(ControlData::getLevelStatus(2), CG::LEVEL_LOCK);
    // With nothing stored, 52 is the IQ that every count of wins builds on. The same call also
    // works out the current level, so mLevel is checked only after it.
    ControlData::mLoadIQ();
    EXPECT_EQ(ControlData::inIQ, 52);
    EXPECT_EQ(CG::mLevel, 1);
    ControlData::mLoadCoin();
    EXPECT_EQ(ControlData::inCoin, 5);
    EXPECT_EQ(ControlData::GetRate(), 0);
}

// Every row of the transition table: the status before, the operation, the status after,
// and whether anything was written.
TEST_F(ProgressTest, StatusTransitions) {
    enum Op { Win, Skip, Hint, Unlock };
    // The statuses are written as bare numbers so that the table pins the stored values
    // themselves. By its rows, a hint on an unplayed level leaves 3 and a skip leaves 4; a win
    // from either gives 5, while a win from 0 or 1 gives 6. A hint on a 6 makes it 7, and no row
    // lowers a 5, 6 or 7.
    struct Row {
        int before;
        Op op;
        int after;
        bool winResult;
    };
    // winResult is true only where the win changes the status: a level already at 5, 6 or 7
    // reports false when won again.
    const Row rows[] = {
        {0, Win, 6, true},   {1, Win, 6, true},     {3, Win, 5, true},     {4, Win, 5, true},     {5, Win, 5, false},
        {6, Win, 6, false},  {7, Win, 7, false},    {0, Skip, 4, false},   {1, Skip, 4, false},   {3, Skip, 4, false},
        {4, Skip, 4, false}, {5, Skip, 5, false},   {6, Skip, 6, false},   {7, Skip, 7, false},   {0, Hint, 3, false},
        {1, Hint, 3, false}, {6, Hint, 7, false},   {3, Hint, 3, false},   {4, Hint, 4, false},   {5, Hint, 5, false},
        {7, Hint, 7, false}, {0, Unlock, 1, false}, {1, Unlock, 1, false}, {4, Unlock, 4, false}, {6, Unlock, 6, false},
    };
    for (const Row& r : rows) {
        engine::setStore(engine::Store::open(""));
        // "pbh" followed by the level number is the key of that level's status.
        engine::store().setInt("pbh7", r.before);
        engine::store().save();
        // setLevelUnlock takes no level and works on the current one, so without this line the
        // Unlock rows would act on some other level than 7.
        CG::mLevel = 7;
        // Only a win gives a result. For the other operations this stays false, which is why their
        // rows all expect false.
        bool result = false;
        switch (r.op) {
            case Win:
                result = ControlData::setLevelStatusWin(7);
                break;
            case Skip:
                ControlData::setLevelStatusSkip(7);
                break;
            case Hint:
                ControlData::setLevelStatusHint(7);
                break;
            case Unlock:
                ControlData::setLevelUnlock();
                break;
        }
        EXPECT_EQ(ControlData::getLevelStatus(7), r.after) << "from " << r.before << " by op " << r.op;
        EXPECT_EQ(result, r.winResult) << "from " << r.before << " by op " << r.op;
    }
    // Past the last level the current level comes back to the last and nothing is written.
    engine::setStore(engine::Store::open(""));
    CG::mLevel = game::Level::count() + 1;
    ControlData::setLevelUnlock();
    EXPECT_EQ(CG::mLevel, game::Level::count());
    // An empty key list also rules out a status written for the level past the end, which a check
    // of mLevel alone would not show.
    EXPECT_TRUE(engine::store().keys().empty());
}

TEST_F(ProgressTest, IqAndCurrentLevelFromMixedProgress) {
    // Six perfect wins at two points each: 52 + 6 * 2 = 64. The skipped level 7 and the unfinished
    // level 8 add nothing, and 8 becomes the current level because 7 is already passed.
    for (int l = 1; l <= 6; ++l) engine::store().setInt("pbh" + std::to_string(l), CG::LEVEL_WIN_PERFECT);
    engine::store().setInt("pbh7", CG::LEVEL_SKIP);
    engine::store().setInt("pbh8", CG::LEVEL_PLAY);
    engine::store().save();
    ControlData::mLoadIQ();
    EXPECT_EQ(ControlData::inIQ, 64);
    EXPECT_EQ(CG::mLevel, 8);
    // A perfect win with a hint bought afterwards still counts two.
    ControlData::setLevelStatusHint(3);
    // The IQ is counted again from the stored statuses. Without this second load the 64 below
    // could simply be left over from the first.
    ControlData::mLoadIQ();
    EXPECT_EQ(ControlData::inIQ, 64);
}

TEST_F(ProgressTest, CoinsAreStoredAtOnce) {
    ControlData::inCoin = 50;
    ControlData::addCoins(-45);
    EXPECT_EQ(ControlData::inCoin, 5);
    // The fallback of -1 matters: 5 is also what a fresh store gives for coins, so a key that was
    // never written must not read as a pass. No save is called here either; addCoins has to write
    // by itself.
    EXPECT_EQ(engine::store().getInt("pbl", -1), 5);
}

class SoundTest : public testsupport::GameTest {};

TEST_F(SoundTest, TogglesMuteAndStoreTheFlags) {
    open("SceneGames", 1);
    ControlAudio* audio = ControlAudio::get();
    ASSERT_NE(audio, nullptr);
    audio->mSoundButton();
    // sounds() returns what has played since it was last read and empties the list, so each check
    // covers only the calls after the previous one. Tests also call it bare to throw away sounds
    // they don't care about.
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    audio->btnSound();
    EXPECT_EQ(ControlAudio::inSound, 0);
    EXPECT_EQ(engine::store().getInt("pbf", -1), 0);
    audio->mSoundPass();
    EXPECT_TRUE(sounds().empty());
    // Sound and music have separate flags, pbf and pbd: with effects off the music still plays,
    // and further down effects come back while the music stays muted.
    EXPECT_FALSE(state()["music"]["muted"].get<bool>());
    audio->btnMusic();
    EXPECT_EQ(engine::store().getInt("pbd", -1), 0);
    EXPECT_TRUE(state()["music"]["muted"].get<bool>());
    audio->btnSound();
    audio->mSoundNumber();
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundNumber"});
}

TEST_F(SoundTest, MusicStartsMutedAfterARestartWithMusicOff) {
    // The flag has to be in the store before the scene opens, since this test is about the state
    // the music starts in, not about a later toggle.
    engine::store().setInt("pbd", 0);
    engine::store().save();
    open("SceneGames", 1);
    EXPECT_TRUE(state()["music"]["muted"].get<bool>());
    EXPECT_EQ(ControlAudio::inMusic, 0);
}

TEST_F(SoundTest, ReenteringScenesKeepsOneControllerAndTheMusic) {
    open("SceneGames", 1);
    ControlAudio* first = ControlAudio::get();
    script("load SceneGames\nload SceneGames");
    EXPECT_EQ(ControlAudio::get(), first);
    // The count of starts stays at 1 over both loads, so the music ran on and was not begun again.
    EXPECT_EQ(state()["music"]["starts"].get<int>(), 1);
    // A second copy (its scene entered again) removes itself before doing anything.
    engine::world().instantiate("boot/audio", nullptr);
    frames(1);
    EXPECT_EQ(ControlAudio::get(), first);
    EXPECT_EQ(objectsWith<ControlAudio>(), 1);
}

// Both helpers look their object up at each call, so they follow the scene loaded at that moment,
// even in a test that loads it afresh inside a loop. panel() finds the end panel while it is still
// inactive, which the timing tests depend on.
class LevelSceneTest : public testsupport::GameTest {
protected:
    game::GameGeneral* shell() { return game::GameGeneral::mGames.get(); }
    engine::Object* panel() { return find("Canvas/EndGames"); }
};

TEST_F(LevelSceneTest, ShowsTheDisplayAndCreatesTheLevel) {
    ControlData::inCoin = 120;
    engine::store().setInt("pbl", 120);
    engine::store().save();
    open("SceneGames", 1);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    auto texts = state()["texts"].dump();
    // The quotes are part of the search, so a label must match whole: 120 inside a longer number
    // would not count.
    EXPECT_NE(texts.find("\"Lv: 1\""), std::string::npos);
    EXPECT_NE(texts.find("\"120\""), std::string::npos);
    EXPECT_NE(texts.find("\"52\""), std::string::npos);
    ASSERT_NE(shell()->puzzleObject(), nullptr);
    EXPECT_EQ(shell()->puzzleObject()->templatePath, "p/GS1");
    EXPECT_EQ(shell()->puzzleObject()->parent()->name, "Level");
}

TEST_F(LevelSceneTest, CoinCounterMovesOneCoinPerFrame) {
    engine::store().setInt("pbl", 120);
    engine::store().save();
    open("SceneGames", 1);
    EXPECT_EQ(shell()->displayedCoins(), 120);
    ControlData::addCoins(-45);
    // The store holds 120 - 45 = 75 at once, while the display walks there: 119 after one frame,
    // 75 after 45. The three frames that follow show that it stops there, and adding 2 shows that
    // it climbs by one a frame as well.
    EXPECT_EQ(engine::store().getInt("pbl", 0), 75);
    frames(1);
    EXPECT_EQ(shell()->displayedCoins(), 119);
    frames(44);
    EXPECT_EQ(shell()->displayedCoins(), 75);
    frames(3);
    EXPECT_EQ(shell()->displayedCoins(), 75);
    ControlData::addCoins(2);
    frames(1);
    EXPECT_EQ(shell()->displayedCoins(), 76);
}

TEST_F(LevelSceneTest, DisplayButtonsAreDeadAndSilentAfterTheWin) {
    open("SceneGames", 1);
    script("press BtnPause");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    // The first press opened this panel. It is shut by hand so that the check below can tell
    // whether a press after the win opens it again.
    find("Canvas/PanelPause")->setActive(false);
    CG::sendGameWin();
    // Drops the win's own sound, leaving the list to the four presses.
    sounds();
    for (auto* b : {"BtnPause", "BtnHint", "BtnCoins", "BtnShop"}) script(std::string("press ") + b);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(find("Canvas/PanelPause")->activeSelf());
    EXPECT_FALSE(find("Canvas/PanelHint")->activeSelf());
    EXPECT_FALSE(find("Canvas/PanelCoins")->activeSelf());
    frames(2);
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
}

// The panel appears 1.0 + 0.8 + 0.2 n + 0.8 s after the win report.
TEST_F(LevelSceneTest, WinSequenceTimes) {
    for (int fireworks : {0, 1, 3}) {
        freshLevelScene();
        // This must come before the win report, as the sequence's length depends on the size of
        // this list.
        shell()->arrFireWork.resize(static_cast<size_t>(fireworks));
        const long winFrame = engine::world().frame();
        CG::sendGameWin();
        EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundPass"});
        // At 60 frames a second this gives 156 frames without fireworks, 168 with one and 192 with
        // three.
        const int panelFrames = 156 + 12 * fireworks;  // (2.6 + 0.2 n) * 60
        frames(59);
        EXPECT_TRUE(sounds().empty());
        frames(1);
        EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoor"}) << fireworks;
        // The frames already run are taken off, less one more: with no fireworks 156 - 60 - 1 =
        // 95, which stops on the last frame before the panel. The next single frame must show it,
        // so a delay wrong by one frame either way fails.
        frames(panelFrames - 60 - 1);
        EXPECT_FALSE(panel()->activeSelf()) << fireworks;
        frames(1);
        EXPECT_TRUE(panel()->activeSelf()) << fireworks << " fireworks, frame " << engine::world().frame() - winFrame;
    }
}

// With the authored fireworks, Next can be pressed within 5.0 s of the win, and the panel
// is never an empty box on its way there: its rays fill it from the frame it shows.
TEST_F(LevelSceneTest, NextIsPressableWithinFiveSecondsOfTheWin) {
    open("SceneGames", 1);
    const long winFrame = engine::world().frame();
    CG::sendGameWin();
    engine::Object* next = find("Canvas/EndGames/Panel/Next/BtnNext");
    engine::Object* rays = find("Canvas/EndGames/Panel/Rays");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(rays, nullptr);
    while (!panel()->activeSelf() && engine::world().frame() - winFrame < 600) frames(1);
    // The wait above gives up after 600 frames, so a panel that never comes fails here instead of
    // hanging the test.
    ASSERT_TRUE(panel()->activeSelf());
    while (!next->activeInHierarchy() && engine::world().frame() - winFrame < 600) {
        frames(1);
        EXPECT_GE(rays->scale.x, 0.9f) << "frame " << engine::world().frame() - winFrame;
    }
    // 300 frames are the 5.0 s. With three fireworks the panel takes 192 of them, which leaves 108
    // for Next to appear.
    EXPECT_LE(engine::world().frame() - winFrame, 300) << "Next shown at frame " << engine::world().frame() - winFrame;
    sounds();
    script("press BtnNext");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
}

// The padlocks of levels 1 and 31 spring open at the win, as the door starts to open.
TEST_F(LevelSceneTest, PadlockOpensAtTheWin) {
    struct Case {
        int level;
        const char* lock;
        const char* shut;
        const char* open;
    };
    const Case cases[] = {{1, "GS1/Lock", "i/wh_padlock_keyhole", "i/wh_padlock_keyhole_open"},
                          {31, "GS31/Padlock", "i/wh_padlock", "i/wh_padlock_open"}};
    for (const Case& c : cases) {
        startLevel(c.level);
        frames(1);
        // The shut picture is checked first, so a lock drawn open from the start cannot pass.
        EXPECT_EQ(picture(c.lock), c.shut) << c.level;
        script(testsupport::solution(c.level));
        EXPECT_EQ(CG::inStatus, CG::GAMES_WIN) << c.level;
        EXPECT_EQ(picture(c.lock), c.open) << c.level;
    }
}

TEST_F(LevelSceneTest, ASecondWinReportDoesNothing) {
    open("SceneGames", 1);
    CG::sendGameWin();
    sounds();
    CG::sendGameWin();
    EXPECT_TRUE(sounds().empty());
    frames(60);
    // Both reports fell on the same frame, so a second sequence would sound its door at this frame
    // too. Comparing the whole list catches the double.
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoor"});
    frames(130);  // to just before the panel's 3.2 s with three fireworks
    EXPECT_TRUE(sounds().empty());
    // 60 + 130 = 190 frames have passed and the panel is due at 192, so ten more are enough to
    // take the test past it.
    frames(10);
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoorCoins"}) << "one panel, one reveal";
}

TEST_F(LevelSceneTest, DoorNarrowsAndIsRemoved) {
    open("SceneGames", 1);
    game::ObjDoor* door = shell()->mDoor.get();
    ASSERT_NE(door, nullptr);
    // Half a second is 30 frames, the 30 in the widths expected below. Both times are set before
    // open() so that the door starts from them.
    door->mTimeOpen = 0.5f;
    door->mTimeUpdate = 0.5f;
    engine::Object* doorObject = &door->object();
    door->open();
    for (int f = 1; f < 30; ++f) {
        frames(1);
        // mDoor goes empty once the door is removed, and doorObject is a plain pointer that does
        // not. The test must therefore stop here before it reads the scale of a removed object.
        ASSERT_TRUE(shell()->mDoor) << "removed early at frame " << f;
        // The width falls evenly: 29/30 after one frame, one half after 15. The height stays at
        // exactly 1.
        EXPECT_NEAR(doorObject->scale.x, (30 - f) / 30.0f, 1e-4) << f;
        EXPECT_EQ(doorObject->scale.y, 1.0f);
    }
    frames(1);
    EXPECT_FALSE(shell()->mDoor);
}

// The lock and its bar are kept as plain pointers into the loaded scene, so a test that loads the
// scene again must look them up afresh.
class SwipeLockTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
        lock = find("GS1")->getComponent<game::SwipeLock>();
        bar = lock->bar.get();
    }
    game::SwipeLock* lock = nullptr;
    engine::Scrollbar* bar = nullptr;
};

TEST_F(SwipeLockTest, WinsOnlyAboveTheThresholdAndOnce) {
    // The threshold itself is not enough: 0.95 leaves the level in play, and 0.96 wins.
    bar->setValue(0.95f);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    EXPECT_FALSE(lock->isWin);
    bar->setValue(0.96f);
    EXPECT_TRUE(lock->isWin);
    EXPECT_EQ(bar->value(), 1.0f);
    EXPECT_FALSE(bar->interactable);
    // The win moves the bar on from 0.96 to 1.0 by itself. A single pass sound shows that this
    // further change is not taken for a second win.
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundPass"});
    // The door opens once: one open-door sound a second later and no second sequence.
    frames(60);
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoor"});
}

TEST_F(SwipeLockTest, AHandleLeftShortStaysAndCanBeDraggedAgain) {
    // The bar spans x 110..970 at y 925 on screen; the handle starts at the left end.
    script("drag 200 925 760 925 0.4");
    EXPECT_FALSE(lock->isWin);
    const float left = bar->value();
    // The drag covers 560 of the bar's 860 units, well past half but short of the threshold, so a
    // range is checked and not an exact value.
    EXPECT_GT(left, 0.5f);
    EXPECT_LT(left, 0.95f);
    frames(30);
    EXPECT_EQ(bar->value(), left);
    // This starts where the first drag let go and runs past the bar's right end at 970, so the
    // handle reaches the end of its travel.
    script("drag 760 925 1040 925 0.4");
    EXPECT_TRUE(lock->isWin);
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    // The handle cannot be dragged back.
    script("drag 900 925 200 925 0.3");
    EXPECT_EQ(bar->value(), 1.0f);
}

TEST_F(SwipeLockTest, NothingHappensWhileNotPlaying) {
    CG::inStatus = CG::GAMES_BEGIN;
    // A full push would win in play, so only the status set above can hold it back.
    bar->setValue(1.0f);
    EXPECT_FALSE(lock->isWin);
    EXPECT_TRUE(sounds().empty());
}

// A lock without its bar has nothing to push: its check names it (the level's own lock has it).
TEST_F(SwipeLockTest, DataCheckNamesALockWithoutItsBar) {
    EXPECT_TRUE(testsupport::noFault(game::dataFaults(*lock)));
    engine::Object* root = addFixture({{"type", "Gs1"}}, nlohmann::json::array());
    ASSERT_NE(root, nullptr);
    // The whole list is compared, so the missing bar must be the one fault reported.
    EXPECT_EQ(game::dataFaults(*root->getComponent<game::SwipeLock>()),
              std::vector<std::string>{"Fixture: object 'Fixture', Gs1: field 'mScroll': refers to no scroll bar"});
}

}  // namespace
