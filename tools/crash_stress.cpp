// Crash safety under SIGKILL, run by hand (it takes minutes, so it is no CTest test):
//
//   build/release/tessarine_crash_stress [--random 1000] [--seed 1] [--levels 6] [--jobs 4] [--verbose]
//
// A writer process plays the game headless on a real progress file: level after level it is
// started afresh, watches a rewarded video for coins, buys a hint where it can afford one and
// wins the level with its solution. Every commit the store makes is reported to this process
// (the content of the whole file, as SQLite's WAL hook sees it once the commit is durable):
// those are the acknowledged saves. One run without a kill gives the reference: the saves in
// order and the number of kill points (before each write, before and after each sync of the
// progress file and its WAL, through the game's closing checkpoint). Then writers are killed
// with SIGKILL at every kill point in turn, and at seeded random moments of a run; after each
// kill the file must be healthy, taken by the store as its own, and hold exactly the last
// acknowledged save or the one being made when the kill came, and that save must be whole: the
// last of the saves made in its frame (a player's action is handled in one frame, so a save
// followed by another in the same frame is an action cut in two). Never a mix, never an older
// save. Exit status 0 when every run held.

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/automation.h"
#include "engine/store.h"
#include "engine/world.h"
#include "game/game_app.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace fs = std::filesystem;

namespace {

// ---- what a file holds

// Every row of every table, as text, sorted: two files hold the same save exactly when these
// are equal. Empty when the file cannot be read.
std::string contents(sqlite3* db) {
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &st, nullptr) !=
        SQLITE_OK)
        return "";
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    std::string out;
    for (const std::string& table : tables) {
        const std::string sql = "SELECT * FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "";
        std::vector<std::string> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* v = sqlite3_column_text(st, c);
                if (c) row += "|";
                row += v ? reinterpret_cast<const char*>(v) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        std::sort(rows.begin(), rows.end());
        out += table + ":";
        for (const std::string& r : rows) out += " " + r + ";";
        out += "\n";
    }
    return out;
}

// ---- the writer, in a child process

