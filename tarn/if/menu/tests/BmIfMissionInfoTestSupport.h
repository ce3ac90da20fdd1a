#pragma once
// The mission information tests' world: a battle of mission 1 bound from game-information
// packages, and a battle manager whose factory makes product 47 and which keeps what the
// screen sends it.
#include <array>
#include <vector>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/menu/BmIfMissionInfo.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

namespace menutest {

class MissionManager : public iftest::TestManager {
  public:
    using TestManager::TestManager;
    // It answers as the battle's manager.
    int Hook24() override { return 1; }
    IfController* CreateProduct(int32_t id, IfParts* sender) override {
        if (id == BmIfMissionInfo::kProductId && !FindChildById(id))
            return new BmIfMissionInfo(this, 1);
        return TestManager::CreateProduct(id, sender);
    }
    int OnMessage(IfParts* sender, IfMessage* message) override {
        const int32_t id = message->id;
        if (id == 16 || id == 17 || id == 25 || id == 26 || id == 104)
            sent.push_back({id, message->arg});
        if (id == 103) {
            IfParts* root = FindChildById(message->arg);
            return root ? root->Notify(message) : 0;
        }
        return TestManager::OnMessage(sender, message);
    }
    // Opens product 47 as the briefing does: 14, then 103 with the set-up words.
    void OpenAsBriefing(int32_t standard, int32_t variant, int32_t page) {
        IfMessage open(14);
        open.arg = 47;
        OnMessage(nullptr, &open);
        IfMessage m(103);
        m.arg = 47;
        m.value2.i = 45;
        m.words[0].i = -1;
        m.words[1].i = standard;
        m.words[2].i = variant;
        m.words[3].i = page;
        OnMessage(nullptr, &m);
    }
    struct Sent {
        int32_t id, arg;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
};

// A battle of mission 1 (its record of kind `kind` named "Ridge") on map 2, with the
// condition kinds given, the computer side's six slots and a guest member.
struct Battle {
    int32_t kind = 4;
    std::array<int32_t, 5> victory = {0, -1, 1, 3, -1};
    std::array<int32_t, 5> defeat = {0, -1, -1, -1, -1};
    std::array<int32_t, 6> charValues = {-1, -1, -1, -1, -1, -1};
    std::array<int32_t, 6> vehicles = {-1, -1, -1, -1, -1, -1};
    int32_t guest = -1;
};

inline void setUpMissionBattle(MenuPackages& packages, const Battle& b) {
    g_pBmGameInfo->slg.SetMissionId(1);
    R mission("BmQzMissionInfo", 72);
    mission.i32(0, b.kind).i32(32, 6).text(48, "Ridge").i16(64, 1);
    R detail("BmQzMissionDetailedInfo", 456);
    detail.i32(432, b.guest).i8(445, 2);
    for (int i = 0; i < 5; ++i)
        detail.i32(252 + 4 * i, b.victory[size_t(i)]).i32(352 + 4 * i, b.defeat[size_t(i)]);
    ASSERT_NO_FATAL_FAILURE(packages.load({mission, detail}));
    R npc("BmQzPlacementArmsKindTable", 96);
    for (int s = 0; s < 6; ++s)
        npc.i32(4 * s, b.charValues[size_t(s)])
            .i32(24 + 4 * s, b.vehicles[size_t(s)])
            .i32(48 + 4 * s, -1);
    ASSERT_NO_FATAL_FAILURE(packages.load({npc}));
    ASSERT_NE(BmGetBattleInfo()->detailedInfo, nullptr);
    // The clear record: best clear turn 12, best rank 2.
    uint8_t* clear = g_pBmGameInfo->missions[1].save;
    clear[6] = 12;
    clear[7] = 2;
}

}  // namespace menutest
