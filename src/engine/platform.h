#pragma once
// What the game asks of the operating system beyond SDL's window: the clock that services
// read, opening a web address, the data folder and the settings.

#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

// ---- the host's loop. The desktop (and Node) call `frame` until it gives an exit code, then
// `finish`; a browser calls `frame` once a display frame and hands `event` what the page
// sees between frames (its back action, being hidden and shown again), and this returns at once.
struct HostLoop {
    std::function<std::optional<int>()> frame;
    std::function<void(const SDL_Event&)> event;
    std::function<int(int code)> finish;
};
int runHostLoop(HostLoop loop);
// True where the host calls each frame at the display's pace (a browser): the loop never sleeps.
bool hostPacesFrames();
// False where no thread can be started (a browser or Node build without threads): work meant
// for worker threads runs in slices of each frame instead.
bool hostHasThreads();
// Told after each commit to a file in the data folder: where the files live in memory until
// the host keeps them (a browser's IndexedDB), they are written through.
void dataWritten();
// Told when the picture cache's folder changed (an entry written, removed or used): where it
// lives in memory until the host keeps it (a browser's IndexedDB), it is written through soon.
void cacheWritten();
// Told after each frame presented: a page hears of it (its start is timed by the first one).
void framePresented();

// ---- the clock: the system clock in a window; when headless a fixed start that advances
// with game time, so that scripts are exact.
void setClockFixedStart(std::time_t start);  // headless
void setClockSystem();
std::time_t clockNow();
bool clockIsFixed();
// "YYYY-MM-DD HH:MM" in local time; false when malformed.
bool parseLocalTime(const std::string& text, std::time_t& out);
std::string formatLocalTime(std::time_t t);  // "YYYY-MM-DD HH:MM"

// ---- web addresses: opened by the system browser in a window; when headless only recorded.
void openUrl(const std::string& url);
void setOpenUrlForReal(bool real);
std::vector<std::string> takeOpenedUrls();  // since the last call

// ---- the system's back: a back event that nothing in the game took is the system's. On
// Android it does what the back key does for any app (SDL's own back call: the game goes to
// the background); a desktop window and a browser page do nothing. Counted, for tests.
void handBackToSystem();
int backsHandedToSystem();

// ---- the display: false when a window could not be shown anywhere (no X11 or Wayland display
// on Linux, and no video driver asked for by name)
bool displayAvailable();

// ---- the keyboard's compose table: the game reads no typed text, yet X11's input method
// reads the locale's table of compose sequences (thousands of lines, some 15 ms) when SDL's
// video starts. Around that start the table is an empty one, unless the user named a table
// of their own (XCOMPOSEFILE); the environment is given back after, for what the game opens.
void skipComposeTable(bool skip);

// ---- the sound library's own messages: on Linux, ALSA writes a screenful of lines to the
// terminal when there is no sound device. Called before the audio device is opened, this
// sends them nowhere (the game says in one line of its own that it runs silent). It needs
// nothing at build time: libasound is looked up where SDL already loaded it.
void quietAudioLibrary();

// ---- the user's folders, as the desktop's conventions place them: on Linux
// $XDG_DATA_HOME/tessarine (progress), $XDG_CONFIG_HOME/tessarine (settings) and
// $XDG_CACHE_HOME/tessarine, each defaulting under $HOME; elsewhere SDL's folder for the
// game; in a browser /data and /cache (both kept in IndexedDB). Found, not made; "" where there
// is no home to put them in.
struct UserFolders {
    std::string data, config, cache;
};
UserFolders userFolders();
// Moves what an older build kept in `oldDir` into `newDir` once: an entry `newDir` already
// has stays where it was, so nothing is lost; the old folder goes when it is left empty.
void moveOldData(const std::string& oldDir, const std::string& newDir);

// ---- data folder (created when missing; "" when none can be had)
void setDataDir(const std::string& dir);
const std::string& dataDir();
bool ensureDir(const std::string& dir);
// The folder whose settings.json overrides the data folder's ("" for none).
void setConfigDir(const std::string& dir);

// ---- a small JSON file of the player's own (settings, the window's place): nullopt, and no
// word, when there is none; a folder or another thing that is not a file, a file that cannot
// be read, text that is not JSON (comments allowed) and values nested deeper than `maxDepth`
// are each a warning naming the file, and nullopt.
std::optional<nlohmann::json> readJsonFile(const std::string& file, int maxDepth = 32);

// ---- settings: assets/settings.json, overridden key by key by settings.json in the data
// folder and then by the one in the config folder. An override of another type than the
// value below it is a warning naming the key, and the value below stands; a setting asked
// for as another type than it has is a warning too, and the caller's fallback.
void loadSettings();
const nlohmann::json& settings();
std::string settingString(const std::string& key, const std::string& fallback);
bool settingBool(const std::string& key, bool fallback);
int settingInt(const std::string& key, int fallback);
void overrideSetting(const std::string& key, const nlohmann::json& value);  // command-line options
// A setting the player chose: written into settings.json of the config folder (of the data
// folder when there is none), its other keys kept, and in force at once.
void writeSetting(const std::string& key, const nlohmann::json& value);

}  // namespace engine
