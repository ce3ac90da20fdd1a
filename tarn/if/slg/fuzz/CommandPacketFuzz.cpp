// Any bytes as a received category-5 battle command packet: the first byte picks the sending
// member, the rest is the packet (its size word as given). The packet goes through the
// receiver's check and, when kept, through the sortie table's place and release rules over a
// table of two areas: nothing reads outside the packet or the table, whatever the bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/if/slg/SlgIfSortie.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

void resetTable() {
    SortieTable::Clear();
    SlgIfPlacementPoints::Clear();
    for (int32_t i = 0; i < 6; ++i) {
        BmPlacementPoint& p = SlgIfPlacementPoints::points[SlgIfPlacementPoints::count++];
        p.pointId = i;
        p.influence = 0;
        p.area = int8_t(i % 2);
        if (i == 5)
            p.fixedUnitId = 7;
        SortieGroup& g = SortieTable::groups[p.area];
        g.present = 1;
        g.entries[g.count++] = {&p, i == 4 ? 1 : 0};
    }
}

std::vector<uint8_t> seed(int16_t sub, int8_t area, int32_t entry, int16_t unit) {
    SlgIfCommandPacket p;
    std::memset(&p, 0, sizeof p);
    NetworkPacket::Init(&p.header, SlgIfCommandPacket::kCategory, SlgIfCommandPacket::kId,
                        SlgIfCommandPacket::kSize);
    p.header.route = 2;
    p.subCommand = sub;
    p.target = 45;
    p.area = area;
    p.entry = entry;
    p.unit = unit;
    std::vector<uint8_t> out(1 + sizeof p, 0);
    std::memcpy(out.data() + 1, &p, sizeof p);
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {seed(0, 0, 1, 3), seed(1, 1, 2, 3), seed(0, 0, 2, 1001), seed(2, 0, 3, 0),
            seed(7, 0, 9, 0)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    resetTable();
    // The transport hands over a packet at least as long as its size word says.
    std::vector<uint64_t> buffer((size + 7) / 8 + 8, 0);
    std::memcpy(buffer.data(), data + 1, size - 1);
    auto* header = reinterpret_cast<SlgNetCmdHeader*>(buffer.data());
    header->sender = int8_t(data[0] & 3);
    if (header->size > size - 1)
        header->size = uint32_t(size - 1);
    SlgIfReceiveCommandPacket(header);
    if (header->size != SlgIfCommandPacket::kSize)
        return 0;
    SlgIfCommandPacket packet;
    std::memcpy(&packet, header, sizeof packet);
    if (SlgIfCheckCommandPacket(&packet, SlgIfCommandPacket::kSize))
        SortieTable::Apply(packet, data[0] >> 7);
    return 0;
}
