#pragma once
// Look-only parts of a level template: they watch what the puzzle shows and change only
// pictures, never the puzzle's state or sounds.

#include <vector>

#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

// Flashes its object's pictures when every lit lamp of a set goes dark on one frame (an
// order started over): they show at full strength and fade out over timeShow seconds.
class LampsDarkCue : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> arrImg;  // the lamps watched
    engine::Picture imgOn;                           // the picture a lit lamp shows
    float timeShow = 0.6f;

    static void reflect(engine::Reflect<LampsDarkCue>& r);
    void awake() override;
    void update(float dt) override;
    float strength() const { return remaining > 0 && timeShow > 0 ? remaining / timeShow : 0; }

private:
    int litCount() const;
    void apply();
    int lastLit = 0;
    float remaining = 0;
};

// Shows `picture` on its object's Image once the level is won (a padlock springing open as
// the door starts to open).
class WinPicture : public engine::Component {
public:
    engine::Picture picture;

    static void reflect(engine::Reflect<WinPicture>& r);
    void update(float dt) override;

private:
    bool isShown = false;
};

}  // namespace game
