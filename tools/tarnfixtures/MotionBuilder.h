#pragma once
// Builders of tarn_psp motion data for tests: own data laid out with its "POF0" pointer table
// (`Blob`), channel sets with their curves (float or fixed-point keys, one a frame or at listed
// frames), and the motion chunks whose data is a motion header (end frame, channel set):
// camera motions ("HCMT"/"SVCM"), light motions ("HLMT"/"SVLM") and screen motions
// ("HSCM"/"SVSM"). Camera data ("HCAM") is GimBuilder's `hcam`. Tool module; it may use
// tools/tarnfixtures.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// Own data under construction: records placed at aligned offsets and the pointer words between
// them, turned into a chunk with its "POF0" table (offsets count from the chunk's header).
class Blob {
  public:
    size_t alloc(size_t bytes, size_t align = 16);
    void u32(size_t at, uint32_t v);
    void u16(size_t at, uint16_t v);
    void f32(size_t at, float v);
    void ptr(size_t word, size_t target);
    Chunk chunk(const char* tag);
    Bytes data;
    std::vector<uint32_t> words;
};

struct CurveDesc {
    int kind = 1;  // 1 float, 2 signed 16-bit, 3 signed 8-bit
    int fraction = 0;
    std::vector<uint16_t> times;  // empty: one key a frame
    std::vector<float> values;    // kind 1
    std::vector<int32_t> raw;     // kinds 2 and 3
};
// A float curve through (frame, value) keys (frames whole and ascending): the value holds
// before the first key and after the last, and is linear between.
CurveDesc keyedCurve(const std::vector<std::pair<float, float>>& keys);

struct ChannelDesc {
    int slot = 0;  // 0-63 of the target record
    float base = 0.0f;
    bool curve = false;
    CurveDesc keys;
};
inline ChannelDesc constant(int slot, float base) {
    ChannelDesc c;
    c.slot = slot;
    c.base = base;
    return c;
}
inline ChannelDesc curved(int slot, float base, const CurveDesc& keys) {
    ChannelDesc c = constant(slot, base);
    c.curve = true;
    c.keys = keys;
    return c;
}

// A 16-byte curve record with its times and values; returns its offset.
size_t writeCurve(Blob& b, const CurveDesc& curve);
// The 16-byte channel set at `record` of the blob for channels in slot order, with its base
// values, curve pointers and curves; without any curve the curve array is left out (null).
void writeChannelSet(Blob& b, size_t record, const std::vector<ChannelDesc>& channels);

// A motion chunk: `inner` holds the header (+8 end frame, +20 the channel set).
Chunk motionChunk(const char* outer, const char* inner, float end,
                  const std::vector<ChannelDesc>& channels);

// Material motions: "HMMT" > "SVMA" with its mesh records (per draw list the material-track
// index of each entry, -1 none), material tracks, layer tracks and the three channel-set tables.
struct MaterialTrackSpec {
    int set = -1;                      // material channel set
    std::vector<int16_t> layerTracks;  // per texture layer, -1 none
};
struct LayerTrackSpec {
    uint32_t flags = 0;  // 0x04000000 scale, 0x08000000 rotate, 0x10000000 translate
    int set = -1;        // layer channel set
    int matrixSet = -1;  // texture-matrix channel set
};
struct MaterialMotionSpec {
    float end = 30.0f;
    std::vector<std::array<std::vector<int16_t>, 3>> meshes;
    std::vector<MaterialTrackSpec> materialTracks;
    std::vector<LayerTrackSpec> layerTracks;
    std::vector<std::vector<ChannelDesc>> materialSets, layerSets, matrixSets;
};
Chunk hmmt(const MaterialMotionSpec& motion);

}  // namespace tarnfix
