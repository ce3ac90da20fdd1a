#include "standard/matchui/PkbResourceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "standard/app/tests/AppRun.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/matchui/MatchSceneSource.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/sys/FileBase.h"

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

namespace {

TEST(PkbResourceManager, StadiumPacksOfVenues) {
    struct Case {
        int32_t venue;
        int32_t pack;
    };
    for (const Case& k :
         {Case{0, 183}, Case{1, 183}, Case{2, 182}, Case{5, 178}, Case{12, 176}, Case{13, 177},
          Case{17, 193}, Case{18, 181}, Case{-1, 181}, Case{400, 181}}) {
        EXPECT_EQ(PkbResourceManager::StadiumPackOfVenue(k.venue), k.pack) << k.venue;
    }
}

TEST(PkbResourceManager, SideLevelsFromTheSixCounts) {
    struct Case {
        int32_t n[6];
        int32_t out[4];
    };
    const Case cases[] = {
        // e 70, f 60, total 200, g 100: q0 100 with 30 over, h 60, l 40, q1 100.
        {{100, 50, 40, 10, 0, 0}, {1, 1, 4, 4}},
        // e 7, f 20, g 25: q0 25 (2 over), h 5, l 10, q1 15; 25 >= 17.5 -> 4, 15 -> 3.
        {{10, 10, 10, 10, 0, 10}, {0, 0, 4, 3}},
        // All zero: g 0, nothing is below 0.
        {{0, 0, 0, 0, 0, 0}, {1, 1, 4, 4}},
        // e 14, f 0, g 10 + 20 / 2: q0 10 with 4 over, h 10, l 0.
        {{20, 0, 0, 0, 0, 0}, {1, 1, 4, 4}},
        // A level below a tenth of g: e 0, f 0, l 100, g 50: q0 0 -> 0, h 0, q1 100 -> 4.
        {{0, 0, 100, 0, 0, 0}, {1, 0, 0, 4}},
    };
    for (const Case& k : cases) {
        int32_t out[4] = {-1, -1, -1, -1};
        PkbResourceManager::ComputeSideLevels(k.n, out);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i], k.out[i]) << k.n[0] << "," << k.n[1] << "," << k.n[2] << " #" << i;
        }
    }
}

}  // namespace

// The shared work block of 17292 bytes is held by one owner key at a time and comes back
// cleared; a non-owner's release changes nothing; the engine reaches it through its hooks.
TEST(PkbResourceManager, SharedWorkByOwnerKey) {
    FreshPlatform("4");
    RunInApp([&](AppSystem&) {
        InstallMatchInterface();
        PkbResourceManager& m = PkbResourceManager::Get();
        m.Reset();
        EXPECT_EQ(PkbResourceManager::kSharedWorkSize, 17292u);
        void* a = m.AcquireSharedWork(1);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(m.GetSharedWork(1), a);
        EXPECT_EQ(m.AcquireSharedWork(2), nullptr);  // held by key 1
        EXPECT_EQ(PkbAcquireSquadScratch(2), nullptr);
        EXPECT_EQ(m.GetSharedWork(2), nullptr);
        EXPECT_EQ(m.AcquireSharedWork(0), nullptr);  // 0 is no owner
        EXPECT_EQ(m.GetSharedWork(0), nullptr);
        static_cast<uint8_t*>(a)[0] = 77;
        static_cast<uint8_t*>(a)[17291] = 78;
        m.ReleaseSharedWork(2);  // not the owner: nothing happens
        EXPECT_EQ(m.GetSharedWork(1), a);
        EXPECT_EQ(static_cast<uint8_t*>(a)[17291], 78);
        m.ReleaseSharedWork(1);
        EXPECT_EQ(m.GetSharedWork(1), nullptr);
        SquadRecord* b = PkbAcquireSquadScratch(2);
        ASSERT_EQ(static_cast<void*>(b), a);
        EXPECT_EQ(PkbSquadScratch(2), b);
        EXPECT_EQ(static_cast<uint8_t*>(a)[0], 0);  // cleared on release
        EXPECT_EQ(static_cast<uint8_t*>(a)[17291], 0);
        PkbReleaseSquadScratch(2);
        EXPECT_EQ(m.GetSharedWork(2), nullptr);
    });
}

