/*
 * Gives the runtime's tests a world that starts empty and a record of what happens in it.
 * EngineTest starts the runtime headless on a temporary folder before a test and clears it
 * afterwards. Fixtures come in as files or as JSON text, and the EngineProbe components in them
 * report their callbacks through note(). Those lines go to one process-wide journal, which
 * lifeOf() filters by label, so two probes with the same label can't be told apart. Log lines are
 * kept apart from the journal, and the pixel and picture helpers keep no state.
 */
#include "engine_support.h"

#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/assets.h"
#include "engine/automation.h"
#include "engine/loader.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace enginetest {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

void note(const std::string& line) {
    journal().push_back(line);
}

namespace {
std::mutex capturedMutex;
std::vector<std::string> captured;
}  // namespace

// The lines sit in one list shared by all captures, so making a second LogCapture while one lives
// empties the first one's. The old function and its data are read before they are replaced, as the
// destructor puts both back.
LogCapture::LogCapture() {
    SDL_LogGetOutputFunction(&previous_, &previousData_);
    std::lock_guard<std::mutex> lock(capturedMutex);
    captured.clear();
    SDL_LogSetOutputFunction(
        [](void*, int, SDL_LogPriority, const char* m) {
            std::lock_guard<std::mutex> lock(capturedMutex);
            captured.push_back(m);
        },
        nullptr);
}
LogCapture::~LogCapture() {
    SDL_LogSetOutputFunction(previous_, previousData_);
}
// Hands out a copy made under the lock, so has() and all() can walk the lines while other threads
// go on logging.
std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(capturedMutex);
    return captured;
}
bool LogCapture::has(const std::vector<std::string>& parts) const {
    for (const std::string& line : lines()) {
        bool all = true;
        for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}
std::string LogCapture::all() const {
    std::string out;
    for (const std::string& line : lines()) out += line + "\n";
    return out;
}

std::vector<Uint32> readPixels(SDL_Renderer* r) {
    if (!r) r = engine::renderer().sdl();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> px(static_cast<size_t>(w) * h);
    // Rows are packed at four bytes a pixel: a width of 1080 gives a pitch of 4320, and pixel (x,
    // y) is px[y * w + x]. A failed read fails the test but still returns the buffer.
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0) << SDL_GetError();
    return px;
}

