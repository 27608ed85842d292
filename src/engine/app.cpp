#include "engine/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/assets.h"
#include "engine/audio_backend.h"
#include "engine/automation.h"
#include "engine/camera.h"
#include "engine/catalogue.h"
#include "engine/input.h"
#include "engine/loader.h"
#include "engine/log.h"
#include "engine/pacing.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/svg_check.h"
#include "engine/window_config.h"
#include "engine/world.h"

#ifndef TESSARINE_INSTALLED_ASSETS
#define TESSARINE_INSTALLED_ASSETS ""
#endif

namespace engine {

namespace {
constexpr double kHeadlessStep = 1.0 / 60.0;
SDL_Surface* headlessFrame = nullptr;
SDL_Renderer* headlessRenderer = nullptr;
bool sdlStarted = false;

bool hasAssets(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / "settings.json", ec);
}
}  // namespace

std::string findAssetRoot(const char* argv0) {
    (void)argv0;
#ifdef __ANDROID__
    // The package's own assets: SDL's file functions read a relative path from inside it.
    return "";
#endif
    if (const char* env = SDL_getenv("TESSARINE_ASSETS"); env && hasAssets(env)) return env;
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    // Beside the binary (a packaged build, and the build tree, where "assets" links to the
    // sources' folder), then the installed tree around it, then where it was installed. Never
    // the source tree by its own path: an installed game with its assets gone says so, and
    // does not play on from the tree it was built in.
    const std::string candidates[] = {base + "assets", base + "../share/tessarine/assets", TESSARINE_INSTALLED_ASSETS};
    for (const std::string& c : candidates)
        if (hasAssets(c)) return c;
    return "assets";
}

bool startHeadless(const HeadlessSetup& setup) {
    if (!sdlStarted) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            std::cerr << "SDL cannot start: " << SDL_GetError() << "\n";
            return false;
        }
        TTF_Init();
        sdlStarted = true;
    }
    const std::string previousRoot = assetRoot();
    setAssetRoot(setup.assets.empty() ? findAssetRoot(nullptr) : setup.assets);
    // What was read from another folder is not in this one.
    if (assetRoot() != previousRoot) resources().clear();
    if (!headlessFrame) {
        headlessFrame = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        headlessRenderer = headlessFrame ? SDL_CreateSoftwareRenderer(headlessFrame) : nullptr;
        if (!headlessRenderer) {
            std::cerr << "no software renderer: " << SDL_GetError() << "\n";
            return false;
        }
        renderer().attach(headlessRenderer, headlessFrame);
    }
    viewport().setOutputSize(1080, 1920);
    setAudio(std::make_unique<SilentAudio>());
    setOpenUrlForReal(false);
    takeOpenedUrls();
    std::time_t start;
    if (!parseLocalTime(setup.now, start)) return false;
    setClockFixedStart(start);
    world().clear();
    world().seed(setup.seed);
    input().reset();
    setDataDir(setup.dataDir);
    setConfigDir(setup.configDir);
    if (!setup.dataDir.empty()) ensureDir(setup.dataDir);
    setStore(Store::open(setup.dataDir.empty() ? "" : setup.dataDir + "/progress.db"));
    loadSettings();
    catalogue().setLanguage(Catalogue::kSource);
    return true;
}

void stopHeadless() {
    world().clear();
    input().reset();
    renderer().detach();
    resources().clear();
    if (headlessRenderer) SDL_DestroyRenderer(headlessRenderer);
    if (headlessFrame) SDL_FreeSurface(headlessFrame);
    headlessRenderer = nullptr;
    headlessFrame = nullptr;
    setStore(nullptr);
}

namespace {
// Set by SIGINT or SIGTERM in a headless run: the run ends after the frame it is in, saved.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) {
    stopRequested = 1;
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a script read from standard input stops waiting too
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}  // namespace

namespace {
long frameAllowance = -1;
std::function<void()> frameHook;
}  // namespace

void setFrameAllowance(long frames) {
    frameAllowance = frames;
}
void setFrameHook(std::function<void()> hook) {
    frameHook = std::move(hook);
}

bool runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        if (stopRequested || frameAllowance == 0) return false;
        if (frameAllowance > 0) --frameAllowance;
        world().step(kHeadlessStep);
        if (frameHook) frameHook();
    }
    return true;
}

void renderFrame() {
    renderer().render(world(), true);
    if (renderer().sdl()) SDL_RenderPresent(renderer().sdl());
}

