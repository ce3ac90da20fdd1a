/*
 * Runs the generators directly on one byte record, so copying that record copies the random state.
 * A draw finds its stream's slice through gRecord, hands out the stored word at the read position
 * and moves the position on. Only seeding and a used-up block go through an SDK context. Bind
 * changes which record is live.
 */
#include "standard/core/RandomStreams.h"

#include <cstring>

#include "standard/core/ByteOrder.h"

namespace {

constexpr int kWords = kSfmt11213Words32;

// Pins the layout: 8 + 4 * 352 = 1416 bytes a stream, and 7 * 1416 + 4 = 9916 in all.
static_assert(RandomStreams::kStreamRecordSize == 8 + 4 * kWords);
static_assert(RandomStreams::kStateSize ==
              RandomStreams::kStreams * RandomStreams::kStreamRecordSize + 4);

alignas(4) uint8_t gOwnRecord[RandomStreams::kStateSize];
// A record given to Bind is borrowed, so it must stay alive until another one is bound.
uint8_t* gRecord = gOwnRecord;

void put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

uint8_t* streamAt(uint8_t* record, int i) {
    return record + i * RandomStreams::kStreamRecordSize;
}

// Moves one stream between its record and a generator context.
void load(SceSfmt11213Context& ctx, const uint8_t* r) {
    ctx.idx = static_cast<int32_t>(LeU32(r + 4));
    std::memcpy(ctx.state, r + 8, 4 * kWords);
}

void store(uint8_t* r, const SceSfmt11213Context& ctx) {
    put32(r + 4, static_cast<uint32_t>(ctx.idx));
    std::memcpy(r + 8, ctx.state, 4 * kWords);
}

void seedStream(uint8_t* r, uint32_t value) {
    SceSfmt11213Context ctx{};
    sceSfmt11213InitGenRand(&ctx, value);
    // The seeded flag at offset 0 is not written here; callers that want it set do so themselves.
    store(r, ctx);
}

bool allZero(const uint8_t* r) {
    for (int w = 0; w < kWords; ++w) {
        if (LeU32(r + 8 + 4 * w) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

void RandomStreams::Bind(void* record) {
    uint8_t* next = record != nullptr ? static_cast<uint8_t*>(record) : gOwnRecord;
    // The target's old contents are overwritten by the current streams; use ImportState to read a
    // record instead.
    if (next != gRecord) {
        std::memcpy(next, gRecord, kStateSize);
        gRecord = next;
    }
}

uint8_t* RandomStreams::Record() {
    return gRecord;
}

void RandomStreams::SeedAll() {
    for (int i = 0; i < kStreams; ++i) {
        uint8_t* r = streamAt(gRecord, i);
        if (LeU32(r) == 0) {
            seedStream(r, static_cast<uint32_t>(i));
            put32(r, 1);
        }
    }
}

void RandomStreams::Seed(int stream, uint32_t value) {
    seedStream(streamAt(gRecord, Index(stream)), value);
}

uint32_t RandomStreams::Next(int stream) {
    uint8_t* r = streamAt(gRecord, Index(stream));
    const uint32_t idx = LeU32(r + 4);
    // Positions 0 to 351 give a stored word. Drawing at 351 leaves 352, which sends the next call
    // to the generator below.
    if (idx < static_cast<uint32_t>(kWords)) {
        put32(r + 4, idx + 1);
        return LeU32(r + 8 + 4 * idx);
    }
    // A whole block is used: the generator makes the next one.
    SceSfmt11213Context ctx{};
    load(ctx, r);
    const uint32_t v = sceSfmt11213GenRand32(&ctx);
    store(r, ctx);
    return v;
}

float RandomStreams::NextFloat(int stream) {
    return ToFloat(Next(stream));
}

bool RandomStreams::IsSeeded(int stream) {
    return LeU32(streamAt(gRecord, Index(stream))) != 0;
}

void RandomStreams::Reset() {
    std::memset(gRecord, 0, kStateSize);
}

void RandomStreams::ExportState(void* record) {
    if (record == nullptr) {
        return;
    }
    if (record != gRecord) {
        std::memcpy(record, gRecord, kStateSize);
    }
    put32(static_cast<uint8_t*>(record) + kStreams * kStreamRecordSize, 0);
}

namespace {

bool streamValid(const uint8_t* r) {
    const uint32_t seeded = LeU32(r);
    // A position of 352 passes, as it marks a used-up block.
    if (seeded > 1 || LeU32(r + 4) > static_cast<uint32_t>(kWords)) {
        return false;
    }
    return !(seeded == 1 && allZero(r));
}

}  // namespace

bool RandomStreams::IsValidState(const void* record) {
    if (record == nullptr) {
        return false;
    }
    const uint8_t* in = static_cast<const uint8_t*>(record);
    for (int i = 0; i < kStreams; ++i) {
        if (!streamValid(in + i * kStreamRecordSize)) {
            return false;
        }
    }
    return true;
}

int RandomStreams::RepairState() {
    int repaired = 0;
    for (int i = 0; i < kStreams; ++i) {
        uint8_t* r = streamAt(gRecord, i);
        const bool broken = !streamValid(r);
        // A cleared stream is started here as well, but only broken ones add to the result.
        if (broken || (LeU32(r) == 0 && allZero(r))) {
            seedStream(r, static_cast<uint32_t>(i));
            put32(r, 1);
            repaired += broken ? 1 : 0;
        }
    }
    return repaired;
}

bool RandomStreams::ImportState(const void* record) {
    // Checked whole before anything is taken, so a refused record changes nothing.
    if (!IsValidState(record)) {
        return false;
    }
    // Importing the live record skips the copy but still starts its cleared streams below.
    if (record != gRecord) {
        std::memcpy(gRecord, record, kStateSize);
    }
    for (int i = 0; i < kStreams; ++i) {
        uint8_t* r = streamAt(gRecord, i);
        // A stream the record never held (a cleared record) starts as SeedAll starts it.
        if (LeU32(r) == 0 && allZero(r)) {
            seedStream(r, static_cast<uint32_t>(i));
            put32(r, 1);
        }
    }
    return true;
}
