#include "tarn/ferrolin/nodes/FrTextureAnimNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"

namespace {

class FrTextureAnimNodesTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        second_ = makeTexture(1, 0xFF00FF00u);
        textures_[1] = second_;
        element_.textureCount = 2;
    }
    // Cell animation cells: period 1, 2 x 2, texture 0 entry 0.
    static std::vector<uint32_t> cellAnim(int start, int end, int direction, int loop) {
        return {cellFloat(1),        2, 2, 0, 0, uint32_t(start), uint32_t(end), uint32_t(loop),
                uint32_t(direction), 0};
    }
    SvTexture* second_ = nullptr;
    SvMatrix m_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

TEST_F(FrTextureAnimNodesTest, ALoopingKeyListStartedLateIsInItsCycle) {
    const uint32_t list = keys({{cellFloat(1), 0}, {cellFloat(1), 1}});
    struct Case {
        float clock;
        int32_t index;
        const SvTexture* shown;
    };
    // 2.5 cycles of 2 late: half way, on the second key with its whole time left.
    for (const Case& c : {Case{5.0f, 1, nullptr}, Case{0.0f, 0, nullptr}}) {
        entity_.clock = c.clock;
        auto* n = make<FrTextureKeyNode>({list, 1, 1});
        step(n, &m_, 0.5f);
        EXPECT_EQ(n->keyIndex, c.index) << c.clock;
        EXPECT_FLOAT_EQ(n->timeLeft, 1.0f);
        EXPECT_EQ(element_.texture, c.index ? second_ : texture_);
    }
    // Without loop the list ends with Finished on its last key.
    entity_.clock = 0.0f;
    auto* once = make<FrTextureKeyNode>({list, 0, 1});
    for (int i = 0; i < 6; ++i)
        step(once, &m_, 0.5f);
    EXPECT_TRUE(once->flags & kFrFinished);
    EXPECT_EQ(element_.texture, second_);
    // Keys past the list, an empty list: broken.
    EXPECT_TRUE(make<FrTextureKeyNode>({0, 0, 0})->flags & FrNode::kFailed);
    auto* far = make<FrTextureEntryKeyNode>({keys({{cellFloat(1), 0, 5}}), 0, 0, 0});
    step(far, &m_, 0.5f);
    EXPECT_TRUE(far->flags & FrNode::kFailed);
}

TEST_F(FrTextureAnimNodesTest, CellAnimationsStepHoldAndFinish) {
    struct Case {
        int start, end, direction, loop;
        std::vector<int32_t> cells;  // after each update of 1.0
        bool finished;
    };
    const Case cases[] = {
        {2, 2, 0, 0, {2, 2, 2, 2}, false},  // still
        {0, 2, 0, 0, {1, 2, 2, 2}, true},   // forward, no loop: ends on the end cell
        {0, 2, 0, 1, {1, 2, 0, 1}, false},  // forward loop
        {3, 1, 1, 0, {2, 1, 1, 1}, true},   // backward
        {2, 0, 0, 0, {3, 0, 0, 0}, true},   // forward through the wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start * 100 + c.end * 10 + c.loop);
        auto* n = make<FrTextureCellAnimNode>(cellAnim(c.start, c.end, c.direction, c.loop));
        ASSERT_FALSE(n->flags & FrNode::kFailed);
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            step(n, &m_, 1.0f);
            seen.push_back(n->cell);
        }
        EXPECT_EQ(seen, c.cells);
        EXPECT_EQ((n->flags & kFrFinished) != 0, c.finished);
        float want[4];
        FrAtlasCellRect(c.cells.back(), 2, 2, want);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(element_.uv[i], want[i]);
    }
    // The rectangle of cell 5 of a 4 x 2 atlas; bad set-ups break the node.
    float r[4];
    FrAtlasCellRect(5, 4, 2, r);
    EXPECT_FLOAT_EQ(r[0], 0.25f);
    EXPECT_FLOAT_EQ(r[1], 0.5f);
    EXPECT_FLOAT_EQ(r[2], 0.5f);
    EXPECT_FLOAT_EQ(r[3], 1.0f);
    std::vector<uint32_t> zero = cellAnim(0, 2, 0, 0);
    zero[0] = 0;  // a period of 0
    EXPECT_TRUE(make<FrTextureCellAnimNode>(zero)->flags & FrNode::kFailed);
    EXPECT_TRUE(make<FrTextureCellAnimNode>(cellAnim(0, 4, 0, 0))->flags & FrNode::kFailed);
}

TEST_F(FrTextureAnimNodesTest, EntryAnimationsAndSelections) {
    // Entries 0 to 1 of texture 0, looping.
    auto* n = make<FrTextureEntryAnimNode>({cellFloat(1), 0, 0, 0, 1, 1, 0});
    std::vector<int32_t> entries;
    for (int i = 0; i < 4; ++i) {
        step(n, &m_, 1.0f);
        entries.push_back(element_.textureEntry);
    }
    EXPECT_EQ(entries, (std::vector<int32_t>{1, 0, 1, 0}));
    // Texture 0 entry 1 through texture 1 entry 0, without loop.
    auto* across = make<FrTextureEntryAnimNode>({cellFloat(1), 0, 1, 1, 0, 0, 0});
    step(across, &m_, 1.0f);
    EXPECT_EQ(element_.texture, second_);
    EXPECT_EQ(element_.textureEntry, 0);
    step(across, &m_, 1.0f);
    EXPECT_TRUE(across->flags & kFrFinished);
    // A selection index equal to the texture count is broken.
    auto* bad = make<FrTextureSelectNode>({2, 0});
    step(bad, &m_, 1.0f);
    EXPECT_TRUE(bad->flags & FrNode::kFailed);
    auto* sel = make<FrTextureSelectNode>({0, 1});
    step(sel, &m_, 1.0f);
    EXPECT_EQ(element_.texture, texture_);
    EXPECT_EQ(element_.textureEntry, 1);
    EXPECT_EQ(sel->Command(7, 0), 1);  // outside the list: texture 0
    EXPECT_EQ(sel->textureIndex, 0);
    EXPECT_EQ(sel->Command(1, 3), 1);  // an entry past the texture's: the texture alone
    EXPECT_EQ(sel->entry, -1);
    step(sel, &m_, 1.0f);
    EXPECT_EQ(element_.texture, second_);
}

}  // namespace