namespace {
std::string nameEnding(const std::string& path) {
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail;
}
}  // namespace

bool isScreenshotName(const std::string& path) {
    return nameEnding(path) == ".png" || nameEnding(path) == ".bmp";
}

namespace {
// As the name's ending says (PNG, or BMP for ".bmp"); the file's close is checked too, for a
// full disk shows only when the last of the picture is flushed. What a failed write left is removed.
bool writePicture(SDL_Surface* s, const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
    if (!rw) return false;
    const bool bmp = nameEnding(path) == ".bmp";
    bool ok = (bmp ? SDL_SaveBMP_RW(s, rw, 0) : IMG_SavePNG_RW(s, rw, 0)) == 0;
    ok = SDL_RWclose(rw) == 0 && ok;
    std::error_code ec;
    if (!ok && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return ok;
}
}  // namespace

bool saveScreenshot(const std::string& path) {
    SDL_Renderer* r = renderer().sdl();
    if (!r || !isScreenshotName(path)) return false;
    // Drawn whatever the last frame was: a window's back buffer holds nothing after a present.
    renderer().render(world(), true);
    if (headlessFrame && r == headlessRenderer) {
        SDL_RenderFlush(r);
        return writePicture(headlessFrame, path);
    }
    int w, h;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const bool ok =
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 && writePicture(s, path);
    SDL_FreeSurface(s);
    return ok;
}

namespace {

// "" when the font opens and draws the digits and letters the game shows; else what fails
// (a cut font may open and then draw every text as nothing).
std::string fontFault(const std::string& bytes) {
    // Its tables first: a font cut short opens and draws the glyphs that came early in it, and
    // nothing of the rest. Each table lies whole in the file, its checksum right ('head' holds
    // the whole file's adjustment, so its own sum is not kept).
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    auto u32 = [&](size_t at) {
        return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    if (bytes.size() < 12) return "cut short: no font header";
    const size_t tables = static_cast<size_t>(b[4]) << 8 | b[5];
    if (bytes.size() < 12 + 16 * tables) return "cut short in its table of tables";
    for (size_t t = 0; t < tables; ++t) {
        const size_t rec = 12 + 16 * t;
        const std::string tag(bytes.data() + rec, 4);
        const std::uint64_t offset = u32(rec + 8), length = u32(rec + 12);
        if (offset + length > bytes.size()) return "cut short: table '" + tag + "' lies past the end";
        if (tag == "head") continue;
        std::uint32_t sum = 0;
        for (std::uint64_t at = offset; at < offset + length; at += 4) {
            std::uint32_t word = 0;
            for (int k = 0; k < 4; ++k) word = word << 8 | (at + k < offset + length ? b[at + k] : 0);
            sum += word;
        }
        if (sum != u32(rec + 4)) return "damaged: table '" + tag + "' fails its checksum";
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 48) : nullptr;
    if (!font) return std::string("cannot be read as a font: ") + TTF_GetError();
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Tessarine 0123456789", SDL_Color{255, 255, 255, 255});
    bool inked = false;
    if (s && SDL_LockSurface(s) == 0) {
        for (int y = 0; y < s->h && !inked; ++y)
            for (int x = 0; x < s->w && !inked; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b, &a);
                inked = a > 0;
            }
        SDL_UnlockSurface(s);
    }
    const std::string why = s ? "" : TTF_GetError();
    if (s) SDL_FreeSurface(s);
    TTF_CloseFont(font);
    if (!inked) return "opens as a font but draws no text" + (why.empty() ? std::string() : ": " + why);
    return "";
}

// "" when the sound reads whole: a WAV with all the data its header promises, an Ogg stream
// of whole pages, each with its checksum right, the last one marked as the end.
std::string soundFault(const std::string& rel, const std::string& bytes) {
    if (rel.ends_with(".wav")) {
        // SDL reads a cut file as far as it goes unless told to be strict; told so for this read only.
        const char* names[] = {SDL_HINT_WAVE_TRUNCATION, SDL_HINT_WAVE_FACT_CHUNK};
        std::string before[2];
        for (int i = 0; i < 2; ++i) before[i] = SDL_GetHint(names[i]) ? SDL_GetHint(names[i]) : "";
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
        SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        const bool read = SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec,
                                         &buffer, &length) != nullptr;
        const std::string why = read ? "" : SDL_GetError();
        if (read) SDL_FreeWAV(buffer);
        for (int i = 0; i < 2; ++i) SDL_SetHint(names[i], before[i].empty() ? nullptr : before[i].c_str());
        if (!read) return "cannot be read as a WAV sound: " + why;
        if (length == 0) return "a WAV sound with no samples";
        return "";
    }
    // Ogg: the page checksum is CRC-32 with the polynomial 0x04c11db7, unreflected, no final xor.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    int pages = 0;
    bool ended = false;
    while (at < bytes.size()) {
        if (ended) return "holds more after the page that ends its stream";
        if (bytes.size() - at < 27 || std::memcmp(b + at, "OggS", 4) != 0 || b[at + 4] != 0)
            return "cut short or damaged: page " + std::to_string(pages + 1) + " is no Ogg page";
        const size_t segments = b[at + 26];
        if (bytes.size() - at < 27 + segments) return "cut short in page " + std::to_string(pages + 1);
        size_t body = 0;
        for (size_t k = 0; k < segments; ++k) body += b[at + 27 + k];
        const size_t size = 27 + segments + body;
        if (bytes.size() - at < size) return "cut short in page " + std::to_string(pages + 1);
        std::uint32_t crc = 0;
        for (size_t k = 0; k < size; ++k) {
            const unsigned char byte = (k >= 22 && k < 26) ? 0 : b[at + k];  // its own checksum counts as zeros
            crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
        }
        const std::uint32_t stored =
            b[at + 22] | (b[at + 23] << 8) | (b[at + 24] << 16) | (std::uint32_t(b[at + 25]) << 24);
        if (crc != stored) return "damaged: page " + std::to_string(pages + 1) + " fails its checksum";
        ended = (b[at + 5] & 0x04) != 0;
        at += size;
        ++pages;
    }
    if (pages == 0) return "an empty sound";
    if (!ended) return "cut short: its last page does not end the stream";
    return "";
}

}  // namespace

