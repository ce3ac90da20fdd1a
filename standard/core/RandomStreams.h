#pragma once
// The program's seven random-number streams over the SDK's SFMT-11213 generator, chosen by
// index (0..6; any other index draws from stream 5). No other source of randomness is used.
// Their state is one laid-out record (below), which the season state holds.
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

    // The streams as the season state's 9,916-byte record keeps them (little endian): for each
    // of the seven streams its seeded flag (0 or 1), its read position (0..352; 352 means
    // "regenerate before the next draw") and its 352 generator words, 1,416 bytes a stream,
    // then one reserved word (0).
    static constexpr uint32_t kStateSize = 9916;
    static constexpr uint32_t kStreamRecordSize = 1416;
    static void ExportState(void* record);
    // Takes the streams from a record made by ExportState (a loaded save, a received state).
    // A record with a flag other than 0 or 1, a position outside 0..352 or a seeded stream
    // whose words are all zero (a generator that would give only zeros) is refused whole:
    // false, and the streams are left as they were. An unseeded stream with all-zero words (a
    // cleared record) is seeded with its index, as SeedAll would.
    static bool ImportState(const void* record);
    // Whether a record would be taken by ImportState.
    static bool IsValidState(const void* record);
    // Reseeds, with its own index, every stream of the bound record that ImportState would
    // refuse, and starts never-seeded cleared streams; the others are kept. The number reseeded.
    static int RepairState();

    // The streams run on a record of kStateSize bytes in this layout: by default one of their
    // own; Bind moves them onto another (the season state's), carrying the current streams
    // over, so that every copy of that record carries them. Null goes back to the own record.
    static void Bind(void* record);
    static uint8_t* Record();

  private:
    static int Index(int stream) {
        return (stream >= 0 && stream < kStreams) ? stream : kDefaultStream;
    }
};
