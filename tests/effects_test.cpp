// The decorations: the fading cover, the flying coin, the delayed entrance, the spinning
// rays and the finger's marks, each on a bare object of its own.

#include "engine/effects.h"

#include <cmath>
#include <set>

#include "engine/ui.h"
#include "game/effects/ani_appear.h"
#include "game/effects/coin_get_eff.h"
#include "game/effects/end_box.h"
#include "game/effects/end_rotated.h"
#include "game/effects/obj_touch.h"
#include "support.h"

namespace {

class EffectsTest : public testsupport::GameTest {
protected:
    // A root object carrying T, configured before it enters the world (its creation).
    template <class T, class Configure>
    T* make(Configure configure, engine::Vec2 worldPos = {0, 0}) {
        auto o = std::make_unique<engine::Object>("Decoration");
        o->size = {1080, 1920};
        T* c = o->addComponent<T>();
        configure(*o, *c);
        o->setWorldPosition(worldPos);
        object_.reset(engine::world().addRoot(std::move(o)));
        return c;
    }
    // Instances of a template made since the last call (marks remove themselves, so each
    // is remembered by its lifetime, which a freed object cannot hand to a new one).
    int newInstances(const std::string& path) {
        int n = 0;
        engine::world().forEach([&](engine::Object& o) {
            if (o.templatePath == path && seen_.insert(o.lifetime()).second) ++n;
        });
        return n;
    }
    engine::Ref<engine::Object> object_;
    std::set<std::shared_ptr<engine::Lifetime>> seen_;
};

TEST_F(EffectsTest, CoverFadesForOneSecondThenGoes) {
    make<game::AniAppear>([](engine::Object& o, game::AniAppear&) { o.addComponent<engine::Image>(); });
    engine::Image* image = object_->getComponent<engine::Image>();
    EXPECT_FALSE(image->raycastTarget);  // the scene's first taps go through
    EXPECT_EQ(image->color, (engine::Color{0, 0, 0, 1}));
    for (int f = 1; f <= 60; ++f) {
        frames(1);
        ASSERT_TRUE(object_) << "removed at frame " << f;
        EXPECT_NEAR(image->color.a, 1 - f / 60.0f, 1e-4) << f;
        EXPECT_EQ(image->color.r + image->color.g + image->color.b, 0.0f);
    }
    frames(1);
    EXPECT_FALSE(object_);
}

TEST_F(EffectsTest, RaysStayWithinOneTurn) {
    struct Case {
        float start, step, after;
    };
    // One frame at 60 degrees a second turns one degree.
    for (const Case& c : {Case{359.5f, 1, 0.5f}, Case{359, 1, 360}, Case{-360, -1, -1}, Case{10, -1, 9}}) {
        auto* spin =
            make<game::EndRotated>([&](engine::Object&, game::EndRotated& r) { r.mSpeedRotated = 60 * c.step; });
        spin->mAngle = c.start;
        frames(1);
        EXPECT_NEAR(spin->mAngle, c.after, 1e-3) << c.start << " by " << c.step;
        EXPECT_NEAR(object_->rotation, c.after, 1e-3);
        engine::world().destroy(object_.get());
    }
}

// Turned 30 times a second: every other frame at 60 holds still (and draws nothing), and the
// angle shown is the angle reached.
TEST_F(EffectsTest, RaysTurnThirtyTimesASecond) {
    auto* spin = make<game::EndRotated>([&](engine::Object&, game::EndRotated& r) { r.mSpeedRotated = 18; });
    int turns = 0;
    float shown = object_->rotation;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        if (object_->rotation != shown) ++turns;
        shown = object_->rotation;
        EXPECT_LE(std::fabs(spin->mAngle - shown), 18.0f / 60 + 1e-3f) << f;
    }
    EXPECT_EQ(turns, 30);
    EXPECT_NEAR(shown, 18, 0.31f);
    engine::world().destroy(object_.get());
}

