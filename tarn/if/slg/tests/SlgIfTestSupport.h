#pragma once
// The battle interface in a test: the units' test battle (game information, a task tree the
// test steps, the unit table, two hostile influences) with the interface server in the same
// tree, a text source of fixed texts, and a battle interface manager whose chosen screens
// record every message they get in one shared log.
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsListRow.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/menu/BmIfUnitDetail.h"
#include "tarn/if/slg/IfSlg.h"
#include "tarn/slg/ai/SlgScoutDirection.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgSysStateAttack.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgUnitHooks.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqFile.h"

namespace slgiftest {

// The battle interface's link (SlgIfLink) for one scope: the hooks it installs are put back as
// they were when the scope ends (those without a getter to none, as a test process starts).
class ScopedSlgIfLink {
  public:
    ScopedSlgIfLink()
        : boot_(SlgGetBootInterfaceHooks()),
          interface_(SlgGetInterfaceHooks()),
          hasUnits_(SlgGetUnitInterfaceHooks() != nullptr),
          units_(hasUnits_ ? *SlgGetUnitInterfaceHooks() : SlgUnitInterfaceHooks{}),
          aim_(SlgGetAimDisplayHooks()),
          scout_(SlgScoutGetDisplayHooks()),
          nodeClass_(SlgGetBattleNodeClass()),
          orders_(SlgGetOrderHooks()),
          potentials_(SlgPotentialGetHooks()),
          damage_(SlgGetDamageHooks()),
          strikes_(SlgStrikeGetHooks()),
          subStick_(SlgGetSubStickReader()) {
        SlgIfLink();
    }
    ~ScopedSlgIfLink() {
        SlgSetBootInterfaceHooks(&boot_);
        BmIfUnitDetail::SetBattleHooks(nullptr);
        SlgSetInterfaceHooks(&interface_);
        SlgSetUnitInterfaceHooks(hasUnits_ ? &units_ : nullptr);
        SlgSetAimDisplayHooks(&aim_);
        SlgScoutSetDisplayHooks(&scout_);
        SlgSetDisplayFlagsHook(nullptr);
        SlgSetBattleEventHook(nullptr);
        SlgSetEffectNoticeReceiver(nullptr);
        SlgSetBattleNodeClass(nodeClass_);
        IfSetNetworkMatchQuery(nullptr);
        SlgSetInterfacePacketHandler(nullptr);
        SlgSetOrderHooks(orders_);
        SlgPotentialSetHooks(&potentials_);
        SlgClearDamageHooks();
        SlgSetDamageHooks(damage_);
        SlgStrikeSetHooks(&strikes_);
        SlgSetSubStickReader(subStick_);
    }
    ScopedSlgIfLink(const ScopedSlgIfLink&) = delete;
    ScopedSlgIfLink& operator=(const ScopedSlgIfLink&) = delete;