int checkAssets(bool verbose, const std::vector<AssetCheck>& extra) {
    namespace fs = std::filesystem;
    int faults = 0;
    const fs::path root = assetRoot();
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::cout << assetRoot() << ": no folder of assets there\n";
        if (verbose) std::cout << "0 files checked, 1 faults\n";
        return 1;
    }
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cout << assetRoot() << ": holds no files to check\n";
        ++faults;
    }
    int checked = 0;
    std::set<std::string> reported;
    for (const fs::path& f : files) {
        const std::string rel = fs::relative(f, root).generic_string();
        const std::string ext = f.extension().string();
        if (ext == ".ttf" || ext == ".otf") {
            const auto bytes = readAssetText(rel);
            if (const std::string fault = fontFault(bytes ? *bytes : ""); !fault.empty()) {
                std::cout << rel << ": " << fault << "\n";
                ++faults;
            }
            ++checked;
        } else if (ext == ".wav" || ext == ".ogg") {
            const auto bytes = readAssetText(rel);
            if (const std::string fault = soundFault(rel, bytes ? *bytes : ""); !fault.empty()) {
                std::cout << rel << ": " << fault << "\n";
                ++faults;
            }
            ++checked;
        } else if (f.extension() == ".svg") {
            auto text = readAssetText(rel);
            for (const std::string& p : checkSvgSubset(text ? *text : "")) {
                std::cout << rel << ": " << p << "\n";
                ++faults;
            }
            ++checked;
        } else if (f.extension() == ".json" && rel != "settings.json") {
            const std::string path = rel.substr(0, rel.size() - 5);
            const nlohmann::json* doc = resources().templateJson(path);
            if (!doc) {
                std::cout << rel << ": not valid JSON\n";
                ++faults;
                continue;
            }
            std::vector<std::string> errors;
            Loader::build(*doc, rel, errors);
            // A fault inside a template shows again in every file that holds it: once is enough.
            for (auto& e : errors)
                if (reported.insert(e).second) {
                    std::cout << e << "\n";
                    ++faults;
                }
            ++checked;
        }
    }
    for (const AssetCheck& check : extra)
        for (const std::string& e : check())
            if (reported.insert(e).second) {
                std::cout << e << "\n";
                ++faults;
            }
    if (verbose) std::cout << checked << " files checked, " << faults << " faults\n";
    return faults;
}

