#pragma once
// Reading the game's assets. Paths are relative ("audio/mSoundPass.wav", "p/GS7.json") and
// go through SDL's file abstraction, so the same code reads them from an Android package.

#include <SDL.h>

#include <optional>
#include <string>

namespace engine {

// The folder the assets are read from; found once at start-up (see assets.cpp).
const std::string& assetRoot();
void setAssetRoot(const std::string& root);

// Opens an asset for reading; nullptr (and no log) when it does not exist.
SDL_RWops* openAsset(const std::string& relPath);
bool assetExists(const std::string& relPath);

// Reads a whole asset as text; nullopt when it does not exist.
std::optional<std::string> readAssetText(const std::string& relPath);

}  // namespace engine
