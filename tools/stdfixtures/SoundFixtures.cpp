/*
 * Synthesises the sample sound effect and music archives and prints the C++ tables that describe
 * them. A member is made of a tone bank's header and body plus a third part: effect settings for
 * sound effects, a MIDI sequence for music. AddMember joins the three and records offsets, sizes
 * and checksums in the SoundArchive, from which Emit later writes the tables. The archive bytes
 * hold no pack headers of their own, so file and tables have to come from the same builders.
 */
#include "tools/stdfixtures/SoundFixtures.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/SoundBankBuilder.h"

namespace stdfix {

namespace {

// Used for padding and also written into the pack headers, so the two stay in step.
constexpr uint32_t kAlign = 16;

// The part must not be the buffer itself, since insert does not allow a range from its own vector.
void Append(Bytes& b, const Bytes& part) {
    b.insert(b.end(), part.begin(), part.end());
}

// Adds nothing when the size is already a multiple of 16, or zero.
void Pad(Bytes& b) {
    while (b.size() % kAlign != 0) {
        b.push_back(0);
    }
}

// A decaying tone of `samples` samples at `hz`.
std::vector<int16_t> Tone(int samples, double hz, double amplitude) {
    // The fade falls in a straight line from 1 towards 0. The amplitude has to stay within 32767
    // for the cast to hold; Bank passes 12000.
    std::vector<int16_t> pcm(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / samples;
        pcm[static_cast<size_t>(i)] =
            static_cast<int16_t>(amplitude * fade * std::sin(2.0 * M_PI * hz * i / 44100.0));
    }
    return pcm;
}

// Covers the whole key range 0 to 127. The sample rate has to match the 44100 in Tone, or the
// pitch would no longer be the requested one.
host::SsToneRecord ToneRecord(uint32_t offset, uint32_t size, bool loop) {
    host::SsToneRecord t{};
    t.keyLow = 0;
    t.keyHigh = 127;
    t.rootKey = 60;
    t.volume = 127;
    t.pan = 64;
    t.flags = loop ? host::kSsToneLoop : 0;
    t.waveOffset = offset;
    t.waveSize = size;
    t.sampleRate = 44100;
    t.adsr1 = 0x000F;
    t.adsr2 = 0x1FC0 | 10;
    return t;
}

// A bank of `programs` programs, program p a tone of its own pitch.
void Bank(int programs, int seed, bool loop, Bytes& header, Bytes& body) {
    // Order matters: a tone needs its wave's offset and a program needs its tone's index. The seed
    // shifts the pitch so that banks differ: program 2 of seed 3 sounds at 220 x 3 + 30 = 690 Hz.
    host::SoundBankBuilder b;
    for (int p = 0; p < programs; ++p) {
        const std::vector<uint8_t> wave = host::encodeAdpcm(
            Tone(loop ? 2800 : 1400, 220.0 * (1 + p) + 10.0 * seed, 12000.0), loop ? 0 : -1);
        const uint32_t at = b.addWave(wave);
        const uint32_t tone = b.addTone(ToneRecord(at, static_cast<uint32_t>(wave.size()), loop));
        b.addProgram(tone, 1, static_cast<uint32_t>(60 + p));
    }
    header = b.header();
    body = b.body();
}

// 12 bytes ahead of the effect settings: the bank's own words, not read by the program.
Bytes EffectRecord(int seed) {
    // The buffer gets its full 44 bytes first, because the words are written at fixed offsets. The
    // word at offset 8 stays zero.
    Bytes b(12 + 32);
    putU32(b, 0, 0x58464553u);  // "SEFX"
    putU32(b, 4, static_cast<uint32_t>(seed));
    const int32_t words[8] = {15, 1 + seed % 3, 40, 30, 2048, 2048, 1, 1};
    for (int i = 0; i < 8; ++i) {
        putU32(b, 12 + 4 * i, static_cast<uint32_t>(words[i]));
    }
    return b;
}

// Appends one member and one entry to each of the four parallel lists, so index m means the same
// member in all. Part starts count from the member's start. Parts of 100, 40 and 44 bytes start at
// 0, 112 and 160 and give a size of 208; size and checksum include the padding.
void AddMember(SoundArchive& a, const Bytes& header, const Bytes& body, const Bytes& third) {
    Pad(a.file);
    Bytes member;
    std::vector<uint32_t> parts;
    for (const Bytes* part : {&header, &body, &third}) {
        Pad(member);
        parts.push_back(static_cast<uint32_t>(member.size()));
        Append(member, *part);
    }
    Pad(member);
    // Taken before the append, while the file's size is still the member's start.
    a.offsets.push_back(static_cast<uint32_t>(a.file.size()));
    a.sizes.push_back(static_cast<uint32_t>(member.size()));
    a.partStart.push_back(parts);
    a.adler.push_back(adler32(member));
    Append(a.file, member);
}

// Writes a MIDI variable-length number: seven bits per byte, highest group first, with the top bit
// set on all but the last. 200 becomes 0x81 0x48, and 0 still gives one byte. Values have to fit
// in 28 bits.
void VarLen(Bytes& b, uint32_t v) {
    uint8_t bytes[4];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(v & 0x7f);
        v >>= 7;
    } while (v != 0 && n < 4);
    for (int i = n - 1; i >= 0; --i) {
        b.push_back(static_cast<uint8_t>(bytes[i] | (i > 0 ? 0x80 : 0)));
    }
}

// A MIDI marker event (FF 06) with no delay after the event before it.
void Marker(Bytes& t, const std::string& text) {
    VarLen(t, 0);
    t.push_back(0xFF);
    t.push_back(0x06);
    VarLen(t, static_cast<uint32_t>(text.size()));
    t.insert(t.end(), text.begin(), text.end());
}

std::string Words(const std::vector<uint32_t>& words) {
    std::string s;
    char text[16];
    for (size_t i = 0; i < words.size(); ++i) {
        std::snprintf(text, sizeof text, "0x%08xu,", words[i]);
        s += (i % 6 == 0 ? "\n    " : " ");
        s += text;
    }
    return s;
}

// Inline pack header words: count, data size, alignment, flags 1, then the offsets.
std::vector<uint32_t> Header(const std::vector<uint32_t>& offsets, uint32_t total) {
    std::vector<uint32_t> w = {static_cast<uint32_t>(offsets.size()), total, kAlign, 1u};
    w.insert(w.end(), offsets.begin(), offsets.end());
    return w;
}

// The extern line ahead of each definition gives the const array external linkage, so other
// sources can refer to it. The 7 is four header words plus three part offsets, matching the three
// parts of AddMember.
void Emit(std::string& out, const char* prefix, const SoundArchive& a) {
    out += std::string("extern const uint32_t k") + prefix + "ArchiveHeader[];\n";
    out += std::string("const uint32_t k") + prefix + "ArchiveHeader[] = {" +
           Words(Header(a.offsets, static_cast<uint32_t>(a.file.size()))) + "\n};\n";
    out += std::string("extern const uint32_t k") + prefix + "PackHeaders[][7];\n";
    out += std::string("const uint32_t k") + prefix + "PackHeaders[][7] = {";
    for (size_t m = 0; m < a.sizes.size(); ++m) {
        out += "\n    {" + Words(Header(a.partStart[m], a.sizes[m])) + "},";
    }
    out += "\n};\n";
    out += std::string("extern const uint32_t k") + prefix + "Checksums[];\n";
    out += std::string("const uint32_t k") + prefix + "Checksums[] = {" + Words(a.adler) + "\n};\n";
}

}  // namespace

