#pragma once
// Parts of the game that add to the application (options, script commands, automation
// state) register here from their own source file, so that no shared list needs editing:
//
//     static void addAds(engine::AppConfig& c) { c.commands.push_back(...); }
//     GAME_APP_EXTENSION(addAds);

#include <functional>
#include <vector>

#include "engine/app.h"

namespace game {

using AppExtension = void (*)(engine::AppConfig&);
std::vector<AppExtension>& appExtensions();
inline bool registerAppExtension(AppExtension e) {
    appExtensions().push_back(e);
    return true;
}

}  // namespace game

#define GAME_APP_EXTENSION(fn) [[maybe_unused]] static const bool fn##Extension_ = ::game::registerAppExtension(fn)
