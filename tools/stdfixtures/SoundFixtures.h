#pragma once
// Builders of Standard's sound data in the host layer's bank layout: the sound-effect archive
// (file 301, 13 members) and the music archive (file 300, 100 members). Each member is three
// parts back to back: a program header, its wave body, and an effect settings record (sound
// effects) or a MIDI sequence (music). The program's compiled-in archive headers, member pack
// headers and member checksums are generated from the same description (soundTablesSource).
// Tool module; it uses platform/audio's bank builder and the pack builder of StdFixtures.h.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct SoundArchive {
    Bytes file;                                    // members at 16-byte aligned offsets
    std::vector<uint32_t> offsets;                 // member offsets in the file
    std::vector<uint32_t> sizes;                   // member sizes
    std::vector<std::vector<uint32_t>> partStart;  // three part offsets within the member
    std::vector<uint32_t> adler;                   // Adler-32 of each member
};

SoundArchive soundEffectArchive();
SoundArchive musicArchive();
// A standard MIDI file of one track: program 0, the notes in turn (a quarter note each at
// 120 beats a minute) between "loopStart" and "loopEnd" markers.
Bytes midiSequence(const std::vector<uint8_t>& notes);
// The C++ source of the program's tables of both archives.
std::string soundTablesSource();

}  // namespace stdfix
