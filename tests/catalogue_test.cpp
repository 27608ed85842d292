// The texts in the player's language: the PO reader, the lookup, the choice of language, and
// every text the player can reach, in every language, read from the catalogues and drawn in
// its own box.
#include "engine/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "engine/app.h"
#include "engine/assets.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/level/level.h"
#include "game/progress/control_data.h"
#include "game/services/notifications_manager.h"
#include "support.h"

namespace {

using engine::catalogue;
using CG = game::ControlGames;

// The input holds one case of each kind of entry the reader must tell apart, and ends in a line
// that is no PO syntax. That line is the 36th of the text, which is where the fault is expected,
// so adding or removing a line above it means changing the number checked at the end.
TEST(PoFile, ReadsEntriesAsTranslatorsToolsWriteThem) {
    const engine::PoFile po = engine::parsePo(
        "# a comment\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "#: scenes/SceneMenu.json\n"
        "msgid \"Play\"\n"
        "msgstr \"Spielen\"\n"
        "\n"
        "msgid \"\"\n"
        "\"Two \"\n"
        "\"lines\"\n"
        "msgstr \"Zwei \\\"Zeilen\\\"\\n\"\n"
        "\n"
        "#, fuzzy\n"
        "msgid \"Maybe\"\n"
        "msgstr \"Vielleicht\"\n"
        "\n"
        "msgid \"Untranslated\"\n"
        "msgstr \"\"\n"
        "\n"
        "#, c-format\n"
        "msgid \"Lv: %d\"\n"
        "msgstr \"St.: %d\"\n"
        "\n"
        "msgctxt \"menu\"\n"
        "msgid \"Home\"\n"
        "msgstr \"Start\"\n"
        "\n"
        "msgid \"%d coin\"\n"
        "msgid_plural \"%d coins\"\n"
        "msgstr[0] \"%d Münze\"\n"
        "msgstr[1] \"%d Münzen\"\n"
        "#~ msgid \"Old\"\n"
        "#~ msgstr \"Alt\"\n"
        "garbage here\n");
    // The header, the fuzzy entry, the one with an empty msgstr and the obsolete "#~" pair leave
    // no entry. Adjacent quoted pieces are joined, a context is put before its msgid with the byte
    // 4 between, and a plural keeps its first form under the singular. In the C++ literal "\x04"
    // ends at the H, which is no hex digit; a context followed by a letter from A to F would need
    // the literal split.
    const std::map<std::string, std::string> want = {{"Play", "Spielen"},
                                                     {"Two lines", "Zwei \"Zeilen\"\n"},
                                                     {"Lv: %d", "St.: %d"},
                                                     {std::string("menu\x04Home"), "Start"},
                                                     {"%d coin", "%d Münze"}};
    // Copied into an ordered map, so the comparison doesn't depend on the container the reader
    // uses or on the order of the entries.
    const std::map<std::string, std::string> got(po.entries.begin(), po.entries.end());
    EXPECT_EQ(got, want);
    ASSERT_EQ(po.faults.size(), 1u);
    EXPECT_NE(po.faults[0].find("line 36"), std::string::npos) << po.faults[0];
}

TEST(Catalogue, ATextIsFoundAsWrittenOrByItsNumbersAndOtherwiseShownInEnglish) {
    // "12 of 54" has no entry of its own, so it is looked up as "%d of %d" and its numbers are put
    // back in order, giving "12 von 54". "Drop %d" has a translation without a number, which is
    // shown as it is. "42" matches nothing and comes back unchanged.
    catalogue().setEntries("de",
                           {{"Play", "Spielen"}, {"Lv: %d", "St.: %d"}, {"%d of %d", "%d von %d"}, {"Drop %d", "Weg"}});
    struct Case {
        const char* source;
        const char* shown;
    } cases[] = {{"Play", "Spielen"},
                 {"Lv: 7", "St.: 7"},
                 {"12 of 54", "12 von 54"},
                 {"Drop 3", "Weg"},
                 {"Nothing", "Nothing"},
                 {"42", "42"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(catalogue().translate(c.source), c.shown) << c.source;
    EXPECT_TRUE(catalogue().has("Lv: 12"));
    EXPECT_FALSE(catalogue().has("Nothing"));
    // A failed switch still changes what is shown, from German to English, so the generation must
    // rise with it. The sweep below relies on that counter to tell texts drawn since the last
    // switch from stale ones.
    const unsigned before = catalogue().generation();
    EXPECT_FALSE(catalogue().setLanguage("xx"));  // no such file: English, and said so
    EXPECT_EQ(catalogue().language(), "en");
    EXPECT_EQ(catalogue().translate("Play"), "Play");
    EXPECT_GT(catalogue().generation(), before);
}

// The player's order counts first: "ja" is not offered, so "tr" is taken. Within one preference,
// case, a hyphen for an underscore and a codeset suffix make no difference, and another region of
// the same language will do, as pt_PT gets pt_BR. With no match the result is empty and the caller
// must choose.
TEST(Catalogue, ThePreferredLanguagesPickTheClosestOffered) {
    const std::vector<std::string> offered = {"en", "es", "pt_BR", "de", "tr"};
    struct Case {
        std::vector<std::string> preferred;
        const char* picked;
    } cases[] = {{{"de_AT", "en"}, "de"},
                 {{"pt-BR"}, "pt_BR"},
                 {{"pt_PT"}, "pt_BR"},
                 {{"ja", "tr"}, "tr"},
                 {{"ES"}, "es"},
                 {{"ja", "ko"}, ""},
                 {{}, ""},
                 {{"de_DE.UTF-8"}, "de"}};
    for (const Case& c : cases) EXPECT_EQ(engine::pickLanguage(c.preferred, offered), c.picked) << c.preferred.size();
}

// ---- every text the player reaches

// A text a player reads in words: numbers, signs and single letters (the letters a player
// turns to) are the same in every language.
bool translatable(const std::string& text) {
    int letters = 0;
    // In UTF-8 a byte from 0xc0 up starts a character and the bytes that continue it lie below, so
    // a character outside ASCII counts once. "Lv: 7" has two letters and is translatable; "A" or
    // "É" has one and is not. The "or" also turns isalpha's result, which may be any nonzero int,
    // into 0 or 1 before it is added.
    for (unsigned char c : text) letters += std::isalpha(c) || c >= 0xc0;
    return letters >= 2;
}
// The key under which a text with numbers is looked up: "Lv: 7" gives "Lv: %d", and a text without
// numbers gives itself. Comparing a text with its key therefore tells whether it holds a number.
std::string keyOf(const std::string& text) {
    return engine::numberPattern(text);
}

// Paths are taken from the source tree rather than the working directory, because the template is
// both read from there and written back there.
std::string sourcePath(const std::string& rel) {
    return std::string(TESSARINE_SOURCE_DIR) + "/" + rel;
}
const char* const kPot = "assets/locale/tessarine.pot";

// The msgids of the template.
std::set<std::string> potEntries() {
    // A template that cannot be opened gives an empty set, not an error, so a test that loops over
    // the result has to check its size first.
    std::ifstream in(sourcePath(kPot));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> ids;
    // The template's msgstrs are empty: read it with each msgid as its own translation.
    std::string asPo;
    std::istringstream lines(text);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        // Keeps the msgid with its quotes and escapes, so it can be pasted after msgstr unchanged:
        // msgid "Play" followed by an empty msgstr becomes msgstr "Play". Without this the reader
        // would drop each entry as untranslated. It works on one-line msgids, which is how potText
        // writes them; one that starts with an empty string, like the header, is left alone.
        if (line.rfind("msgid ", 0) == 0) last = line.substr(6);
        if (line == "msgstr \"\"" && !last.empty() && last != "\"\"") line = "msgstr " + last;
        asPo += line + "\n";
    }
    // The ids come from the reader and not from the raw lines, so their escapes are resolved and
    // they compare equal to texts on screen.
    for (auto& [id, _] : engine::parsePo(asPo).entries) ids.insert(id);
    return ids;
}

// Texts authored in the scenes and templates, and the hints: whatever the player may see
// before code changes it. The demo scene of the controls is a developer's, never a player's.
std::map<std::string, std::string> authoredTexts() {
    // Filled with emplace, so a text found in several places keeps the first place as its
    // location.
    std::map<std::string, std::string> out;  // key -> where
    // A std::function, because the walk calls itself for each nested value and a plain lambda has
    // no name to call itself by.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& n,
                                                                              const std::string& file) {
        if (n.is_object()) {
            // A text object that sets "translate" to false is left out; without that field it
            // counts as translatable. Its children are walked either way.
            if (n.value("type", "") == "Text" && n.contains("text") && n["text"].is_string() &&
                n.value("translate", true)) {
                const std::string t = n["text"].get<std::string>();
                if (translatable(t)) out.emplace(t, file);
            }
            for (auto& [k, v] : n.items()) walk(v, file);
        } else if (n.is_array()) {
            for (auto& v : n) walk(v, file);
        }
    };
    const std::filesystem::path root = sourcePath("assets");
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".json" && e.path().filename() != "settings.json" && e.path().stem() != "SceneDemo")
            files.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes the first file to hold a shared text
    // the same on each run, so the locations in a rewritten template don't change by chance.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        if (auto doc = engine::readJsonFile(f.string())) walk(*doc, std::filesystem::relative(f, root).string());
    // What a desktop shows of the game beside it: the entry's kind and comment, the metainfo's summary.
    for (const char* file : {"data/com.tessarine.game.desktop", "data/com.tessarine.game.metainfo.xml"}) {
        // The whole line must match, so a localised line such as "Comment[de]=" is not taken for
        // the English one. The match points into the line and is copied into the map before the
        // next line is read.
        std::ifstream in(sourcePath(file));
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_match(line, m, std::regex(R"((?:GenericName|Comment)=(.*))")) ||
                std::regex_match(line, m, std::regex(R"(\s*<summary>(.*)</summary>)")))
                out.emplace(m[1], file);
    }
    // Levels are numbered from 1 and the last is included. A level may have no hint, which comes
    // back as null.
    for (int level = 1; level <= game::Level::count(); ++level)
        if (const char* hint = game::Level::hintText(level))
            out.emplace(hint, "hint of level " + std::to_string(level));
    return out;
}

