// Random template and scene files. Whatever the bytes, the loader either builds a tree or names
// every fault with its file ("x.json: ..."), never both and never neither; a tree it builds
// comes alive in the world, runs a few frames and goes, without a crash or a sanitizer report.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/loader.h"
#include "game_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzgame::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As the game reads its files: comments allowed, a bad document refused without a throw.
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (doc.is_discarded()) return 0;
    fuzzgame::fresh();
    std::vector<std::string> errors;
    std::unique_ptr<engine::Object> tree = engine::Loader::build(doc, "fuzz.json", errors);
    if (!tree == errors.empty()) {
        std::fprintf(stderr, "the loader %s\n",
                     tree ? "built a tree and named faults" : "built nothing and named no fault");
        std::abort();
    }
    for (const std::string& e : errors) {
        if (e.find(".json: ") == std::string::npos) {
            std::fprintf(stderr, "a fault that names no file: %s\n", e.c_str());
            std::abort();
        }
    }
    if (tree) {
        engine::world().addRoot(std::move(tree));
        engine::setFrameAllowance(-1);
        engine::runFrames(3);
    }
    return 0;
}
