#include "standard/matchui/PkbResourceManager.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/app/tests/AppRun.h"
#include "standard/core/MemoryManager.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/pkb/PkbMatchUi.h"

// The nine heaps by memory type: names, block sizes, children of "MODE" taken from its top,
// created and destroyed once each; GetHeap answers the record of any type 0..8, created or not,
// and null outside; the engine's hook sees a heap only while it exists.
TEST(PkbResourceManager, HeapsByMemoryType) {
    struct Type {
        const char* name;
        uint32_t size;
    };
    const Type types[9] = {
        {"MT_2D", 0x288100},      {"MT_HUMAN", 0x17e500},   {"MT_HUMAN_HEAD", 0x1c2100},
        {"MT_STADIUM", 0x13b100}, {"MT_MOT_TAC", 0x3b0100}, {"MT_CLASS", 0x13100},
        {"MT_3D", 0xf2100},       {"MT_SCENE", 0x38100},    {"MT_MACRO", 0x28100},
    };
    FreshPlatform("4");
    RunInApp([&](AppSystem&) {
        InstallMatchInterface();
        PkbResourceManager& m = PkbResourceManager::Get();
        EXPECT_EQ(m.GetHeap(9), nullptr);
        EXPECT_EQ(m.GetHeap(-1), nullptr);
        EXPECT_NE(m.GetHeap(0), nullptr);
        EXPECT_EQ(PkbMatchHeap(0), nullptr);
        CHeap* mode = MemRootHeap(kHeapMode);
        m.CreateHeap(7);
        CHeap* first = m.GetHeap(7);
        const uint32_t start = first->Start();
        // The first block lies at the top end of "MODE" (below only the block's header).
        EXPECT_LE(mode->End() - first->End(), 64u);
        m.CreateHeap(7);  // exists: nothing
        EXPECT_EQ(m.GetHeap(7)->Start(), start);
        m.CreateAllHeaps();
        for (int32_t t = 0; t < 9; ++t) {
            SCOPED_TRACE(t);
            CHeap* heap = m.GetHeap(t);
            ASSERT_TRUE(m.HasHeap(t));
            const std::string name = heap->GetName();
            EXPECT_EQ(name.substr(name.rfind('>') + 1), types[t].name);
            EXPECT_EQ(heap->End() - heap->Start(), types[t].size);
            EXPECT_EQ(heap->Parent(), mode);
            EXPECT_EQ(heap->Start() % 16, 0u);
            EXPECT_EQ(PkbMatchHeap(t), heap);
        }
        EXPECT_EQ(m.GetLayoutHeap(true), m.GetHeap(7));
        EXPECT_EQ(m.GetLayoutHeap(false), m.GetHeap(0));
        m.DestroyAllHeaps();
        m.DestroyHeap(3);  // gone: nothing
        for (int32_t t = 0; t < 9; ++t) {
            EXPECT_FALSE(m.HasHeap(t)) << t;
            EXPECT_NE(m.GetHeap(t), nullptr) << t;
            EXPECT_EQ(PkbMatchHeap(t), nullptr) << t;
        }
        m.ReleaseAll();
    });
}

// The load groups: a group answers loaded only once begun, and keeps answering so; the layouts
// wait for the squad files and are made once; a release forgets the group.
TEST(PkbResourceManager, GroupsLoadOnceBegun) {
    static bool hold = true;
    PkbResourceManager::SetGroupLoader(
        [](int32_t group) { return !(hold && group == PkbResourceManager::kGroupTeamFiles); });
    PkbResourceManager& m = PkbResourceManager::Get();
    m.ReleaseAll();
    EXPECT_FALSE(m.IsGroupLoaded(PkbResourceManager::kGroupScene));
    m.CreateMatchScene(nullptr, nullptr);
    EXPECT_TRUE(m.IsGroupLoaded(PkbResourceManager::kGroupScene));
    EXPECT_TRUE(m.PrepareScene());
    m.LoadTeamFiles(1, nullptr, nullptr);
    EXPECT_FALSE(m.AreTeamFilesLoaded());
    m.LoadMatchLayouts(nullptr);
    EXPECT_FALSE(m.AreLayoutsLoaded());  // the packs are not in yet
    hold = false;
    EXPECT_TRUE(m.AreTeamFilesLoaded());
    hold = true;
    EXPECT_TRUE(m.AreTeamFilesLoaded());  // sticks
    m.LoadMatchLayouts(nullptr);
    EXPECT_TRUE(m.AreLayoutsLoaded());
    m.FinishGroup(PkbResourceManager::kGroupScene);
    EXPECT_TRUE(m.IsGroupFinished(PkbResourceManager::kGroupScene));
    m.ReleaseScene();
    EXPECT_FALSE(m.IsGroupBegun(PkbResourceManager::kGroupScene));
    EXPECT_FALSE(m.IsGroupLoaded(PkbResourceManager::kGroupScene));
    EXPECT_FALSE(m.IsGroupLoaded(-1));
    EXPECT_FALSE(m.IsGroupLoaded(PkbResourceManager::kGroups));
    m.SetMatchTeams(nullptr, nullptr, nullptr, 3);
    EXPECT_EQ(m.GetMatchOption(), 3);
    m.Reset();
    EXPECT_EQ(m.GetMatchOption(), 0);
    EXPECT_FALSE(m.AreLayoutsLoaded());
    PkbResourceManager::SetGroupLoader(nullptr);
}