struct Seen {
    std::string text, where;
};

// The number of parts sweep knows, 0 to 4. It sizes both the parameterised tests and the loop that
// writes the template, so a new part has to be added here and in sweep together.
constexpr int kParts = 5;

// Drives the game through its screens and gathers what they show. sweep moves from screen to
// screen and calls look at each; look records the English texts in seen_ and the faults in
// problems_; the tests then compare seen_ with the template, or potKeys turns it into a new one.
class Translations : public testsupport::GameTest {
protected:
    std::vector<engine::Language> langs_;
    // Keyed by the English text exactly as shown, numbers included; reducing it to a pattern is
    // left to those who read it.
    std::map<std::string, std::string> seen_;  // key -> where, of every translatable text shown
    // Faults are collected rather than failed on the spot, so one run names them all. A test that
    // calls sweep has to report them itself.
    std::vector<std::string> problems_;

    void SetUp() override {
        GameTest::SetUp();
        langs_ = engine::offeredLanguages();
    }
    void TearDown() override {
        // The catalogue is shared by the whole process, so a test that stops halfway in another
        // language would otherwise pass it on to the next one.
        catalogue().setLanguage(engine::Catalogue::kSource);
        GameTest::TearDown();
    }

    // The texts on screen now, drawn in every language: each must be translated, fit its box,
    // and read at 28 units at the least (or its authored size, if smaller).
    void look(const std::string& where) {
        // The order matters: the language is set, a frame is drawn, and only then are the texts
        // read, since the shown text, the overflow and the font size are results of drawing.
        for (const engine::Language& lang : langs_) {
            catalogue().setLanguage(lang.code);
            engine::renderFrame();
            engine::world().forEach([&](engine::Object& o) {
                auto* t = o.getComponent<engine::Text>();
                if (!t || t->text.empty() || t->color.a <= 0 || !o.activeInHierarchy()) return;
                // A text that was not drawn in this frame still carries the size and overflow of
                // an earlier language, and would be blamed on the wrong one.
                if (t->drawnGeneration() != catalogue().generation()) return;  // not drawn (off screen, scaled away)
                const std::string at = lang.code + " " + where + " " + o.path() + " \"" + t->shownText() + "\"";
                if (translatable(t->text) && t->translate) {
                    // The English pass only records. In other languages the lookup uses the source
                    // text, not the shown one, so a translation that happens to equal the English
                    // still counts as translated.
                    if (lang.code == engine::Catalogue::kSource)
                        seen_.emplace(t->text, where + " " + o.path());
                    else if (!catalogue().has(t->text))
                        problems_.push_back("not translated: " + at);
                }
                if (t->overflowed()) problems_.push_back("overflows its box: " + at);
                // Text may shrink to fit, but not below the smaller of its authored size and the
                // floor, so a text authored under the floor passes at its own size. The 0.01
                // allows for rounding.
                if (t->drawnFontSize() < std::min(t->fontSize, engine::Text::kMinFontSize) - 0.01f)
                    problems_.push_back("under the floor (" + std::to_string(t->drawnFontSize()) + "): " + at);
            });
        }
        // Back to English and drawn again, so the steps that follow start from the source language
        // whatever the last one offered was.
        catalogue().setLanguage(engine::Catalogue::kSource);
        engine::renderFrame();
    }

