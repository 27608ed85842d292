// The one file where the game meets the host system beyond SDL.
#include "engine/platform.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets.h"
#include "engine/automation.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"

namespace engine {

namespace {
bool fixedClock = false;
std::time_t fixedStart = 0;
bool realUrls = true;
std::vector<std::string> openedUrls;
std::string dataFolder;
std::string configFolder;
nlohmann::json settingsDoc = nlohmann::json::object();
}  // namespace

void setClockFixedStart(std::time_t start) {
    fixedClock = true;
    fixedStart = start;
}
void setClockSystem() {
    fixedClock = false;
}
bool clockIsFixed() {
    return fixedClock;
}

std::time_t clockNow() {
    // Game time is a sum of frame steps (119.99999... after two minutes): round it to the
    // second it has reached, so that scripts see whole seconds pass exactly.
    if (fixedClock) return fixedStart + static_cast<std::time_t>(std::floor(world().time() + 1e-6));
    return std::time(nullptr);
}

bool parseLocalTime(const std::string& text, std::time_t& out) {
    int y, mo, d, h, mi;
    char tail;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d%c", &y, &mo, &d, &h, &mi, &tail) != 5) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    out = std::mktime(&tm);
    return out != static_cast<std::time_t>(-1);
}

std::string formatLocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

void openUrl(const std::string& url) {
    openedUrls.push_back(url);
    if (realUrls && SDL_OpenURL(url.c_str()) != 0) logWarn("cannot open %s: %s", url.c_str(), SDL_GetError());
}
void setOpenUrlForReal(bool real) {
    realUrls = real;
}
std::vector<std::string> takeOpenedUrls() {
    std::vector<std::string> out;
    out.swap(openedUrls);
    return out;
}

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A video driver asked for by name is the user's choice; otherwise X11 or Wayland is needed.
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

#ifdef __EMSCRIPTEN__
namespace {
HostLoop pageLoop;
bool inBrowser() {
    return EM_ASM_INT({ return typeof window == 'object' ? 1 : 0; }) != 0;
}
void pageFrame() {
    if (auto code = pageLoop.frame()) {
        emscripten_cancel_main_loop();
        pageLoop.finish(*code);
        EM_ASM(
            {
                if (Module.tessarineEnded) Module.tessarineEnded($0);
            },
            *code);
    }
}
void pageEvent(const SDL_Event& e) {
    if (pageLoop.event) pageLoop.event(e);
}
}  // namespace

// What the page's script calls: the browser's back action, and the page hidden or shown.
extern "C" EMSCRIPTEN_KEEPALIVE void tessarine_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    pageEvent(e);
}
// An object on screen as the automation's `inspect` describes it (JSON; "null" for none): the
// page's tests find the controls a player would touch by it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_inspect(const char* name) {
    static std::string answer;
    answer = Automation::inspect(name ? name : "").dump();
    return answer.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_scene() {
    return world().sceneName().c_str();
}
// The page's safe-area insets (a notch, rounded corners), as fractions of the canvas's height
// (top, bottom) and width (left, right).
extern "C" EMSCRIPTEN_KEEPALIVE void tessarine_safe_area(float top, float right, float bottom, float left) {
    viewport().setSafeInsets({top, right, bottom, left});
    renderer().invalidate();
}
// Where the canvas lies in the output, as JSON: its top-left corner, its scale (output pixels
// a canvas unit) and the output's size; the page's tests place their touches by it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_view() {
    static char answer[128];
    const Viewport& v = viewport();
    std::snprintf(answer, sizeof answer, "[%.3f, %.3f, %.6f, %d, %d]", v.offsetX, v.offsetY, v.scale, v.outputWidth,
                  v.outputHeight);
    return answer;
}
extern "C" EMSCRIPTEN_KEEPALIVE void tessarine_hidden(int hidden) {
    SDL_Event e{};
    e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    pageEvent(e);
}
#endif

int runHostLoop(HostLoop loop) {
#ifdef __EMSCRIPTEN__
    if (inBrowser()) {
        pageLoop = std::move(loop);
        // Never returns: the page calls back once a display frame.
        emscripten_set_main_loop(pageFrame, 0, 1);
        return 0;
    }
#endif
    std::optional<int> code;
    while (!(code = loop.frame())) {
    }
    return loop.finish(*code);
}

bool hostHasThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

bool hostPacesFrames() {
#ifdef __EMSCRIPTEN__
    return inBrowser();
#else
    return false;
#endif
}

