#include "standard/core/RandomStreams.h"

#include <cstring>

namespace {

struct Stream {
    int seeded = 0;
    SceSfmt11213Context state{};
};

Stream gStreams[RandomStreams::kStreams];

static_assert(RandomStreams::kStreamRecordSize == 8 + 4 * kSfmt11213Words32);
static_assert(RandomStreams::kStateSize ==
              RandomStreams::kStreams * RandomStreams::kStreamRecordSize + 4);

void put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

void RandomStreams::SeedAll() {
    for (int i = 0; i < kStreams; ++i) {
        if (gStreams[i].seeded == 0) {
            sceSfmt11213InitGenRand(&gStreams[i].state, static_cast<uint32_t>(i));
            gStreams[i].seeded = 1;
        }
    }
}

void RandomStreams::Seed(int stream, uint32_t value) {
    sceSfmt11213InitGenRand(&gStreams[Index(stream)].state, value);
}

uint32_t RandomStreams::Next(int stream) {
    return sceSfmt11213GenRand32(&gStreams[Index(stream)].state);
}

float RandomStreams::NextFloat(int stream) {
    return ToFloat(Next(stream));
}

bool RandomStreams::IsSeeded(int stream) {
    return gStreams[Index(stream)].seeded != 0;
}

void RandomStreams::Reset() {
    for (Stream& s : gStreams) {
        s = Stream{};
    }
}

void RandomStreams::ExportState(void* record) {
    if (record == nullptr) {
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(record);
    std::memset(out, 0, kStateSize);
    for (int i = 0; i < kStreams; ++i) {
        uint8_t* r = out + i * kStreamRecordSize;
        put32(r, gStreams[i].seeded != 0 ? 1u : 0u);
        put32(r + 4, static_cast<uint32_t>(gStreams[i].state.idx));
        for (int w = 0; w < kSfmt11213Words32; ++w) {
            put32(r + 8 + 4 * w, gStreams[i].state.state[w]);
        }
    }
}

bool RandomStreams::ImportState(const void* record) {
    if (record == nullptr) {
        return false;
    }
    const uint8_t* in = static_cast<const uint8_t*>(record);
    // Checked whole before anything is taken, so a refused record changes nothing.
    for (int i = 0; i < kStreams; ++i) {
        const uint8_t* r = in + i * kStreamRecordSize;
        const uint32_t seeded = get32(r);
        if (seeded > 1 || get32(r + 4) > static_cast<uint32_t>(kSfmt11213Words32)) {
            return false;
        }
        uint32_t any = 0;
        for (int w = 0; w < kSfmt11213Words32; ++w) {
            any |= get32(r + 8 + 4 * w);
        }
        if (seeded == 1 && any == 0) {
            return false;
        }
    }
    for (int i = 0; i < kStreams; ++i) {
        const uint8_t* r = in + i * kStreamRecordSize;
        Stream& s = gStreams[i];
        s.seeded = static_cast<int>(get32(r));
        s.state.idx = static_cast<int32_t>(get32(r + 4));
        uint32_t any = 0;
        for (int w = 0; w < kSfmt11213Words32; ++w) {
            s.state.state[w] = get32(r + 8 + 4 * w);
            any |= s.state.state[w];
        }
        // A stream the record never held (a cleared record) starts as SeedAll starts it.
        if (s.seeded == 0 && any == 0) {
            sceSfmt11213InitGenRand(&s.state, static_cast<uint32_t>(i));
            s.seeded = 1;
        }
    }
    return true;
}
