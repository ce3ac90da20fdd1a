#pragma once
// Builder of tarn_psp IK chain data for tests: the data header (chain count, chain table), the
// 16-byte chain records, their 48-byte joints with per-axis limits and their root paths, laid
// out for a given guest address (pointer words are guest addresses). Tool module; it may use
// tools/tarnfixtures.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct IkLimitSpec {
    int32_t centre = 0, min = -0x8000, max = 0x8000;
};
struct IkJointSpec {
    int32_t node = 0;
    std::array<IkLimitSpec, 3> limits{};
};
struct IkChainSpec {
    std::vector<IkJointSpec> joints;
    std::vector<uint16_t> path;
};

// The data as it lies at `address`.
Bytes ikData(const std::vector<IkChainSpec>& chains, uint32_t address);

}  // namespace tarnfix