TEST_F(EffectsTest, EntranceStartsOnceAfterItsDelay) {
    for (float delay : {0.5f, 0.0f}) {
        make<game::EndBox>([&](engine::Object& o, game::EndBox& b) {
            o.addComponent<engine::Animator>();
            b.timeUpdate = delay;
        });
        engine::Animator* ani = object_->getComponent<engine::Animator>();
        const int startFrame = delay > 0 ? 30 : 1;
        frames(startFrame - 1);
        EXPECT_EQ(ani->getInteger("m"), 0) << delay;
        frames(1);
        EXPECT_EQ(ani->getInteger("m"), 1) << delay;
        // Acts once: an animation sent back by its author is not started again.
        ani->setInteger("m", 0);
        frames(30);
        EXPECT_EQ(ani->getInteger("m"), 0);
        engine::world().destroy(object_.get());
    }
}

TEST_F(EffectsTest, CoinFliesToItsTargetDroppingMarks) {
    // 5 units at 10 a second: within 0.2 of the target after 29 frames (0.48 s).
    make<game::CoinGetEff>(
        [](engine::Object& o, game::CoinGetEff& c) {
            o.size = {84, 84};
            c.mT.path = "fx/CoinTrail";
            c.mPosTarget = {3, 4, 0};
            c.mSpeed = 10;
            c.mTimeBorn = 0.1f;
        },
        {0, 0});
    std::vector<int> dropFrames;
    for (int f = 1; f <= 40 && object_; ++f) {
        frames(1);
        if (object_) {
            const engine::Vec2 p = object_->worldPosition();
            EXPECT_NEAR(p.length(), f / 6.0f, 1e-3) << f;  // straight toward (3, 4)
            EXPECT_NEAR(p.x * 4 - p.y * 3, 0, 1e-3) << f;
        }
        for (int n = newInstances("fx/CoinTrail"); n > 0; --n) dropFrames.push_back(f);
    }
    EXPECT_FALSE(object_);
    // At once, then every 0.1 s from the first countdown, and one on landing.
    EXPECT_EQ(dropFrames, (std::vector<int>{1, 6, 12, 18, 24, 29}));
}

TEST_F(EffectsTest, CoinNeverOvershootsAFastFlight) {
    make<game::CoinGetEff>([](engine::Object&, game::CoinGetEff& c) {
        c.mT.path = "fx/CoinTrail";
        c.mPosTarget = {1, 0, 0};
        c.mSpeed = 600;
    });
    frames(1);
    EXPECT_FALSE(object_);
    // Landing on the first frame: the landing mark alone, on the target, not beyond it.
    int marks = 0;
    engine::world().forEach([&](engine::Object& o) {
        if (o.templatePath != "fx/CoinTrail") return;
        ++marks;
        EXPECT_NEAR(o.worldPosition().x, 1, 1e-4);
    });
    EXPECT_EQ(marks, 1);
}

TEST_F(EffectsTest, FingerMarksAreAtLeastSpacedApart) {
    make<game::ObjTouch>([](engine::Object&, game::ObjTouch& t) { t.mTouch.path = "fx/TouchMark"; });
    // Canvas x 540 + 192 u is u world units right of the centre.
    auto at = [](float u) { return std::to_string(540 + 192 * u) + " 960"; };
    script("down " + at(0.5f) + "\nframes 5\nup " + at(0.5f));
    EXPECT_EQ(newInstances("fx/TouchMark"), 0) << "a first touch near the origin leaves no mark";
    script("down " + at(2) + "\nframes 20");
    EXPECT_EQ(newInstances("fx/TouchMark"), 1) << "holding still leaves one";
    script("move " + at(2.5f));
    EXPECT_EQ(newInstances("fx/TouchMark"), 0) << "0.5 from the last mark";
    script("move " + at(2.9f));
    EXPECT_EQ(newInstances("fx/TouchMark"), 1) << "0.9 from the last mark";
    script("up " + at(2.9f) + "\ndown " + at(-1) + "\nup " + at(-1));
    EXPECT_EQ(newInstances("fx/TouchMark"), 1);
    script("move " + at(2) + "\nframes 3");
    EXPECT_EQ(newInstances("fx/TouchMark"), 0) << "no marks while the finger is up";
    // The marks never stand between the player and the controls.
    bool anyTarget = false;
    engine::world().forEach([&](engine::Object& o) {
        if (o.templatePath == "fx/TouchMark")
            for (auto& c : o.components())
                if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) anyTarget |= g->raycastTarget;
    });
    EXPECT_FALSE(anyTarget);
}

}  // namespace
