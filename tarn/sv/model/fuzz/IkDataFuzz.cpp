// IK chain data over arbitrary bytes: the check must refuse what leaves the block or names a
// node the pose lacks, and chains that pass must solve and write back reading only the block
// and the pose.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/sv/model/SvIk.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/IkBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 14;
constexpr int kNodes = 8;

struct World {
    GuestBuffer input{kCapacity};
    std::vector<uint8_t> scratch = std::vector<uint8_t>(64 * 1024);
    World() { SvScratchInit(scratch.data(), uint32_t(scratch.size())); }
};

World& world() {
    static World w;
    return w;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    // Pointer words are guest addresses: the seeds are laid out for the target's own block.
    const uint32_t at = world().input.address();
    IkJointSpec limited{2, {}};
    limited.limits[0] = {0, -0x2000, 0x2000};
    return {
        ikData({{{{0}, {1}, {2}}, {}}}, at),
        ikData({{{{1}, limited, {3}, {4}}, {0}}, {{}, {}}, {{{5}, {6}}, {0, 4}}}, at),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kCapacity || size < sizeof(SvIkData))
        return 0;
    World& w = world();
    std::memcpy(w.input.data(), data, size);
    const auto* ik = w.input.as<SvIkData>();
    if (!SvIkDataCheck(ik, uint32_t(size), kNodes))
        return 0;
    SvJointPose pose[kNodes];
    for (int i = 0; i < kNodes; ++i)
        pose[i] = {{0, 1, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    const SvVector targets[2] = {{1, 2, 0, 1}, {0, 0, 0, 1}};
    for (int c = 0; c < ik->chainCount && c < 16; ++c)
        for (const SvVector& t : targets)
            SvIkRun(pose, ik, c, &t, 4, 0.75f);
    if (SvScratchGetUsed() != 0)
        __builtin_trap();  // every run gives its joints back
    return 0;
}
