/*
 * Gives a level's data by two routes: a Level component has its fields filled by reflection and
 * checks them in awake(), while the static lookups read the hint fields straight from the
 * template's JSON, with no component made. Those lookups pass through levelEntry(), which relies
 * on count() to turn away numbers outside the levels.
 */
#include "game/level/level.h"

#include <map>
#include <mutex>

#include "engine/assets.h"
#include "engine/resources.h"

namespace game {

void Level::reflect(engine::Reflect<Level>& r) {
    r.field("hint", &Level::hint)
        .field("hintPicture", &Level::hintPicture)
        .field("doorCoveredAtMost", &Level::doorCoveredAtMost)
        .field("latchEdgeShownAtLeast", &Level::latchEdgeShownAtLeast)
        .field("doorViewWhy", &Level::doorViewWhy)
        .field("playedBySwipes", &Level::playedBySwipes)
        .field("hidesKnob", &Level::hidesKnob);
}
// The name given here is also the "type" that levelEntry() looks for in a template, so the two
// must change together.
[[maybe_unused]] static const bool LevelRegistered_ = engine::Registry::instance().add<Level>("Level");

void Level::awake() {
    logDataFaults(*this);
}

void Level::checkData(DataCheck& check) const {
    if (hint.empty() && hintPicture.empty())
        check.fault("hint", "the level has no hint: write its text in 'hint' or name its picture in 'hintPicture'");
    else if (!hint.empty() && !hintPicture.empty())
        check.fault("hintPicture", "the level has a text hint too: the panel shows one or the other");
}

std::string Level::templatePath(int number) {
    return "p/GS" + std::to_string(number);
}

int Level::count() {
    static std::mutex lock;
    static std::string root;
    static int counted = -1;
    std::lock_guard<std::mutex> hold(lock);
    // -1 means not counted yet, so a folder without levels keeps its 0. Only the latest root is
    // remembered: returning to an earlier folder counts again.
    if (counted < 0 || root != engine::assetRoot()) {
        root = engine::assetRoot();
        counted = 0;
        while (engine::assetExists(templatePath(counted + 1) + ".json")) ++counted;
    }
    return counted;
}

namespace {

// The Level component on the root of a level's template, as written; nullptr if none.
const nlohmann::json* levelEntry(int number) {
    if (number < 1 || number > Level::count()) return nullptr;
    const nlohmann::json* doc = engine::resources().templateJson(Level::templatePath(number));
    if (!doc || !doc->is_object()) return nullptr;
    auto components = doc->find("components");
    if (components == doc->end() || !components->is_array()) return nullptr;
    for (const nlohmann::json& c : *components)
        if (c.is_object() && c.value("type", "") == "Level") return &c;
    return nullptr;
}

// Returns a copy; a missing level, component or field and a value that is not a string all give
// "".
std::string stringField(int number, const char* field) {
    const nlohmann::json* entry = levelEntry(number);
    if (!entry) return "";
    auto f = entry->find(field);
    return f != entry->end() && f->is_string() ? f->get<std::string>() : "";
}

}  // namespace

const char* Level::hintText(int number) {
    const std::string text = stringField(number, "hint");
    if (text.empty()) return nullptr;
    // Kept for the life of the process, so that the pointer outlives the parsed template.
    static std::mutex lock;
    static std::map<std::string, std::string> texts;
    std::lock_guard<std::mutex> hold(lock);
    // Keyed by the text itself, so equal hints share one entry. Map nodes never move, so pointers
    // already handed out survive later insertions.
    return texts.emplace(text, text).first->second.c_str();
}

std::string Level::hintPictureName(int number) {
    return stringField(number, "hintPicture");
}

}  // namespace game
