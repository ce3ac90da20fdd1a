// The battle's own receive tables over arbitrary datagrams, on a leader and on a member, with
// the attack server, the damage manager, the order manager, the strike manager, the AI and the
// gimmick-state server running over a map of one object of each gimmick kind: the attack, hit and
// damage packets (2/22-2/25), the strikes (2/47-2/49), the AI's (category 8), the orders
// (category 12), the gimmick commands (6/11-6/15), the mine commands (6/3, to the mine manager)
// and the battle system's command handlers reach them, and no reader goes outside its packet
// whatever the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/framework/MessageServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

class FuzzMatch : public NetworkMatch {
  public:
    int32_t GetMode() const override { return 9; }
};

NetworkProcess* g_process = nullptr;
FuzzMatch* g_match = nullptr;
TaskSystem* g_system = nullptr;

// Instance id and kind of each gimmick object: a sandbag, a stronghold (with its payload), a
// breakable, a build object, a mine and scenery.
constexpr int32_t kGimmicks[][2] = {{1, 2}, {2, 4}, {3, 24}, {4, 8}, {5, 52}, {6, 1}};

void addGimmicks() {
    SlgMapDataServer* data = SlgMapDataServer::Create();
    for (const auto& g : kGimmicks) {
        SlgMapDataObject o;
        o.instanceId = g[0];
        o.area = static_cast<int8_t>(g[0] % 5);
        SlgMapDataObject* added =
            g[1] == 4 ? data->CreateObject(g[0], -1, 0, 1, o.area, 32) : data->Add(o);
        added->kind = g[1];
    }
}

void setUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    YqLogInit();
    YqLogSetOutputLevel(0);
    kdtest::startSystemHeap();
    g_system = new TaskSystem();
    auto* root = new Task(g_system);
    new MessageServer(root);
    g_process = new NetworkProcess(root);
    SlgInstallBattleCommandHandlers();
    RegisterBattlePacketTables();
    new SlgAttackServer(root);
    new SlgDamageManager(root);
    new SlgOrderManager(root);
    new SlgStrikeManager(root);
    AISystem::Create(root);
    new SlgGimmickStateServer(root);
    addGimmicks();
    auto* mines = new SlgMapMineManager(root);
    mines->CreateMineObjects();
    g_match = new FuzzMatch();
    g_match->matchingState = 6;
    for (int i = 0; i < 4; ++i) {
        g_match->members[i].state = 8;
        g_match->members[i].memberId = static_cast<int8_t>(i);
    }
    g_process->SetMatch(g_match);
    // The process and the mine manager live in the task heap, which the leak check does not
    // scan: end them at exit.
    static SlgMapMineManager* s_mines = mines;
    std::atexit([] {
        delete s_mines;
        delete g_process;
    });
}

std::vector<uint8_t> record(int8_t sender, uint8_t role, const uint8_t* bytes, size_t n) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(sender), role, static_cast<uint8_t>(n & 0xFF),
                                static_cast<uint8_t>(n >> 8)};
    out.insert(out.end(), bytes, bytes + n);
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    setUp();
    std::vector<std::vector<uint8_t>> seeds;
    static SlgNetCmdAttackShots shots;
    shots.Init()->attackKey = 0x00010001;
    shots.SetShotCount(1);
    shots.shots[0].targetKind = 1;
    shots.shots[0].targetId = 5;
    seeds.push_back(record(1, 1, reinterpret_cast<const uint8_t*>(&shots), 80 + 64));
    static SlgNetCmdDamage damage;
    damage.Init()->damage.targetKind = 1;
    damage.damage.targetId = 5;
    damage.header.route = 1;
    seeds.push_back(record(0, 0, reinterpret_cast<const uint8_t*>(&damage), sizeof damage));
    static SlgNetCmdOrderApply order;
    order.Init()->order = 3;
    order.memberId = 2;
    seeds.push_back(record(0, 0, reinterpret_cast<const uint8_t*>(&order), sizeof order));
    static SlgNetCmdAttackStart start;
    start.Init();
    seeds.push_back(record(1, 1, reinterpret_cast<const uint8_t*>(&start), sizeof start));
    // A break of the sandbag, then of the breakable, a contact with the mine and a toggle.
    std::vector<uint8_t> gimmicks;
    const int32_t commands[][3] = {{11, 1, 0}, {11, 3, 0}, {14, 5, 9}, {15, 2, 1}, {12, 5, 0}};
    for (const auto& c : commands) {
        static SlgNetCmdGimmickBreak command;
        command.Init();
        command.header.id = static_cast<uint8_t>(c[0]);
        command.instanceId = c[1];
        command.word12 = c[2];
        const std::vector<uint8_t> r =
            record(1, 0, reinterpret_cast<const uint8_t*>(&command), sizeof command);
        gimmicks.insert(gimmicks.end(), r.begin(), r.end());
    }
    seeds.push_back(gimmicks);
    // A member's request to lay a mine (on the leader), then decisions on a member: a placement
    // and a removal with an unassigned slot.
    static SlgNetCmdMine mine;
    mine.Init(2);
    mine.mineField = 1;
    mine.action = 0;
    mine.byte30 = 2;
    std::vector<uint8_t> mines = record(1, 1, reinterpret_cast<const uint8_t*>(&mine), sizeof mine);
    mine.Init(0);
    mine.mineField = 0;
    mine.action = 0;
    mine.byte30 = 0;
    mine.mineIndex = 8;
    std::vector<uint8_t> r = record(0, 0, reinterpret_cast<const uint8_t*>(&mine), sizeof mine);
    mines.insert(mines.end(), r.begin(), r.end());
    mine.action = 2;
    mine.mineIndex = -1;
    r = record(0, 0, reinterpret_cast<const uint8_t*>(&mine), sizeof mine);
    mines.insert(mines.end(), r.begin(), r.end());
    seeds.push_back(mines);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    size_t at = 0;
    while (at + 4 <= size) {
        const auto sender = static_cast<int8_t>(data[at] & 3);
        const uint8_t role = data[at + 1];
        const size_t length = data[at + 2] | (static_cast<size_t>(data[at + 3]) << 8);
        at += 4;
        const size_t n = length < size - at ? length : size - at;
        g_match->myMemberId = (role & 1) ? 0 : 1;
        g_match->leaderId = 0;
        // An exact-size copy, so the sanitizers see any read past the datagram.
        std::vector<uint8_t> datagram(data + at, data + at + n);
        if (!datagram.empty())
            NetworkTransportReceive(datagram.data(), static_cast<uint32_t>(n), sender);
        at += n;
    }
    if (SlgDamageManager* m = SlgDamageManager::GetInstance())
        m->ApplyAll();
    // The running gimmick states step on to their end (a break lasts twelve frame units).
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        for (int i = 0; i < 16; ++i) {
            gimmicks->Update();
            g_system->Cleanup();
        }
    return 0;
}
