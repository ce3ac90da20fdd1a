// Line-ups and squads from untrusted bytes: whatever member indexes, keeper, captain and
// player ids they hold, the match human set reads only inside the squads, queues at most its
// 23 people with sides 0-2 and slots 0-17, and substitutions keep it so.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/sim/sim_types.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

// Per side: 18 member words, keeper, captain, then 23 members of 4 bytes (player id low and
// high, shirt number, match state); then the no-referee byte; then substitutions of 3 bytes.
constexpr size_t kSideBytes = 20 * 4 + 23 * 4;

void Fail(const char* what) {
    std::fprintf(stderr, "match line-up fuzz: %s\n", what);
    std::abort();
}

// Holds after Setup and again after each substitution, so a bad entry is reported at the step that
// caused it.
void Check(const MatchHumanSet& set) {
    if (set.QueueCount() < 0 || set.QueueCount() > 23) {
        Fail("queue count outside 0..23");
    }
    for (int32_t i = 0; i < set.QueueCount(); ++i) {
        if (set.QueueSide(i) < 0 || set.QueueSide(i) > 2 || set.QueueSlot(i) < 0 ||
            set.QueueSlot(i) > 17) {
            Fail("queue entry outside the sides and slots");
        }
    }
    for (int32_t side = 0; side < 3; ++side) {
        // Runs past both ends of the valid slots 0 to 17, so HeadOf must also answer -1 for slots
        // such as -2 and 19.
        for (int32_t slot = -2; slot < 20; ++slot) {
            if (set.HeadOf(side, slot) != -1) {
                Fail("a head shown before any was loaded");
            }
        }
    }
}

}  // namespace

// Gives one well-formed input of 351 bytes: two sides of 172, the referee byte and two
// substitutions. The second seed is the same with a few hostile values.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<uint8_t> s(2 * kSideBytes + 1 + 6, 0);
    for (size_t side = 0; side < 2; ++side) {
        uint8_t* b = s.data() + side * kSideBytes;
        for (int32_t k = 0; k < 18; ++k) {
            std::memcpy(b + 4 * k, &k, 4);
        }
        const int32_t keeper = 0;
        const int32_t captain = 9;
        std::memcpy(b + 72, &keeper, 4);
        std::memcpy(b + 76, &captain, 4);
        for (size_t m = 0; m < 23; ++m) {
            // Ids run 10 to 32 on one side and 60 down to 38 on the other, so no player is in both
            // squads. The high byte stays zero.
            b[80 + 4 * m] = static_cast<uint8_t>(side == 0 ? 10 + m : 60 - m);
            b[82 + 4 * m] = static_cast<uint8_t>(m + 2);
            b[83 + 4 * m] = m < 11 ? 1 : 0;
        }
    }
    const uint8_t subs[6] = {0, 12, 3, 1, 14, 5};
    std::memcpy(s.data() + 2 * kSideBytes + 1, subs, sizeof subs);
    std::vector<uint8_t> wild = s;
    const int32_t far[3] = {-7, 23, 0x7FFFFFFF};
    // Offset 8 is the third member word, so members 2, 3 and 4 of side 0 become -7, 23 and
    // 0x7FFFFFFF: below, just past and far past the 23 squad entries.
    std::memcpy(wild.data() + 8, far, sizeof far);
    wild[2 * kSideBytes] = 1;
    return {s, wild};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Allocated on the first input and kept for the whole run; every later set is given the same
    // buffer.
    static uint8_t* work = nullptr;
    if (work == nullptr) {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapMode));
        work = static_cast<uint8_t*>(MemAllocAligned(MatchHumanSet::kWorkBytes, 64));
        if (work == nullptr) {
            Fail("no memory for the head slots");
        }
    }
    // Both sides and the referee byte, 345 bytes, must be present; substitutions are optional.
    if (size < 2 * kSideBytes + 1) {
        return 0;
    }
    HeapScope scope(MemRootHeap(kHeapMode));
    auto* squads = static_cast<SquadRecord*>(MemAllocAligned(2 * sizeof(SquadRecord), 16));
    auto* lineups = new MatchLineup[2];
    std::memset(static_cast<void*>(squads), 0, 2 * sizeof(SquadRecord));
    for (size_t side = 0; side < 2; ++side) {
        const uint8_t* b = data + side * kSideBytes;
        lineups[side].squad = &squads[side];
        lineups[side].club = static_cast<int32_t>(side);
        // The words are copied unchecked on purpose: the set itself has to cope with indexes
        // outside the squad.
        std::memcpy(lineups[side].member, b, 72);
        std::memcpy(&lineups[side].keeper, b + 72, 4);
        std::memcpy(&lineups[side].captain, b + 76, 4);
        for (size_t m = 0; m < 23; ++m) {
            SquadMember& member = squads[side].members[m];
            // Low byte first: bytes 10 and 1 give 10 + 256 = 266.
            member.player_id = static_cast<uint16_t>(b[80 + 4 * m] | b[81 + 4 * m] << 8);
            member.shirt_number = b[82 + 4 * m];
            member.match_state = b[83 + 4 * m];
        }
    }
    auto* set = new MatchHumanSet(MemRootHeap(kHeapMode));
    MatchHumanSetDescription d;
    d.lineup[0] = &lineups[0];
    d.lineup[1] = &lineups[1];
    const int32_t refereeKind = 5;
    d.refereeKind = &refereeKind;
    d.noReferee = data[2 * kSideBytes] & 1;
    set->Setup(&d);
    set->GiveWorkBuffer(work);
    Check(*set);
    // Substitutions start at byte 345, and a tail shorter than 3 bytes is ignored. The remainder
    // by 4 also yields side 3, which is no valid side, and the signed casts let slots run from
    // -128 to 127.
    for (size_t at = 2 * kSideBytes + 1; at + 3 <= size; at += 3) {
        set->Replace(data[at] % 4, static_cast<int8_t>(data[at + 1]),
                     static_cast<int8_t>(data[at + 2]));
        Check(*set);
    }
    // The set goes first, since it was given the line-ups, and these point into the squads, which
    // are freed last.
    delete set;
    delete[] lineups;
    MemFree(squads);
    return 0;
}
