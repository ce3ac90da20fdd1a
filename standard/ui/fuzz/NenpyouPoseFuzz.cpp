// Pose records of the chronicle photos from untrusted bytes: every record the pack is said to
// hold is decoded; nothing is read outside the input (an exact-size buffer).
#include <cstdint>
#include <vector>

#include "standard/sys/DataPack.h"
#include "standard/ui/NenpyouPose.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/NenpyouFixtures.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    stdfix::Bytes shortRecord = stdfix::poseRecord(stdfix::samplePose(4));
    shortRecord.resize(900);
    return {stdfix::nenpyouDataFile({stdfix::samplePose(0), stdfix::samplePose(1)}),
            stdfix::nenpyouDataFile({stdfix::samplePose(3)}),
            stdfix::buildPack({{"", stdfix::poseRecord(stdfix::samplePose(2))}, {"", shortRecord}},
                              false, 16)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x20000) {
        return 0;
    }
    const std::vector<uint8_t> input(data, data + size);
    const auto n = static_cast<uint32_t>(size);
    const int32_t count = NenpyouPoseCount(input.data(), n);
    const int32_t entries = DataPack::Check(input.data(), n)
                                ? static_cast<int32_t>(DataPack::GetCount(input.data()))
                                : 0;
    NenpyouPose pose;
    for (int32_t i = -1; i <= entries + 1 && i < 64; ++i) {
        const bool ok = NenpyouDecodePose(input.data(), n, i, &pose);
        // Only records the pack has are read, and every counted one is.
        if ((ok && (i < 0 || i >= entries)) || (!ok && i >= 0 && i < count)) {
            __builtin_trap();
        }
    }
    return 0;
}
