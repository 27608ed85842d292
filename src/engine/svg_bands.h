#pragma once
// SVG pictures rasterised by SDL_image's rasteriser, whole or a band of rows at a time.
//
// Where there are no threads to rasterise on (the browser), a large picture made in one go
// holds a frame up for as long as it takes (a full-screen background, a board: a tenth of a
// second and more on a phone). Drawn in bands, it is made over several frames, each band
// within the time a frame has to spare. A band is the same picture seen through a window of
// its rows: the root keeps its viewBox (so lengths in percent mean what they meant), the
// drawing is moved up by the rows above the band, and the output is as tall as the band. The
// rows come out as the whole picture's to a fraction of a pixel along edges (the rasteriser
// walks each edge down from where it enters, rounding, so a long edge drawn whole drifts a
// little; a band starts it afresh).

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The SVG drawn into exactly w x h pixels. The rasteriser keeps the picture's proportions,
// so a picture drawn stretched is drawn at the fitting size and stretched once here.
SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h);

class BandedRaster {
public:
    // A raster of `svg` at w x h to be drawn in bands; nullptr when its root is one whose
    // bands would not match the whole (a size in units other than pixels, a viewBox of other
    // proportions than the size): it is then drawn whole.
    static std::unique_ptr<BandedRaster> start(std::shared_ptr<const std::string> svg, int w, int h);
    ~BandedRaster();
    BandedRaster(const BandedRaster&) = delete;
    BandedRaster& operator=(const BandedRaster&) = delete;

    // Draws bands until the raster is done or `seconds` have gone, at least one band (so 0 is
    // one band): true once it is done (or has failed: take() is then nullptr).
    bool step(double seconds);
    // The finished raster at w x h, handed over once; nullptr if a band could not be drawn.
    SDL_Surface* take();
    int bands() const { return bands_; }
    // The most rows a band may take, whatever the time (tests: a seam every few rows).
    void setMostRows(int rows) { mostRows_ = rows; }

private:
    BandedRaster() = default;
    // Draws `rows` rows from nextRow_; false when the rasteriser failed.
    bool band(int rows);
    int rowsFor(double seconds) const;
    bool stretchBand(int rows);
    struct Tap {
        int first, second, weight;
    };
    static Tap tap(int i, int to, int from);

    std::shared_ptr<const std::string> svg_;
    std::string head_;         // the band's root up to its height: its other attributes, viewBox and width
    std::string tail_;         // the picture's content, then the ends of the band's group and root
    std::string widthText_;    // the band's width attribute: the natural width, in pixels
    float unitsPerPixel_ = 1;  // viewBox units a row of pixels
    int w_ = 0, h_ = 0;        // asked for
    int naturalW_ = 0, naturalH_ = 0;
    SDL_Surface* out_ = nullptr;        // naturalW_ x naturalH_
    SDL_Surface* stretched_ = nullptr;  // w_ x h_, while it is stretched
    std::vector<Tap> columns_;
    int stretchRow_ = 0, lastStretchRows_ = 8;
    double stretchSeconds_ = -1;  // a row's cost
    int nextRow_ = 0, bands_ = 0, mostRows_ = 1 << 30, lastRows_ = 1;
    bool failed_ = false, finished_ = false;
    // What a band costs, learnt from the bands drawn: a part for the whole file (reading it,
    // laying out its shapes) and a part a row.
    double fixedSeconds_ = -1, rowSeconds_ = -1;
};

}  // namespace engine
