/*
 * Lays out IK chain data in one growing byte buffer: the header, the chain table, then each
 * chain's joints and path, every block starting on a 16-byte boundary.
 */
#include "tools/tarnfixtures/IkBuilder.h"

namespace tarnfix {

Bytes ikData(const std::vector<IkChainSpec>& chains, uint32_t address) {
    Bytes b(16, 0);
    // Returns an offset, not a pointer, as a later resize may move the buffer; the base address is
    // added only when a pointer word is written.
    auto reserve = [&](size_t bytes) {
        while (b.size() % 16)
            b.push_back(0);
        const size_t at = b.size();
        b.resize(at + bytes, 0);
        return at;
    };
    putU32(b, 8, uint32_t(chains.size()));
    const size_t table = reserve(16 * chains.size());
    if (!chains.empty())
        putU32(b, 12, address + uint32_t(table));
    for (size_t c = 0; c < chains.size(); ++c) {
        const IkChainSpec& ch = chains[c];
        const size_t rec = table + 16 * c;
        // One chain of two joints and three path entries puts the table at 16, the joints at 32
        // and the path at 128, and the data ends at 144.
        const size_t joints = reserve(48 * ch.joints.size());
        putU32(b, rec, uint32_t(ch.joints.size()));
        putU32(b, rec + 4, ch.joints.empty() ? 0 : address + uint32_t(joints));
        for (size_t j = 0; j < ch.joints.size(); ++j) {
            const size_t at = joints + 48 * j;
            putU32(b, at, uint32_t(ch.joints[j].node));
            for (size_t a = 0; a < 3; ++a) {
                const IkLimitSpec& l = ch.joints[j].limits[a];
                putU32(b, at + 12 + 12 * a, uint32_t(l.centre));
                putU32(b, at + 16 + 12 * a, uint32_t(l.min));
                putU32(b, at + 20 + 12 * a, uint32_t(l.max));
            }
        }
        const size_t path = reserve(2 * ch.path.size());
        putU32(b, rec + 8, uint32_t(ch.path.size()));
        putU32(b, rec + 12, ch.path.empty() ? 0 : address + uint32_t(path));
        for (size_t p = 0; p < ch.path.size(); ++p) {
            b[path + 2 * p] = uint8_t(ch.path[p]);
            b[path + 2 * p + 1] = uint8_t(ch.path[p] >> 8);
        }
    }
    while (b.size() % 16)
        b.push_back(0);
    return b;
}

}  // namespace tarnfix
