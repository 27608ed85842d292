// Fonts are opened per drawn size, and only those used in the last seconds of play stay
// open: a size closed meanwhile is opened again when a text needs it, and draws what it drew
// before.

#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine_support.h"

namespace fonttest {

using enginetest::EngineTest;

class FontTest : public EngineTest {
protected:
    static std::vector<Uint32> drawn() {
        engine::renderer().render(engine::world());
        return enginetest::readPixels();
    }
};

TEST_F(FontTest, ASizeClosedMeanwhileIsOpenedAgainAndDrawsTheSameText) {
    useRealAssets();
    engine::Object* root = addTree(R"({"name": "Root", "size": [1080, 1920], "children": [
        {"name": "Plain", "pos": [0, 300], "size": [900, 200], "components": [{"type": "Text", "text": "Door 12", "fontSize": 60}]},
        {"name": "Bold", "pos": [0, -300], "size": [900, 200], "components": [{"type": "Text", "text": "Door 12", "fontSize": 60, "bold": true}]}]})");
    firstFrame();
    const std::vector<Uint32> first = drawn();
    auto* plain = root->find("Plain")->getComponent<engine::Text>();
    auto* bold = root->find("Bold")->getComponent<engine::Text>();
    // Other sizes, regular and bold in turn, each a while after the one before: those left
    // behind are closed as the next opens, the first ones among them.
    for (int size = 20; size < 100; size += 6) {
        engine::world().step(3);
        plain->fontSize = static_cast<float>(size);
        bold->fontSize = static_cast<float>(size + 3);
        const std::vector<Uint32> frame = drawn();
        ASSERT_NE(frame, first) << size;
    }
    plain->fontSize = 60;
    bold->fontSize = 60;
    EXPECT_EQ(drawn(), first);
}

}  // namespace fonttest