namespace {

// Rasters are kept in the given folder, else in a window in the user's cache folder; a
// headless run keeps none unless told to. The browser's page keeps its cache folder in
// IndexedDB and reads all of it back before each start: it is kept smaller there (the menu's
// and a level's pictures). Run by Node there is none.
void setPictureCache(const std::string& given, bool headless) {
    std::string folder = given;
    int megabytes = 256;
#if defined(__EMSCRIPTEN__)
    folder.clear();
    megabytes = 48;
#endif
    if (folder.empty() && !headless) {
        const std::string cache = userFolders().cache;
        if (!cache.empty()) folder = cache + "/pictures";
    }
    resources().setCacheFolder(folder, static_cast<std::uint64_t>(std::max(16, settingInt("pictureCacheMB", megabytes)))
                                           << 20);
}

void printHelp(const AppConfig& c) {
    std::cout << "Usage: " << c.name << " [options]\n\n" << c.summary << "\n\nOptions:\n";
    // Each option's help beside it, wrapped to fit a terminal of 80 columns.
    auto line = [](const std::string& opt, const std::string& help) {
        constexpr std::size_t kIndent = 28, kWidth = 80;
        std::string o = "  " + opt;
        if (o.size() < kIndent)
            o.resize(kIndent, ' ');
        else
            o += "\n" + std::string(kIndent, ' ');
        std::size_t column = kIndent;
        std::istringstream words(help);
        std::string word;
        bool first = true;
        while (words >> word) {
            if (!first && column + 1 + word.size() > kWidth) {
                o += "\n" + std::string(kIndent, ' ');
                column = kIndent;
                first = true;
            }
            if (!first) {
                o += ' ';
                ++column;
            }
            o += word;
            column += word.size();
            first = false;
        }
        std::cout << o << "\n";
    };
    line("-h, --help", "show this help and exit");
    line("-V, --version", "show the version and exit");
    line("--headless", "run with no window, at a fixed 1/60 s a frame, silent");
    line("--script FILE", "with --headless: run an automation script (- reads standard input)");
    line("--data-dir DIR", "keep progress and records in DIR instead of the user's data folder");
    line("--cache-dir DIR",
         "keep rasterised pictures in DIR (a window keeps them in the user's cache folder; a headless run, none unless "
         "given)");
    line("--seed N", "seed the random generator");
    line("--scene NAME", "open the scene NAME first");
    line("--now \"YYYY-MM-DD HH:MM\"", "with --headless: the local time the clock starts at");
    line("--lang CODE",
         "show the game in the language CODE (de, pt_BR, ...) instead of the chosen or the system's one");
    line("--assets DIR", "read the game's assets from DIR");
    line("--check-assets", "load every scene, template and picture, report every fault, and exit");
    for (const AppOption& o : c.options) line(o.name + (o.valueName.empty() ? "" : " " + o.valueName), o.help);
    std::cout << "\nAn option's value may also follow it after '=' (--seed=7); '--' ends the\noptions.\n"
                 "\nEnvironment:\n";
    line("TESSARINE_ASSETS", "the folder of the game's assets, when --assets is not given");
    line("XDG_DATA_HOME", "where the data folder (progress, records) is made; ~/.local/share if unset");
    line("XDG_CONFIG_HOME", "where settings.json overrides the game's settings; ~/.config if unset");
    line("XDG_CACHE_HOME", "where a window keeps rasterised pictures; ~/.cache if unset");
    line("DISPLAY, WAYLAND_DISPLAY", "the display the window opens on");
    line("SDL_VIDEODRIVER", "the video driver to use instead of the display's own");
    line("SDL_AUDIODRIVER", "the audio driver to use");
}

// The frame of a window, from a position in window points.
Vec2 toOutput(SDL_Window* window, int x, int y) {
    int ww, wh;
    SDL_GetWindowSize(window, &ww, &wh);
    return Vec2{x * viewport().outputWidth / static_cast<float>(std::max(1, ww)),
                y * viewport().outputHeight / static_cast<float>(std::max(1, wh))};
}

}  // namespace

