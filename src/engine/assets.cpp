/*
 * Joins one stored root folder to relative paths and opens the result through SDL; existence
 * checks and text reads both go through openAsset.
 */
#include "engine/assets.h"

#include <vector>

namespace engine {

namespace {
std::string& rootStorage() {
    static std::string root;
    return root;
}
}  // namespace

const std::string& assetRoot() {
    return rootStorage();
}

void setAssetRoot(const std::string& root) {
    std::string r = root;
    // openAsset joins by plain concatenation, so "data" becomes "data/"; an empty root stays
    // empty, as "/" would make paths absolute.
    if (!r.empty() && r.back() != '/') r += '/';
    rootStorage() = r;
}

SDL_RWops* openAsset(const std::string& relPath) {
    return SDL_RWFromFile((assetRoot() + relPath).c_str(), "rb");
}

bool assetExists(const std::string& relPath) {
    SDL_RWops* rw = openAsset(relPath);
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::string> readAssetText(const std::string& relPath) {
    SDL_RWops* rw = openAsset(relPath);
    if (!rw) return std::nullopt;
    std::string text;
    char buffer[8192];
    // Zero means end of file or a read error, so either ends the loop.
    size_t n;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) text.append(buffer, n);
    SDL_RWclose(rw);
    return text;
}

}  // namespace engine
