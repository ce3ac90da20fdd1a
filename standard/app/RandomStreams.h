#pragma once
// The program's seven random-number streams over the SDK's SFMT-11213 generator, chosen by
// index (0..6; any other index draws from stream 5). No other source of randomness is used.
#include <cstdint>

#include "platform/sdk/Sfmt11213.h"

class RandomStreams {
  public:
    static constexpr int kStreams = 7;
    static constexpr int kDefaultStream = 5;

    // Seeds every stream not seeded yet with its own index and marks it seeded.
    static void SeedAll();
    // Seeds stream n with the value; the seeded flag is left as it was.
    static void Seed(int stream, uint32_t value);
    static uint32_t Next(int stream);
    // The low 16 bits of the next output divided by 65535: [0, 1], both ends possible.
    static float NextFloat(int stream);
    static float ToFloat(uint32_t value) { return static_cast<float>(value & 0xffff) / 65535.0f; }
    static bool IsSeeded(int stream);
    // Forgets every seed (a fresh program; tests).
    static void Reset();

  private:
    static int Index(int stream) {
        return (stream >= 0 && stream < kStreams) ? stream : kDefaultStream;
    }
};
