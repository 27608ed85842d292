/*
 * Keeps a click total and the last scroll value, which the two handlers update and then print
 * through show(), and turns the spinner by 45 a second whatever the frame rate.
 */
#include "engine/demo.h"

#include <cstdio>

namespace engine {

void DemoCounter::reflect(Reflect<DemoCounter>& r) {
    r.field("label", &DemoCounter::label)
        .field("spinner", &DemoCounter::spinner)
        .handler("btnCount", &DemoCounter::btnCount)
        .handler("onScroll", &DemoCounter::onScroll);
}
ENGINE_COMPONENT(DemoCounter);

void DemoCounter::btnCount(int amount) {
    clicks += amount;
    show();
}

void DemoCounter::onScroll(float value) {
    lastValue = value;
    show();
}

void DemoCounter::update(float dt) {
    if (Object* s = spinner.get()) s->rotation += 45 * dt;
}

void DemoCounter::show() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Clicks: %d   Bar: %.2f", clicks, lastValue);
    if (Text* t = label.get()) t->setText(buf);
}

}  // namespace engine