  private:
    SlgBootInterfaceHooks boot_;
    SlgInterfaceHooks interface_;
    bool hasUnits_;
    SlgUnitInterfaceHooks units_;
    SlgAimDisplayHooks aim_;
    SlgScoutDisplayHooks scout_;
    const FrNodeClassDesc* nodeClass_;
    const SlgOrderHooks* orders_;
    SlgPotentialHooks potentials_;
    SlgDamageHooks damage_;
    SlgStrikeHooks strikes_;
    SlgSubStickReader subStick_;
};

// A connected match in which the local player is member `own` (made on first use).
inline NetworkProcess* joinMatch(NetworkProcess* network, Task* parent, int32_t own) {
    if (!network)
        network = new NetworkProcess(parent);
    auto* match = new TestMatch();
    match->myMemberId = own;
    match->own.memberId = int8_t(own);
    match->own.state = 8;
    network->SetMatch(match);
    return network;
}

struct Entry {
    int32_t screen;
    int32_t id;
    int32_t value;
};

inline std::vector<Entry>& journal() {
    static std::vector<Entry> entries;
    return entries;
}

// A screen that logs its messages (screen id, message id, value word) before handling them.
class RecordingScreen : public SlgIfScreen {
  public:
    RecordingScreen(SlgInterfaceManager* manager, int32_t id) : SlgIfScreen(manager, id, 0) {
        announce();
    }
    int OnMessage(IfParts* sender, IfMessage* message) override {
        journal().push_back({GetScreenId(), message->id, message->value.i});
        return SlgIfScreen::OnMessage(sender, message);
    }
};

class TestManager : public SlgInterfaceManager {
  public:
    explicit TestManager(Task* parent) : SlgInterfaceManager(parent) {}
    IfController* CreateProduct(int32_t id, IfParts* sender) override {
        if (!recorded.count(id))
            return SlgInterfaceManager::CreateProduct(id, sender);
        if (FindChildById(id))
            return nullptr;
        return new RecordingScreen(this, id);
    }
    std::set<int32_t> recorded;
};

inline std::map<uint32_t, std::string>& texts() {
    static std::map<uint32_t, std::string> t;
    return t;
}
inline bool textsAvailable() {
    return true;
}
inline const char* textOf(uint32_t id) {
    auto it = texts().find(id);
    return it == texts().end() ? nullptr : it->second.c_str();
}
inline const IfTextSource kTexts = {textsAvailable, textOf, nullptr};

class SlgIfTest : public unittest::UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        if (HasFatalFailure())
            return;
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        IfManager::SetSlgActive(0);
        server_ = IfServer::GetOrCreate(root_);
        ASSERT_NE(server_, nullptr);
        journal().clear();
        texts().clear();
        IfSetTextSource(&kTexts);
        SlgInterfaceManager::SetOpenScreenBits(0xFFFFFFFFu, 0);
    }
    void TearDown() override {
        delete system_;
        system_ = nullptr;
        IfSetTextSource(nullptr);
        SvObjectManager::Destroy();
        UnitTestBase::TearDown();
    }
    // One frame of the battle's tree and of the resource server's.
    void frame() {
        YqFsUpdate();
        resourceSystem_->RunPhase1();
        resourceSystem_->RunPhase2();
        resourceSystem_->Cleanup();
        UnitTestBase::frame();
    }
    // A manager through its loading steps (nothing to load: ready after four frames).
    TestManager* makeManager(std::set<int32_t> recorded = {}) {
        auto* m = new TestManager(root_);
        m->recorded = std::move(recorded);
        for (int i = 0; i < 200 && !m->IsReady(); ++i)
            frame();
        EXPECT_TRUE(m->IsReady());
        EXPECT_EQ(SlgInterfaceManager::GetInstance(), m);
        return m;
    }
    // The messages of one id the screens got, as (screen, value) pairs.
    static std::vector<std::pair<int32_t, int32_t>> got(int32_t id) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const Entry& e : journal())
            if (e.id == id)
                out.push_back({e.screen, e.value});
        return out;
    }
    IfServer* server_ = nullptr;
};

// A layout type-3 element of `variant` makes a part of class `type` with the element's id, and
// of part kind `kind` unless it is -1.
struct SpriteVariant {
    int32_t variant;
    const std::type_info& type;
};
inline void ExpectSpriteClasses(IfPartsFactory& factory, std::initializer_list<SpriteVariant> cases,
                                int32_t kind = -1) {
    for (const SpriteVariant& c : cases) {
        SCOPED_TRACE(c.variant);
        IfParts* p = factory.Create(1, IfPartsDesc{7, nullptr, nullptr, nullptr, c.variant});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(typeid(*p), c.type);
        EXPECT_EQ(p->GetId(), 7);
        if (kind != -1) {
            EXPECT_EQ(p->GetKind(), kind);
        }
        delete p;
    }
}

// Each layout type-3 element of the variants makes the same class of part through `factory` as
// through the interface server's defaults.
inline void ExpectDefaultSprites(IfPartsFactory& factory, std::initializer_list<int32_t> variants) {
    IfPartsFactoryEx base;
    for (int32_t variant : variants) {
        SCOPED_TRACE(variant);
        const IfPartsDesc d{7, nullptr, nullptr, nullptr, variant};
        IfParts* p = factory.Create(1, d);
        IfParts* expected = base.Create(1, d);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(typeid(*p), typeid(*expected));
        delete p;
        delete expected;
    }
}

// The unit state commands (category 2, id 18) sent while `RecordUnitStates` is the send hook.
inline std::vector<SlgNetCmdUnitLost>& SentUnitStates() {
    static std::vector<SlgNetCmdUnitLost> packets;
    return packets;
}

inline void RecordUnitStates(SlgNetCmdHeader* packet) {
    if (packet->category == 2 && packet->id == 18)
        SentUnitStates().push_back(*reinterpret_cast<SlgNetCmdUnitLost*>(packet));
}

}  // namespace slgiftest
