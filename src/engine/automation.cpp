/*
 * Runs a text script against the game, one command per line, and reports the game's state as JSON.
 * run() repeats step() until it yields an exit code; step() reads a line and hands it to
 * runLine(), which splits it and looks its first word up in commands_. A command returns an empty
 * string on success and an error text otherwise, and the first error ends the script with code 1.
 * Input commands queue their events and run frames before they return, so the next line starts
 * after those frames.
 */
#include "engine/automation.h"

#include <cmath>
#include <sstream>

#include "engine/audio_backend.h"
#include "engine/camera.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

using nlohmann::json;

namespace {

// Splits on spaces and tabs outside double quotes. A quote may open or close anywhere and is
// dropped: store "my key" 5 gives the words store, my key and 5. An unclosed quote runs to the end
// of the line, and empty words are not kept, not even for a bare pair of quotes.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The whole string must be a number: stof stops at the first character it cannot use, so "12px"
// leaves used at 2 of 4 and is refused. It also accepts "inf" and "nan", which isfinite turns
// away. On false, out may already have been written.
bool toFloat(const std::string& s, float& out) {
    try {
        size_t used;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Same whole-string rule for decimal integers: "1.5" stops at the dot and is refused.
bool toInt(const std::string& s, long& out) {
    try {
        size_t used;
        out = std::stol(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// No command runs more than a day of game time: a longer one is a typing slip, and its frame
// count would not fit the loop's counters.
constexpr float kMaxSeconds = 24 * 60 * 60;
// 5,184,000 frames, the same day as kMaxSeconds at 60 frames a second, so the casts to int in wait
// and frames lose nothing.
constexpr long kMaxFrames = 24L * 60 * 60 * 60;

// Script points are canvas units from the top-left, y down.
Vec2 scriptToScreen(Vec2 p) {
    // The canvas has its origin at the centre and y up, so the script's (0, 0) becomes
    // (-kCanvasWidth / 2, kCanvasHeight / 2), the top-left corner.
    return viewport().canvasToScreen({p.x - kCanvasWidth / 2, kCanvasHeight / 2 - p.y});
}

// "audio/mSoundPass" becomes "mSoundPass"; a name without a slash comes back whole.
std::string stripFolder(const std::string& clip) {
    const size_t slash = clip.rfind('/');
    return slash == std::string::npos ? clip : clip.substr(slash + 1);
}

// The on-screen bounding box of an object's rectangle, in script units (top-left, y down).
json rectOf(const Object& o) {
    const Affine m = o.canvasMatrix();
    // The bounds start inside out, so the first corner replaces all four. Every corner is
    // transformed because under rotation or mirroring any of them can be the outermost.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const Vec2 corners[4] = {{o.left(), o.bottom()},
                             {o.left() + o.size.x, o.bottom()},
                             {o.left(), o.bottom() + o.size.y},
                             {o.left() + o.size.x, o.bottom() + o.size.y}};
    for (const Vec2& c : corners) {
        const Vec2 p = m.apply(c);
        const float sx = p.x + kCanvasWidth / 2, sy = kCanvasHeight / 2 - p.y;
        x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
    }
    // Rounds to one decimal, 12.34 to 12.3. Position and size are rounded separately, so x + w can
    // differ slightly from the true right edge.
    auto r = [](float v) { return std::round(v * 10) / 10; };
    return {{"x", r(x0)}, {"y", r(y0)}, {"w", r(x1 - x0)}, {"h", r(y1 - y0)}};
}

// The comparisons are strict: rectangles that merely share an edge do not overlap, so one ending
// exactly at x = 0 is off the canvas.
bool overlaps(const json& a, float x, float y, float w, float h) {
    const float ax = a["x"], ay = a["y"], aw = a["w"], ah = a["h"];
    return ax + aw > x && ay + ah > y && ax < x + w && ay < y + h;
}

// On the canvas and inside every clipping rectangle above it (a list's hidden rows are not).
bool onScreen(const Object& o) {
    const json r = rectOf(o);
    if (!overlaps(r, 0, 0, kCanvasWidth, kCanvasHeight)) return false;
    // Each clipping ancestor is tested on its own, by bounding box, and a partial overlap is
    // enough to pass.
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p->clipChildren) {
            const json c = rectOf(*p);
            if (!overlaps(r, c["x"], c["y"], c["w"], c["h"])) return false;
        }
    return true;
}

}  // namespace

// Describes the first object matching the name, inactive ones included, or returns null when there
// is none; press, by contrast, refuses several matches. Picture, color and text are present as
// null when they do not apply, while shown appears only for an object with a Text.
json Automation::inspect(const std::string& name) {
    auto found = world().findByPathSuffix(name, false);
    if (found.empty()) return nullptr;
    Object& o = *found.front();
    json j;
    j["path"] = o.path();
    j["active"] = o.activeInHierarchy();
    j["rect"] = rectOf(o);
    j["picture"] = nullptr;
    j["color"] = nullptr;
    j["text"] = nullptr;
    if (auto* img = o.getComponent<Image>()) {
        if (!img->picture.empty()) j["picture"] = img->picture.name;
        j["color"] = {img->color.r, img->color.g, img->color.b, img->color.a};
    }
    if (auto* t = o.getComponent<Text>()) {
        j["text"] = t->text;
        j["shown"] = t->shownText();  // as the player reads it, in the player's language
        // An Image's colour takes precedence; the text's colour fills in only when there is no
        // Image.
        if (j["color"].is_null()) j["color"] = {t->color.r, t->color.g, t->color.b, t->color.a};
    }
    return j;
}

// Reading the state also consumes part of it: takePlays() hands over the one-shots since the last
// call, so a second state straight after does not list them again. With a backend other than
// SilentAudio, sounds stays empty and music keeps the defaults below.
json Automation::state(const AppConfig& config) {
    json s;
    s["frame"] = world().frame();
    s["time"] = std::round(world().time() * 1e6) / 1e6;
    s["scene"] = world().sceneName();
    json sounds = json::array();
    json music = {{"track", nullptr}, {"playing", false}, {"muted", false}, {"starts", 0}};
    if (SilentAudio* sa = silentAudio()) {
        // Inaudible plays are taken from the backend too but left out of the list.
        for (const SoundPlay& p : sa->takePlays())
            if (p.audible) sounds.push_back(stripFolder(p.clip));
        const MusicState m = sa->music();
        music = {{"track", m.track.empty() ? json(nullptr) : json(stripFolder(m.track))},
                 {"playing", m.playing},
                 {"muted", m.muted},
                 {"starts", m.starts}};
    }
    s["sounds"] = sounds;
    s["music"] = music;
    json texts = json::array();
    world().forEach([&](Object& o) {
        auto* t = o.getComponent<Text>();
        // Empty, fully transparent and inactive texts are skipped before onScreen(), which has to
        // compute rectangles up the parent chain.
        if (!t || t->text.empty() || t->color.a <= 0 || !o.activeInHierarchy()) return;
        if (!onScreen(o)) return;
        texts.push_back({{"path", o.path()}, {"text", t->text}});
    });
    s["texts"] = texts;
    s["urls"] = takeOpenedUrls();
    s["store_keys"] = store().keys();
    // The hooks run last, when everything above is already in s.
    for (auto& hook : config.stateHooks) hook(s);
    return s;
}

// Built-ins go in first and runLine() stops at the first match, so a built-in wins over an
// application command of the same name.
Automation::Automation(const AppConfig& config) : config_(config), commands_(builtins()) {
    commands_.insert(commands_.end(), config.commands.begin(), config.commands.end());
}

std::vector<ScriptCommand> Automation::builtins() {
    using Args = std::vector<std::string>;
    // Reads a[i] and a[i + 1] unchecked; runLine() has compared the argument count with the
    // command's minimum before any of these functions runs.
    auto point = [](const Args& a, size_t i, Vec2& p) -> std::string {
        if (!toFloat(a[i], p.x) || !toFloat(a[i + 1], p.y)) return "'" + a[i] + " " + a[i + 1] + "' is not a point";
        return "";
    };
    // Makes the function for down, move and up, which differ only in the change they queue. The
    // captures are copies, since the result outlives this call.
    auto pointer = [point](Input::Change change) {
        return [point, change](const Args& a) {
            Vec2 p;
            if (auto e = point(a, 0, p); !e.empty()) return e;
            input().queuePointer(change, scriptToScreen(p));
            runFrames(1);
            return std::string();
        };
    };
    // Each entry holds the name, the usage line, the function and the least and greatest number of
    // arguments. state, inspect and quit capture this, so the Automation object must stay at its
    // address while its commands are in use.
    return {
        {"wait", "wait SECONDS",
         [](const Args& a) -> std::string {
             float s;
             if (!toFloat(a[0], s) || s < 0 || s > kMaxSeconds)
                 return "'" + a[0] + "' is not a number of seconds from 0 to 86400";
             // 60 frames a second, rounded to the nearest: 0.5 gives 30 frames, 0.005 gives none.
             runFrames(static_cast<int>(std::lround(s * 60)));
             return "";
         },
         1, 1},
        {"frames", "frames N",
         [](const Args& a) -> std::string {
             long n;
             if (!toInt(a[0], n) || n < 0 || n > kMaxFrames)
                 return "'" + a[0] + "' is not a number of frames from 0 to " + std::to_string(kMaxFrames);
             runFrames(static_cast<int>(n));
             return "";
         },
         1, 1},
        {"tap", "tap X Y",
         [point](const Args& a) -> std::string {
             Vec2 p;
             if (auto e = point(a, 0, p); !e.empty()) return e;
             const Vec2 s = scriptToScreen(p);
             // Press and release are queued in separate frames, so the game gets to run between
             // them.
             input().queuePointer(Input::Change::Down, s);
             runFrames(1);
             input().queuePointer(Input::Change::Up, s);
             runFrames(1);
             return "";
         },
         2, 2},
        {"down", "down X Y", pointer(Input::Change::Down), 2, 2},
        {"move", "move X Y", pointer(Input::Change::Move), 2, 2},
        {"up", "up X Y", pointer(Input::Change::Up), 2, 2},
        {"drag", "drag X1 Y1 X2 Y2 [SECONDS]",
         [point](const Args& a) -> std::string {
             Vec2 p1, p2;
             if (auto e = point(a, 0, p1); !e.empty()) return e;
             if (auto e = point(a, 2, p2); !e.empty()) return e;
             float secs = 0.3f;
             if (a.size() == 5 && (!toFloat(a[4], secs) || secs < 0 || secs > kMaxSeconds))
                 return "'" + a[4] + "' is not a number of seconds from 0 to 86400";
             // The default 0.3 seconds gives 18 moves. A duration of 0 still gives one, and as the
             // last step has t = 1, a drag that is not stopped always reaches its end point.
             const int steps = std::max(1, static_cast<int>(std::lround(secs * 60)));
             input().queuePointer(Input::Change::Down, scriptToScreen(p1));
             runFrames(1);
             for (int i = 1; i <= steps; ++i) {
                 const float t = static_cast<float>(i) / steps;
                 input().queuePointer(Input::Change::Move, scriptToScreen(p1 + (p2 - p1) * t));
                 // A stopped run queues no more of a long drag: nothing would read it.
                 if (!runFrames(1)) break;
             }
             input().queuePointer(Input::Change::Up, scriptToScreen(p2));
             runFrames(1);
             return "";
         },
         4, 5},
        {"press", "press NAME",
         [](const Args& a) -> std::string {
             auto found = world().findByPathSuffix(a[0], true);
             if (found.empty()) return "no active object '" + a[0] + "'";
             // An ambiguous name is an error that lists the candidate paths, so that a script
             // never presses an arbitrary one of them.
             if (found.size() > 1) {
                 std::string list;
                 for (Object* o : found) list += (list.empty() ? "" : ", ") + o->path();
                 return "'" + a[0] + "' matches several active objects: " + list;
             }
             Object* target = found.front();
             // The centre is taken in the object's own space and then transformed. The result is
             // already in canvas units, so it goes through canvasToScreen() and not
             // scriptToScreen().
             const Vec2 c = target->canvasMatrix().apply(
                 {target->left() + target->size.x / 2, target->bottom() + target->size.y / 2});
             const Vec2 s = viewport().canvasToScreen(c);
             Object* hit = input().raycast(s);
             // The touch may land on a descendant of the target, such as a label on a button, or
             // on an ancestor that takes touches for it. Anything else means the target could not
             // be pressed there, and no event is queued.
             if (!hit || !(hit->isDescendantOf(target) || target->isDescendantOf(hit))) {
                 std::string cover = "nothing that takes touches";
                 if (hit) cover = std::string("'").append(hit->path()).append("'");
                 return "the centre of '" + target->path() + "' is covered by " + cover;
             }
             input().queuePointer(Input::Change::Down, s);
             runFrames(1);
             input().queuePointer(Input::Change::Up, s);
             runFrames(1);
             return "";
         },
         1, 1},
        {"back", "back",
         [](const Args&) -> std::string {
             input().queueBack();
             runFrames(1);
             return "";
         },
         0, 0},
        {"load", "load SCENE",
         [](const Args& a) -> std::string {
             if (!isSceneName(a[0])) return "'" + a[0] + "' is not a scene name";
             world().loadScene(a[0]);
             runFrames(1);
             // Compared only after a frame has run following loadScene(); a different current
             // scene is reported as an unknown name.
             if (world().sceneName() != a[0]) return "no scene '" + a[0] + "'";
             return "";
         },
         1, 1},
        {"store", "store KEY VALUE",
         [](const Args& a) -> std::string {
             long v;
             // long is 64 bits wide on some platforms, so the range is checked before the cast to
             // int32_t.
             if (!toInt(a[1], v) || v < INT32_MIN || v > INT32_MAX) return "'" + a[1] + "' is not a 32-bit integer";
             store().setInt(a[0], static_cast<int32_t>(v));
             if (!store().save()) return "the store could not be saved";
             return "";
         },
         2, 2},
        {"state", "state",
         [this](const Args&) -> std::string {
             *out_ << state(config_).dump() << std::endl;
             return "";
         },
         0, 0},
        {"inspect", "inspect NAME",
         [this](const Args& a) -> std::string {
             json j = inspect(a[0]);
             if (j.is_null()) return "no object '" + a[0] + "'";
             *out_ << j.dump() << std::endl;
             return "";
         },
         1, 1},
        {"screenshot", "screenshot FILE",
         [](const Args& a) -> std::string {
             if (!isScreenshotName(a[0]))
                 return "a screenshot is written to a name ending in .png or .bmp, not '" + a[0] + "'";
             if (!saveScreenshot(a[0])) return "cannot write '" + a[0] + "'";
             return "";
         },
         1, 1},
        {"quit", "quit",
         [this](const Args&) -> std::string {
             *quit_ = true;
             return "";
         },
         0, 0},
    };
}

std::string Automation::runLine(const std::string& raw, std::ostream& out, bool& quit) {
    std::string line = raw;
    // The comment is cut before split() sees any quotes, so a # inside quotes starts one too.
    if (size_t hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    const std::vector<std::string> words = split(line);
    // Blank lines and lines holding only a comment succeed without doing anything.
    if (words.empty()) return "";
    for (const ScriptCommand& c : commands_) {
        if (c.name != words[0]) continue;
        const std::vector<std::string> args(words.begin() + 1, words.end());
        const int n = static_cast<int>(args.size());
        // A negative minArgs or maxArgs means no limit on that side.
        if ((c.minArgs >= 0 && n < c.minArgs) || (c.maxArgs >= 0 && n > c.maxArgs)) return "usage: " + c.usage;
        // Both point at the caller's variables and are meant for the command run just below; quit
        // only sets the flag, which step() examines afterwards.
        out_ = &out;
        quit_ = &quit;
        std::string e = c.run(args);
        // With a negative minArgs the count was not checked for too few arguments, so the
        // command's own error gets the usage added, unless it already begins with "usage".
        if (!e.empty() && c.minArgs < 0 && e.rfind("usage", 0) != 0 && !c.usage.empty())
            e += " (usage: " + c.usage + ")";
        return e;
    }
    return "unknown command '" + words[0] + "'";
}

namespace {
// Far longer than any line a person or a tool writes; what is longer is not a script (a
// device that never ends a line, /dev/zero, would otherwise fill the memory).
constexpr size_t kMaxLineChars = 1 << 16;

enum class LineRead { Line, End, TooLong, Failed };

// Reads character by character so that the length limit applies while the line grows. A last line
// without a newline is returned as Line, and End follows on the next call. A stream set to throw
// ends up as Failed.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    try {
        for (;;) {
            const int c = in.get();
            if (c == std::char_traits<char>::eof()) {
                if (in.bad()) return LineRead::Failed;
                return line.empty() ? LineRead::End : LineRead::Line;
            }
            if (c == '\n') return LineRead::Line;
            // Tested after the newline, so a line of exactly 65536 characters is accepted and one
            // more character makes it TooLong.
            if (line.size() == kMaxLineChars) return LineRead::TooLong;
            line.push_back(static_cast<char>(c));
        }
    } catch (const std::exception&) {
        return LineRead::Failed;
    }
}
}  // namespace

// Handles one line. No value means carry on; 0 means the script ended or quit, and 1 that a line
// could not be read or its command failed, with the reason on err.
std::optional<int> Automation::step(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    switch (readLine(in, line)) {
        case LineRead::Line:
            break;
        case LineRead::End:
            return 0;
        case LineRead::TooLong:
            // The line has not been counted yet at this point, hence the + 1.
            err << "script line " << lineNumber_ + 1 << ": longer than " << kMaxLineChars << " characters" << std::endl;
            return 1;
        case LineRead::Failed:
            err << "script line " << lineNumber_ + 1 << ": cannot be read" << std::endl;
            return 1;
    }
    ++lineNumber_;
    // Files saved on another system: a byte-order mark before the first line, CRLF line ends.
    if (lineNumber_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool quit = false;
    const std::string e = runLine(line, out, quit);
    if (!e.empty()) {
        err << "script line " << lineNumber_ << ": " << e << std::endl;
        return 1;
    }
    if (quit) return 0;
    return std::nullopt;
}

// The line count lives in the object, so a second run() on it goes on from the earlier number.
int Automation::run(std::istream& in, std::ostream& out, std::ostream& err) {
    for (;;)
        if (auto code = step(in, out, err)) return *code;
}

}  // namespace engine
