#pragma once
// The game's own side of the application: its first scene, options, script commands and
// the state that automation prints.

#include "engine/app.h"

namespace game {

engine::AppConfig makeGameConfig();

}  // namespace game
