/*
 * Animates materials by giving each animated one a private command list that tracks can rewrite
 * without altering the values in the material record. Work size and work init walk the materials
 * with the same tests, so a block of the computed size holds the head copy, the copied material
 * table and the lists packed behind it. Init stores each list's address in the material record,
 * and reset and apply find the list again through that address. Apply maps the time, resets the
 * lists, then patches them from the tracks in a single pass, which relies on the tracks being
 * sorted by material.
 */
#include "standard/wq/wqMaterialMotion.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqMotion.h"

namespace {

// Bytes of the draw object copied to the front of the work block; the copied material table starts
// right behind them.
constexpr uint32_t kHeadBytes = 88;
// 11 words of 4 bytes, the last one the return command.
constexpr uint32_t kSingleListBytes = 44;
// 21 words: flags, two texture numbers and two alpha factors, then two runs of seven commands that
// each end in a return.
constexpr uint32_t kDualListBytes = 84;
// Byte offsets within the material record where the address of its list is kept, one for each
// material kind.
constexpr uint32_t kSingleListPointer = 200;
constexpr uint32_t kDualListPointer = 344;
constexpr uint32_t kAnimatedEntry = 0x80000000u;
constexpr uint32_t kRet = 0x0B000000u;

// Track kind groups, in the order they are tried.
constexpr uint32_t kGroups[] = {0x100,   0xE00,    0x1000,   0xE000,   0x10000,
                                0x20000, 0x1C0000, 0x200000, 0x400000, 0x1800000};
constexpr int kTextureGroups = 7;  // groups from here on address a texture layer

uint32_t RecWord(const uint8_t* rec, uint32_t at) {
    uint32_t v;
    std::memcpy(&v, rec + at, 4);
    return v;
}

// Gives the index of the first group sharing a bit with the kind, or -1, so a kind with bits in
// several groups counts as the earliest one.
int GroupOf(uint32_t kind) {
    for (int g = 0; g < static_cast<int>(sizeof kGroups / sizeof kGroups[0]); ++g) {
        if ((kind & kGroups[g]) != 0) {
            return g;
        }
    }
    return -1;
}

// Texture tracks pack two numbers into the target: 0x00010003 means layer 1 of material 3. Other
// tracks use the whole word as the material index.
int32_t MaterialOf(const WqMotionTrack& t) {
    if (GroupOf(t.kind) >= kTextureGroups) {
        return static_cast<int16_t>(static_cast<uint32_t>(t.target) & 0xFFFF);
    }
    return t.target;
}

// Only meaningful for the texture groups, as other targets hold a plain material index.
int32_t LayerOf(const WqMotionTrack& t) {
    return static_cast<int16_t>(static_cast<uint32_t>(t.target) >> 16);
}

// Drops the animated mark in bit 31, so that a marked entry still compares as kind 1 or 2.
uint32_t KindOf(const WqTableEntry& e) {
    return e.type & 0x7FFFFFFF;
}

// Kinds other than 1 and 2 get no list, which the 0 also tells init.
uint32_t ListBytes(uint32_t kind) {
    return kind == 1 ? kSingleListBytes : (kind == 2 ? kDualListBytes : 0);
}

// Without a motion every material counts as animated, which reserves lists for all of them. Tracks
// of kind 0 are ignored.
bool Animated(const WqMotion* motion, int32_t material) {
    if (motion == nullptr) {
        return true;
    }
    const WqMotionTrack* tracks = wqMotionTracks(motion);
    for (int32_t k = 0; tracks != nullptr && k < motion->trackCount; ++k) {
        if (tracks[k].kind != 0 && MaterialOf(tracks[k]) == material) {
            return true;
        }
    }
    return false;
}

const WqTableEntry* Materials(const WqObject* object) {
    return object->materials != 0 ? guest::toHost<const WqTableEntry>(object->materials) : nullptr;
}

// Copies the record's words in list order; the tables hold byte offsets into the record. It
// overwrites the whole list, so it serves both the first fill and each reset.
void Fill(uint32_t* list, const uint8_t* rec, uint32_t kind) {
    if (kind == 1) {
        static const uint32_t kFrom[10] = {0, 188, 192, 12, 16, 20, 24, 32, 124, 128};
        for (int i = 0; i < 10; ++i) {
            list[i] = RecWord(rec, kFrom[i]);
        }
        list[10] = kRet;
        return;
    }
    // Words 5 to 11 and 13 to 19 are the two layers' commands. Both take the same colours and
    // power, and differ only in the texture offsets (128 and 132 against 256 and 260).
    static const uint32_t kFrom[21] = {0,   320, 324, 328, 332, 16, 20, 24,  28,  36, 128,
                                       132, 0,   16,  20,  24,  28, 36, 256, 260, 0};
    for (int i = 0; i < 21; ++i) {
        list[i] = RecWord(rec, kFrom[i]);
    }
    // Entries 12 and 20 of the table are mere placeholders: the loop copies the record's first
    // word there and the return commands replace it.
    list[12] = kRet;
    list[20] = kRet;
}

uint32_t* ListOf(const uint8_t* rec, uint32_t kind) {
    const uint32_t at = RecWord(rec, kind == 1 ? kSingleListPointer : kDualListPointer);
    return at != 0 ? guest::toHost<uint32_t>(at) : nullptr;
}

// A command word has the command in its top byte and the upper 24 bits of the float below, losing
// the 8 lowest mantissa bits. Command 0x5B with 1.0 (0x3F800000) gives 0x5B3F8000.
uint32_t GeFloat24(uint32_t command, float f) {
    return command << 24 | std::bit_cast<uint32_t>(f) >> 8;
}

// Maps 0 to 1 onto 0 to 255, cutting the fraction: 0.5 gives 127.
uint32_t Byte(float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFF;
}

// Colour words of this material (two for two-layer lists).
void PatchColour(uint32_t* list, uint32_t kind, int single, int dualIndex, uint32_t sub,
                 uint32_t all, const WqMotionTrack& t, float x) {
    // In a two-layer list the second layer's copy of a command lies 8 words after the first, and
    // both must change together.
    const int words[2] = {kind == 1 ? single : dualIndex, dualIndex + 8};
    const int n = kind == 1 ? 1 : 2;
    // All three component bits set means one vector track for the whole colour. The top byte keeps
    // its command, and 1.0, 0.5, 0.0 becomes 0x007FFF below it.
    if (sub == all) {
        float c[3];
        if (!wqTrackEvalVector(c, 3, &t, x)) {
            return;
        }
        for (int i = 0; i < n; ++i) {
            list[words[i]] =
                (list[words[i]] & 0xFF000000u) | Byte(c[2]) << 16 | Byte(c[1]) << 8 | Byte(c[0]);
        }
        return;
    }
    // The group's lowest bit is its mask divided by 7: 0xE00 / 7 = 0x200, so 0x200, 0x400 and
    // 0x800 select shifts 0, 8 and 16. Two of the three bits together match none and leave the
    // colour alone.
    const uint32_t unit = all / 7;
    const int shift = sub == unit ? 0 : (sub == unit * 2 ? 8 : (sub == unit * 4 ? 16 : -1));
    float v;
    if (shift < 0 || !wqTrackEvalFloat(&v, &t, x)) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        list[words[i]] = (list[words[i]] & ~(0xFFu << shift)) | Byte(v) << shift;
    }
}

