#pragma once
// The SVG subset our pictures keep to. SDL_image rasterises SVG with its built-in nanosvg,
// which silently drops what it does not know (text, clip paths, filters, ...) and paints
// colours it cannot read grey. This finds those things before a player does.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Problems that would make the rasteriser drop or grey out part of an SVG picture, one line
// each ("<text> element", "named colour 'red' in fill", "rgba() colour", "<use> element",
// "clip-path", "mask", "<image>", "<style>", "filter", "missing viewBox", ...), each ending
// with the line it was found on. Empty when fine.
std::vector<std::string> checkSvgSubset(const std::string& svgText);

// Some count of the dashes the rasteriser walks for the file's dashed strokes, never fewer
// than it does (0 when nothing is dashed). Each is a step of its own: past maxDashes a
// picture would hold the game up for seconds, and is not drawn.
double svgDashCount(const std::string& svgText);
constexpr double maxDashes = 100000;

// The largest width or height a picture is drawn at, in pixels (and the largest viewBox
// side a picture may have): a bigger one would take hundreds of megabytes to rasterise.
constexpr float maxPictureSide = 4096;

// Reads a viewBox value ("min-x min-y width height"): four finite numbers with a positive
// width and height. On failure `fault` names what is wrong ("viewBox width '1e39' is not a
// number in range"); a size over maxPictureSide is read but named as a fault too.
bool readViewBox(const std::string& value, float box[4], std::string& fault);

// The size of a picture as drawn: the root <svg> element's viewBox (width and height; a side
// over maxPictureSide is read as it is, the caller clamps), else its width and height
// attributes. The root element is found as checkSvgSubset finds it. False when neither reads.
bool readSvgSize(const std::string& svgText, float& width, float& height);

// One SVG length or number ("12", "12.5px"); false for anything that is not a finite float.
bool readSvgNumber(std::string_view text, float& out, bool allowUnit = false);

}  // namespace engine
