#include "engine/window_config.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace engine {

namespace {
// How much of a window must show on a display for the player to reach it and drag it back.
constexpr int kWindowReachW = 100, kWindowReachH = 50;
constexpr unsigned kFullScreenFlags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
constexpr const char* kSoftwareRenderer = "software";
// No window manager draws a frame wider than this on any side.
constexpr int kFrameMost = 400;

// The frame the window manager draws round the window; none where it draws none (or SDL
// cannot tell).
FrameBorders bordersOf(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {};
    auto side = [](int v) { return std::clamp(v, 0, kFrameMost); };
    return {side(left), side(top), side(right), side(bottom)};
}

#ifdef _WIN32
#define TESSARINE_GL_CALL __stdcall
#else
#define TESSARINE_GL_CALL
#endif

// The OpenGL renderer's own name (GL_RENDERER) for the context the window's renderer made
// current; "" where there is none to ask (a phone's and a browser's GL are the device's).
std::string glRendererName() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(__IPHONEOS__)
    return "";
#else
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char*(TESSARINE_GL_CALL*)(unsigned);
    // Looked up through SDL at run time, so this one question needs no GL library at link time. A
    // failed lookup ends as "", which makeRenderer() takes as no answer.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
#endif
}
}  // namespace

std::optional<WindowPlace> readWindowPlace(const std::string& file) {
    const auto read = readJsonFile(file);
    if (!read) return std::nullopt;
    const nlohmann::json& doc = *read;
    if (!doc.is_object()) {
        logWarn("%s is not a window's place; the window opens at its first place", file.c_str());
        return std::nullopt;
    }
    WindowPlace p;
    auto whole = [&](const char* key, int& out) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    const bool hasX = whole("x", p.x), hasY = whole("y", p.y);
    p.placed = hasX && hasY;
    whole("width", p.w);
    whole("height", p.h);
    if (auto it = doc.find("fullscreen"); it != doc.end() && it->is_boolean()) p.fullscreen = it->get<bool>();
    if (auto it = doc.find("renderer"); it != doc.end() && it->is_string())
        p.softwareDrawing = *it == kSoftwareRenderer;
    // The frame as [left, top, right, bottom]; anything else (or a frame no desktop draws) is none.
    if (auto it = doc.find("frame"); it != doc.end() && it->is_array() && it->size() == 4) {
        int side[4];
        bool sound = true;
        for (int i = 0; i < 4; ++i) {
            const auto& v = (*it)[i];
            sound = sound && v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= kFrameMost;
            side[i] = sound ? v.get<int>() : 0;
        }
        if (sound) p.frame = {side[0], side[1], side[2], side[3]};
    }
    return p;
}

bool writeWindowPlace(const std::string& file, const WindowPlace& place) {
    nlohmann::json doc = {{"width", place.w}, {"height", place.h}, {"fullscreen", place.fullscreen}};
    if (place.placed) {
        doc["x"] = place.x;
        doc["y"] = place.y;
    }
    if (place.softwareDrawing) doc["renderer"] = kSoftwareRenderer;
    if (place.frame != FrameBorders{})
        doc["frame"] = {place.frame.left, place.frame.top, place.frame.right, place.frame.bottom};
    const std::filesystem::path path(file);
    if (path.has_parent_path() && !ensureDir(path.parent_path().string())) return false;
    // Written beside and renamed over, so that a crash never leaves half a file.
    const std::string partial = file + ".new";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    return !ec;
}

WindowPlace fitToDisplays(WindowPlace place, const std::vector<DisplayArea>& displays) {
    if (displays.empty()) return place;
    // In 64 bits throughout: a place read from a file may lie anywhere in an int's range.
    using Span = long long;
    const Span frameW = Span(place.frame.left) + place.frame.right, frameH = Span(place.frame.top) + place.frame.bottom;
    auto overlap = [&](const DisplayArea& d, Span& ow, Span& oh) {
        ow = std::min(Span(place.x) + place.w + frameW, Span(d.x) + d.w) - std::max(Span(place.x), Span(d.x));
        oh = std::min(Span(place.y) + place.h + frameH, Span(d.y) + d.h) - std::max(Span(place.y), Span(d.y));
    };
    const DisplayArea* on = nullptr;
    Span best = 0;
    if (place.placed)
        for (const DisplayArea& d : displays) {
            Span ow, oh;
            overlap(d, ow, oh);
            if (ow > 0 && oh > 0 && ow >= std::min<Span>(kWindowReachW, place.w) &&
                oh >= std::min<Span>(kWindowReachH, place.h) && ow * oh > best) {
                best = ow * oh;
                on = &d;
            }
        }
    const DisplayArea& d = on ? *on : displays.front();
    // The game's own area may take what the display leaves inside the frame.
    const Span roomW = std::max<Span>(1, d.w - frameW), roomH = std::max<Span>(1, d.h - frameH);
    place.w = int(std::clamp<Span>(place.w, std::min<Span>(kWindowMinW, roomW), roomW));
    place.h = int(std::clamp<Span>(place.h, std::min<Span>(kWindowMinH, roomH), roomH));
    const Span outerW = place.w + frameW, outerH = place.h + frameH;
    if (!on) {
        // Nowhere to be seen (or never placed): the middle of the first display.
        place.x = int(d.x + (d.w - outerW) / 2);
        place.y = int(d.y + (d.h - outerH) / 2);
        return place;
    }
    place.x = int(std::clamp<Span>(place.x, d.x, std::max<Span>(d.x, d.x + d.w - outerW)));
    place.y = int(std::clamp<Span>(place.y, d.y, std::max<Span>(d.y, d.y + d.h - outerH)));
    return place;
}

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string name = glRenderer;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Mesa's (llvmpipe, softpipe, the old swrast: "Software Rasterizer"), Apple's and
    // Windows' own. A card's name may carry "LLVM" (the shader compiler), never these.
    for (const char* soft :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "gdi generic"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

SDL_Window* WindowKeeper::open(const char* title, unsigned flags) {
    WindowPlace saved;
    if (!file_.empty())
        if (auto p = readWindowPlace(file_)) saved = *p;
    std::vector<DisplayArea> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    const bool placed = saved.placed;
    place_ = fitToDisplays(saved, displays);
    if (place_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window manager puts the frame's corner where a new window asks to be, so the place
    // asked for is the frame's (without a window manager the two are the same).
    SDL_Window* window = SDL_CreateWindow(title, placed ? place_.x : int(SDL_WINDOWPOS_CENTERED),
                                          placed ? place_.y : int(SDL_WINDOWPOS_CENTERED), place_.w, place_.h, flags);
    if (!window) return nullptr;
    SDL_SetWindowMinimumSize(window, kWindowMinW, kWindowMinH);
    displays_ = displays;
    if (!placed) {
        SDL_GetWindowPosition(window, &place_.x, &place_.y);
        place_.x -= place_.frame.left;
        place_.y -= place_.frame.top;
    }
    place_.placed = true;
    return window;
}

void WindowKeeper::showIcon(SDL_Window* window) {
    if (!window) return;
    if (auto icon = readAssetText("icons/tessarine.svg")) {
        // The stream reads straight from icon's bytes without copying them, so icon has to outlive
        // rw.
        SDL_RWops* rw = SDL_RWFromConstMem(icon->data(), static_cast<int>(icon->size()));
        if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 256, 256)) {
            SDL_SetWindowIcon(window, s);
            SDL_FreeSurface(s);
        }
        SDL_RWclose(rw);
    }
}