    void closeAd() {
        // The points that call this may have an ad up or not, so it asks the state first and does
        // nothing when none is showing.
        if (!state()["ads"]["showing"].is_null()) script("ads close");
    }

    // Every screen and panel a player reaches, with `look` at each, in parts that run side by
    // side: 0 the menu's screens, 1 to 3 a third of the levels each, 4 the panels of a level.
    void sweep(int part) {
        // One continuous walk: each script starts from the screen the one before it left open, so
        // a step can't be moved or dropped without checking the steps after it. The sign-in is
        // made to fail before it succeeds so that both states of the leaderboard are seen.
        if (part == 0) {
            open("SceneMenu");
            script("wait 1.5");
            look("menu");
            script("press BtnSetting\nwait 0.5");
            look("settings");
            script("press BtnCloseSetting\nwait 0.3\ngames signin fail\npress BtnLeaderBroad\nwait 0.6");
            look("leaderboard signing in");
            script("press Leaderboard/Panel/BtnClose\nwait 0.3\ngames signin ok\npress BtnLeaderBroad\nwait 0.6");
            look("leaderboard");
            script("press Leaderboard/Panel/BtnClose\nwait 0.3\npress BtnLeaderBroad\nwait 0.6");
            look("leaderboard signed in");
            script("press Leaderboard/Panel/BtnClose\nwait 0.3\npress BtnShop\nwait 1.1");
            look("shop");
            script("ads reward fill\npress BtnShowAds\nwait 1.5");
            look("rewarded video");
            script("wait 5");
            look("rewarded video watched");
            // Switched to no fill while the watched video is still up, before it is closed, so
            // that the next press of the button finds no video and the shop's message for that
            // case can be seen.
            script("ads reward nofill");
            closeAd();
            script("frames 2");
            look("shop after a reward");
            script("wait 2\npress BtnShowAds\nwait 0.2");
            look("shop with no video");
            script("load SceneRate\nwait 1");
            look("rating screen");
            closeAd();
            script("frames 1\npress Star1\nwait 0.3");
            look("rating thanked");
            return;
        }
        if (part <= 3) {
            // Division rounded up, so three parts cover all levels: 50 levels give 17 to a part, 1
            // to 17, 18 to 34 and 35 to 50. The upper bound is cut to the count because the last
            // part may be short.
            const int per = (game::Level::count() + 2) / 3;
            for (int level = (part - 1) * per + 1; level <= std::min(game::Level::count(), part * per); ++level) {
                const std::string at = "level " + std::to_string(level);
                startLevel(level);
                script("wait 1.1");
                look(at);
                // The level is seen first without its hint and then started again with the hint
                // marked as bought, so that the button opens the hint's text and not the offer to
                // sell it.
                game::ControlData::setLevelStatusHint(level);
                startLevel(level);
                script("wait 1.1\npress Hud/BtnHint\nwait 0.5");
                look(at + " hint");
            }
            return;
        }
        // No hint is bought here, so the button shows the offer, which the parts above pass over.
        startLevel(1);
        script("wait 1.1\npress Hud/BtnHint\nwait 0.5");
        look("hint for sale");
        script("press PanelHint/Panel/BtnClose\nwait 0.3\npress BtnPause\nwait 0.5");
        look("pause");
        script("press BtnResume\nwait 0.3\nads reward nofill\npress Hud/BtnCoins\nwait 0.5");
        look("free coins");
        script("press BtnWatch\nwait 0.3");
        closeAd();
        script("wait 2\npress BtnWatch\nwait 0.2");
        look("free coins with no video");
        // The first and the last level, each played by its solution, stand for the completion
        // screen of the others.
        for (int level : {1, game::Level::count()}) {
            startLevel(level);
            script(testsupport::solution(level));
            script("wait 6");
            look("level " + std::to_string(level) + " complete");
        }
        // The reminder a player who stays away finds on the phone.
        const std::string english = game::NotificationsManager::reminder(0).text;
        // The reminder is never on the game's screen, so look can't find it and it is recorded by
        // hand. The catalogue is in English at this point because look puts it back.
        seen_.emplace(english, "the reminder");
        for (const engine::Language& lang : langs_) {
            catalogue().setLanguage(lang.code);
            // There is no source text to look up here, so a reminder that reads the same as the
            // English is taken as untranslated.
            if (lang.code != engine::Catalogue::kSource && game::NotificationsManager::reminder(0).text == english)
                problems_.push_back("not translated: " + lang.code + " the reminder");
        }
        catalogue().setLanguage(engine::Catalogue::kSource);
    }