// Evaluates one track at x and writes the result into the list words its group addresses. When the
// evaluation fails, the words keep what the reset put there.
void Patch(uint32_t* list, uint32_t kind, const uint8_t* rec, const WqMotionTrack& t, float x) {
    const int g = GroupOf(t.kind);
    if (g < 0) {
        return;
    }
    const uint32_t sub = t.kind & kGroups[g];
    const uint32_t mode = list[0] & 0x70000;
    const bool dual = kind == 2;
    const int32_t layer = LayerOf(t);
    float v;
    switch (kGroups[g]) {
        case 0x100: {
            int32_t key;
            // Step tracks are sampled at whole frames, so 3.7 reads the key in force at 3.
            if (wqTrackEvalStepInt(&key, &t, static_cast<float>(static_cast<int32_t>(x)))) {
                list[0] = key != 0 ? list[0] | 0x8 : list[0] & ~0x8u;
            }
            return;
        }
        case 0xE00:
            PatchColour(list, kind, 4, 6, sub, 0xE00, t, x);
            return;
        case 0x1000:
            if (wqTrackEvalFloat(&v, &t, x)) {
                for (int w : {dual ? 8 : 6, dual ? 16 : -1}) {
                    if (w >= 0) {
                        list[w] = (list[w] & ~0xFFu) | Byte(v);
                    }
                }
            }
            return;
        case 0xE000:
            PatchColour(list, kind, 5, 7, sub, 0xE000, t, x);
            return;
        case 0x20000:
            if (wqTrackEvalFloat(&v, &t, x)) {
                list[dual ? 9 : 7] = GeFloat24(0x5B, v);
                if (dual) {
                    list[17] = GeFloat24(0x5B, v);
                }
            }
            return;
        case 0x1C0000:
            // Bit 0x2 of the record's first word keeps this colour from being animated.
            if ((RecWord(rec, 0) & 0x2) == 0) {
                PatchColour(list, kind, 3, 5, sub, 0x1C0000, t, x);
            }
            return;
        case 0x200000: {
            int32_t key;
            // A one-layer list has a single texture number, so layer 1 is accepted only for kind
            // 2.
            if ((layer != 0 && !dual) || layer < 0 || layer > 1 ||
                !wqTrackEvalStepInt(&key, &t, static_cast<float>(static_cast<int32_t>(x)))) {
                return;
            }
            list[1 + layer] = static_cast<uint32_t>(key) & 0xFFFF;
            return;
        }
        default:
            break;
    }
    // Alpha factor and texture offsets follow the list's texture layout.
    const bool singleLayout = mode == 0x20000;
    // The two-layer layout writes as far as word 19, beyond the 11 words of a kind 1 list, hence
    // the check on the kind as well.
    const bool dualLayout = mode == 0x40000 && dual;
    if ((!singleLayout && !dualLayout) || layer < 0 || layer > 1 || (singleLayout && layer != 0)) {
        return;
    }
    if (kGroups[g] == 0x400000) {
        if (wqTrackEvalFloat(&v, &t, x)) {
            // The alpha factor is stored as a plain float, not as a command word.
            list[singleLayout ? 2 : 3 + layer] = std::bit_cast<uint32_t>(v);
        }
        return;
    }
    const int u = singleLayout ? 8 : (layer == 0 ? 10 : 18);
    if (sub == 0x1800000) {
        float uv[2];
        if (wqTrackEvalVector(uv, 2, &t, x)) {
            list[u] = GeFloat24(0x4A, uv[0]);
            list[u + 1] = GeFloat24(0x4B, uv[1]);
        }
    } else if (wqTrackEvalFloat(&v, &t, x)) {
        if (sub == 0x800000) {
            list[u] = GeFloat24(0x4A, v);
        } else {
            list[u + 1] = GeFloat24(0x4B, v);
        }
    }
}