SDL_Renderer* WindowKeeper::makeRenderer(SDL_Window* window) {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = named && *named;
    SDL_Renderer* r = nullptr;
    if (place_.softwareDrawing && !chosen) {
        // Frames drawn in memory and handed to the display as they are: without this SDL
        // would still make a GL context to show the window's picture through.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        logInfo("no accelerated renderer (%s); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return r;
    const std::string gl = glRendererName();
    if (gl.empty()) return r;
    const bool software = isSoftwareRasteriser(gl);
    if (software != place_.softwareDrawing) {
        place_.softwareDrawing = software;
        logInfo(software
                    ? "OpenGL here is %s, drawn on the processor: the next start draws with SDL's software renderer"
                    : "OpenGL here is %s: the next start draws with it again",
                gl.c_str());
        if (!file_.empty()) writeWindowPlace(file_, place_);
    }
    return r;
}

void WindowKeeper::notePlace(SDL_Window* window) {
    // SDL tells where the game's own area is; the place kept is its frame's.
    place_.frame = bordersOf(window);
    SDL_GetWindowPosition(window, &place_.x, &place_.y);
    place_.x -= place_.frame.left;
    place_.y -= place_.frame.top;
    SDL_GetWindowSize(window, &place_.w, &place_.h);
    place_.placed = true;
}

void WindowKeeper::event(SDL_Window* window, const SDL_Event& e) {
    if (!window || e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window)) return;
    if (SDL_GetWindowFlags(window) & (kFullScreenFlags | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    // The frame is known once the window manager has put it round the window, by its first
    // event: a frame unlike the one the place was fitted with (the first start, another
    // desktop's) is fitted again, so that no title bar or bottom row is off the screen.
    if (const FrameBorders frame = bordersOf(window); frame != place_.frame) {
        WindowPlace now = place_;
        now.frame = frame;
        const WindowPlace fitted = fitToDisplays(now, displays_);
        if (fitted.w != now.w || fitted.h != now.h) SDL_SetWindowSize(window, fitted.w, fitted.h);
        if (fitted.x != now.x || fitted.y != now.y)
            SDL_SetWindowPosition(window, fitted.x + frame.left, fitted.y + frame.top);
        place_ = fitted;
        return;
    }
    if (e.window.event != SDL_WINDOWEVENT_MOVED && e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
    notePlace(window);
}

void WindowKeeper::toggleFullscreen(SDL_Window* window) {
    if (!window) return;
    const bool full = (SDL_GetWindowFlags(window) & kFullScreenFlags) != 0;
    if (!full && !(SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED)) notePlace(window);
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarn("cannot %s full screen: %s", full ? "leave" : "go", SDL_GetError());
        return;
    }
    // Back from full screen: the size and place it had before, whatever the desktop restores.
    if (full && place_.placed) {
        SDL_SetWindowSize(window, place_.w, place_.h);
        SDL_SetWindowPosition(window, place_.x + place_.frame.left, place_.y + place_.frame.top);
    }
}

bool WindowKeeper::save(SDL_Window* window) {
    if (file_.empty() || !window) return false;
    const Uint32 flags = SDL_GetWindowFlags(window);
    place_.fullscreen = (flags & kFullScreenFlags) != 0;
    if (!(flags & (kFullScreenFlags | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) notePlace(window);
    if (writeWindowPlace(file_, place_)) return true;
    logWarn("cannot keep the window's place in %s", file_.c_str());
    return false;
}

}  // namespace engine
