#pragma once
// Material motion of a model instance: the work buffer holding writable copies of the model's
// material list entries, materials, texture layers and layer matrices (so that drawing reads the
// instance's copies), and the evaluation of an "HMMT" motion's tracks into those copies.
// Work buffers lie in guest memory: their pointer words are guest addresses like the model's.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/motion/SvChannelSet.h"

struct SvChunkHeader;

// "SVMA" data.
struct SvMaterialMotionTracks {
    uint32_t reserved[5];
    float end;
    uint32_t reserved2[2];
    int16_t meshCount;
    uint16_t reserved3;
    uint32_t reserved4[3];
    guest::GuestPtr<const uint8_t> meshes;          // 32 bytes each
    guest::GuestPtr<const uint8_t> materialTracks;  // 32 bytes each
    guest::GuestPtr<const uint8_t> layerTracks;     // 16 bytes each
    uint32_t reserved5;
    guest::GuestPtr<const SvChannelSet> materialSets;
    guest::GuestPtr<const SvChannelSet> layerSets;
    guest::GuestPtr<const SvChannelSet> matrixSets;
};
static_assert(sizeof(SvMaterialMotionTracks) == 76 && offsetof(SvMaterialMotionTracks, end) == 20 &&
              offsetof(SvMaterialMotionTracks, meshCount) == 32 &&
              offsetof(SvMaterialMotionTracks, meshes) == 48 &&
              offsetof(SvMaterialMotionTracks, materialSets) == 64 &&
              offsetof(SvMaterialMotionTracks, matrixSets) == 72);

struct SvMaterialMotionWork {
    int32_t materials;
    int32_t layers;
    guest::GuestPtr<SvMaterialEntry> entries;
    guest::GuestPtr<SvMaterial> materialCopies;
    guest::GuestPtr<SvMaterialLayer> layerCopies;
    guest::GuestPtr<SvMatrix> matrices;
    int32_t firstMaterial[3];
    int32_t firstLayer[3];
    guest::GuestPtr<int16_t> index[3];  // per list, the first material index of each mesh
    uint32_t reserved;
};
static_assert(sizeof(SvMaterialMotionWork) == 64);

// align16(meshes x 6) + 64 + materials x 192 + layers x 128 over the three lists.
uint32_t SvMaterialMotionWorkSize(const SvMeshRecord* meshes, int meshCount);
// Fills the work (16-byte aligned guest memory of the size above). Returns 1.
int SvMaterialMotionBindWork(SvMaterialMotionWork* work, const SvMeshRecord* meshes, int meshCount);
// The entries of list k of a mesh in the instance's copies (null outside the work).
const SvMaterialEntry* SvMaterialMotionEntries(const SvMaterialMotionWork* work, int list,
                                               int mesh);
// 1 when every track, index list and channel set the data names lies inside the chunk.
int SvMaterialMotionCheck(const SvMaterialMotionTracks* data, const SvChunkHeader* chunk);
// The tracks at t into the copies; materials and layers the motion does not name keep their
// values. Returns 0.
int SvMaterialMotionEval(SvMaterialMotionWork* work, int meshCount,
                         const SvMaterialMotionTracks* motion, float t);