void dataWritten() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.tessarineDataWritten) Module.tessarineDataWritten();
    });
#endif
}

void cacheWritten() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.tessarineCacheWritten) Module.tessarineCacheWritten();
    });
#endif
}

void framePresented() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.tessarineFrame) Module.tessarineFrame();
    });
#endif
}

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
namespace {
// libasound's error handler: file, line, function, error number, then a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void alsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}
}  // namespace
#endif

void quietAudioLibrary() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // The library SDL loaded (or loads later: the same file, so the same handler). The handle
    // is kept open for the life of the process, so that the handler stays set.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaSaysNothing);
#endif
}

void skipComposeTable(bool skip) {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    static bool skipped = false;
    if (skip && !SDL_getenv("XCOMPOSEFILE")) {
        skipped = setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    } else if (!skip && skipped) {
        unsetenv("XCOMPOSEFILE");
        skipped = false;
    }
#else
    (void)skip;
#endif
}

UserFolders userFolders() {
    UserFolders f;
#ifdef __EMSCRIPTEN__
    // The page keeps these folders in IndexedDB (and reads them back before the game starts):
    // the progress, and the rasters of pictures, so that a second visit draws none of its
    // first pictures again. Run by Node there is no cache.
    f.data = f.config = "/data";
    if (inBrowser()) f.cache = "/cache";
    return f;
#endif
#if defined(__linux__) && !defined(__ANDROID__)
    auto base = [](const char* var, const char* underHome) -> std::string {
        const char* v = SDL_getenv(var);
        // The conventions ask for an absolute path; a relative one is ignored.
        if (v && *v == '/') return v;
        const char* home = SDL_getenv("HOME");
        return home && *home ? std::string(home) + "/" + underHome : std::string();
    };
    auto in = [](const std::string& b) { return b.empty() ? b : b + "/tessarine"; };
    f.data = in(base("XDG_DATA_HOME", ".local/share"));
    f.config = in(base("XDG_CONFIG_HOME", ".config"));
    f.cache = in(base("XDG_CACHE_HOME", ".cache"));
#else
    if (char* pref = SDL_GetPrefPath("tessarine", "tessarine")) {
        f.data = pref;
        SDL_free(pref);
        if (!f.data.empty() && f.data.back() == '/') f.data.pop_back();
    }
    f.config = f.data;
    f.cache = f.data.empty() ? f.data : f.data + "/cache";
#endif
    return f;
}

void moveOldData(const std::string& oldDir, const std::string& newDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (oldDir.empty() || newDir.empty() || !fs::is_directory(oldDir, ec) || !ensureDir(newDir)) return;
    std::vector<fs::path> entries;
    for (auto it = fs::directory_iterator(oldDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    for (const fs::path& from : entries) {
        const fs::path to = fs::path(newDir) / from.filename();
        if (fs::exists(to, ec) || fs::equivalent(from, newDir, ec)) continue;
        fs::rename(from, to, ec);
        if (ec) logWarn("cannot move %s to %s: %s", from.c_str(), to.c_str(), ec.message().c_str());
    }
    if (fs::is_empty(oldDir, ec))
        fs::remove(oldDir, ec);
    else
        logWarn("%s keeps what %s already had", oldDir.c_str(), newDir.c_str());
}

void setDataDir(const std::string& dir) {
    dataFolder = dir;
}
void setConfigDir(const std::string& dir) {
    configFolder = dir;
}
const std::string& dataDir() {
    return dataFolder;
}

bool ensureDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

namespace {
// Larger than any file of settings or of a window's place a person writes.
constexpr std::uintmax_t kMaxJsonFileBytes = 1 << 20;

// Parsed as the files are written (comments allowed), with nesting bounded: a copy or a merge
// of a value goes down it by recursion, and a file nested 100,000 deep would end the stack.
std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& what, int maxDepth) {
    bool tooDeep = false;
    auto doc = nlohmann::json::parse(
        text,
        [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // A value left out here is never made: the parser itself keeps no stack of calls.
            if (depth > maxDepth) tooDeep = true;
            return !tooDeep;
        },
        false, true);
    if (tooDeep) {
        logWarn("%s: values nested deeper than %d; ignored", what.c_str(), maxDepth);
        return std::nullopt;
    }
    if (doc.is_discarded()) {
        logWarn("%s: not valid JSON; ignored", what.c_str());
        return std::nullopt;
    }
    return doc;
}

// The same kind of value: what a setting of the kind below may be replaced with.
bool sameKind(const nlohmann::json& a, const nlohmann::json& b) {
    return a.type() == b.type() || (a.is_number_integer() && b.is_number_integer());
}

// A setting asked for as a kind it is not: once a key, for it is asked for at every start of
// a scene.
void wrongKind(const std::string& key, const nlohmann::json& value, const char* wanted) {
    logOnce("setting '" + key + "' is " + value.type_name() + ", not " + wanted + "; the game's default is used");
}
}  // namespace

std::optional<nlohmann::json> readJsonFile(const std::string& file, int maxDepth) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec || status.type() != std::filesystem::file_type::regular) {
        logWarn("%s: not a file; ignored", file.c_str());
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxJsonFileBytes) {
        logWarn("%s: larger than %ju bytes; ignored", file.c_str(), kMaxJsonFileBytes);
        return std::nullopt;
    }
    std::string text;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::ios_base::failure("cannot be opened");
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        logWarn("%s: cannot be read (%s); ignored", file.c_str(), e.what());
        return std::nullopt;
    }
    return parseJsonText(text, file, maxDepth);
}

