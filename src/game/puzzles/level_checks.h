#pragma once
// The levels' part of --check-assets: every fault of every level template in the asset folder.

#include <string>
#include <vector>

namespace game {

std::vector<std::string> checkLevelData();

}  // namespace game
