#include <gtest/gtest.h>

#include "WindowedEngine.h"
#include "engine/ResourceLibrary.h"

namespace oudiro {
namespace {

// A picture's nine-patch borders come from its folder's "slices.json"; pictures it does not name,
// and folders without one, have none.
TEST(SliceBorders, ThePicturesOfAFolderTakeTheirBordersFromItsSliceTable) {
    WindowedEngine w;
    w.engine->Resources().SetSearchPath({std::filesystem::path(OUDIRO_ASSETS_DIR)});
    struct Case {
        const char* sprite;
        float border;
    };
    for (const Case& c :
         {Case{"ui/panel_wood", 32}, Case{"ui/button_gold_normal", 24}, Case{"cards/backs/red", 0}}) {
        const Sprite* s = w.engine->Resources().GetSprite(c.sprite);
        ASSERT_NE(s, nullptr) << c.sprite;
        EXPECT_EQ(s->borderLeft, c.border) << c.sprite;
        EXPECT_EQ(s->borderBottom, c.border) << c.sprite;
        EXPECT_EQ(s->borderRight, c.border) << c.sprite;
        EXPECT_EQ(s->borderTop, c.border) << c.sprite;
    }
}

}  // namespace
}  // namespace oudiro
