// Random SVG pictures through the subset check and the size reading. A picture the check
// passes has a size the game can draw (a viewBox inside the largest side); every fault names
// its line.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/resources.h"
#include "engine/svg_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> faults = engine::checkSvgSubset(text);
    for (const std::string& f : faults) {
        if (f.find(" (line ") == std::string::npos || f.back() != ')') {
            std::fprintf(stderr, "a fault that names no line: %s\n", f.c_str());
            std::abort();
        }
    }
    engine::Vec2 native;
    const bool sized = engine::svgSize(text, native);
    if (faults.empty() && !(sized && native.x > 0 && native.y > 0 && native.x <= engine::maxPictureSide &&
                            native.y <= engine::maxPictureSide)) {
        std::fprintf(stderr, "the check passes a picture sized %s %g x %g\n", sized ? "as" : "not at all, else",
                     native.x, native.y);
        std::abort();
    }
    // The same bytes as a viewBox value: four finite numbers with an area, or a fault.
    float box[4];
    std::string fault;
    if (engine::readViewBox(text, box, fault)) {
        for (float v : box)
            if (!std::isfinite(v)) std::abort();
        if (box[2] <= 0 || box[3] <= 0) std::abort();
    } else if (fault.empty()) {
        std::abort();
    }
    return 0;
}
