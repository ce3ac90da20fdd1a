/*
 * Tests what hangs on a unit: parts made through a registry of creators, the model set that gives
 * the unit its name and model, and followers that compute a matrix from the unit's nodes. The
 * fixture builds a task system with one unit and makes small models from generated bytes. Most
 * checks change a part or follower and then read the effect on the unit, and the tests watch who
 * releases which model.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/BmNodeFollowerList.h"
#include "tarn/framework/BmUnit.h"
#include "tarn/framework/BmUnitModelSet.h"
#include "tarn/framework/BmUnitPart.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

// Nodes each 1 above their parent.
tarnfix::LodSpec chain(int n) {
    tarnfix::LodSpec l;
    for (int i = 0; i < n; ++i) {
        tarnfix::NodeSpec s;
        // The first node gets parent -1 and is the root; each later one hangs on the node before
        // it. As the root is raised too, node 2 lies at height 3.
        s.parent = i - 1;
        s.t[1] = 1.0f;
        l.nodes.push_back(s);
    }
    return l;
}

const uint8_t kCharacter[12] = {7, 0, 0, 0, 1, 1, 1, 1, 9, 0, 0, 0};

// Knows the id 40 only. For any other id it returns null and leaves the name pointer unset, so the
// caller must look at the result first.
const uint8_t* lookup(int32_t id, const char** name) {
    if (id != 40)
        return nullptr;
    *name = "Lieutenant Vasilyeva";
    return kCharacter;
}

BmUnitPart* makeEmpty(BmUnit* owner, int32_t, int32_t, int32_t) {
    return new BmUnitEmptyPart(owner);
}

// Writes five numbers per notification into one flat log, its own words[0] first, so a single
// comparison covers both the order of the calls and their arguments.
struct Recorder : BmNodeFollower {
    explicit Recorder(std::vector<int32_t>* log) : log_(log) {}
    void Notify(int32_t event, int32_t owner, int32_t a, int32_t b) override {
        log_->insert(log_->end(), {words[0], event, owner, a, b});
    }
    std::vector<int32_t>* log_;
};

class BmUnitPartTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvScratchInit(scratch_.data(), uint32_t(scratch_.size()));
        system_ = new TaskSystem(0);
        unit_ = new BmUnit(new Task(system_));
    }
    void TearDown() override {
        // The task system goes first, while the object manager and the scratch memory it was built
        // over still exist. The character lookup is static and would otherwise carry over into the
        // next test.
        delete system_;
        SvObjectManager::Update();
        SvObjectManager::Destroy();
        SvScratchReset();
        BmUnitModelSet::SetCharacterLookup(nullptr);
        KdTestBase::TearDown();
    }
    SvModel* model(int nodes) {
        // The model is built over the bytes of the buffer, so the fixture keeps each buffer until
        // its own end. The caller has to see to the release of the model.
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::build(tarnfix::hmdl({chain(nodes)}), false)));
        return new SvModel(buffers_.back()->as<SvChunkHeader>(), 0);
    }

    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(64 * 1024);
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
    TaskSystem* system_ = nullptr;
    BmUnit* unit_ = nullptr;
};

}  // namespace

TEST_F(BmUnitPartTest, CreatorsByIdAndTheEmptyPart) {
    // The rows live on the stack of this test, so both must be unregistered before it returns.
    BmUnitPartCreatorRow first{nullptr, makeEmpty, 3};
    BmUnitPartCreatorRow second{nullptr, nullptr, 3};
    BmUnitPartRegister(&first);
    BmUnitPartRegister(&second);
    unit_->partFlag = 1;
    EXPECT_EQ(BmUnitPartCreate(unit_, 4, 0, 0), nullptr);
    BmUnitPart* p = BmUnitPartCreate(unit_, 3, 0, 0);  // the first row with the id
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetOwner(), unit_);
    EXPECT_EQ(unit_->partFlag, 0);
    EXPECT_EQ(p->GetCharacterWord(0), 0);
    delete p;
    // With the first row gone the search finds the second, whose creator is null; that must give a
    // null part and not a call through it.
    BmUnitPartUnregister(&first);
    EXPECT_EQ(BmUnitPartCreate(unit_, 3, 0, 0), nullptr);  // the second row makes nothing
    BmUnitPartUnregister(&second);
}

TEST_F(BmUnitPartTest, ModelSetShowsItsModelsByDisplayMode) {
    BmUnitModelSet::SetCharacterLookup(lookup);
    auto* set = new BmUnitModelSet(unit_, 40, 5);
    EXPECT_EQ(unit_->partFlag, 1);
    EXPECT_STREQ(unit_->name, "Lieutenant Vasilyeva");
    EXPECT_EQ(set->GetCharacterWord(0), 7);
    EXPECT_EQ(set->GetCharacterWord(2), 9);
    // Word 1 reads as 0 although the middle bytes of kCharacter are not zero, so not every word is
    // handed out.
    EXPECT_EQ(set->GetCharacterWord(1), 0);
    EXPECT_EQ(set->GetDisplayMode(), -1);
    ASSERT_NE(set->GetPartObject(0), nullptr);
    ASSERT_NE(set->GetPartObject(1), nullptr);
    SvModel* base = model(3);
    SvModel* part = model(2);
    set->SetBase(base, nullptr);
    set->SetPartModel(part, nullptr);
    EXPECT_EQ(set->GetPartObject(0)->block.model, part);  // it had none yet
    const struct {
        int32_t mode;
        int rebuilt;
    } steps[] = {{3, 1}, {3, 0}, {1, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mode);
        // Cleared before each step, so the sum shows this step alone: 3 when the mode changes, 0
        // when mode 3 is set a second time.
        unit_->rebuild[0] = unit_->rebuild[1] = unit_->rebuild[2] = 0;
        set->SetDisplayMode(s.mode, 0, 0);
        EXPECT_EQ(unit_->GetModel(), base);
        EXPECT_EQ(unit_->motionState, s.mode);
        EXPECT_EQ(unit_->rebuild[0] + unit_->rebuild[1] + unit_->rebuild[2], 3 * s.rebuilt);
    }
    EXPECT_EQ(unit_->GetNodeCount(), 3);
    delete set;  // releases the base model, which the unit lets go of first
    EXPECT_EQ(unit_->GetModel(), nullptr);
    // Deleting the set does not use up this reference to the part model, unlike the one to the
    // base.
    part->Release();
    // Without a character nothing is named.
    unit_->name[0] = 0;
    // The lookup has no id 41, so the set has no character and must leave the emptied name alone.
    BmUnitModelSet other(unit_, 41, 0);
    EXPECT_EQ(other.GetCharacter(), nullptr);
    EXPECT_EQ(unit_->name[0], 0);
}

TEST_F(BmUnitPartTest, FollowersComputeFromTheUnitsNodes) {
    SvModel* m = model(3);
    ASSERT_EQ(unit_->SetModel(m), 1);
    *unit_->GetPositionRef() = {10, 0, 0, 1};
    // The position was written through a reference, which tells the unit nothing, so the matrix is
    // marked as out of date by hand.
    unit_->MarkMatrixDirty();
    BmNodeTransformFollower f;
    const struct {
        int32_t node;
        int own;
        int world;
        float x, y, z;
    } cases[] = {
        {2, 0, 0, 0, 3, 0},   // node 2 lies 3 above the origin
        {-1, 0, 0, 0, 1, 0},  // the default node, 0
        {2, 1, 0, 0, 3, -2},  // own offset (2, 0, 0) turned a quarter about y
        {2, 1, 1, 10, 3, -2},
    };
    // The offset and turn are set for all four cases, and the first two must ignore them. 0x4000
    // is a quarter of 0x10000: it turns (2, 0, 0) into (0, 0, -2), which added to node 2 gives (0,
    // 3, -2). The world case adds the unit's x of 10.
    f.offset = {2, 0, 0, 1};
    f.turn = 0x4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node * 100 + c.own * 10 + c.world);
        f.node = c.node;
        f.useOwnTransform = c.own;
        SvMatrix out;
        ASSERT_EQ(f.Compute(&out, unit_, nullptr, 0, c.world), 1);
        EXPECT_NEAR(out.m[3][0], c.x, 1e-5f);
        EXPECT_NEAR(out.m[3][1], c.y, 1e-5f);
        EXPECT_NEAR(out.m[3][2], c.z, 1e-5f);
    }
    // The model has nodes 0 to 2, so node 5 makes Compute fail with 0.
    f.node = 5;
    SvMatrix out;
    EXPECT_EQ(f.Compute(&out, unit_, nullptr, 0, 0), 0);

    // Notified newest first with the list's owner value; destroyed with the list.
    std::vector<int32_t> log;
    {
        BmNodeFollowerList list;
        list.ownerValue = 77;
        for (int32_t i = 1; i <= 2; ++i) {
            auto* r = new Recorder(&log);
            r->words[0] = i;
            list.Add(r);
        }
        list.Notify(4, 5, 6);
        EXPECT_EQ(log, (std::vector<int32_t>{2, 4, 77, 5, 6, 1, 4, 77, 5, 6}));
    }
    // The unit lets go of the model before the test gives up its own reference.
    unit_->SetModel(nullptr);
    m->Release();
}