struct App::State {
    explicit State(AppConfig c) : config(std::move(c)) {}
    AppConfig config;
    std::string argv0;
    // The command line.
    bool headless = false, checkAssetsOnly = false;
    std::string script, dataDir, scene, now = "2026-01-01 09:00", assets, cacheDir, lang;
    unsigned seed = 0;
    bool seedGiven = false;
    std::vector<std::pair<const AppOption*, std::string>> gameOptions;
    // Set up.
    bool playing = false;  // the first scene was loaded: the store is saved at the end
    std::unique_ptr<Automation> automation;
    std::ifstream scriptFile;
    std::istream* scriptIn = nullptr;
    int framesLeft = 60;  // headless with no script
    SDL_Window* window = nullptr;
    WindowKeeper keeper;  // where the window was and goes back to
    SDL_Renderer* sdlRenderer = nullptr;
    bool vsync = false;
    LateAudio* lateAudio = nullptr;  // the sound device while it opens
    bool iconShown = false;
    FramePacer pacer;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    Uint64 last = 0;
    bool quitRequested = false;
    bool inBackground = false;  // between the app's background and foreground events: nothing drawn
};

App::App(AppConfig config) : s_(std::make_unique<State>(std::move(config))) {}
App::~App() = default;

std::optional<int> App::parse(int argc, char** argv) {
    State& p = *s_;
    const AppConfig& config = p.config;
    p.argv0 = argc > 0 ? argv[0] : "";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            // The game takes no operands: whatever follows the end of the options is a mistake.
            if (i + 1 < argc) {
                std::cerr << config.name << ": unexpected argument '" << argv[i + 1] << "' (see --help)\n";
                return 2;
            }
            break;
        }
        // --option=value, as well as --option value.
        std::optional<std::string> attached;
        if (a.rfind("--", 0) == 0)
            if (const size_t eq = a.find('='); eq != std::string::npos) {
                attached = a.substr(eq + 1);
                a.resize(eq);
            }
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= argc) {
                std::cerr << config.name << ": " << a << " needs a value (see --help)\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        bool flag =
            a == "--help" || a == "-h" || a == "--version" || a == "-V" || a == "--headless" || a == "--check-assets";
        for (const AppOption& o : config.options)
            if (o.name == a && o.valueName.empty()) flag = true;
        if (flag && attached) {
            std::cerr << config.name << ": " << a << " takes no value (see --help)\n";
            return 2;
        }
        std::string v;
        if (a == "--help" || a == "-h") {
            printHelp(config);
            return 0;
        } else if (a == "--version" || a == "-V") {
            std::cout << config.name << " " << config.version << "\n";
            return 0;
        } else if (a == "--headless") {
            p.headless = true;
        } else if (a == "--check-assets") {
            p.checkAssetsOnly = true;
        } else if (a == "--script") {
            if (!value(p.script)) return 2;
        } else if (a == "--data-dir" || a == "--cache-dir") {
            std::string& folder = a == "--data-dir" ? p.dataDir : p.cacheDir;
            if (!value(folder)) return 2;
            // An empty folder would quietly mean the default one: the player's own progress.
            if (folder.empty()) {
                std::cerr << config.name << ": " << a << " needs a folder (see --help)\n";
                return 2;
            }
        } else if (a == "--scene") {
            if (!value(p.scene)) return 2;
        } else if (a == "--now") {
            if (!value(p.now)) return 2;
            std::time_t t;
            if (!parseLocalTime(p.now, t)) {
                std::cerr << config.name << ": --now expects \"YYYY-MM-DD HH:MM\", got '" << p.now << "'\n";
                return 2;
            }
        } else if (a == "--assets") {
            if (!value(p.assets)) return 2;
        } else if (a == "--lang") {
            if (!value(p.lang)) return 2;
        } else if (a == "--seed") {
            if (!value(v)) return 2;
            try {
                size_t used;
                // stoul reads "-1" as the largest number there is: a sign is no seed.
                if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0]))) throw std::invalid_argument(v);
                const unsigned long long s = std::stoull(v, &used);
                if (used != v.size() || s > std::numeric_limits<unsigned>::max()) throw std::out_of_range(v);
                p.seed = static_cast<unsigned>(s);
                p.seedGiven = true;
            } catch (...) {
                std::cerr << config.name << ": --seed expects a whole number, got '" << v << "' (from 0 to "
                          << std::numeric_limits<unsigned>::max() << ")\n";
                return 2;
            }
        } else {
            const AppOption* found = nullptr;
            for (const AppOption& o : config.options)
                if (o.name == a) found = &o;
            if (!found) {
                std::cerr << config.name << ": unknown option '" << a << "' (see --help)\n";
                return 2;
            }
            if (!found->valueName.empty() && !value(v)) return 2;
            p.gameOptions.push_back({found, found->valueName.empty() ? "" : v});
        }
    }
    if (!p.script.empty() && !p.headless) {
        std::cerr << config.name << ": --script runs only with --headless\n";
        return 2;
    }
    return std::nullopt;
}