namespace {

SquadMember& Member(SquadRecord& s, int32_t slot, int32_t id, int32_t matchState) {
    SquadMember& m = s.members[slot];
    m.player_id = id;
    m.match_state = matchState;
    return m;
}

}  // namespace

// The team records: the player ids of the active line-up's 11 starters and 7 substitutes, -1
// for an empty place, a member who is not available (status 2, flags 0x10000000 or 0x20000)
// and a match state other than 1 or 2; the kick-off copy, the club; a null squad leaves the
// record empty; sides outside 0..1 have none, and no emblem.
TEST(PkbResourceManager, TeamRecordsFromTheActiveLineup) {
    auto squad = std::make_unique<SquadRecord>();
    SquadRecord& s = *squad;
    s.club_id = 321;
    s.active_lineup = 1;
    LineupSet& l = s.lineups[1];
    for (int32_t i = 0; i < 11; ++i) {
        l.starters[i] = i;
        Member(s, i, 1000 + i, 1);
    }
    for (int32_t i = 0; i < 12; ++i) {
        l.bench[i] = i < 7 ? 11 + i : -1;
    }
    for (int32_t i = 0; i < 7; ++i) {
        Member(s, 11 + i, 2000 + i, 2);
    }
    struct Case {
        bool starter;
        int32_t place;
        int32_t status, matchState;
        uint32_t flags;
        int32_t slot;  // -2: keep the place's slot
    };
    const Case cases[] = {
        {true, 1, 2, 1, 0, -2},                                     // status 2: not available
        {true, 2, 0, 0, 0, -2},                                     // match state 0
        {true, 3, 0, 3, 0, -2},                                     // match state 3
        {true, 4, 0, 1, 0x10000000u, -2},                           // not available by flag
        {true, 5, 0, 1, 0x20000u, -2},    {true, 6, 0, 1, 0, -1},   // empty place
        {false, 0, 0, 0, 0, -2},          {false, 2, 0, 2, 0, 40},  // a slot outside the squad
    };
    for (const Case& k : cases) {
        int32_t& placeSlot = k.starter ? l.starters[k.place] : l.bench[k.place];
        if (k.slot != -2) {
            placeSlot = k.slot;
        } else {
            SquadMember& m = s.members[placeSlot];
            m.status = k.status;
            m.match_state = k.matchState;
            m.flags = k.flags;
        }
    }
    FreshPlatform("4");
    RunInApp([&](AppSystem&) {
        PkbResourceManager& m = PkbResourceManager::Get();
        m.ReleaseAll();
        m.SetMatchTeams(&s, nullptr, nullptr, 0);
        const MatchTeamRecord* t = m.GetTeamRecord(0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->squad, &s);
        EXPECT_EQ(t->club, 321);
        for (const Case& k : cases) {
            EXPECT_EQ(k.starter ? t->starters[k.place] : t->bench[k.place], -1)
                << (k.starter ? "starter " : "bench ") << k.place;
        }
        for (int32_t i : {0, 7, 8, 9, 10}) {
            EXPECT_EQ(t->starters[i], 1000 + i) << i;
        }
        for (int32_t i : {1, 3, 4, 5, 6}) {
            EXPECT_EQ(t->bench[i], 2000 + i) << i;
        }
        for (int32_t i = 0; i < 11; ++i) {
            EXPECT_EQ(t->kickOff[i], t->starters[i]) << i;
        }
        const MatchTeamRecord* empty = m.GetTeamRecord(1);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->squad, nullptr);
        EXPECT_EQ(empty->starters[0], 0);
        EXPECT_EQ(m.GetSceneTeamBlock().teams[0], t);
        EXPECT_EQ(m.GetSceneTeamBlock().teams[1], empty);
        m.SetSceneTeams(5, 6, nullptr);
        EXPECT_EQ(t->club, 5);
        EXPECT_EQ(empty->club, 6);
        for (int32_t side : {-1, 2, 100}) {
            EXPECT_EQ(m.GetTeamRecord(side), nullptr) << side;
            EXPECT_EQ(m.GetEmblemTextureId(side), -1) << side;
        }
        EXPECT_EQ(m.GetEmblemTextureId(0), -1);  // no emblem loaded
        // The human models' line-up takes the squad slots of the places that can play, the
        // keeper's slot and the captain when they can play.
        MatchTeamRecord record = *t;
        record.keeperSlot = 0;
        record.priorityPick = 2;  // match state 0
        MatchLineup lineup;
        MatchSceneLineup(&record, &lineup);
        EXPECT_EQ(lineup.squad, &s);
        EXPECT_EQ(lineup.club, 5);
        const int32_t slots[18] = {0, -1, -1, -1, -1, -1, -1, 7,  8,
                                   9, 10, -1, 12, -1, 14, 15, 16, 17};
        for (int32_t i = 0; i < 18; ++i) {
            EXPECT_EQ(lineup.member[i], slots[i]) << i;
        }
        EXPECT_EQ(lineup.keeper, 0);
        EXPECT_EQ(lineup.captain, -1);
        MatchSceneLineup(empty, &lineup);
        EXPECT_EQ(lineup.squad, nullptr);
        EXPECT_EQ(lineup.member[0], -1);
        EXPECT_EQ(lineup.keeper, -1);
        m.ReleaseAll();
    });
}

