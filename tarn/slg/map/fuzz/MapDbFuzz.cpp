// Map database images over arbitrary bytes: a load stays inside the image, and a refused load
// leaves nothing behind; every loaded object's payload lies inside its own record and is found
// by id, in the arrays and in the lists.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tarn/slg/map/SlgMapDataServer.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/MapDbBuilder.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    tarnfix::MapDb db;
    for (int32_t i = 0; i < 6; ++i) {
        tarnfix::MapDbRecord r;
        r.instanceId = 300 + i;
        r.area = static_cast<int8_t>(i - 1);
        r.payload.assign(size_t(16 * i), uint8_t(i));
        db.records.push_back(r);
    }
    return {tarnfix::mapDatabase(db), tarnfix::sampleMissionMap()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    SlgMapDataServer server;
    const bool loaded = server.LoadDatabase(image.data(), static_cast<uint32_t>(image.size()));
    const int32_t count = server.GetCount();
    if (!loaded && count != 0)
        std::abort();
    uint32_t bytes = 0;
    for (int32_t i = 0; i < count; ++i) {
        SlgMapDataObject* o = server.GetObjectByIndex(i, -1, -1, true);
        if (!o || o->recordSize != 64 + o->GetPayloadSize() ||
            (o->instanceId != 0 && !server.FindObject(o->instanceId, true)))
            std::abort();
        bytes += o->recordSize;
    }
    if (bytes != server.GetTotalBytes(-1) || server.CountObjects(-1, -1, false) > count)
        std::abort();
    server.PurgeDisabledObjects();
    if (server.CountObjects(-1, -1, true) != server.CountObjects(-1, -1, false))
        std::abort();
    return 0;
}