namespace writer {

long killAt = -1;  // the kill point the writer dies at; -1: none
long session = 0;  // the game's start the writer is in
long points = 0;
int reportFd = -1;

void send(char kind, const std::string& text) {
    const uint32_t n = static_cast<uint32_t>(text.size());
    std::string message(1, kind);
    message.append(reinterpret_cast<const char*>(&n), sizeof n).append(text);
    for (size_t at = 0; at < message.size();) {
        const ssize_t put = write(reportFd, message.data() + at, message.size() - at);
        if (put <= 0) _exit(4);
        at += static_cast<size_t>(put);
    }
}

void point() {
    if (++points == killAt) raise(SIGKILL);
}

// A VFS over the system's that counts the kill points of every file it opens.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

struct File {
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* in(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner();
}

int xClose(sqlite3_file* f) {
    return in(f)->pMethods->xClose(in(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return in(f)->pMethods->xRead(in(f), p, n, at);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    point();
    return in(f)->pMethods->xWrite(in(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return in(f)->pMethods->xTruncate(in(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    point();
    const int rc = in(f)->pMethods->xSync(in(f), flags);
    point();
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return in(f)->pMethods->xFileSize(in(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return in(f)->pMethods->xLock(in(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return in(f)->pMethods->xUnlock(in(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return in(f)->pMethods->xCheckReservedLock(in(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return in(f)->pMethods->xFileControl(in(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return in(f)->pMethods->xSectorSize(in(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return in(f)->pMethods->xDeviceCharacteristics(in(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return in(f)->pMethods->xShmMap(in(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return in(f)->pMethods->xShmLock(in(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    in(f)->pMethods->xShmBarrier(in(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return in(f)->pMethods->xShmUnmap(in(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
    return in(f)->pMethods->xFetch(in(f), at, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return in(f)->pMethods->xUnfetch(in(f), at, p);
}

const sqlite3_io_methods methods = {3,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    xFetch,
                                    xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    std::memset(file, 0, sizeof(File));
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    file->base.pMethods = file->inner()->pMethods ? &methods : nullptr;
    return rc;
}

void installShim() {
    real = sqlite3_vfs_find(nullptr);
    shim = *real;
    shim.zName = "killpoints";
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.xOpen = xOpen;
    sqlite3_vfs_register(&shim, 1);
}

// Called by SQLite after each commit, once it is durable: the acknowledged save.
int committed(void*, sqlite3* db, const char* name, int frames) {
    // The frame it was made in: a player's action is handled within one frame, so the saves of
    // one frame make one whole save between them.
    // (Each session counts its frames afresh: the tag tells the sessions apart.)
    send('S', std::to_string(session * 1000000000L + engine::world().frame()) + "\n" + contents(db));
    if (frames >= 1000) sqlite3_wal_checkpoint(db, name);  // what SQLite's own hook would do
    return SQLITE_OK;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The player's evening: each level started afresh (as a new start of the game on the same
// file), a video watched for coins, a hint bought when the coins allow, the level won.
std::vector<std::string> sessionLines(int level, bool buyHint) {
    std::vector<std::string> lines = {"wait 1.1",           "press Hud/BtnCoins", "press BtnWatch",
                                      "ads watch complete", "frames 2",           "press PanelCoins/Panel/BtnClose"};
    if (buyHint) {
        for (const char* l : {"press Hud/BtnHint", "press BtnBuyHint", "press PanelHint/Panel/BtnClose"})
            lines.push_back(l);
    }
    std::istringstream solution(
        readFile(std::string(TESSARINE_SOURCE_DIR) + "/tests/solutions/GS" + std::to_string(level) + ".txt"));
    for (std::string line; std::getline(solution, line);) lines.push_back(line);
    lines.push_back("wait 6");
    return lines;
}

unsigned solutionSeed(int level) {
    std::istringstream in(
        readFile(std::string(TESSARINE_SOURCE_DIR) + "/tests/solutions/GS" + std::to_string(level) + ".txt"));
    std::string first;
    std::smatch m;
    if (std::getline(in, first) && std::regex_match(first, m, std::regex(R"(# seed (\d+)\s*)")))
        return static_cast<unsigned>(std::stoul(m[1]));
    return 1;
}

[[noreturn]] void run(const std::string& dataDir, int levels, long kill, int fd) {
    killAt = kill;
    reportFd = fd;
    installShim();
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_ERROR);
    engine::HeadlessSetup setup;
    setup.assets = TESSARINE_SOURCE_ASSETS;
    setup.dataDir = dataDir;
    if (!engine::startHeadless(setup)) {
        send('E', "the game does not start headless");
        _exit(3);
    }
    if (engine::store().inMemoryOnly()) {
        send('E', "the store is not on the disk");
        _exit(3);
    }
    sqlite3_wal_hook(engine::store().handle(), committed, nullptr);
    engine::AppConfig config = game::makeGameConfig();
    for (int level = 1; level <= levels; ++level) {
        session = level;
        engine::world().clear();
        game::ControlGames::resetForTests();
        game::ControlData::resetForTests();
        game::ControlAudio::inMusic = 1;
        game::ControlAudio::inSound = 1;
        engine::world().seed(solutionSeed(level));
        config.beforeFirstScene("SceneGames");
        game::ControlGames::mLevel = level;
        engine::world().boot("boot");
        engine::world().loadScene("SceneGames");
        engine::world().step(0);
        engine::Automation automation(config);
        std::ostringstream out;
        for (const std::string& line : sessionLines(level, level % 2 == 0)) {
            bool quit = false;
            const std::string error = automation.runLine(line, out, quit);
            if (!error.empty()) {
                send('E', "level " + std::to_string(level) + ": '" + line + "': " + error);
                _exit(3);
            }
        }
    }
    engine::world().clear();
    engine::setStore(nullptr);  // closed as the game closes it: the WAL folded back in
    send('P', std::to_string(points));
    _exit(0);
}

}  // namespace writer

// ---- the runs, in this process

struct Options {
    int random = 1000;
    unsigned seed = 1;
    int levels = 6;
    int jobs = 4;
    bool verbose = false;  // prints the reference run's saves
};

struct Run {
    std::string name;  // "kill point 17", "random kill 3 at 412 ms"
    long killAt = -1;
    double killAfterMs = -1;
};

struct Outcome {
    std::vector<std::string> saves;  // acknowledged, in order
    std::vector<long> frames;        // the frame each was made in
    std::string error;               // the writer's own
    long points = -1;                // reported at a clean end
    bool killed = false;
    double ms = 0;
};

struct Running {
    Run run;
    pid_t pid;
    int fd;
    std::string dir;
    std::string bytes;
    std::chrono::steady_clock::time_point started;
};

Outcome parse(const std::string& bytes) {
    Outcome o;
    for (size_t at = 0; at + 5 <= bytes.size();) {
        uint32_t n;
        std::memcpy(&n, bytes.data() + at + 1, sizeof n);
        if (at + 5 + n > bytes.size()) break;  // cut off by the kill: never acknowledged
        const std::string text = bytes.substr(at + 5, n);
        if (bytes[at] == 'S') {
            const size_t line = text.find('\n');
            o.frames.push_back(std::stol(text.substr(0, line)));
            o.saves.push_back(text.substr(line + 1));
        }
        if (bytes[at] == 'E') o.error = text;
        if (bytes[at] == 'P') o.points = std::stol(text);
        at += 5 + n;
    }
    return o;
}

class Stress {
public:
    Stress(Options o, fs::path work) : opt_(o), work_(std::move(work)) {}

    // Runs every run, `jobs` at a time; `check` judges each finished one.
    template <typename Check>
    void runAll(const std::vector<Run>& runs, Check check) {
        std::vector<Running> live;
        size_t next = 0;
        while (next < runs.size() || !live.empty()) {
            while (next < runs.size() && static_cast<int>(live.size()) < opt_.jobs) live.push_back(start(runs[next++]));
            std::vector<pollfd> polls;
            for (const Running& r : live) polls.push_back({r.fd, POLLIN, 0});
            poll(polls.data(), polls.size(), 1);
            const auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < live.size();) {
                Running& r = live[i];
                if (r.run.killAfterMs >= 0 &&
                    std::chrono::duration<double, std::milli>(now - r.started).count() >= r.run.killAfterMs) {
                    kill(r.pid, SIGKILL);
                    r.run.killAfterMs = -1;
                }
                char buffer[8192];
                ssize_t got = 0;
                if (polls[i].revents) got = read(r.fd, buffer, sizeof buffer);
                if (got > 0) r.bytes.append(buffer, static_cast<size_t>(got));
                if (got != 0 || !polls[i].revents) {
                    ++i;
                    continue;
                }
                int status = 0;
                waitpid(r.pid, &status, 0);
                close(r.fd);
                Outcome o = parse(r.bytes);
                o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                o.ms = std::chrono::duration<double, std::milli>(now - r.started).count();
                if (!o.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && o.error.empty())
                    o.error = "the writer ended with status " + std::to_string(status);
                check(r.run, o, r.dir);
                std::error_code ignored;
                fs::remove_all(r.dir, ignored);
                live.erase(live.begin() + static_cast<long>(i));
            }
        }
    }

private:
    Running start(const Run& run) {
        const std::string dir = (work_ / std::to_string(counter_++)).string();
        fs::create_directories(dir);
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) std::abort();
        if (pid == 0) {
            close(fds[0]);
            writer::run(dir, opt_.levels, run.killAt, fds[1]);
        }
        close(fds[1]);
        return {run, pid, fds[0], dir, {}, std::chrono::steady_clock::now()};
    }

    Options opt_;
    fs::path work_;
    long counter_ = 0;
};

// What the file holds after the writer is gone, as the next start of the game finds it.
struct Found {
    std::string contents, problem;
};

Found inspect(const std::string& dir) {
    const std::string path = dir + "/progress.db";
    Found f;
    if (!fs::exists(path)) return f;  // killed before the file was made: the defaults
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        f.problem = "the file does not open";
    } else {
        sqlite3_stmt* st = nullptr;
        std::string check;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (check != "ok") f.problem = "quick_check says '" + check + "'";
        f.contents = contents(db);
    }
    sqlite3_close(db);
    if (f.problem.empty()) {
        auto store = engine::Store::open(path);
        if (store->inMemoryOnly()) f.problem = "the store does not take the file as its own";
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".bad-") != std::string::npos)
                f.problem = "the store moved the file aside as damaged";
    }
    return f;
}

// A file made but not yet written to: tables, if any, and no row in them.
bool noRows(const std::string& contents) {
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);)
        if (line.empty() || line.back() != ':') return false;
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: tessarine_crash_stress [--random N] [--seed S] [--levels K] [--jobs J] [--verbose]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--verbose") {
            opt.verbose = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const long v = std::strtol(argv[++i], nullptr, 10);
        if (a == "--random")
            opt.random = static_cast<int>(v);
        else if (a == "--seed")
            opt.seed = static_cast<unsigned>(v);
        else if (a == "--levels")
            opt.levels = static_cast<int>(v);
        else if (a == "--jobs")
            opt.jobs = std::max(1, static_cast<int>(v));
        else
            return usage();
    }
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_ERROR);
    const fs::path work = fs::temp_directory_path() / ("tessarine-crash-stress-" + std::to_string(getpid()));
    fs::create_directories(work);
    Stress stress(opt, work);

    // The reference: one run to its end.
    std::vector<std::string> saves;
    std::vector<long> frames;
    long points = 0;
    double runMs = 0;
    bool broken = false;
    stress.runAll({{"reference run"}}, [&](const Run&, const Outcome& o, const std::string& dir) {
        const Found f = inspect(dir);
        if (!o.error.empty() || o.points < 0 || o.saves.empty() || !f.problem.empty() || f.contents != o.saves.back()) {
            std::fprintf(stderr, "the reference run failed: %s%s\n", o.error.c_str(), f.problem.c_str());
            broken = true;
        }
        saves = o.saves;
        frames = o.frames;
        points = o.points;
        runMs = o.ms;
    });
    if (broken) return 1;
    saves.insert(saves.begin(), "");  // before the first save: nothing, or the empty tables
    frames.insert(frames.begin(), -1);
    // A save is whole when it is the last of its frame: a kill between two saves of one frame
    // would leave part of an action.
    // (A save with no row in it, the tables made at the first start, is the defaults: whole.)
    std::vector<bool> whole(saves.size(), true);
    int tornFrames = 0;
    for (size_t i = 1; i + 1 < saves.size(); ++i)
        if (frames[i + 1] == frames[i] && !noRows(saves[i])) {
            whole[i] = false;
            if (i == 1 || frames[i - 1] != frames[i]) ++tornFrames;
        }
    if (opt.verbose)
        for (size_t i = 1; i < saves.size(); ++i) std::printf("save %zu:\n%s", i, saves[i].c_str());
    std::printf("reference: %d levels, %zu saves, %d frames that save more than once, %ld kill points, %.0f ms a run\n",
                opt.levels, saves.size() - 1, tornFrames, points, runMs);

    std::vector<Run> runs;
    for (long k = 1; k <= points; ++k) runs.push_back({"kill point " + std::to_string(k), k, -1});
    std::mt19937 random(opt.seed);
    std::uniform_real_distribution<double> moment(0, runMs);
    for (int r = 0; r < opt.random; ++r) {
        const double ms = moment(random);
        char name[64];
        std::snprintf(name, sizeof name, "random kill %d at %.1f ms", r + 1, ms);
        runs.push_back({name, -1, ms});
    }

    int kills = 0, finished = 0, failures = 0;
    long acknowledged = 0;
    std::map<std::string, int> landed;  // which of the two allowed saves the file held
    stress.runAll(runs, [&](const Run& run, const Outcome& o, const std::string& dir) {
        auto failed = [&](const std::string& what) {
            ++failures;
            std::printf("FAIL %s: %s\n", run.name.c_str(), what.c_str());
        };
        if (!o.error.empty()) return failed(o.error);
        o.killed ? ++kills : ++finished;
        const size_t acked = o.saves.size();
        acknowledged += static_cast<long>(acked);
        for (size_t i = 0; i < acked; ++i)
            if (i + 1 >= saves.size() || o.saves[i] != saves[i + 1])
                return failed("save " + std::to_string(i + 1) + " differs from the reference run's");
        const Found f = inspect(dir);
        if (!f.problem.empty()) return failed(f.problem);
        auto held = [&](size_t j, const char* what) {
            if (whole[j]) return void(++landed[what]);
            failed("the file holds save " + std::to_string(j) + ", one of several saves of frame " +
                   std::to_string(frames[j] % 1000000000L) + " of start " + std::to_string(frames[j] / 1000000000L) +
                   " (an action cut in two):\n" + f.contents);
        };
        const bool last = f.contents == saves[acked];
        const bool next = acked + 1 < saves.size() && f.contents == saves[acked + 1];
        if (next && (!last || whole[acked + 1])) {
            held(acked + 1, "the save in flight");
        } else if (last) {
            held(acked, "the last acknowledged save");
        } else if (acked == 0 && noRows(f.contents)) {
            ++landed["no save yet (no file, or its empty tables)"];
        } else {
            return failed(std::to_string(acked) + " saves acknowledged, the file holds none of the allowed ones:\n" +
                          f.contents);
        }
    });
    std::printf("runs: %zu (%ld kill points, %d random moments); killed %d, ended before the kill %d\n", runs.size(),
                points, opt.random, kills, finished);
    std::printf("acknowledged saves checked: %ld\n", acknowledged);
    for (const auto& [what, n] : landed) std::printf("  the file held %s: %d\n", what.c_str(), n);
    std::printf("failures: %d\n", failures);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return failures ? 1 : 0;
}