namespace {

// The sound device. On a desktop it opens on a thread (started once the window is open)
// while the first frame is drawn, and the game's sounds reach it from the frame it is open;
// a phone (whose sound system starts from its own thread) and a browser open it here.
// The device while it opens (to start, then settle each frame), or null.
LateAudio* setUpAudio() {
    auto open = []() -> std::unique_ptr<AudioBackend> {
        std::unique_ptr<AudioBackend> device = makeMixerAudio();
        if (!device) device = std::make_unique<SilentAudio>();
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
        SDL_TLSCleanup();  // what SDL keeps for the opening's thread (its error text) ends with it
#endif
        return device;
    };
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    setAudio(open());
    return nullptr;
#else
    auto late = std::make_unique<LateAudio>(open);
    LateAudio* opening = late.get();
    setAudio(std::move(late));
    return opening;
#endif
}

// The window, its renderer and the output size; false (having said why) when there is none.
bool openWindow(const AppConfig& config, WindowKeeper& keeper, SDL_Window*& window, SDL_Renderer*& sdlRenderer,
                bool& vsync) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // A phone holds the game upright, either way up, and gives its back key to the game.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    window = keeper.open("Tessarine", SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << config.name << ": cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    sdlRenderer = keeper.makeRenderer(window);
    if (!sdlRenderer) {
        std::cerr << config.name << ": cannot draw: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdlRenderer, &info);
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    renderer().attach(sdlRenderer);
    int w, h;
    SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
    viewport().setOutputSize(w, h);
    return true;
}

// The windowed game's display and video, started before anything is read or written: a
// start that cannot show a window says so and leaves no trace (no data folder, no progress
// file). False, having said why, when there is no window to open.
bool startVideo(const AppConfig& config) {
    // With no display SDL would fall back to drawing off screen and play unseen: say so
    // in one line instead, before any library prints its own noise.
    if (!displayAvailable()) {
        std::cerr << config.name << ": no display to open a window on; use --headless to run without one\n";
        return false;
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << config.name << ": SDL cannot start: " << SDL_GetError() << "\n";
        return false;
    }
    sdlStarted = true;
    skipComposeTable(true);
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO);
    skipComposeTable(false);
    if (videoStarted != 0) {
        std::cerr << config.name << ": cannot open a window: " << SDL_GetError()
                  << "; use --headless to run without one\n";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if ((chosen == "offscreen" || chosen == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        std::cerr << config.name << ": no display to open a window on; use --headless to run without one\n";
        return false;
    }
    return true;
}

}  // namespace

std::optional<int> App::init() {
    State& p = *s_;
    const AppConfig& config = p.config;
    const bool answersOnly =
        std::any_of(p.gameOptions.begin(), p.gameOptions.end(), [](const auto& o) { return o.first->answersOnly; });
    const bool windowed = !p.headless && !p.checkAssetsOnly && !answersOnly;
    if (windowed && !startVideo(config)) return 1;
    // Data folder: the user's, unless told otherwise; then only the given folder's settings
    // are read, so that a test never reads the user's own.
    std::string dataDir = p.dataDir, configDir;
    if (dataDir.empty()) {
        const UserFolders folders = userFolders();
        dataDir = folders.data;
        configDir = folders.config;
        // Older builds kept progress one folder deeper.
        if (!dataDir.empty()) moveOldData(dataDir + "/tessarine", dataDir);
    }
    // The window's place is kept with the settings (in the given data folder when there is one).
    const std::string& windowDir = configDir.empty() ? dataDir : configDir;
    if (!windowDir.empty()) p.keeper = WindowKeeper(windowDir + "/window.json");
    if (!dataDir.empty() && !ensureDir(dataDir)) {
        logWarn("the data folder %s cannot be made; progress stays in memory", dataDir.c_str());
        dataDir.clear();
    }
    const std::string assets = p.assets.empty() ? findAssetRoot(p.argv0.c_str()) : p.assets;

    if (p.checkAssetsOnly) {
        HeadlessSetup hs{assets, "", 1, p.now};
        if (!startHeadless(hs)) return 1;
        return checkAssets(true, config.assetChecks) == 0 ? 0 : 1;
    }

    if (p.headless) {
        HeadlessSetup hs{assets, dataDir, p.seedGiven ? p.seed : 1, p.now, configDir};
        if (!startHeadless(hs)) return 1;
        catchStopSignals();
    } else {
        if (!sdlStarted && SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            std::cerr << config.name << ": SDL cannot start: " << SDL_GetError() << "\n";
            return 1;
        }
        sdlStarted = true;
        setAssetRoot(assets);
        setDataDir(dataDir);
        setConfigDir(configDir);
        setStore(Store::open(dataDir.empty() ? "" : dataDir + "/progress.db"));
        loadSettings();
        setClockSystem();
        world().seed(p.seedGiven ? p.seed
                                 : static_cast<unsigned>(SDL_GetTicks64() ^ static_cast<unsigned>(time(nullptr))));
    }
    if (!p.cacheDir.empty() && !ensureDir(p.cacheDir)) {
        std::cerr << config.name << ": --cache-dir: '" << p.cacheDir << "' is not a folder and cannot be made one\n";
        return 2;
    }
    setPictureCache(p.cacheDir, p.headless);
    for (auto& [opt, v] : p.gameOptions) {
        const std::string err = opt->apply(v);
        if (!err.empty()) {
            std::cerr << config.name << ": " << opt->name << ": " << err << "\n";
            return 2;
        }
    }
    // A mode that only answers (a listing) needs neither a window nor a sound device.
    if (config.alternateRun)
        if (auto code = config.alternateRun()) return *code;
    if (!p.headless) {
        TTF_Init();
        quietAudioLibrary();
        p.lateAudio = setUpAudio();
    }

    const std::string first = p.scene.empty() ? config.firstScene : p.scene;
    if (!isSceneName(first)) {
        std::cerr << config.name << ": '" << first << "' is not a scene name\n";
        return 2;
    }
    if (!resources().templateExists("scenes/" + first)) {
        std::cerr << config.name << ": no scene '" << first << "'\n";
        return 2;
    }
    // A headless run speaks the source language unless told: the same script, the same texts.
    if (const std::string e = startLanguage(p.lang, !p.headless); !e.empty()) {
        std::cerr << config.name << ": --lang: " << e << "\n";
        return 2;
    }
    if (config.beforeFirstScene) {
        const std::string e = config.beforeFirstScene(first);
        if (!e.empty()) {
            std::cerr << config.name << ": " << e << "\n";
            return 2;
        }
    }
    world().boot(config.bootTemplate);
    world().loadScene(first);
    p.playing = true;

    if (p.headless) {
        world().step(0);  // the first scene loads at the end of frame 0
        if (!p.script.empty()) {
            if (p.script == "-") {
                p.scriptIn = &std::cin;
            } else {
                std::error_code ec;
                if (std::filesystem::is_directory(p.script, ec)) {
                    std::cerr << config.name << ": the script '" << p.script << "' is a folder\n";
                    return 2;
                }
                p.scriptFile.open(p.script);
                if (!p.scriptFile) {
                    std::cerr << config.name << ": cannot read the script '" << p.script << "'\n";
                    return 2;
                }
                p.scriptIn = &p.scriptFile;
            }
            p.automation = std::make_unique<Automation>(p.config);
        }
        return std::nullopt;
    }
    if (!openWindow(config, p.keeper, p.window, p.sdlRenderer, p.vsync)) return 1;
    resources().setDrafts(true);  // a player's frames wait for no large raster (where there are no threads)
    if (p.lateAudio) p.lateAudio->start();
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(p.window, &mode) == 0 && mode.refresh_rate > 0)
        p.pacer.setDisplayRate(mode.refresh_rate);
    p.last = SDL_GetPerformanceCounter();
    return std::nullopt;
}

