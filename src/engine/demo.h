#pragma once
// The demonstration scene's one component: it shows what the controls report, so that the
// scene exercises every kind of control (and tests and benchmarks can use it).

#include "engine/registry.h"
#include "engine/ui.h"

namespace engine {

class DemoCounter : public Component {
public:
    Ref<Text> label;
    Ref<Object> spinner;
    int clicks = 0;
    float lastValue = 0;

    static void reflect(Reflect<DemoCounter>& r);
    void btnCount(int amount);
    void onScroll(float value);
    void update(float dt) override;

private:
    void show();
};

}  // namespace engine