std::vector<std::string> lifeOf(const std::string& label) {
    std::vector<std::string> out;
    // The colon belongs to the prefix, so that the label "in" doesn't pick up "inner:awake". The
    // match counts at the start of a line and nowhere else.
    const std::string prefix = label + ":";
    for (const std::string& line : journal())
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

void EngineProbe::reflect(engine::Reflect<EngineProbe>& r) {
    r.field("label", &EngineProbe::label)
        .field("invokeAfter", &EngineProbe::invokeAfter)
        .field("routineStep", &EngineProbe::routineStep)
        .field("sceneToLoad", &EngineProbe::sceneToLoad)
        .field("victim", &EngineProbe::victim)
        .field("destroyOnFrame", &EngineProbe::destroyOnFrame)
        .field("spawn", &EngineProbe::spawn)
        .field("spawnOnFrame", &EngineProbe::spawnOnFrame)
        .field("bar", &EngineProbe::bar)
        .field("clampAbove", &EngineProbe::clampAbove)
        .field("backPriority", &EngineProbe::backPriority)
        .handler("hit", &EngineProbe::hit)
        .handler("hitInt", &EngineProbe::hitInt)
        .handler("hitFloat", &EngineProbe::hitFloat);
}
ENGINE_COMPONENT(EngineProbe);

void EngineProbe::awake() {
    note(label + ":awake");
    // Zero is a real delay, so the value for "no call" has to be negative.
    if (invokeAfter >= 0) invoke(&EngineProbe::ring, invokeAfter);
    if (routineStep > 0) startRoutine(ticking());
}

void EngineProbe::onEnable() {
    note(label + ":onEnable");
    // onDisable() makes the same test before it removes the taker, so backPriority must keep its
    // sign while the probe is enabled.
    if (backPriority >= 0) engine::input().addBackTaker(this, this, backPriority);
}

void EngineProbe::start() {
    note(label + ":start");
}

void EngineProbe::update(float dt) {
    lastDt = dt;
    note(label + ":update");
    engine::World& w = engine::world();
    if (!sceneToLoad.empty() && !askedForScene_) {
        askedForScene_ = true;
        w.loadScene(sceneToLoad);
    }
    if (w.frame() == destroyOnFrame) w.destroy(victim.get());
    if (w.frame() == spawnOnFrame) w.instantiate(spawn, nullptr);
}

void EngineProbe::onDisable() {
    note(label + ":onDisable");
    if (backPriority >= 0) engine::input().removeBackTaker(this);
}

void EngineProbe::onDestroy() {
    note(label + ":onDestroy");
}

bool EngineProbe::onBack() {
    note(label + ":back");
    return true;
}

void EngineProbe::ring() {
    ringFrame = engine::world().frame();
    note(label + ":ring");
}

void EngineProbe::hit() {
    note(label + ":hit");
}

void EngineProbe::hitInt(int n) {
    note(label + ":hitInt " + std::to_string(n));
}

void EngineProbe::hitFloat(float v) {
    // Shared by all probes, the count shows nesting: with clampAbove 0.5, a value of 0.8 is noted
    // at depth 1, and if setValue() calls this handler back, 0.50 is noted at depth 2. There the
    // value is no longer above the limit, which ends the recursion.
    static int depth = 0;
    ++depth;
    char text[64];
    std::snprintf(text, sizeof text, ":hitFloat %.2f depth %d", v, depth);
    note(label + text);
    if (engine::Scrollbar* b = bar.get(); b && v > clampAbove) b->setValue(clampAbove);
    --depth;
}

engine::Routine EngineProbe::ticking() {
    // Its destructor runs when the routine's frame is freed: the journal shows the routine
    // ended with its component rather than leaking.
    struct Farewell {
        // A copy of the label, so the farewell line needs nothing from the component when the
        // frame is freed.
        std::string who;
        ~Farewell() { note(who + ":routine freed"); }
    } farewell{label};
    for (;;) {
        co_await engine::seconds{routineStep};
        note(label + ":tick " + std::to_string(engine::world().frame()));
    }
}

void EngineTest::SetUp() {
    journal().clear();
    static int counter = 0;
    assets_ = std::filesystem::temp_directory_path() /
              ("engine-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(assets_);
    writeAsset("settings.json", "{}");
    engine::HeadlessSetup setup;
    setup.assets = assets_.string();
    // A failed start leaves SetUp here; googletest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(engine::startHeadless(setup));
    engine::resources().clear();
    engine::forgetLoggedOnce();  // a start of its own: what another test logged is logged again
}

void EngineTest::TearDown() {
    // The world goes first: probes leaving it may still call removeBackTaker() from onDisable(),
    // so the input is reset after them.
    engine::world().clear();
    engine::input().reset();
    engine::resources().clear();
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
    std::error_code ec;
    std::filesystem::remove_all(assets_, ec);
}

void EngineTest::writeAsset(const std::string& relPath, const std::string& text) {
    const std::filesystem::path file = assets_ / relPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    engine::resources().clear();  // a file looked for earlier is remembered as missing
}

// After this writeAsset() still writes to the temporary folder, where the runtime no longer looks.
void EngineTest::useRealAssets() {
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
    engine::resources().clear();
}

engine::Object* EngineTest::addTree(const std::string& jsonText) {
    std::vector<std::string> errors;
    // Comments are allowed in the text. JSON that doesn't parse throws instead of adding to
    // errors.
    auto tree = engine::Loader::build(nlohmann::json::parse(jsonText, nullptr, true, true), "fixture.json", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    if (!tree) return nullptr;
    return engine::world().addRoot(std::move(tree));
}

std::vector<std::string> EngineTest::faultsOf(const std::string& jsonText) {
    std::vector<std::string> errors;
    auto tree = engine::Loader::build(nlohmann::json::parse(jsonText, nullptr, true, true), "fixture.json", errors);
    if (tree) {
        ADD_FAILURE() << "a tree was built despite its faults";
    }
    return errors;
}

void EngineTest::firstFrame() {
    engine::world().step(0);
}

std::string EngineTest::script(const std::string& lines) {
    static const engine::AppConfig noGame;
    engine::Automation automation(noGame);
    std::istringstream in(lines);
    std::ostringstream out, err;
    automation.run(in, out, err);
    // Kept even when the script fails, so a test can see what was printed before the error.
    output_ = out.str();
    std::string e = err.str();
    while (!e.empty() && e.back() == '\n') e.pop_back();
    return e;
}

engine::Object* EngineTest::find(const std::string& suffix) {
    auto found = engine::world().findByPathSuffix(suffix, false);
    return found.empty() ? nullptr : found.front();
}

SDL_Surface* drawAssetPicture(const std::string& name, int w, int h) {
    std::ifstream in(std::string(TESSARINE_SOURCE_ASSETS) + "/" + name + ".svg", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    if (svg.empty()) return nullptr;
    // The stream reads svg in place without a copy, so svg must outlive it. The loader leaves the
    // stream open, hence the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return drawn;
}

}  // namespace enginetest
