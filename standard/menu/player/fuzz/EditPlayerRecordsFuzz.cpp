// Feeds arbitrary bytes to the edited player list's record checks as a saved list image (the
// first byte picks the saved or the downloaded reading, bytes 4..7 the package count the
// download claims, the rest from byte 8 are the records). Whatever the bytes, nothing is read or
// written outside them, at most 50 records are taken, and every record taken has a valid player id,
// a position 0..12, a nationality 0..125, an ended name and face bytes within their ranges.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/menu/player/EditPlayerRecords.h"
#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/sim/sim_ids.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "EditPlayerRecordsFuzz: %s\n", what);
    std::abort();
}

std::vector<uint8_t> seed(uint8_t kind, int32_t count, int32_t records, uint32_t stride) {
    std::vector<uint8_t> b(8 + static_cast<size_t>(records) * stride, 0);
    b[0] = kind;
    std::memcpy(b.data() + 4, &count, 4);
    for (int32_t i = 0; i < records; ++i) {
        auto* r =
            reinterpret_cast<EditPlayerSaveRecord*>(b.data() + 8 + static_cast<size_t>(i) * stride);
        r->member.player_id = i % 3 == 0 ? 0 : 0xffff;
        r->member.position = i % 15;
        r->record.position = i % 13;
        r->record.country_id = 120 + i;
        r->record.name[0] = u'A';
        r->record.face_settings[20 + i] = 0x7f;
    }
    return b;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {seed(0, 0, 3, sizeof(EditPlayerSaveRecord)), seed(1, 2, 2, sizeof(EditPlayerPackage)),
            seed(1, 60, 1, sizeof(EditPlayerPackage))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) {
        return 0;
    }
    int32_t count = 0;
    std::memcpy(&count, data + 4, 4);
    // A copy of exactly the records' bytes, so that a read past them is caught.
    std::vector<uint8_t> bytes(data + 8, data + size);
    uint8_t* base = bytes.empty() ? nullptr : bytes.data();
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    EditPlayerSaveRecord* out[kEditListMaxRecords + 1] = {};
    const int32_t kept = (data[0] & 1) == 0 ? CollectSavedEditPlayers(base, n, out)
                                            : CollectDownloadedEditPlayers(base, n, count, out);
    if (kept < 0 || kept > kEditListMaxRecords) {
        fail("record count out of range");
    }
    for (int32_t i = 0; i < kept; ++i) {
        const EditPlayerSaveRecord& r = *out[i];
        const auto* at = reinterpret_cast<const uint8_t*>(&r);
        if (at < base || at + sizeof r > base + n) {
            fail("a record outside the bytes");
        }
        if (!sim_is_valid_player_id(r.member.player_id) || r.member.position < 0 ||
            r.member.position > 12 || r.record.position < 0 || r.record.position > 12 ||
            r.record.country_id < 0 || r.record.country_id > 125 ||
            r.record.name[kSimEditNameUnits - 1] != 0) {
            fail("a taken record out of range");
        }
        for (int32_t k = 0; k < 52; ++k) {
            const int32_t v = static_cast<int8_t>(r.record.face_settings[k]);
            if (FaceByteKept(k, v) != v) {
                fail("a face byte out of range");
            }
        }
    }
    return 0;
}
