// A picture drawn a band of rows at a time is the picture drawn whole: every picture of the
// game, at its own size and stretched, and files of the forms the bands must mind (a viewBox
// away from the origin, lengths in percent, gradients in either units); a file whose bands
// would not match is left to be drawn whole.

#include "engine/svg_bands.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace svgbandstest {

namespace fs = std::filesystem;

struct Compared {
    int worst = 0;    // the largest difference in any channel
    int outside = 0;  // the most a channel lies outside what the whole has within a pixel of it
    double mean = 0;  // the mean difference of a channel
};

// The rasteriser steps along each edge from where it starts, rounding as it goes, so an edge
// drifts by up to a pixel over a long run; a band starts its edges afresh at its top row. So
// the two agree to within a pixel's shift of the edges: each pixel of `b` lies within what
// `a` has at that pixel and its eight neighbours. Colours are compared as they are drawn,
// weighed by their alpha (what a transparent pixel holds is the rasteriser's guess from its
// neighbours, and a band's edge has fewer).
Compared compare(SDL_Surface* a, SDL_Surface* b) {
    Compared c;
    auto at = [](SDL_Surface* s, int x, int y, int k) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4;
        return k == 3 ? p[3] : p[k] * p[3] / 255;
    };
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            int d = 0;
            for (int k = 0; k < 4; ++k) {
                const int v = at(b, x, y, k);
                d = std::max(d, std::abs(at(a, x, y, k) - v));
                int lo = 255, hi = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(a->h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(a->w - 1, x + 1); ++nx) {
                        lo = std::min<int>(lo, at(a, nx, ny, k));
                        hi = std::max<int>(hi, at(a, nx, ny, k));
                    }
                c.outside = std::max({c.outside, lo - v, v - hi});
            }
            c.worst = std::max(c.worst, d);
        }
    long double sum = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            for (int k = 0; k < 4; ++k) sum += std::abs(at(a, x, y, k) - at(b, x, y, k));
    c.mean = static_cast<double>(sum / (4.0L * a->w * a->h));
    return c;
}

// Draws `svg` at w x h in bands, `seconds` of them a step; the number of steps it took.
SDL_Surface* inBands(const std::string& svg, int w, int h, double seconds, int* steps = nullptr, int* bands = nullptr,
                     int mostRows = 0) {
    auto r = engine::BandedRaster::start(std::make_shared<const std::string>(svg), w, h);
    if (!r) return nullptr;
    if (mostRows) r->setMostRows(mostRows);
    int n = 1;
    while (!r->step(seconds)) ++n;
    if (steps) *steps = n;
    if (bands) *bands = r->bands();
    return r->take();
}

void expectSame(const std::string& what, const std::string& svg, int w, int h) {
    SCOPED_TRACE(what + " at " + std::to_string(w) + " x " + std::to_string(h));
    SDL_Surface* whole = engine::rasteriseSvg(svg, w, h);
    ASSERT_NE(whole, nullptr);
    int bands = 0;
    // A seam every 37 rows: through every part of the picture.
    SDL_Surface* banded = inBands(svg, w, h, 0, nullptr, &bands, 37);
    ASSERT_NE(banded, nullptr) << "no bands were cut";
    ASSERT_EQ(banded->w, w);
    ASSERT_EQ(banded->h, h);
    ASSERT_EQ(banded->format->format, whole->format->format);
    EXPECT_GT(bands, 1);
    const Compared c = compare(whole, banded);
    // The most the game's pictures show is 34, along thin strokes; a band out of place, a row
    // missing or a scale wrong shows as much as the picture's own contrast (up to 255).
    EXPECT_LE(c.outside, 48);
    // Only along edges, and a little where the stretch rounds otherwise.
    EXPECT_LE(c.mean, 1.5);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(banded);
}

