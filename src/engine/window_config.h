#pragma once
// The game's window as the player left it: its size, its place on the desktop and whether it
// filled the screen, kept in window.json in the config folder (never in the progress store)
// and given back at the next start, fitted to the displays there are then. Beside it, what
// the display taught: where its OpenGL is a software rasteriser, SDL's own software renderer
// draws the same frames without the tenth of a second a software GL context takes to make,
// and the next start draws with it.

#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

// The frame a window manager draws round the window (title bar and borders), in pixels.
struct FrameBorders {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FrameBorders&) const = default;
};

struct WindowPlace {
    // The top-left corner of the window's frame, title bar included, in desktop coordinates
    // (when `placed`): what a window manager places when asked for a place, so that the
    // place given back is the place kept, start after start.
    int x = 0, y = 0;
    int w = 540, h = 960;  // the size of the game's own area when it does not fill the screen
    bool placed = false;   // false: the desktop centres the window
    bool fullscreen = false;
    bool softwareDrawing = false;  // this display draws best with SDL's software renderer
    FrameBorders frame;            // the frame round it when it was last seen (none without a window manager)
};

struct DisplayArea {
    int x, y, w, h;
};

// The smallest window the game keeps: a saved size below it is raised to it.
constexpr int kWindowMinW = 270, kWindowMinH = 480;

// nullopt when the file is missing or is not a window's place; a field that is missing or of
// the wrong type keeps its default.
std::optional<WindowPlace> readWindowPlace(const std::string& file);
bool writeWindowPlace(const std::string& file, const WindowPlace& place);

// The place fitted to the displays there are, frame and all: a window that shows too little
// of itself on every display (it was on a screen since unplugged) is centred on the first
// display; one that shows on a display is moved and shrunk until its frame lies inside that
// display's usable area. With no display known the place is kept.
WindowPlace fitToDisplays(WindowPlace place, const std::vector<DisplayArea>& displays);

// True when an OpenGL renderer's name (GL_RENDERER) is a rasteriser on the processor.
bool isSoftwareRasteriser(const std::string& glRenderer);

// Opens, follows and saves the window. `file` "" keeps nothing.
class WindowKeeper {
public:
    explicit WindowKeeper(std::string file = "") : file_(std::move(file)) {}
    // The window where it was last time (fitted to today's displays).
    SDL_Window* open(const char* title, unsigned flags);
    // The icon the desktop shows for the window, drawn from the game's own picture (some
    // milliseconds: once the first frame is on screen).
    void showIcon(SDL_Window* window);
    // Notes the size and place a window event leaves while the window does not fill the
    // screen, so that the place saved is the windowed one.
    void event(SDL_Window* window, const SDL_Event& e);
    void toggleFullscreen(SDL_Window* window);
    // The window's renderer: SDL's software one where this display taught that it draws
    // best, else an accelerated one (the software one when there is none). A renderer named
    // in SDL_RENDER_DRIVER is always the one made. An OpenGL renderer that turns out to be a
    // software rasteriser is remembered (and one on a graphics card forgets it) at once.
    SDL_Renderer* makeRenderer(SDL_Window* window);
    bool save(SDL_Window* window);
    const std::string& file() const { return file_; }

private:
    // Notes where the window is now, frame and all (it does not fill the screen).
    void notePlace(SDL_Window* window);
    std::string file_;
    WindowPlace place_;
    std::vector<DisplayArea> displays_;  // the displays' usable areas when the window opened
};

}  // namespace engine
