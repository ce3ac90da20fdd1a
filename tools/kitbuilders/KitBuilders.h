#pragma once
// Writers of the archive and audio kit's formats for tests and the sample disc: AFS archives,
// CPK archives (with "@UTF" tables and compressed members), ADX streams from PCM, and PSMF
// movies around ready-made video access units and PCM.
// Module of the tools; it may use only the C++ standard library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kitbuild {

using Bytes = std::vector<uint8_t>;

// ---- AFS ----
struct AfsFile {
    std::string name;  // up to 31 characters, written to the name table
    Bytes data;
};
// Files aligned to 2048 bytes, the table and, when asked, the name table after the files.
Bytes buildAfs(const std::vector<AfsFile>& files, bool withNames = true);

// ---- "@UTF" tables ----
// A cell: the number, the text or the bytes, as the column's type asks.
struct UtfValue {
    uint64_t number = 0;
    std::string text;
    Bytes data;
};

class UtfTableWriter {
  public:
    enum Type : uint8_t { U8 = 0, U16 = 2, U32 = 4, U64 = 6, String = 0xA, Data = 0xB };
    using Value = UtfValue;
    explicit UtfTableWriter(std::string name) : name_(std::move(name)) {}
    // A per-row column, or (constant) one value for every row kept in the schema.
    void addColumn(const std::string& name, Type type, bool constant = false,
                   Value constantValue = {});
    // One value per per-row column, in column order.
    void addRow(std::vector<Value> values);
    Bytes build() const;

  private:
    struct Column {
        std::string name;
        Type type;
        bool constant;
        Value value;
    };
    std::string name_;
    std::vector<Column> columns_;
    std::vector<std::vector<Value>> rows_;
};

// ---- CPK ----
struct CpkFile {
    std::string dir;  // "" for the root
    std::string name;
    Bytes data;
    bool compress = false;  // members under 256 + 16 bytes are stored as they are
};
Bytes buildCpk(const std::vector<CpkFile>& files, uint32_t align = 2048);
// The kit's compressed member form of data (at least 256 bytes).
Bytes cpkCompress(const Bytes& data);

// ---- ADX ----
struct AdxEncoded {
    Bytes file;
    std::vector<int16_t> decoded;  // what a decoder gives back, interleaved
};
// Encodes interleaved PCM (1 or 2 channels); a loop [loopStart, loopEnd) in samples when
// loopEnd > loopStart.
AdxEncoded encodeAdx(const std::vector<int16_t>& pcm, int channels, uint32_t rate,
                     uint32_t loopStart = 0, uint32_t loopEnd = 0, uint16_t highpass = 500);

// ---- ATRAC3plus container ----
// A RIFF "WAVE" file around ready-made ATRAC3plus frames (blockAlign bytes each), with "fact"
// and, when loopEnd > loopStart, a "smpl" loop.
Bytes buildAt3(int channels, uint32_t rate, uint16_t blockAlign, const Bytes& frames,
               uint32_t totalSamples, uint32_t skipSamples = 0, uint32_t loopStart = 0,
               uint32_t loopEnd = 0);

// A silent ATRAC3plus frame of `frameBytes` for 1 or 2 channels, the one kind written by hand:
// the start bit, a channel unit of the stream's type with all its fields zero and ones after it
// (the terminator); it decodes to 2048 samples of silence a channel.
Bytes silentAt3Frame(int channels, uint16_t frameBytes);

// ---- PSMF movies ----
// An MPEG program stream of one video stream (0xE0, access units as given, in display order,
// each taking `frameTicks` of the 90 kHz clock) and one sound stream in private stream 1: 16-bit
// LPCM (sub-stream 0xA0) when `pcm` is not empty, else ATRAC3plus (sub-stream 0x00, each frame
// behind its 8-byte unit header, units running on across packets) when `atracFrames` is not
// empty; behind the PSMF header (see platform/kit/PsmfHeader.h). Audio leads the video by
// `audioLeadFrames` frames in the multiplex so that a player reading ahead a frame or two never
// starves its sound.
struct PsmfMovie {
    int width = 480, height = 272;
    uint16_t frameTicks = 3003;      // 29.97 frames a second
    uint8_t videoStreamType = 0x1B;  // program stream map: 0x1B MPEG-4 AVC
    std::vector<Bytes> frames;
    std::vector<int16_t> pcm;  // interleaved
    // Ready-made ATRAC3plus frames (2048 samples a channel each), all of one size: a multiple
    // of 8 bytes, at most 8192.
    std::vector<Bytes> atracFrames;
    int channels = 2;
    uint32_t sampleRate = 44100;  // 48000, 96000, 44100 or 32000
    int audioLeadFrames = 8;
};
Bytes buildPsmfHeader(const PsmfMovie& movie, uint32_t streamSize);
// The 8-byte unit header in front of an ATRAC3plus frame of `frameBytes` bytes.
Bytes atracUnitHeader(int channels, size_t frameBytes);
Bytes muxProgramStream(const PsmfMovie& movie);
// Header and stream.
Bytes buildPsmf(const PsmfMovie& movie);

}  // namespace kitbuild