WqTableEntry* WorkList(void* work) {
    return reinterpret_cast<WqTableEntry*>(static_cast<uint8_t*>(work) + kHeadBytes);
}

}  // namespace

// Must select the same materials as the init, or the lists would not fit the block.
uint32_t wqMaterialMotionWorkSize(const WqObject* object, const WqMotion* motion) {
    const WqTableEntry* m = Materials(object);
    const int32_t count = m != nullptr && object->materialCount > 0 ? object->materialCount : 0;
    uint32_t size = kHeadBytes + 8 * static_cast<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        if (Animated(motion, i)) {
            size += ListBytes(KindOf(m[i]));
        }
    }
    return size;
}

void wqMaterialMotionWorkInit(void* work, const WqObject* object, const WqMotion* motion) {
    auto* bytes = static_cast<uint8_t*>(work);
    std::memcpy(bytes, object, kHeadBytes);
    auto* head = reinterpret_cast<WqObject*>(bytes);
    // Only the copy gets this flag and the new table pointer; the source object's head stays as it
    // was.
    head->flags |= 0x10000000u;
    WqTableEntry* list = WorkList(work);
    head->materials = guest::toGuest(list);
    const WqTableEntry* m = Materials(object);
    const int32_t count = m != nullptr && object->materialCount > 0 ? object->materialCount : 0;
    uint8_t* next = bytes + kHeadBytes + 8 * static_cast<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        list[i] = m[i];
        const uint32_t kind = KindOf(m[i]);
        if (ListBytes(kind) == 0 || !Animated(motion, i)) {
            continue;
        }
        auto* rec = guest::toHost<uint8_t>(m[i].record);
        auto* words = reinterpret_cast<uint32_t*>(next);
        Fill(words, rec, kind);
        const uint32_t at = guest::toGuest(words);
        // The record now points at this block's list, so the block has to outlive its use by
        // draws, and the latest init on a record decides which list is patched.
        std::memcpy(rec + (kind == 1 ? kSingleListPointer : kDualListPointer), &at, 4);
        list[i].type |= kAnimatedEntry;
        next += ListBytes(kind);
    }
}

