// Save files from untrusted bytes, read as the save/load task reads them: the first byte picks
// the kind (system, the two indexes, a main slot, the two player lists, a versus slot), the
// second the slot, the rest is the file. Whatever the bytes, nothing is read or written
// outside the buffer and the image, the slot headers read as 1 or 2, a main slot of another
// format word changes nothing, and a slot that is taken is safe to index (its validation finds
// nothing left to mend).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/SaveFiles.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

// Aborts without releasing the save buffer, since the process ends here anyway.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "SaveUnpackFuzz: %s\n", what);
    std::abort();
}

// Runs from both the seed builder and the fuzz entry, whichever comes first; later calls do
// nothing.
void setUp() {
    static bool done = false;
    if (!done) {
        done = true;
        host::resetPlatform();
        GetMemoryManager().Init();
    }
}

// The position in this list is what the first input byte selects, so reordering it changes the
// meaning of stored inputs.
constexpr int32_t kKinds[] = {kSaveKindSystem,    kSaveKindMainIndex,   kSaveKindVersusIndex,
                              kSaveKindMainSlot,  kSaveKindEditPlayers, kSaveKindVersusPlayers,
                              kSaveKindVersusSlot};

// A packed file of a kind from a sample image.
std::vector<uint8_t> packed(int32_t kind) {
    // Seeds may be built before any input has run, so the heaps have to be made ready here too.
    setUp();
    SaveBuffer b;
    if (!SaveBegin(&b, kind, 1)) {
        fail("no buffer for a seed");
    }
    std::vector<uint8_t> image(SaveImageSize(kind));
    for (size_t i = 0; i < image.size(); ++i) {
        // Gives neighbouring bytes different values, wrapping at 256: bytes 0, 1 and 7 become 11,
        // 48 and 14.
        image[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    switch (kind) {
        case kSaveKindSystem:
            SavePackSystem(&b, reinterpret_cast<SystemSaveRecord*>(image.data()));
            break;
        case kSaveKindMainIndex:
            SavePackMainIndex(&b, reinterpret_cast<MainSlotHeader*>(image.data()));
            break;
        case kSaveKindVersusIndex:
            SavePackVersusIndex(&b, reinterpret_cast<VersusSlotHeader*>(image.data()));
            break;
        case kSaveKindMainSlot: {
            // This kind does not use the patterned image: it packs a cleared and validated season
            // state, with 16 headers for the slot index.
            std::vector<MainSlotHeader> headers(16);
            sim_state_clear();
            sim_state_validate(sim_state());
            SavePackMainSlot(&b, headers.data(), &sim_state());
            break;
        }
        case kSaveKindEditPlayers:
            SavePackEditPlayers(&b, image.data());
            break;
        case kSaveKindVersusPlayers:
            SavePackVersusPlayers(&b, image.data());
            break;
        default: {
            auto* v = reinterpret_cast<VersusSideImage*>(image.data());
            // Replaces the pattern bytes in this field with a fixed id before the image is packed.
            v->club_record.club_id = 5;
            std::vector<VersusSlotHeader> headers(16);
            SavePackVersusSlot(&b, headers.data(), v);
            break;
        }
    }
    // Only the packed length is copied, and it is copied before the release, after which the
    // buffer's data must not be touched.
    std::vector<uint8_t> out(b.data, b.data + b.length);
    SaveBufferRelease(&b);
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (size_t k = 0; k < sizeof kKinds / sizeof kKinds[0]; ++k) {
        std::vector<uint8_t> file = packed(kKinds[k]);
        // The long files are cut: the rest of a buffer reads as zero.
        if (file.size() > 4096) {
            file.resize(4096);
        }
        // The two leading bytes are the position in kKinds and slot 1, the slot the file was
        // packed for.
        std::vector<uint8_t> seed = {static_cast<uint8_t>(k), 1};
        seed.insert(seed.end(), file.begin(), file.end());
        seeds.push_back(seed);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both selector bytes are required; a file with no bytes after them is still tried.
    if (size < 2) {
        return 0;
    }
    setUp();
    // The remainder maps every byte to one of the seven kinds: 9 selects position 2, the versus
    // index.
    const int32_t kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    const int32_t slot = data[1] % 16;
    SaveBuffer b;
    if (!SaveBegin(&b, kind, slot)) {
        fail("no buffer");
    }
    // Input beyond the buffer's capacity is dropped. A shorter file fills only the front, and the
    // unpacker still sees a buffer of the kind's full size.
    const size_t n = size - 2 < b.capacity ? size - 2 : b.capacity;
    std::memcpy(b.data, data + 2, n);
    // The fill is not zero, so a destination the unpacker leaves alone differs from one it has
    // cleared.
    std::vector<uint8_t> image(SaveImageSize(kind), 0xA5);
    switch (kind) {
        case kSaveKindSystem:
            // No content may make this kind fail: damaged values have to be taken, not refused.
            if (!SaveUnpackSystem(reinterpret_cast<SystemSaveRecord*>(image.data()), &b)) {
                fail("a system record refused");
            }
            break;
        case kSaveKindMainIndex: {
            auto* h = reinterpret_cast<MainSlotHeader*>(image.data());
            if (!SaveUnpackMainIndex(h, &b)) {
                fail("an index refused");
            }
            for (int32_t s = 0; s < 16; ++s) {
                // Every one of the 16 headers is checked, because the unpacked index holds them
                // all and not just the chosen slot.
                const int32_t state = SaveMainSlotState(h, s);
                if (state != 1 && state != 2) {
                    fail("a main slot header of another state");
                }
            }
            break;
        }
        case kSaveKindVersusIndex: {
            auto* h = reinterpret_cast<VersusSlotHeader*>(image.data());
            if (!SaveUnpackVersusIndex(h, &b)) {
                fail("an index refused");
            }
            for (int32_t s = 0; s < 16; ++s) {
                const int32_t state = SaveVersusSlotState(h, s);
                if (state != 1 && state != 2) {
                    fail("a versus slot header of another state");
                }
            }
            break;
        }
        case kSaveKindMainSlot: {
            auto* state = reinterpret_cast<SeasonState*>(image.data());
            // A copy of the whole destination, so that a refusal can be shown to have written
            // nothing, not even a part of the state.
            const std::vector<uint8_t> before = image;
            if (SaveUnpackMainSlot(state, &b)) {
                if (state->spare_word != kSaveFormatWord) {
                    fail("a slot of another format word taken");
                }
                // Zero means that validation had nothing to mend, so the unpacker must already
                // have brought the values into range. The call may alter the state, which is why
                // it comes after the format word is read.
                if (sim_state_validate(*state) != 0) {
                    fail("a taken slot left unsafe");
                }
            } else if (image != before) {
                fail("a refused slot changed the destination");
            }
            break;
        }
        case kSaveKindEditPlayers:
        case kSaveKindVersusPlayers: {
            const bool ok = kind == kSaveKindEditPlayers
                                ? SaveUnpackEditPlayers(image.data(), &b)
                                : SaveUnpackVersusPlayers(image.data(), &b);
            if (!ok) {
                fail("a player list refused");
            }
            // Both lists have 50 records and differ in the size of one, so the same loop serves
            // them with another stride.
            const uint32_t stride = kind == kSaveKindEditPlayers ? 18112u : 64192u;
            for (uint32_t e = 0; e < 50; ++e) {
                int32_t link = 0;
                // The link lies 496 bytes into each record, so for the second edit player it is at
                // 18112 + 496 = 18608. It must be 60 whatever the file held, which shows that
                // unpacking sets it anew. memcpy reads it without asking for alignment.
                std::memcpy(&link, image.data() + e * stride + 440 + 56, 4);
                if (link != 60) {
                    fail("a player record not linked again");
                }
            }
            break;
        }
        default: {
            auto* v = reinterpret_cast<VersusSideImage*>(image.data());
            // Unlike a main slot, a versus slot has to be accepted with any content; the
            // validation below then checks that the values were already mended.
            if (!SaveUnpackVersusSlot(v, &b)) {
                fail("a versus slot refused");
            }
            if (sim_versus_image_validate(*v) != 0) {
                fail("a versus image left unsafe");
            }
            break;
        }
    }
    // Reached by every kind that passes, so repeated runs do not use up the heap.
    SaveBufferRelease(&b);
    return 0;
}
