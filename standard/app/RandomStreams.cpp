/*
 * Keeps one generator state per stream, so draws from one stream do not shift the numbers of
 * another.
 */
#include "standard/app/RandomStreams.h"

namespace {

struct Stream {
    int seeded = 0;
    SceSfmt11213Context state{};
};

Stream gStreams[RandomStreams::kStreams];

}  // namespace

void RandomStreams::SeedAll() {
    for (int i = 0; i < kStreams; ++i) {
        // Skipping seeded streams keeps a second call from restarting their sequences.
        if (gStreams[i].seeded == 0) {
            sceSfmt11213InitGenRand(&gStreams[i].state, static_cast<uint32_t>(i));
            gStreams[i].seeded = 1;
        }
    }
}

void RandomStreams::Seed(int stream, uint32_t value) {
    // With the flag still clear, a later SeedAll replaces this value.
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