    // The template's entries for what was seen: authored texts as they stand, a text that code
    // made with numbers in it (one that no file holds) by its number pattern.
    std::map<std::string, std::string> potKeys() const {
        // If a scene holds "Lv: 1" and code later shows "Lv: 7", the pattern "Lv: %d" is noted,
        // the authored "Lv: 1" is left out in its favour, and one entry serves both. An authored
        // text with a number that code never varies keeps its number. Authored texts are added
        // first, so their file is the location that stays.
        std::map<std::string, std::string> authored = authoredTexts(), out;
        std::set<std::string> patterns;
        for (auto& [text, where] : seen_)
            if (!authored.count(text) && keyOf(text) != text) patterns.insert(keyOf(text));
        for (auto& [text, where] : authored)
            if (!patterns.count(keyOf(text))) out.emplace(text, where);
        for (auto& [text, where] : seen_) {
            const std::string key = authored.count(text) || keyOf(text) == text ? text : keyOf(text);
            if (!patterns.count(keyOf(key)) || key == keyOf(key)) out.emplace(key, where);
        }
        return out;
    }
};

std::string potText(const std::map<std::string, std::string>& entries) {
    std::string out =
        "# The texts of Tessarine a player reads, keyed by their English. Written by the tests:\n"
        "# TESSARINE_WRITE_POT=1 build/release/tessarine_tests --gtest_filter='Translations.WriteTemplate'\n"
        "# A number in a text stands as %d; the translation puts it where its language wants it.\n"
        "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Tessarine\\n\"\n\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n";
    // Escapes quotes, backslashes and line breaks, so each msgid stays on one line, as potEntries
    // needs to read the template back. A line break in a text becomes a backslash and an n.
    auto quote = [](const std::string& s) {
        std::string q = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') q += '\\';
            if (c == '\n')
                q += "\\n";
            else
                q += c;
        }
        return q + "\"";
    };
    // The map is sorted by text, so a rewritten template differs from the last one only where
    // texts or their locations have changed.
    for (auto& [id, where] : entries) {
        out += "\n#: " + where + "\n";
        // The flag lets gettext's tools check that a translation keeps the same placeholders.
        if (id.find("%d") != std::string::npos) out += "#, c-format\n";
        out += "msgid " + quote(id) + "\nmsgstr \"\"\n";
    }
    return out;
}

