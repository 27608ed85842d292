#pragma once
// The hint hook: a puzzle that applies the bought hint on its own board (the memory cards
// of level 26) derives from this beside engine::Component; the hint panel calls it the
// moment the hint is bought, with no reload.

namespace game {

class HintListener {
public:
    virtual ~HintListener() = default;
    virtual void runLoadData() = 0;
};

}  // namespace game
