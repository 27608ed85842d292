#include "engine/svg_bands.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/svg_check.h"

namespace engine {

namespace {
double clockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The rasteriser's own drawing of the file at about w x h (its proportions kept).
SDL_Surface* rasteriseFitting(const std::string& svg, int w, int h) {
    if (svg.empty()) return nullptr;  // no bytes, no stream to read them from
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

SDL_Surface* stretched(SDL_Surface* s, int w, int h) {
    if (!s || (s->w == w && s->h == h)) return s;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
    if (out && SDL_SoftStretchLinear(s, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(s);
    return out;
}

// The root <svg> element as written: where its start tag begins and ends, where the file's
// last </svg> begins, and its attributes (names as written, values without their quotes).
struct Root {
    size_t tagStart = 0, tagEnd = 0, close = 0;
    std::vector<std::pair<std::string, std::string>> attributes;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool readRoot(const std::string& text, Root& root) {
    size_t pos = 0;
    while ((pos = text.find("<svg", pos)) != std::string::npos) {
        const char next = pos + 4 < text.size() ? text[pos + 4] : '\0';
        if (isSpace(next) || next == '>') break;
        pos += 4;
    }
    if (pos == std::string::npos) return false;
    root.tagStart = pos;
    size_t i = pos + 4;
    while (true) {
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i >= text.size() || text[i] == '/') return false;  // cut short, or an empty picture
        if (text[i] == '>') break;
        const size_t nameStart = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>') ++i;
        std::string name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != '=') return false;
        ++i;
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
        const size_t valueEnd = text.find(text[i], i + 1);
        if (valueEnd == std::string::npos) return false;
        root.attributes.emplace_back(std::move(name), text.substr(i + 1, valueEnd - i - 1));
        i = valueEnd + 1;
    }
    root.tagEnd = i + 1;
    root.close = text.rfind("</svg>");
    return root.close != std::string::npos && root.close >= root.tagEnd;
}

// A width or height the rasteriser reads as pixels: a number, or one in "px".
bool readPixels(std::string value, float& out) {
    while (!value.empty() && isSpace(value.back())) value.pop_back();
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
    return readSvgNumber(value, out) && out > 0;
}

std::string number(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}
}  // namespace

SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h) {
    return stretched(rasteriseFitting(svg, w, h), w, h);
}

std::unique_ptr<BandedRaster> BandedRaster::start(std::shared_ptr<const std::string> svg, int w, int h) {
    if (!svg || w <= 0 || h <= 0) return nullptr;
    Root root;
    if (!readRoot(*svg, root)) return nullptr;
    float box[4] = {0, 0, 0, 0}, width = 0, height = 0;
    bool hasBox = false, hasWidth = false, hasHeight = false;
    std::string kept;  // the root's other attributes, as they were
    for (const auto& [name, value] : root.attributes) {
        if (name == "viewBox") {
            std::string fault;
            if (!readViewBox(value, box, fault)) return nullptr;
            hasBox = true;
        } else if (name == "width") {
            if (!readPixels(value, width)) return nullptr;
            hasWidth = true;
        } else if (name == "height") {
            if (!readPixels(value, height)) return nullptr;
            hasHeight = true;
        } else if (name == "preserveAspectRatio") {
            return nullptr;  // placed by its own rule inside the size: drawn whole
        } else {
            const char quote = value.find('"') == std::string::npos ? '"' : '\'';
            kept += " " + name + "=" + quote + value + quote;
        }
    }
    // The size the rasteriser gives the picture: its width and height, else its viewBox's.
    if (!hasWidth) width = box[2];
    if (!hasHeight) height = box[3];
    if (!(width > 0 && height > 0)) return nullptr;
    if (!hasBox) {
        box[2] = width;
        box[3] = height;
    }
    // A viewBox of other proportions than the size is centred in it: drawn whole.
    const double sx = width / box[2], sy = height / box[3];
    if (std::fabs(sx - sy) > 1e-4 * std::max(sx, sy)) return nullptr;

    std::unique_ptr<BandedRaster> r(new BandedRaster);
    r->svg_ = std::move(svg);
    r->w_ = w;
    r->h_ = h;
    // As the rasteriser sizes its output (in floats, as it does).
    const float scale = std::min(static_cast<float>(w) / width, static_cast<float>(h) / height);
    r->naturalW_ = static_cast<int>(std::ceil(width * scale));
    r->naturalH_ = static_cast<int>(std::ceil(height * scale));
    if (r->naturalW_ <= 0 || r->naturalH_ <= 0) return nullptr;
    // A band is as wide as the picture drawn at that scale, its viewBox units fitted to its
    // width (preserveAspectRatio "slice" scales by the width alone, as the whole is scaled).
    r->widthText_ = number(width * scale);
    const float bandWidth = std::strtof(r->widthText_.c_str(), nullptr);
    if (!(bandWidth > 0)) return nullptr;
    r->unitsPerPixel_ = box[2] / bandWidth;
    r->head_ = "<svg" + kept + " viewBox=\"" + number(box[0]) + " " + number(box[1]) + " " + number(box[2]) + " " +
               number(box[3]) + "\" width=\"" + r->widthText_ + "\"";
    r->tail_ = r->svg_->substr(root.tagEnd, root.close - root.tagEnd) + "</g></svg>";
    return r;
}

BandedRaster::~BandedRaster() {
    if (out_) SDL_FreeSurface(out_);
    if (stretched_) SDL_FreeSurface(stretched_);
}

bool BandedRaster::band(int rows) {
    rows = std::clamp(rows, 1, naturalH_ - nextRow_);
    // The rasteriser's last row is where its scanlines stop: a band is drawn a row taller
    // than it is, so that its last row is drawn as the rows above it are (the picture's own
    // last row is drawn as the whole draws it).
    const int drawn = rows + (nextRow_ + rows < naturalH_ ? 1 : 0);
    const std::string text = head_ + " height=\"" + std::to_string(drawn) +
                             "\" preserveAspectRatio=\"xMinYMin slice\"><g transform=\"translate(0 " +
                             number(-static_cast<double>(nextRow_) * unitsPerPixel_) + ")\">" + tail_;
    SDL_Surface* s = rasteriseFitting(text, naturalW_, drawn);
    ++bands_;
    if (!s) return false;
    if (s->w != naturalW_ || s->h != drawn || s->format->BytesPerPixel != 4) {
        // Not what a band should be (never expected): the picture is drawn whole instead.
        SDL_FreeSurface(s);
        if (out_) SDL_FreeSurface(out_);
        out_ = rasteriseFitting(*svg_, w_, h_);
        nextRow_ = naturalH_;
        return out_ != nullptr;
    }
    if (!out_ && !(out_ = SDL_CreateRGBSurfaceWithFormat(0, naturalW_, naturalH_, 32, s->format->format))) {
        SDL_FreeSurface(s);
        return false;
    }
    for (int y = 0; y < rows; ++y)
        std::memcpy(static_cast<Uint8*>(out_->pixels) + static_cast<size_t>(nextRow_ + y) * out_->pitch,
                    static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(naturalW_) * 4);
    SDL_FreeSurface(s);
    nextRow_ += rows;
    return true;
}

// The rows a band may have to take about `seconds`: never so few that reading the file is
// most of its cost (then a band costs about twice that part, whatever the time), and never
// more than twice the band before, so that a cost a row learnt too low (a band that took
// about what the file costs) is corrected before a band that trusts it runs long.
int BandedRaster::rowsFor(double seconds) const {
    if (fixedSeconds_ < 0) return 1;  // the first band: what the file costs whatever its rows
    if (rowSeconds_ < 0) return 8;    // the second: what a row costs
    const double fewest = std::max(8.0, fixedSeconds_ / rowSeconds_);
    const double fits = (seconds - fixedSeconds_) / rowSeconds_;
    return static_cast<int>(
        std::min<double>({std::max(fewest, fits), 2.0 * lastRows_, static_cast<double>(naturalH_)}));
}

bool BandedRaster::step(double seconds) {
    const double until = clockSeconds() + seconds;
    bool first = true;
    while (!finished_ && !failed_) {
        const double start = clockSeconds();
        if (nextRow_ < naturalH_) {
            const int rows = std::min({rowsFor(until - start), naturalH_ - nextRow_, mostRows_});
            // After the first band, another only where it is expected to end in time.
            if (!first && (start >= until || (rowSeconds_ >= 0 && start + fixedSeconds_ + rowSeconds_ * rows > until)))
                break;
            first = false;
            if (!band(rows)) {
                failed_ = true;
                break;
            }
            lastRows_ = rows;
            const double took = clockSeconds() - start;
            // No band costs less than the part for the whole file: the first band's time (which
            // may have waited for memory) is corrected down by any band quicker than it.
            if (fixedSeconds_ < 0 || took < fixedSeconds_) {
                fixedSeconds_ = took;
            } else {
                const double perRow = std::max(1e-9, (took - fixedSeconds_) / rows);
                rowSeconds_ = rowSeconds_ < 0 ? perRow : 0.5 * (rowSeconds_ + perRow);
            }
        } else if (out_ && (naturalW_ != w_ || naturalH_ != h_) && stretchRow_ < h_) {
            // Drawn at other proportions than its own: stretched, a band of rows at a time too.
            int rows = stretchSeconds_ < 0 ? 16 : static_cast<int>((until - start) / stretchSeconds_);
            rows = std::max(1, std::min({std::max(rows, 8), h_ - stretchRow_, 2 * lastStretchRows_}));
            if (!first && (start >= until || (stretchSeconds_ >= 0 && start + stretchSeconds_ * rows > until))) break;
            first = false;
            if (!stretchBand(rows)) {
                failed_ = true;
                break;
            }
            lastStretchRows_ = rows;
            const double perRow = std::max(1e-9, (clockSeconds() - start) / rows);
            stretchSeconds_ = stretchSeconds_ < 0 ? perRow : 0.5 * (stretchSeconds_ + perRow);
        } else {
            finished_ = true;
        }
    }
    if (failed_) finished_ = true;
    return finished_;
}

// Rows of the raster at the size asked for, from the one drawn at its own proportions:
// bilinear, each pixel from the four nearest (as SDL_SoftStretchLinear draws it whole).
bool BandedRaster::stretchBand(int rows) {
    rows = std::clamp(rows, 1, h_ - stretchRow_);
    if (!stretched_) {
        if (!(stretched_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, out_->format->format))) return false;
        columns_.resize(static_cast<size_t>(w_));
        for (int x = 0; x < w_; ++x) columns_[static_cast<size_t>(x)] = tap(x, w_, naturalW_);
    }
    for (int y = stretchRow_; y < stretchRow_ + rows; ++y) {
        const Tap r = tap(y, h_, naturalH_);
        const auto* above = static_cast<const Uint8*>(out_->pixels) + static_cast<size_t>(r.first) * out_->pitch;
        const auto* below = static_cast<const Uint8*>(out_->pixels) + static_cast<size_t>(r.second) * out_->pitch;
        auto* to = static_cast<Uint8*>(stretched_->pixels) + static_cast<size_t>(y) * stretched_->pitch;
        const int fy = r.weight, gy = 256 - fy;
        for (int x = 0; x < w_; ++x) {
            const Tap& c = columns_[static_cast<size_t>(x)];
            const int fx = c.weight, gx = 256 - fx;
            const Uint8 *a = above + c.first * 4, *b = above + c.second * 4, *d = below + c.first * 4,
                        *e = below + c.second * 4;
            for (int k = 0; k < 4; ++k) {
                const int top = a[k] * gx + b[k] * fx, bottom = d[k] * gx + e[k] * fx;
                to[x * 4 + k] = static_cast<Uint8>((top * gy + bottom * fy + 32768) >> 16);
            }
        }
    }
    stretchRow_ += rows;
    if (stretchRow_ >= h_) {
        SDL_FreeSurface(out_);
        out_ = stretched_;
        stretched_ = nullptr;
    }
    return true;
}

// Which two of `from` source pixels destination pixel `i` of `to` lies between, and how near
// the second (of 256), pixel centres matched.
BandedRaster::Tap BandedRaster::tap(int i, int to, int from) {
    const double s = (i + 0.5) * from / to - 0.5;
    if (s <= 0) return {0, 0, 0};
    const int first = std::min(static_cast<int>(s), from - 1);
    const int second = std::min(first + 1, from - 1);
    return {first, second, static_cast<int>(std::lround((s - first) * 256))};
}

SDL_Surface* BandedRaster::take() {
    if (!finished_ || failed_) return nullptr;
    SDL_Surface* s = out_;
    out_ = nullptr;
    return s;
}

}  // namespace engine