// Restores the record's values, so that a track not active in this frame leaves no trace of an
// earlier one.
void wqMaterialMotionReset(void* work, const WqObject* object, const WqMotion* motion) {
    const WqTableEntry* list = WorkList(work);
    for (int32_t i = 0; i < object->materialCount; ++i) {
        const uint32_t kind = KindOf(list[i]);
        if ((list[i].type & kAnimatedEntry) == 0 || !Animated(motion, i)) {
            continue;
        }
        const auto* rec = guest::toHost<const uint8_t>(list[i].record);
        if (uint32_t* words = ListOf(rec, kind)) {
            Fill(words, rec, kind);
        }
    }
}

void wqMaterialMotionApply(void* work, const WqObject* object, const WqMotion* motion, float t) {
    if (motion == nullptr || (motion->flags & kWqMotionMaterials) == 0) {
        return;
    }
    float x = t;
    // When the time maps to nothing, the lists keep the values of the last applied frame, since
    // the reset comes later.
    if (!wqMotionMapTime(&x, motion->flags & kWqTimeModeMask, motion->start, motion->end, t)) {
        return;
    }
    wqMaterialMotionReset(work, object, motion);
    const WqMotionTrack* tracks = wqMotionTracks(motion);
    const WqTableEntry* list = WorkList(work);
    const bool clampAtLast = (motion->flags & 0x1F0000) == kWqTimeClamp;
    // Kept across materials: with targets 0, 0, 2 the pass for material 1 stops at the third
    // track, which material 2 then picks up. An out-of-order track with a lower target would be
    // skipped.
    int32_t k = 0;
    for (int32_t i = 0; tracks != nullptr && i < object->materialCount; ++i) {
        const uint32_t kind = KindOf(list[i]);
        const auto* rec = guest::toHost<const uint8_t>(list[i].record);
        uint32_t* words = (list[i].type & kAnimatedEntry) != 0 ? ListOf(rec, kind) : nullptr;
        for (; k < motion->trackCount; ++k) {
            const WqMotionTrack& tr = tracks[k];
            const int32_t target = MaterialOf(tr);
            if (target > i) {
                break;
            }
            // Tracks of a material without a list are still stepped over, so that k reaches the
            // next material. The range test includes both ends.
            if (target != i || tr.kind == 0 || words == nullptr ||
                !(tr.first <= x && x <= tr.last)) {
                continue;
            }
            // A clamped motion resting exactly on a track's last frame uses clamping there in
            // place of the track's own time mode.
            const uint32_t mode =
                clampAtLast && x == tr.last ? kWqTimeClamp : tr.keyType & kWqTimeModeMask;
            float tx = x;
            if (wqMotionMapTime(&tx, mode, tr.loopStart, tr.loopEnd, x)) {
                Patch(words, kind, rec, tr, tx);
            }
        }
    }
}
