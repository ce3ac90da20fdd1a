// The sources a battle screen's layout names: the common model's first and second textures.
#include <gtest/gtest.h>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfScreen.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace slgiftest;

namespace {

// A screen over layout 0 of the briefing model that keeps the texture sources it was handed.
class SourceProbe : public SlgIfScreen {
  public:
    explicit SourceProbe(SlgInterfaceManager* manager) : SlgIfScreen(manager, 98, 0) {
        buildFromLayout(0);
    }
    void SetupParts(IfPartsFactory*, SvSprite* const*, SvObject* const* textures) override {
        for (int32_t i = 0; i < kSources; ++i)
            seen[i] = textures[i];
        ++setUps;
    }
    SvObject* seen[kSources] = {};
    int setUps = 0;
};

class SlgIfScreenSourcesTest : public ScreenTest {
  protected:
    void beforeManager(const std::filesystem::path& root) override {
        // The common model's texture objects 0 and 1 sit beside a layout and sprites.
        write(root / "data/resource/if/mlx/if_mlx_common.mlx",
              modelWithFiles({{0, tarnfix::solidTexture(0xFF0000FFu)},
                              {1, tarnfix::solidTexture(0xFF00FF00u)},
                              {2, layoutChunk("main -1\n")}},
                             {chipSpriteDesc(2, 2)}, "common"));
        write(root / "data/resource/if/mlx/if_mlx_briefing.mlx",
              modelWithFiles({{0, layoutChunk("main -1\n")}}, {chipSpriteDesc(2, 2)}, "brf"));
    }
};

TEST_F(SlgIfScreenSourcesTest, EntriesTwoAndFourteenAreTheMixedCommonModelsTextureObjects) {
    auto* probe = new SourceProbe(manager_);
    for (int i = 0; i < 30 && probe->IsLayoutPending(); ++i)
        frame();
    ASSERT_EQ(probe->HasLayout(), 1);
    EXPECT_EQ(probe->setUps, 1);
    KdMlxResource* common = SlgIfSlotModel(2);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->GetTextureListCount(), 0);
    ASSERT_NE(common->GetTexture(0), nullptr);
    ASSERT_NE(common->GetTexture(1), nullptr);
    EXPECT_EQ(probe->seen[2], common->GetTexture(0));
    EXPECT_EQ(probe->seen[14], common->GetTexture(1));
}

}  // namespace
