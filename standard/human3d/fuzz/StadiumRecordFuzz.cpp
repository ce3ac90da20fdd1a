// Stadium records from untrusted bytes: the layout, the boards and the draw description come
// out in range whatever the record holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/human3d/StadiumModel.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

// Both seeds are full-size records, so mutation starts from input that reaches the last field. In
// the first, sponsors[2] is 400, above the 291 that the target accepts for a board entry; the
// second is zero except for facility.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    StadiumRecord r = {};
    r.roof2 = 1;
    r.facility = 12;
    r.homeSupporters = 900;
    r.advertising = 1;
    r.sponsor = 17;
    r.sponsors[2] = 400;
    std::vector<uint8_t> a(sizeof r);
    std::memcpy(a.data(), &r, sizeof r);
    StadiumRecord plain = {};
    plain.facility = 3;
    std::vector<uint8_t> b(sizeof plain);
    std::memcpy(b.data(), &plain, sizeof plain);
    return {a, b};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reset runs once per process, so platform state carries over from one input to the next.
    static bool ready = false;
    if (!ready) {
        host::resetPlatform();
        ready = true;
    }
    StadiumRecord r = {};
    // A 1-byte input sets the first byte and leaves the rest zero; bytes past sizeof r are
    // ignored.
    std::memcpy(&r, data, size < sizeof r ? size : sizeof r);
    StadiumModel m;
    StadiumDescription d;
    d.record = &r;
    m.Setup(&d);
    int32_t boards[4];
    bool sponsors = false;
    m.BoardEntries(boards, &sponsors);
    StadiumDrawDescription out;
    m.FillDrawDescription(&out);
    bool bad = m.Row() < 0 || m.Row() > 32 || m.FillIndex() < 15 || m.FillIndex() > 17 ||
               m.KindValue() < 2 || m.KindValue() > 4 || m.PitchMember() < 0 ||
               m.PitchMember() > 14;
    for (int32_t side = 0; side < 2; ++side) {
        bad = bad || m.CrowdLevel(side) < 18 || m.CrowdLevel(side) > 20 ||
              m.CrowdValue(side) < 11 || m.CrowdValue(side) > 13;
    }
    for (int32_t b : boards) {
        bad = bad || b < 0 || b > 291;
    }
    // Nothing is loaded: every object and table word is empty.
    for (int32_t w = 3; w < 71; ++w) {
        // Words 0 to 2 are outside the loop, and 37 and 38 are exempt because they may be nonzero
        // with nothing loaded.
        bad = bad || (w != 37 && w != 38 && out.word[w] != 0);
    }
    if (bad) {
        std::fprintf(stderr, "StadiumRecordFuzz: a value out of range\n");
        std::abort();
    }
    return 0;
}