TEST(SvgBands, EveryPictureOfTheGameComesOutAsDrawnWhole) {
    int pictures = 0;
    for (const char* folder : {"ui", "i"})
        for (const auto& e : fs::directory_iterator(fs::path(TESSARINE_SOURCE_ASSETS) / folder)) {
            if (e.path().extension() != ".svg") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string svg = ss.str();
            auto r = engine::BandedRaster::start(std::make_shared<const std::string>(svg), 64, 64);
            ASSERT_NE(r, nullptr) << e.path() << ": its bands cannot be cut";
            // Drawn small enough to keep the run short, large enough for many bands.
            const int w = 180, h = 320;
            expectSame(e.path().filename().string(), svg, w, h);
            ++pictures;
            if (HasFailure()) return;
        }
    EXPECT_GT(pictures, 100);
}

TEST(SvgBands, FilesOfEveryFormTheBandsMustMind) {
    const struct {
        const char* what;
        const char* svg;
        int w, h;
    } cases[] = {
        {"a viewBox away from the origin, lengths in percent, gradients in user space and box units",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-50 100 200 300" width="200" height="300">)svg"
         R"svg(<defs><linearGradient id="u" gradientUnits="userSpaceOnUse" x1="0%" y1="0%" x2="0%" y2="100%">)svg"
         R"svg(<stop offset="0%" stop-color="#203080"/><stop offset="100%" stop-color="#f0c040"/></linearGradient>)svg"
         R"svg(<radialGradient id="b" cx="50%" cy="50%" r="50%"><stop offset="0%" stop-color="#ffffff"/>)svg"
         R"svg(<stop offset="100%" stop-color="#000000" stop-opacity="0"/></radialGradient></defs>)svg"
         R"svg(<rect x="-50" y="100" width="100%" height="100%" fill="url(#u)"/>)svg"
         R"svg(<circle cx="50%" cy="60%" r="30%" fill="url(#b)"/>)svg"
         R"svg(<g transform="rotate(20 50 250)"><rect x="0" y="150" width="100" height="40" rx="8" fill="none" )svg"
         R"svg(stroke="#e04040" stroke-width="3%" stroke-dasharray="6 4"/></g></svg>)svg",
         300, 450},
        {"drawn stretched, taller than its proportions",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50">)svg"
         R"svg(<ellipse cx="50" cy="25" rx="45" ry="20" fill="#40a060" stroke="#102010" stroke-width="2"/></svg>)svg",
         240, 300},
        {"a size and no viewBox",
         R"svg(<svg xmlns='http://www.w3.org/2000/svg' width='90px' height='160'>)svg"
         R"svg(<path d="M10 10 L80 40 L20 150 Z" fill="#c08020"/></svg>)svg",
         180, 320},
        {"a viewBox scaled up by its size",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20" width="100" height="200">)svg"
         R"svg(<circle cx="5" cy="10" r="4" fill="#3050c0"/></svg>)svg",
         100, 200},
    };
    for (const auto& c : cases) expectSame(c.what, c.svg, c.w, c.h);
}

TEST(SvgBands, AFileWhoseBandsWouldNotMatchIsLeftWhole) {
    for (
        const char* svg : {
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" width="100" height="50"><rect width="10" height="10"/></svg>)svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" preserveAspectRatio="xMinYMid meet"><rect width="10" height="10"/></svg>)svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="10mm"><rect width="10" height="10"/></svg>)svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>)svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/>)svg",
            R"svg(not a picture)svg",
        })
        EXPECT_EQ(engine::BandedRaster::start(std::make_shared<const std::string>(svg), 100, 100), nullptr) << svg;
}

// Time given, the bands grow to use it; none given, each step is one band.
TEST(SvgBands, ABandIsAsLargeAsTheTimeGivenAllows) {
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><circle cx="50" cy="50" r="48" fill="#a040c0"/></svg>)svg";
    int steps = 0;
    SDL_Surface* a = inBands(svg, 400, 400, 0, &steps);
    ASSERT_NE(a, nullptr);
    EXPECT_GE(steps, 3) << "a row to learn what the file costs, a few to learn what a row costs, the rest";
    SDL_Surface* b = inBands(svg, 400, 400, 10, &steps);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(steps, 1);
    EXPECT_LE(compare(a, b).outside, 48);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

}  // namespace svgbandstest
