// A received versus block from untrusted bytes: a refused block leaves the versus block as it
// was; a stored one gives a peer image whose index fields are in range and counts once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/VersusExchange.h"
#include "standard/core/MemoryManager.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash; a plain return would count as a pass.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "VersusBlock: %s\n", what);
    std::abort();
}

// Zero everywhere but the side at offset 0 and the club id at 32 + 17356 = 17388.
std::vector<uint8_t> Seed(int32_t side, int32_t club) {
    std::vector<uint8_t> m(kVersusBlockMessageSize, 0);
    std::memcpy(m.data(), &side, 4);
    std::memcpy(m.data() + 32 + 17356, &club, 4);
    return m;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    // Club ids 0 and 237 sit at the edges of the range checked after a store: 0 is just outside
    // it, 237 the last inside.
    return {Seed(1, 5), Seed(0, 5), Seed(1, 0), Seed(1, 237)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        host::resetPlatform();
        GetMemoryManager().Init();
        sim_vsmatch_create();
        ready = true;
    }
    VersusBlock& block = *sim_vsmatch_block();
    // The block outlives one input, so a count left by an earlier store would make the exactly-one
    // check fail.
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    block.own_side = 0;
    block.other_side = 1;
    std::vector<uint8_t> message(kVersusBlockMessageSize, 0);
    // A short input keeps a zero tail and a long one is cut, so the size passed on is the same for
    // every input.
    std::memcpy(message.data(), data, size < message.size() ? size : message.size());
    // Copied after the two sides are set, so any difference found later comes from the store call
    // alone.
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&block),
                                      reinterpret_cast<uint8_t*>(&block) + sizeof block);
    const VersusBlockCheck r = VersusStorePeerBlock(block, message.data(), kVersusBlockMessageSize);
    if (r != kVersusBlockOk) {
        if (std::memcmp(before.data(), &block, sizeof block) != 0) {
            Fail("a refused block changed the versus block");
        }
        return 0;
    }
    const VersusSideImage& image = block.sides[1];
    if (VersusWord(block, kVersusReceivedAt) != 1 || image.club_record.club_id <= 0 ||
        image.club_record.club_id >= 238 || image.month > 12 || image.squad.active_lineup > 1) {
        Fail("a stored block out of range");
    }
    // Entries -1 to 22 pass; only the first line-up is looked at.
    for (int32_t s : image.squad.lineups[0].starters) {
        if (s < -1 || s >= 23) {
            Fail("a line-up entry outside the squad");
        }
    }
    return 0;
}