void App::event(const SDL_Event& e) {
    State& p = *s_;
    switch (e.type) {
        case SDL_QUIT:
            p.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            p.keeper.event(p.window, e);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && p.sdlRenderer) {
                int w, h;
                SDL_GetRendererOutputSize(p.sdlRenderer, &w, &h);
                viewport().setOutputSize(w, h);
            }
            // Shown again, uncovered, resized, focused: what the window shows may be gone.
            renderer().invalidate();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            renderer().texturesLost();
            break;  // and the frame drawn again
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                input().queueBack();
            if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) p.keeper.toggleFullscreen(p.window);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int x, y;
            SDL_GetMouseState(&x, &y);
            const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            input().queueWheel(toOutput(p.window, x, y), notches);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes from touches are dropped: the finger events count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input().queuePointer(e.type == SDL_MOUSEBUTTONDOWN ? Input::Change::Down : Input::Change::Up,
                                 toOutput(p.window, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input().queuePointer(Input::Change::Move, toOutput(p.window, e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 at{e.tfinger.x * viewport().outputWidth, e.tfinger.y * viewport().outputHeight};
            if (e.type == SDL_FINGERDOWN && !p.fingerDown) {
                p.fingerDown = true;
                p.finger = e.tfinger.fingerId;
                input().queuePointer(Input::Change::Down, at);
            } else if (p.fingerDown && e.tfinger.fingerId == p.finger) {
                if (e.type == SDL_FINGERUP) p.fingerDown = false;
                input().queuePointer(e.type == SDL_FINGERUP ? Input::Change::Up : Input::Change::Move, at);
            }
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            audio().setPaused(true);
            store().save();
            p.inBackground = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            audio().setPaused(false);
            p.inBackground = false;
            renderer().invalidate();  // what the screen shows now is not ours to trust
            break;
        case SDL_APP_TERMINATING:
            // The system ends the process soon after this: what the player did is saved now.
            store().save();
            p.quitRequested = true;
            break;
        default:
            break;
    }
}

std::optional<int> App::iterate() {
    State& p = *s_;
    if (p.headless) {
        if (stopRequested) return 0;
        if (p.automation) return p.automation->step(*p.scriptIn, std::cout, std::cerr);
        if (p.framesLeft <= 0) return 0;
        --p.framesLeft;
        runFrames(1);
        return std::nullopt;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) event(e);
    if (p.lateAudio && p.lateAudio->settle()) p.lateAudio = nullptr;
    if (p.inBackground) {
        // A phone's graphics context is not ours to draw with until the game comes back
        // (a loop the host paces, a browser's, is never held up).
        if (!hostPacesFrames()) SDL_Delay(50);
        p.last = SDL_GetPerformanceCounter();
        return p.quitRequested ? std::optional<int>(0) : std::nullopt;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(0.1, (now - p.last) / freq);
    p.last = now;
    world().step(dt);
    double sleep;
    if (renderer().render(world())) {
        const Uint64 presenting = SDL_GetPerformanceCounter();
        renderer().present();
        // Whether the present waited for the display is measured (a renderer may claim vsync
        // and not wait): when it did not, the loop sleeps to the display's rate.
        const Uint64 presented = SDL_GetPerformanceCounter();
        framePresented();
        sleep = p.pacer.afterPresent((presented - now) / freq, (presented - presenting) / freq);
        if (!p.iconShown) {
            p.keeper.showIcon(p.window);
            p.iconShown = true;
        }
    } else {
        // Nothing changed and nothing was presented: no present waits, so the loop sleeps.
        sleep = p.pacer.afterStillFrame((SDL_GetPerformanceCounter() - now) / freq);
    }
    if (sleep > 0.0005 && !hostPacesFrames()) SDL_Delay(static_cast<Uint32>(sleep * 1000 + 0.5));
    return p.quitRequested ? std::optional<int>(0) : std::nullopt;
}

int App::quit(int code) {
    State& p = *s_;
    if (p.playing) store().save();
    p.automation.reset();
    stopHeadless();  // the world, the renderer, what was read and the store, in a window too
    if (p.sdlRenderer) SDL_DestroyRenderer(p.sdlRenderer);
    if (p.window) {
        p.keeper.save(p.window);
        SDL_DestroyWindow(p.window);
    }
    p.sdlRenderer = nullptr;
    p.window = nullptr;
    p.lateAudio = nullptr;
    setAudio(nullptr);
    SDL_Quit();
    sdlStarted = false;
    return code;
}

int runApp(AppConfig config, int argc, char** argv) {
    // A browser keeps calling the loop after this returns: the loop owns the app.
    auto app = std::make_shared<App>(std::move(config));
    if (auto code = app->parse(argc, argv)) return *code;
    if (auto code = app->init()) return app->quit(*code);
    return runHostLoop({[app] { return app->iterate(); }, [app](const SDL_Event& e) { app->event(e); },
                        [app](int code) { return app->quit(code); }});
}

}  // namespace engine
