// Datagrams with their sender ids through the transport's receive entry, on a leader and on a
// member, with the framework's tables and a game table holding every battle kind: no reader
// goes outside its packet, whatever the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

class FuzzMatch : public NetworkMatch {
  public:
    int32_t GetMode() const override { return mode; }
    int32_t mode = 9;
};

// Each battle kind's rule (and copy, for the kinds a leader relays) on the received packet.
template <class T>
void check(SlgNetCmdHeader* packet) {
    const auto* p = reinterpret_cast<const T*>(packet);
    bool valid;
    if constexpr (requires { p->IsValid(); })
        valid = p->IsValid();
    else
        valid = p->IsValid(27);
    if constexpr (requires(T & t) { t.CopyFrom(*p); }) {
        if (!valid)
            return;
        static T copy;
        copy.CopyFrom(*p);
    }
}

template <class T>
constexpr NetworkHandlerRow row() {
    return {T::kCategory, T::kId,
            T::kCategory == 2 && T::kId == 24 ? SlgNetCmdAttackShots::kHeadSize : T::kSize,
            &check<T>};
}

const NetworkHandlerRow kRows[] = {
    row<SlgNetCmdControlFlagSet>(),
    row<SlgNetCmdDeployRoster>(),
    row<SlgNetCmdPairList>(),
    row<SlgNetCmdPlacementSlots>(),
    row<SlgNetCmdMissionSelect>(),
    row<SlgNetCmdMemberTable>(),
    row<SlgNetCmdSelectRequest>(),
    row<SlgNetCmdUnitLost>(),
    row<SlgNetCmdAttackStart>(),
    row<SlgNetCmdAttackShots>(),
    row<SlgNetCmdDamage>(),
    row<SlgNetCmdSpawnUnit>(),
    row<SlgNetCmdOccupy>(),
    row<SlgNetCmdBattleResult>(),
    row<SlgNetCmdHpChange>(),
    row<SlgNetCmdCameraAction>(),
    row<SlgNetCmdCameraSync>(),
    row<SlgNetCmdInterceptRequest>(),
    {4, 2, SlgNetCmdScoutFound::kSize, &SlgScoutReceiveSee},
    {4, 3, SlgNetCmdScoutLost::kSize, &SlgScoutReceiveUnsee},
    row<SlgNetCmdMine>(),
    row<SlgNetCmdGimmickNotify>(),
    row<SlgNetCmdUnitRepair>(),
    row<SlgNetCmdAiChangeArea>(),
    row<SlgNetCmdPotentialUse>(),
    row<SlgNetCmdMapObjectStates>(),
    row<SlgNetCmdOrderRequest>(),
    row<SlgNetCmdOrderApply>(),
    {-1, 0, 0, nullptr},
};
const NetworkHandlerRow* const kList[] = {kRows, nullptr};

NetworkProcess* g_process = nullptr;
FuzzMatch* g_match = nullptr;

void setUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    YqLogInit();
    YqLogSetOutputLevel(0);
    kdtest::startSystemHeap();
    static auto* system = new TaskSystem();
    g_process = new NetworkProcess(new Task(system));
    g_process->SetGameReceiveTables(kList, kList);
    // Units 0..7 stand on side id & 1, so see and unsee packets reach past their checks.
    static SlgScoutUnitHooks units;
    units.exists = [](int32_t id) { return id >= 0 && id < 8 ? 1 : 0; };
    units.getSide = [](int32_t id) { return id & 1; };
    SlgScoutSetUnitHooks(&units);
    SlgScoutServer::Create()->SetScoutPoint(1, 0, 0, std::vector<float>(4).data());
    g_match = new FuzzMatch();
    g_match->matchingState = 6;
    for (int i = 0; i < 4; ++i) {
        g_match->members[i].state = 8;
        g_match->members[i].memberId = static_cast<int8_t>(i);
    }
    g_match->own.memberId = 0;
    g_process->SetMatch(g_match);
    // The process and the scouting server live in the task heap, which the leak check does not
    // scan: end them at exit.
    std::atexit([] {
        SlgScoutServer::Destroy();
        delete g_process;
    });
}

// One record: sender, role (bit 0: this machine leads), length (16 bits), bytes.
std::vector<uint8_t> record(int8_t sender, uint8_t role, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(sender), role,
                                static_cast<uint8_t>(bytes.size() & 0xFF),
                                static_cast<uint8_t>(bytes.size() >> 8)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

template <class T>
std::vector<uint8_t> bytesOf(T* p) {
    std::vector<uint8_t> b(T::kSize);
    std::memcpy(b.data(), p, T::kSize);
    return b;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    setUp();
    std::vector<std::vector<uint8_t>> seeds;
    static SlgNetCmdUnitLost lost;
    lost.Init()->unitId = 3;
    seeds.push_back(record(1, 1, bytesOf(&lost)));
    static SlgNetCmdAttackShots shots;
    shots.Init()->SetShotCount(2);
    std::vector<uint8_t> s(80 + 128);
    std::memcpy(s.data(), &shots, s.size());
    seeds.push_back(record(2, 0, s));
    std::vector<uint8_t> chunk(28 + 16, 0);
    const uint32_t size = 44;
    std::memcpy(chunk.data(), &size, 4);
    chunk[5] = 10;
    seeds.push_back(record(1, 0, chunk));
    std::vector<uint8_t> entry(452, 0);
    const uint32_t entrySize = 452;
    std::memcpy(entry.data(), &entrySize, 4);
    entry[5] = 7;
    entry[11] = 2;
    seeds.push_back(record(0, 1, entry));
    // Unit 2 of side 0 sees unit 3 of side 1 (both ways), then stops, sent to the leader.
    auto scouting = [](auto& packet) {
        packet.Init();
        packet.header.route = 2;
        packet.unitId = 3;
        packet.otherUnitId = 2;
        packet.player = 0;
        packet.otherPlayer = 1;
        packet.senderMember = 1;
        return bytesOf(&packet);
    };
    static SlgNetCmdScoutFound see;
    seeds.push_back(record(1, 1, scouting(see)));
    static SlgNetCmdScoutLost unsee;
    seeds.push_back(record(1, 1, scouting(unsee)));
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
        g_match->mode = (role & 2) ? 6 : 9;
        // An exact-size copy, so the sanitizers see any read past the datagram.
        std::vector<uint8_t> datagram(data + at, data + at + n);
        if (!datagram.empty())
            NetworkTransportReceive(datagram.data(), static_cast<uint32_t>(n), sender);
        at += n;
    }
    return 0;
}