// Kept apart from Translations because GoogleTest doesn't allow TEST_P and TEST_F in one suite,
// and the tests below use the plain fixture.
class TranslationsSweep : public Translations, public ::testing::WithParamInterface<int> {};

// The template holds every text a player can see, so that none is forgotten by translators;
// and every one of them, in every language, is translated and fits its box.
TEST_P(TranslationsSweep, EveryTextThePlayerReachesIsInTheTemplateTranslatedAndFits) {
    // With English alone the sweep would check no translation and still pass.
    ASSERT_GT(langs_.size(), 1u);
    sweep(GetParam());
    const std::set<std::string> pot = potEntries();
    // Accepts a text as it stands or by its number pattern, the two forms in which potKeys may
    // have written it.
    for (auto& [text, where] : seen_)
        EXPECT_TRUE(pot.count(text) || pot.count(keyOf(text)))
            << "\"" << text << "\" (" << where << ") is not in " << kPot;
    // The authored texts are the same for each part, so they are checked once. This also covers
    // those that no step of the sweep brings on screen.
    if (GetParam() == 0) {
        for (auto& [text, where] : authoredTexts())
            EXPECT_TRUE(pot.count(text) || pot.count(keyOf(text)))
                << "\"" << text << "\" (" << where << ") is not in " << kPot;
    }
    for (const std::string& p : problems_) ADD_FAILURE() << p;
}
INSTANTIATE_TEST_SUITE_P(Parts, TranslationsSweep, ::testing::Range(0, kParts));

