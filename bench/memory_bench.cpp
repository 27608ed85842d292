// Resident memory over a long run, played as a player plays: the menu's play opens level 1,
// and each level is left through the hint panel's skip (bought hint, then skip), which
// opens the next; every level is drawn on the way. The memory after the first level, after
// 10, 20, 30 entries and after every level once, the most held after any level, and the
// peaks after the first level, after 30 entries and over the run, each peak also as its
// growth over the first level's peak (the bound is on these: *_over_level1_MB). A frame is
// drawn by saving a screenshot, whose copy of the frame is in every peak alike.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/level/level.h"
#include "game/progress/control_games.h"

namespace memorybench {

using benchsupport::drawFrameLine;
using benchsupport::GameProcess;
using benchsupport::spawnGame;

// Sends the lines and a `state`, and waits for its answer; the answer's text.
std::string run(const GameProcess& g, const std::string& lines) {
    const std::string all = lines + "state\n";
    if (write(g.in, all.data(), all.size()) != static_cast<ssize_t>(all.size())) return "";
    std::string answer;
    char ch;
    while (read(g.out, &ch, 1) == 1 && ch != '\n') answer += ch;
    return answer;
}

double residentMb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size())) / 1024.0;
    return -1;
}

void BM_ResidentMemoryOverLevels(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("tessarine-memory-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        GameProcess g = spawnGame({"--headless", "--data-dir", data.string(), "--scene", "SceneMenu", "--script", "-"});
        // Drawn as a window would draw it: the scene's pictures made, and (after its first
        // frames) the next level's in the background, then a while of play.
        const std::string play = "wait 1\n" + drawFrameLine() + "\nwait 1\n" + drawFrameLine() + "\n";
        std::string answer = run(g, "store pbl 999999\nload SceneMenu\nframes 30\npress BtnPlay\nwait 3\n" + play);
        state.counters["level1_MB"] = residentMb(g.pid, "VmRSS:");
        state.counters["level1_peak_MB"] = residentMb(g.pid, "VmHWM:");
        const double level1 = state.counters["level1_MB"], level1Peak = state.counters["level1_peak_MB"];
        double most = level1;
        int entries = 1;
        for (int level = 2; level <= game::Level::count(); ++level) {
            answer = run(g, "press BtnHint\nframes 20\npress BtnBuyHint\nframes 20\npress BtnSkip\nwait 3\n" + play);
            if (answer.find("\"level\":" + std::to_string(level) + ",") == std::string::npos) {
                state.SkipWithError(("level " + std::to_string(level) + " was not entered").c_str());
                break;
            }
            ++entries;
            const double now = residentMb(g.pid, "VmRSS:");
            most = std::max(most, now);
            if (entries == 10 || entries == 20 || entries == 30)
                state.counters["entries" + std::to_string(entries) + "_MB"] = now;
            if (entries == 30) {
                state.counters["entries30_peak_MB"] = residentMb(g.pid, "VmHWM:");
                state.counters["entries30_peak_over_level1_MB"] = residentMb(g.pid, "VmHWM:") - level1Peak;
            }
        }
        state.counters["entries"] = entries;
        state.counters["all_MB"] = residentMb(g.pid, "VmRSS:");
        state.counters["most_MB"] = most;
        state.counters["most_over_level1_MB"] = most - level1;
        state.counters["peak_MB"] = residentMb(g.pid, "VmHWM:");
        state.counters["peak_over_level1_MB"] = state.counters["peak_MB"] - level1Peak;
        run(g, "quit\n");
        close(g.in);
        close(g.out);
        int status = 0;
        waitpid(g.pid, &status, 0);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ResidentMemoryOverLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace memorybench
