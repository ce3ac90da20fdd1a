/*
 * Reads a sound bank from a header block and a wave body, and finds the tone for a note. load()
 * checks both tables against the sizes given and against each other before storing anything, so
 * the lookups can index the tables without checking the records again. A failed load leaves the
 * bank empty.
 */
#include "platform/audio/SoundBank.h"

#include <cstring>

namespace host {

namespace {

bool readSection(const uint8_t* header, uint32_t headerSize, uint32_t offset, const char* magic,
                 uint32_t recordSize, SsSectionHeader& out) {
    // The offset is compared first so that headerSize - offset cannot wrap.
    if (offset > headerSize || headerSize - offset < sizeof(SsSectionHeader) || offset % 4 != 0) {
        return false;
    }
    std::memcpy(&out, header + offset, sizeof out);
    if (std::memcmp(out.magic, magic, 4) != 0 || out.recordSize != recordSize) {
        return false;
    }
    // Worked out in 64 bits, as count times recordSize can exceed 32. It also ties the count to
    // bytes really present, which bounds the vectors load() sizes from it.
    const uint64_t need = sizeof(SsSectionHeader) + uint64_t{out.count} * recordSize;
    return need <= out.size && out.size <= headerSize - offset;
}

}  // namespace

SoundBank::Result SoundBank::load(const uint8_t* header, size_t headerAvail, const uint8_t* body,
                                  size_t bodyAvail) {
    programs_.clear();
    tones_.clear();
    body_.clear();
    if (!header || headerAvail < sizeof(SsProgramHeader)) {
        return Result::Unknown;
    }
    SsProgramHeader head;
    std::memcpy(&head, header, sizeof head);
    if (std::memcmp(head.magic, "SPHD", 4) != 0 || head.version != kSsBankVersion) {
        return Result::Unknown;
    }
    if (head.headerSize < sizeof head || head.headerSize > headerAvail ||
        head.bodySize > bodyAvail || (head.bodySize > 0 && !body)) {
        return Result::Corrupt;
    }
    SsSectionHeader progs, tones;
    if (!readSection(header, head.headerSize, head.programSectionOffset, "PROG",
                     sizeof(SsProgramRecord), progs) ||
        !readSection(header, head.headerSize, head.toneSectionOffset, "TONE", sizeof(SsToneRecord),
                     tones)) {
        return Result::Corrupt;
    }
    // The records are copied out before use, so the header block needs no particular alignment.
    std::vector<SsProgramRecord> programs(progs.count);
    std::vector<SsToneRecord> toneList(tones.count);
    if (progs.count) {
        std::memcpy(programs.data(), header + head.programSectionOffset + sizeof progs,
                    progs.count * sizeof(SsProgramRecord));
    }
    if (tones.count) {
        std::memcpy(toneList.data(), header + head.toneSectionOffset + sizeof tones,
                    tones.count * sizeof(SsToneRecord));
    }
    for (const SsProgramRecord& p : programs) {
        // Written as a subtraction to avoid overflow: with 12 tones, firstTone 10 and toneCount 3
        // fail, as 3 > 12 - 10.
        if (p.firstTone > tones.count || p.toneCount > tones.count - p.firstTone) {
            return Result::Corrupt;
        }
    }
    for (const SsToneRecord& t : toneList) {
        // Waves start and end on 16-byte blocks, the unit sceSasSetVoice demands, and must lie
        // wholly inside the body.
        if (t.keyLow > t.keyHigh || t.keyHigh > 127 || t.rootKey > 127 || t.waveOffset % 16 != 0 ||
            t.waveSize == 0 || t.waveSize % 16 != 0 || t.waveOffset > head.bodySize ||
            t.waveSize > head.bodySize - t.waveOffset || t.sampleRate > 192000) {
            return Result::Corrupt;
        }
    }
    programs_.assign(programs.begin(), programs.end());
    tones_.assign(toneList.begin(), toneList.end());
    // The bank keeps its own copy of the wave data, so the caller's buffer is not needed
    // afterwards.
    body_.assign(body, body + head.bodySize);
    return Result::Ok;
}

const SsProgramRecord* SoundBank::program(int index) const {
    if (index < 0 || index >= programCount()) {
        return nullptr;
    }
    return &programs_[index];
}

// The first tone in record order whose key range holds the note wins, so order matters where
// ranges overlap. A note in no range gives nullptr, as does an unknown program.
const SsToneRecord* SoundBank::findTone(int program, int note) const {
    const SsProgramRecord* p = this->program(program);
    if (!p) {
        return nullptr;
    }
    for (uint32_t i = 0; i < p->toneCount; ++i) {
        const SsToneRecord& t = tones_[p->firstTone + i];
        if (note >= t.keyLow && note <= t.keyHigh) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace host