// Plays the notes one after another, each for 96 ticks, which is a quarter note at the division of
// 96 in the file header. Notes have to be below 128, as MIDI data bytes are.
Bytes midiSequence(const std::vector<uint8_t>& notes) {
    Bytes track;
    VarLen(track, 0);
    track.insert(track.end(), {0xC0, 0x00});
    Marker(track, "loopStart");
    for (uint8_t n : notes) {
        VarLen(track, 0);
        track.insert(track.end(), {0x90, n, 100});
        VarLen(track, 96);
        track.insert(track.end(), {0x80, n, 0});
    }
    Marker(track, "loopEnd");
    VarLen(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    Bytes smf = bytesOf("MThd");
    smf.insert(smf.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
    Append(smf, bytesOf("MTrk"));
    // The track is built first because its length goes ahead of it, high byte first. Three notes
    // make 55 bytes, written as 00 00 00 37.
    const uint32_t n = static_cast<uint32_t>(track.size());
    smf.insert(smf.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                           static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    Append(smf, track);
    return smf;
}

SoundArchive soundEffectArchive() {
    SoundArchive a;
    for (int m = 0; m < 13; ++m) {
        Bytes header;
        Bytes body;
        Bank(4, m, false, header, body);
        AddMember(a, header, body, EffectRecord(m));
    }
    return a;
}

SoundArchive musicArchive() {
    SoundArchive a;
    for (int m = 0; m < 100; ++m) {
        Bytes header;
        Bytes body;
        Bank(2, m, true, header, body);
        // Roots repeat every 12 members, and the notes form a major triad: member 14 plays 50, 54
        // and 57.
        const uint8_t root = static_cast<uint8_t>(48 + m % 12);
        AddMember(
            a, header, body,
            midiSequence({root, static_cast<uint8_t>(root + 4), static_cast<uint8_t>(root + 7)}));
    }
    return a;
}

// Builds both archives again to describe them, so a change to tones, notes or padding calls for
// generating this source anew.
std::string soundTablesSource() {
    std::string out =
        "// Generated by mkdisc --sound-tables from the sample sound archives.\n"
        "#include <cstdint>\n\n";
    Emit(out, "SoundSe", soundEffectArchive());
    Emit(out, "SoundBgm", musicArchive());
    return out;
}

}  // namespace stdfix
