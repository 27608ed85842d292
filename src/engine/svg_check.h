#pragma once
// The SVG subset our pictures keep to. SDL_image rasterises SVG with its built-in nanosvg,
// which silently drops what it does not know (text, clip paths, filters, ...) and paints
// colours it cannot read grey. This finds those things before a player does.

#include <string>
#include <vector>

namespace engine {

// Problems that would make the rasteriser drop or grey out part of an SVG picture, one line
// each ("<text> element", "named colour 'red' in fill", "rgba() colour", "<use> element",
// "clip-path", "mask", "<image>", "<style>", "filter", "missing viewBox", ...), each ending
// with the line it was found on. Empty when fine.
std::vector<std::string> checkSvgSubset(const std::string& svgText);

}  // namespace engine