// TESSARINE_WRITE_POT=1 build/release/tessarine_tests --gtest_filter='Translations.WriteTemplate'
TEST_F(Translations, WriteTemplate) {
    // The test overwrites a file in the source tree, so it runs only on request. The variable has
    // to be set; its value is not read.
    if (!std::getenv("TESSARINE_WRITE_POT")) GTEST_SKIP() << "writes " << kPot << " when TESSARINE_WRITE_POT is set";
    // All parts run in one fixture so that seen_ holds the texts of the whole game; a template
    // written after some of them would lose the rest. Problems found on the way are not reported
    // here, since the translations may lag behind a new template.
    for (int part = 0; part < kParts; ++part) sweep(part);
    std::ofstream(sourcePath(kPot)) << potText(potKeys());
}

TEST_F(Translations, EachCatalogueTranslatesTheWholeTemplateKeepingItsNumbers) {
    const std::set<std::string> pot = potEntries();
    // Guards against a missing or unreadable template, which would give an empty set and leave the
    // first loop below with nothing to check.
    ASSERT_GT(pot.size(), 50u);
    for (const engine::Language& lang : langs_) {
        if (lang.code == engine::Catalogue::kSource) continue;
        const std::string file = "locale/" + lang.code + ".po";
        auto text = engine::readAssetText(file);
        ASSERT_TRUE(text) << file;
        const engine::PoFile po = engine::parsePo(*text);
        EXPECT_TRUE(testsupport::noFault(po.faults)) << file;
        // Counts placeholders without regard to their order. A translation that drops one would
        // lose a number the player needs, even though the catalogue itself would show it.
        auto count = [](const std::string& s) {
            size_t n = 0;
            for (size_t i = s.find("%d"); i != std::string::npos; i = s.find("%d", i + 2)) ++n;
            return n;
        };
        for (const std::string& id : pot) {
            auto it = po.entries.find(id);
            // Goes on to the next text after a missing one, so that a single run lists all the
            // gaps of a language.
            if (it == po.entries.end()) {
                ADD_FAILURE() << file << ": no translation of \"" << id << "\"";
                continue;
            }
            EXPECT_EQ(count(it->second), count(id)) << file << ": \"" << it->second << "\" for \"" << id << "\"";
            // Every character is drawn by the font, not as a box.
            TTF_Font* font = engine::renderer().font(16, true, engine::renderer().familyFor(it->second));
            ASSERT_NE(font, nullptr);
            for (Uint32 c : engine::codepointsOf(it->second))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                    << file << ": U+" << std::hex << c << " of \"" << it->second << "\" is in no font";
        }
        // The reverse of the loop above: an entry whose English has since changed or gone is
        // reported, so the catalogue and the template hold the same texts.
        for (auto& [id, _] : po.entries)
            EXPECT_TRUE(pot.count(id)) << file << ": \"" << id << "\" is in no text of the game";
    }
}