void loadSettings() {
    settingsDoc = nlohmann::json::object();
    if (auto text = readAssetText("settings.json")) {
        auto doc = parseJsonText(*text, "assets/settings.json", 32);
        if (doc && doc->is_object())
            settingsDoc = std::move(*doc);
        else if (doc)
            logWarn("assets/settings.json is not a JSON object; using built-in settings");
    }
    for (const std::string& folder : {dataFolder, configFolder}) {
        if (folder.empty()) continue;
        const std::string file = folder + "/settings.json";
        auto doc = readJsonFile(file);
        if (!doc) continue;
        if (!doc->is_object()) {
            logWarn("%s is not a JSON object; ignored", file.c_str());
            continue;
        }
        for (auto& [key, value] : doc->items()) {
            auto below = settingsDoc.find(key);
            if (below != settingsDoc.end() && !sameKind(*below, value)) {
                logWarn("%s: setting '%s' is %s where %s is wanted; it stays %s", file.c_str(), key.c_str(),
                        value.type_name(), below->type_name(), below->dump().c_str());
                continue;
            }
            settingsDoc[key] = std::move(value);
        }
    }
}

const nlohmann::json& settings() {
    return settingsDoc;
}

std::string settingString(const std::string& key, const std::string& fallback) {
    auto it = settingsDoc.find(key);
    if (it == settingsDoc.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    wrongKind(key, *it, "a string");
    return fallback;
}
bool settingBool(const std::string& key, bool fallback) {
    auto it = settingsDoc.find(key);
    if (it == settingsDoc.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    wrongKind(key, *it, "true or false");
    return fallback;
}
int settingInt(const std::string& key, int fallback) {
    auto it = settingsDoc.find(key);
    if (it == settingsDoc.end()) return fallback;
    if (it->is_number_integer() && *it >= INT_MIN && *it <= INT_MAX) return it->get<int>();
    wrongKind(key, *it, "a whole number");
    return fallback;
}
void overrideSetting(const std::string& key, const nlohmann::json& value) {
    settingsDoc[key] = value;
}

void writeSetting(const std::string& key, const nlohmann::json& value) {
    settingsDoc[key] = value;
    const std::string& folder = configFolder.empty() ? dataFolder : configFolder;
    if (folder.empty() || !ensureDir(folder)) return;  // kept for this run only
    const std::string file = folder + "/settings.json";
    nlohmann::json doc = nlohmann::json::object();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        auto old = readJsonFile(file);
        // A file that cannot be read is left as it is rather than written over.
        if (!old || !old->is_object()) return;
        doc = std::move(*old);
    }
    doc[key] = value;
    const std::string tmp = file + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out) {
            logWarn("%s cannot be written; the setting '%s' lasts for this run", tmp.c_str(), key.c_str());
            return;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec)
        logWarn("%s cannot be replaced (%s)", file.c_str(), ec.message().c_str());
    else
        dataWritten();  // the browser keeps the folder only once told
}

namespace {
int handedBacks = 0;
}

void handBackToSystem() {
    ++handedBacks;
#ifdef __ANDROID__
    SDL_AndroidBackButton();
#endif
}

int backsHandedToSystem() {
    return handedBacks;
}

}  // namespace engine