// The three match layout packs: 167, 173 and the venue's match-type pack; none outside 0..2 or
// before they are opened; opened once each, and gone after ReleaseAll.
TEST(PkbResourceManager, LayoutPacksByIndex) {
    struct Case {
        int32_t index, venue, pack;
    };
    for (const Case& k : {Case{0, 0, 167}, Case{1, 0, 173}, Case{2, 2, 182}, Case{2, 18, 181},
                          Case{0, 18, 167}, Case{-1, 0, -1}, Case{3, 0, -1}}) {
        EXPECT_EQ(PkbResourceManager::LayoutPackId(k.index, k.venue), k.pack) << k.index;
    }
    FreshPlatform("4");
    RunInApp([&](AppSystem&) {
        PkbResourceManager& m = PkbResourceManager::Get();
        m.ReleaseAll();
        for (int32_t i = -1; i <= 3; ++i) {
            EXPECT_EQ(m.GetLayoutPack(i), nullptr) << i;
        }
        m.OpenLayoutPacks(2);  // no 2D heap: nothing
        EXPECT_EQ(m.GetLayoutPack(1), nullptr);
        m.CreateHeap(PkbResourceManager::MT_2D);
        m.OpenLayoutPacks(2);
        FileBase* packs[3] = {m.GetLayoutPack(0), m.GetLayoutPack(1), m.GetLayoutPack(2)};
        for (FileBase* p : packs) {
            EXPECT_NE(p, nullptr);
        }
        EXPECT_NE(packs[0], packs[1]);
        EXPECT_EQ(m.GetLayoutPack(-1), nullptr);
        EXPECT_EQ(m.GetLayoutPack(3), nullptr);
        for (FileBase* p : packs) {
            EXPECT_EQ(p->heap, m.GetHeap(PkbResourceManager::MT_2D));
        }
        m.OpenLayoutPacks(2);  // open: the same files
        EXPECT_EQ(m.GetLayoutPack(1), packs[1]);
        m.ReleaseAll();
        EXPECT_EQ(m.GetLayoutPack(1), nullptr);
    });
}