// The player's choice: shown at once, kept in the config folder's settings (not in the
// progress), and the language of the next start; --lang wins over it for one run.
TEST_F(Translations, TheLanguageButtonSwitchesAtOnceAndIsKeptForTheNextStart) {
    // The process id keeps test runs that go side by side out of each other's folder; anything
    // left by an earlier process with the same id is removed first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tessarine-lang-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::setConfigDir(dir.string());
    // "adsFill" stands for a setting that the language button must not touch. It is read back
    // below with a default of true, so losing it would show. The stream is a temporary, closed at
    // the end of the statement, so the file is complete before the settings are loaded.
    std::ofstream(dir / "settings.json") << R"({"adsFill": false})";
    engine::loadSettings();
    open("SceneMenu");
    script("wait 1.5\npress BtnSetting\nwait 0.5");
    EXPECT_EQ(text("BtnLanguage/Text"), "English");
    // Taken before the press and compared after it, to show that the choice adds no key to the
    // player's progress.
    const std::vector<std::string> storeKeys = engine::store().keys();
    script("press BtnLanguage\nframes 1");
    // The second language offered, since the button steps through the list from English.
    const std::string next = langs_.at(1).code;
    EXPECT_EQ(catalogue().language(), next);
    EXPECT_EQ(text("BtnLanguage/Text"), langs_.at(1).name);
    auto* title = find("PanelSetting/Panel/Title")->getComponent<engine::Text>();
    EXPECT_EQ(title->shownText(), catalogue().translate("Settings"));
    // The check before this one would also hold if the lookup fell back to English, so the title
    // must differ from its source as well.
    EXPECT_NE(title->shownText(), "Settings");
    EXPECT_EQ(engine::store().keys(), storeKeys);
    auto kept = engine::readJsonFile((dir / "settings.json").string());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value("language", ""), next);
    EXPECT_EQ(kept->value("adsFill", true), false) << "the player's other settings are kept";

    // Reads the file again as a new start would. startLanguage returns an error message, empty
    // when all went well; with no language asked for, the kept one applies.
    engine::loadSettings();
    EXPECT_EQ(engine::startLanguage("", false), "");
    EXPECT_EQ(catalogue().language(), next);
    EXPECT_EQ(engine::startLanguage("tr", false), "");
    EXPECT_EQ(catalogue().language(), "tr");
    EXPECT_NE(engine::startLanguage("xx", false).find("no language 'xx'"), std::string::npos);
    // Round the list and back to English.
    for (size_t i = 0; i < langs_.size() && catalogue().language() != "en"; ++i) script("press BtnLanguage");
    // The loop is bounded by the number of languages, so a button that never came back to English
    // would fail here rather than hang.
    EXPECT_EQ(text("BtnLanguage/Text"), "English");
    // A settings file that cannot be read is left as it stands, never written over.
    std::ofstream(dir / "settings.json") << "{not json";
    // The press makes the game try to save its choice over a file it can't parse. The file is then
    // compared as raw text, since it can't be read as JSON.
    script("press BtnLanguage");
    std::ifstream in(dir / "settings.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "{not json");
    // The config folder is a setting of the whole process, so it is reset before the folder is
    // deleted, or later tests would still point at it.
    engine::setConfigDir("");
    std::filesystem::remove_all(dir);
}

}  // namespace
