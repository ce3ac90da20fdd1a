/*
 * Builds an editable face from pack files: a 128 x 128 texture composed of indexed images, and a
 * head mesh deformed by sliders. Init starts the loading and allocates the buffers; IsReady is
 * then polled, and its first success builds the face. Setters change the parameters, and
 * ApplyShape brings texture and head up to date with them. Deformed vertices go into the loaded
 * face file itself, from which BuildFaceImage makes the copy it hands out. Model pointers refer
 * into the loaded files, so they end with Term.
 */
#include "standard/human3d/EditFaceMaker.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TextureImage.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqMath.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqTexture.h"

namespace {

constexpr int32_t kFaceFile = 32;
constexpr int32_t kGlassesFile = 36;
constexpr int32_t kHairFile = 37;
constexpr uint32_t kTextureImageAlloc = 65568;
// Shared by three arrays laid end to end: rest poses, working poses and node matrices. BuildFace
// refuses a head with more than kShapeNodes nodes to stay inside it.
constexpr uint32_t kShapeBytes = 5120;
constexpr int32_t kSize = EditFaceMaker::kCanvas;

// The flag belongs to the calling function, so one logged message also silences that function's
// other messages.
void LogOnce(bool& logged, const char* text) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "face maker: %s\n", text);
    }
}

// The maximum is inclusive, and a value above it is replaced, not clamped: Below(12, 10, 1) gives
// 1.
uint8_t Below(uint8_t v, uint8_t max, uint8_t other) {
    return v > max ? other : v;
}

// A value out of bounds falls back to the neutral 0, not to the nearest bound: Within(25, 20)
// gives 0.
int8_t Within(int8_t v, int8_t bound) {
    return v < -bound || v > bound ? 0 : v;
}

// One pose component that a slider moves; a factor of -1 makes it move against the slider.
struct ShapeEntry {
    int16_t node;
    int16_t component;  // 0-2 translation x, y, z; 3-5 scale x, y, z
    float factor;
};
// The range is the change at slider value 20, before the entry's factor. Only the first `count`
// entries are used.
struct ShapeSlider {
    float range;
    int32_t count;
    ShapeEntry entries[6];
};
constexpr int16_t TX = 0, TY = 1, TZ = 2, SX = 3, SY = 4, SZ = 5;
// Rows are in the order of FaceParams::sliders. Opposite factors mirror a pair: in the row for TX
// of nodes 9 and 12, slider 20 adds 0.03 to one and takes 0.03 from the other. Rows may share a
// component, and their changes then add up, as for SY of nodes 9 and 12.
const ShapeSlider kFaceShapeTable[EditFaceMaker::kSliders] = {
    {0.2f, 1, {{4, SX, 1}}},
    {0.15f, 1, {{4, TY, 1}}},
    {0.3f, 1, {{16, SX, 1}}},
    {0.07f, 1, {{16, TY, -1}}},
    {0.125f, 1, {{16, TZ, 1}}},
    {0.07f, 2, {{15, SX, 1}, {15, TZ, 1}}},
    {0.1f, 2, {{6, SX, 1}, {6, SY, 1}}},
    {0.045f, 1, {{6, TY, 1}}},
    {0.08f, 1, {{17, TZ, 1}}},
    {0.035f, 2, {{9, TY, 1}, {12, TY, 1}}},
    {0.03f, 2, {{9, TX, 1}, {12, TX, -1}}},
    {0.03f, 2, {{9, TZ, 1}, {12, TZ, 1}}},
    {0.1f, 4, {{9, SX, 1}, {9, SY, 1}, {12, SX, 1}, {12, SY, 1}}},
    {0.1f, 2, {{9, SY, 1}, {12, SY, 1}}},
    {0.05f, 4, {{10, TY, 1}, {11, TY, -1}, {13, TY, 1}, {14, TY, -1}}},
    {0.05f, 1, {{20, TY, 1}}},
    {0.2f, 3, {{20, SX, 1}, {20, SY, 1}, {20, SZ, 1}}},
    {0.05f, 1, {{21, TZ, 1}}},
    {0.2f, 1, {{22, SX, 1}}},
    {0.04f, 1, {{18, TY, 1}}},
    {0.04f, 1, {{19, TY, 1}}},
    {0.15f, 1, {{18, SX, 1}}},
    {0.05f, 1, {{18, TZ, 1}}},
    {0.3f, 6, {{24, SX, 1}, {24, SY, 1}, {24, SZ, 1}, {27, SX, 1}, {27, SY, 1}, {27, SZ, 1}}},
    {0.1f, 2, {{25, TY, 1}, {28, TY, 1}}},
    {0.08f, 2, {{26, TX, 1}, {29, TX, -1}}},
    {0.5f, 1, {{18, SY, 1}}},
};

// An entry of a checked pack, with its size.
const uint8_t* PackEntry(const void* pack, uint32_t i, uint32_t* size) {
    // The pack must have passed DataPack::Check before this reads its count. An index past the end
    // gives null and size 0, which the callers take as a missing entry.
    if (i >= DataPack::GetCount(pack)) {
        *size = 0;
        return nullptr;
    }
    const int32_t n = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
    *size = n > 0 ? static_cast<uint32_t>(n) : 0;
    return DataPack::GetEntry(pack, i);
}

// A model entry's extent: every record the skinning reads or writes must lie inside it, at its
// alignment.
struct Region {
    // A host pointer, while the addresses stored in the records are guest addresses; At converts
    // between the two.
    const uint8_t* base;
    uint32_t size;
    template <typename T>
    T* At(uint32_t address, uint32_t count = 1) const {
        // Address 0 is the null pointer of the records.
        if (base == nullptr || address == 0 || address % alignof(T) != 0) {
            return nullptr;
        }
        const uint32_t start = guest::toGuest(base);
        // Widened to 64 bits so that a huge count taken from the file cannot wrap to a small size.
        const uint64_t bytes = static_cast<uint64_t>(sizeof(T)) * count;
        // Testing bytes <= size first keeps size - bytes from wrapping, and comparing offsets
        // avoids the sum address + bytes. In a region of 100 bytes, a 24-byte record may start at
        // offset 76 at the latest.
        return address >= start && bytes <= size && address - start <= size - bytes
                   ? static_cast<T*>(guest::toHost(address))
                   : nullptr;
    }
};

// The node records of a head shape lie inside its entry, each node's parent comes before it
// and no node is a joint-chain member (whose links the matrices would follow further).
bool ShapeNodesFit(const Region& r, const WqNodeSet* set) {
    const auto* nodes = r.At<WqNode>(set->nodes, static_cast<uint32_t>(set->nodeCount));
    if (nodes == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < set->nodeCount; ++i) {
        // A parent of -1 means none. Since a parent index must be below the node's own, following
        // parents always ends.
        if (nodes[i].parent < -1 || nodes[i].parent >= i ||
            (nodes[i].flags & kWqNodeChainMask) != 0) {
            return false;
        }
    }
    return true;
}

// Mesh `index` of an object, counted through its subobjects; null past the last or outside the
// region.
const WqMesh* MeshAt(const Region& r, const WqObject* o, int32_t index) {
    // Walks the subobjects, taking each one's mesh count off the index. With counts 2 and 3, index
    // 3 becomes 1 in the second subobject. A negative count is treated as no meshes, so it cannot
    // push the index up.
    const auto* subs = r.At<WqSubObject>(
        o->subObjects, static_cast<uint32_t>(o->subObjectCount > 0 ? o->subObjectCount : 0));
    for (int32_t s = 0; subs != nullptr && s < o->subObjectCount; ++s) {
        const int32_t n = subs[s].meshCount;
        if (index < n) {
            const auto* meshes = r.At<WqMesh>(subs[s].meshes, static_cast<uint32_t>(n));
            return meshes != nullptr ? &meshes[index] : nullptr;
        }
        index -= n > 0 ? n : 0;
    }
    return nullptr;
}

// The vertex list of a mesh and its vertex count (the sum of its strips); null outside the
// region.
const WqVertexList* VertexListOf(const Region& r, const WqObject* o, const WqMesh& m,
                                 uint32_t* count) {
    if (m.vertexList < 0 || m.vertexList >= o->vertexListCount) {
        return nullptr;
    }
    // Only the part of the table up to the wanted entry has to lie in the region, hence the index
    // plus one.
    const auto* table = r.At<WqTableEntry>(o->vertexLists, static_cast<uint32_t>(m.vertexList) + 1);
    const WqVertexList* vl =
        table != nullptr ? r.At<WqVertexList>(table[m.vertexList].record) : nullptr;
    const uint16_t* strips = vl != nullptr ? r.At<uint16_t>(vl->strips, vl->stripCount) : nullptr;
    if (strips == nullptr) {
        return nullptr;
    }
    *count = 0;
    // The strips hold only vertex counts here, so their sum is the number of vertices in the list.
    for (uint32_t k = 0; k < vl->stripCount; ++k) {
        *count += strips[k];
    }
    return vl;
}

// An 8-bit indexed image entry unswizzled into `out` (at most 128 x 128); false when the entry
// holds no such image.
bool IndexImage(const void* pack, uint32_t i, uint8_t* out, int32_t* w, int32_t* h) {
    uint32_t size = 0;
    const uint8_t* e = PackEntry(pack, i, &size);
    // The size test comes first because the image calls read the header. 4-bit images are refused,
    // since the code below counts one byte per pixel.
    if (e == nullptr || size < kTextureImageHeaderSize || !TextureImageIsValid(e) ||
        TextureImageKind(e) == kTextureKindIndex4 ||
        TextureImageIndexPixels(const_cast<uint8_t*>(e)) == nullptr) {
        return false;
    }
    *w = static_cast<int32_t>(TextureImageWidth(e));
    *h = static_cast<int32_t>(TextureImageHeight(e));
    const uint32_t bytes = static_cast<uint32_t>(*w) * static_cast<uint32_t>(*h);
    const uint8_t* pixels = TextureImageIndexPixels(const_cast<uint8_t*>(e));
    const auto at = static_cast<uint32_t>(pixels - e);
    // Swizzled data comes in blocks of 16 bytes by 8 rows, so other sizes cannot be unswizzled.
    // The limit of kSize also keeps the result within the caller's scratch buffer. Width and
    // height may already be written when this returns false, so callers use them only on true.
    if (*w <= 0 || *h <= 0 || *w > kSize || *h > kSize || *w % 16 != 0 || *h % 8 != 0 ||
        at > size || bytes > size - at) {
        return false;
    }
    TextureUnswizzle8(out, pixels, static_cast<uint32_t>(*w), static_cast<uint32_t>(*h));
    return true;
}

// Colours of a palette entry (they start 16 bytes in).
const uint8_t* PaletteColours(const void* pack, uint32_t i, uint32_t* colours) {
    uint32_t size = 0;
    const uint8_t* e = PackEntry(pack, i, &size);
    *colours = e != nullptr && size > 16 ? (size - 16) / 4 : 0;
    // An 8-bit index reaches 256 colours at most. An entry of 80 bytes holds (80 - 16) / 4 = 16
    // colours.
    if (*colours > 256) {
        *colours = 256;
    }
    return *colours > 0 ? e + 16 : nullptr;
}

// Lays colour c over canvas pixel t. An empty target takes the colour with its alpha; otherwise
// the two are mixed by c's alpha and the pixel becomes opaque. Over a value of 100, a value of 200
// with alpha 128 gives (200 * 128 + 100 * 127) / 255 = 150.
void Blend(uint8_t* t, const uint8_t* c) {
    if (t[3] == 0) {
        std::memcpy(t, c, 4);
        return;
    }
    const uint32_t a = c[3];
    for (int k = 0; k < 3; ++k) {
        t[k] = static_cast<uint8_t>((c[k] * a + t[k] * (255 - a)) / 255);
    }
    t[3] = 255;
}

const uint8_t kClear[4] = {0, 0, 0, 0};

// An index past the palette gives transparent black. With a null palette the count is 0, so the
// pointer is never read.
const uint8_t* Colour(const uint8_t* palette, uint32_t colours, uint8_t index) {
    return index < colours ? palette + 4u * index : kClear;
}

}  // namespace

// Repairs a whole block in place, with the same limits as the single setters. Each bad field falls
// back on its own and the rest are kept. hairColour is not bounded here; GetHairTextures tests it
// before use.
void FaceParamsBound(FaceParams* p) {
    if (p->hairStyle < 0 || p->hairStyle >= EditFaceMaker::kHairStyles) {
        p->hairStyle = 0;
    }
    p->glasses = Below(p->glasses, 10, 0);
    // The value 8 passes, but ComposeFaceTexture draws it with the same palette as 0.
    p->skinTone = Below(p->skinTone, 8, 0);
    p->baseFace = Below(p->baseFace, 9, 0);
    // 0 is allowed and draws no pair; only a value above 10 falls back to 1.
    p->pairImages = Below(p->pairImages, 10, 1);
    p->pairColour = Below(p->pairColour, 13, 0);
    p->pairSpacing = Within(p->pairSpacing, 3);
    p->pairTilt = Within(p->pairTilt, 15);
    p->partA = Below(p->partA, 9, 0);
    p->cornerColour = Below(p->cornerColour, 11, 0);
    p->cornerImage = Below(p->cornerImage, 2, 0);
    p->partB = Below(p->partB, 9, 0);
    p->partC = Below(p->partC, 9, 0);
    p->partD = Below(p->partD, 10, 0);
    p->partDColour = Below(p->partDColour, 13, 0);
    p->partE = Below(p->partE, 10, 0);
    p->partEColour = Below(p->partEColour, 13, 0);
    p->pairHeight = Within(p->pairHeight, 3);
    for (int8_t& s : p->sliders) {
        s = Within(s, 20);
    }
}

// Like the other texture setters, this only stores the bounded value and marks the texture as
// stale. Composing waits for ApplyShape, so several changes cost one redraw.
void EditFaceMaker::SetSkinTone(uint8_t v) {
    params_.skinTone = Below(v, 8, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetBaseFace(uint8_t v) {
    params_.baseFace = Below(v, 9, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPairImages(uint8_t v) {
    params_.pairImages = Below(v, 10, 1);
    dirty_ = 1;
}
void EditFaceMaker::SetPairColour(uint8_t v) {
    params_.pairColour = Below(v, 13, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPairSpacing(int8_t v) {
    params_.pairSpacing = Within(v, 3);
    dirty_ = 1;
}
void EditFaceMaker::SetPairTilt(int8_t v) {
    params_.pairTilt = Within(v, 15);
    dirty_ = 1;
}
void EditFaceMaker::SetPairHeight(int8_t v) {
    params_.pairHeight = Within(v, 3);
    dirty_ = 1;
}
void EditFaceMaker::SetPartA(uint8_t v) {
    params_.partA = Below(v, 9, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetCornerColour(uint8_t v) {
    params_.cornerColour = Below(v, 11, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPartB(uint8_t v) {
    params_.partB = Below(v, 9, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPartC(uint8_t v) {
    params_.partC = Below(v, 9, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPartD(uint8_t v) {
    params_.partD = Below(v, 10, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPartDColour(uint8_t v) {
    params_.partDColour = Below(v, 13, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPartE(uint8_t v) {
    params_.partE = Below(v, 10, 0);
    dirty_ = 1;
}
void EditFaceMaker::SetPartEColour(uint8_t v) {
    params_.partEColour = Below(v, 13, 0);
    dirty_ = 1;
}
// Leaves dirty_ alone, because sliders change the head's geometry and not its texture; ApplyShape
// deforms the head on every call. An index outside the table is ignored.
void EditFaceMaker::SetSlider(int32_t k, int8_t v) {
    if (k >= 0 && k < kSliders) {
        params_.sliders[k] = Within(v, 20);
    }
}

// The block must hold at least sizeof(FaceParams) bytes in that struct's layout. Bounding comes
// after the copy, so unchecked values do not reach the table lookups. Null leaves the current face
// unchanged.
void EditFaceMaker::SetFaceParams(const uint8_t* block) {
    if (block == nullptr) {
        return;
    }
    std::memcpy(&params_, block, sizeof params_);
    FaceParamsBound(&params_);
    dirty_ = 1;
}

void EditFaceMaker::GetFaceParams(uint8_t* out) const {
    if (out != nullptr) {
        std::memcpy(out, &params_, sizeof params_);
    }
}

// Choices count from 1, entries from 0, and the last choice breaks the pattern: it uses entry 10
// instead of the one before its number. Any other value, 0 included, gives -1 for no glasses.
int32_t EditFaceMaker::GlassesEntry(int32_t choice) {
    if (choice < 1 || choice > kGlasses) {
        return -1;
    }
    return choice == kGlasses ? 10 : choice - 1;
}

// Start of a hair piece in the hair file; piece 2 starts at 57504. The last start is not a
// multiple of the step, so it needs its own constant. Callers get a piece's length from the next
// piece's start, which means the offsets must stay ascending.
uint32_t EditFaceMaker::HairEntryOffset(int32_t i) {
    // Pieces of 28752 bytes; the last starts at 4173360.
    constexpr uint32_t kStep = 28752;
    constexpr uint32_t kLast = 4173360;
    if (i <= 0) {
        return 0;
    }
    return i >= kHairStyles - 1 ? kLast : static_cast<uint32_t>(i) * kStep;
}

const FileBase* EditFaceMaker::File(int32_t id) const {
    switch (id) {
        case kFaceFile:
            return faceFile_;
        case kGlassesFile:
            return glassesFile_;
        case kHairFile:
            return hairFile_;
        default:
            return nullptr;
    }
}

// Mode 0 also loads hair and glasses; any other value becomes 1, the face alone. Each resource is
// made only if its pointer is null, so a repeated call fills in what failed before and leaks
// nothing. Allocation failures are not reported here; later steps test the pointers.
void EditFaceMaker::Init(CHeap* heap, int32_t mode) {
    if (heap == nullptr) {
        return;
    }
    heap_ = heap;
    mode_ = mode == 0 ? 0 : 1;
    if (faceFile_ == nullptr) {
        faceFile_ = QlvManager::LoadFile(nullptr, kFaceFile, heap, 0);
    }
    if (mode_ == 0 && hairFile_ == nullptr) {
        hairFile_ = QlvManager::LoadFile(nullptr, kHairFile, heap, 0);
    }
    if (mode_ == 0 && glassesFile_ == nullptr) {
        glassesFile_ = QlvManager::LoadFile(nullptr, kGlassesFile, heap, 0);
    }
    HeapScope scope(heap);
    // Alignment 0 selects the plain allocator. The blocks with alignment 16 hold the model, the
    // texture image and the pose and matrix arrays.
    auto zeroed = [](uint32_t n, uint32_t align) {
        void* p = align != 0 ? MemAllocAligned(n, align) : MemAlloc(n);
        if (p != nullptr) {
            std::memset(p, 0, n);
        }
        return static_cast<uint8_t*>(p);
    };
    if (faceModel_ == nullptr) {
        faceModel_ = zeroed(kFaceImageBytes, 16);
    }
    if (textureImage_ == nullptr) {
        textureImage_ = zeroed(kTextureImageAlloc, 16);
        if (textureImage_ != nullptr) {
            // The header is written once here; ComposeFaceTexture later replaces only the pixels
            // behind it.
            TextureImageBuild(textureImage_, kTextureImageAlloc, kSize, kSize, 1,
                              kTextureKindDirect);
        }
    }
    if (canvas_ == nullptr) {
        canvas_ = zeroed(kSize * kSize * 4, 0);
    }
    if (buffer16_ == nullptr) {
        buffer16_ = reinterpret_cast<uint16_t*>(zeroed(kSize * kSize * 2, 0));
    }
    if (indexScratch_ == nullptr) {
        indexScratch_ = zeroed(kSize * kSize, 0);
    }
    if (shapeBuffer_ == nullptr) {
        shapeBuffer_ = zeroed(kShapeBytes, 16);
    }
    // One slot, which BuildFace fills with the face texture.
    if (faceTable_ == nullptr && gTextureManager != nullptr) {
        faceTable_ = gTextureManager->CreateTextureTable(1);
    }
}

// More than a query: the first call that finds the files loaded also builds the face. True means
// that the files are loaded; it is returned as well when BuildFace refused the pack.
bool EditFaceMaker::IsReady() {
    if (heap_ == nullptr || !FileBase::IsLoaded(faceFile_) ||
        (mode_ == 0 && (!FileBase::IsLoaded(hairFile_) || !FileBase::IsLoaded(glassesFile_)))) {
        return false;
    }
    if (built_ == 0) {
        // Set before the build because BuildFace ends in ApplyShape, which returns at once while
        // this is 0. It also means that a refused build is not tried again on every poll.
        built_ = 1;
        BuildFace();
    }
    return true;
}

// Needs the face file loaded. Entry 1 of the pack is the head model and must be there; entry 0 is
// the deformable shape, and without it the face is still built but the sliders move nothing.
void EditFaceMaker::BuildFace() {
    static bool refused = false;
    const void* pack = faceFile_->GetData();
    const uint32_t size =
        static_cast<uint32_t>(faceFile_->GetSize() > 0 ? faceFile_->GetSize() : 0);
    if (pack == nullptr || !DataPack::Check(pack, size) || faceModel_ == nullptr) {
        LogOnce(refused, "file 32 is not a face pack; no face is built");
        return;
    }
    uint32_t modelSize = 0;
    auto* model = const_cast<uint8_t*>(PackEntry(pack, 1, &modelSize));
    uint32_t shapeSize = 0;
    auto* shape = const_cast<uint8_t*>(PackEntry(pack, 0, &shapeSize));
    if (model == nullptr || modelSize > kFaceImageBytes) {
        LogOnce(refused, "the head model does not fit the face model buffer");
        return;
    }
    // Copied before FindObject works on the entry, so the buffer first holds the model's bytes as
    // they were loaded. BuildFaceImage overwrites it later with the current state.
    std::memcpy(faceModel_, model, modelSize);
    modelEntry_ = model;
    modelEntryBytes_ = modelSize;
    shapeEntry_ = shape;
    shapeEntryBytes_ = shapeSize;
    const void* found = nullptr;
    ModelFile::FindObject(&found, model, modelSize);
    headModel_ = static_cast<const WqObject*>(found);
    found = nullptr;
    if (shape != nullptr) {
        ModelFile::FindObject(&found, shape, shapeSize);
    }
    headShape_ = static_cast<const WqObject*>(found);
    // Registered once only. The image buffer stays the same, and later compositions write their
    // pixels into it.
    if (gTextureManager != nullptr && textureImage_ != nullptr && faceTextureId_ < 0) {
        faceTextureId_ =
            gTextureManager->Register(&faceTexture_, textureImage_, kFaceTextureBytes, 4, 1, 0, 0);
        if (faceTextureId_ >= 0 && faceTable_ != nullptr) {
            gTextureManager->CopyTextureObject(faceTable_, 0, faceTextureId_);
        }
    }
    if (mode_ == 0) {
        BindPieces();
    }
    // Stays 0 unless every test below passes, and DeformHead does nothing while it is 0.
    shapeNodes_ = 0;
    if (headShape_ != nullptr && shapeBuffer_ != nullptr) {
        const auto* set = reinterpret_cast<const WqNodeSet*>(headShape_);
        if (set->nodeCount > kShapeNodes) {
            LogOnce(refused, "the head shape has more nodes than the shape buffer holds");
        } else if (set->nodeCount > 0 && !ShapeNodesFit(Region{shape, shapeSize}, set)) {
            LogOnce(refused, "the head shape's nodes leave the face file or link out of order");
        } else if (set->nodeCount > 0) {
            shapeNodes_ = set->nodeCount;
            // Splits shapeBuffer_ by the real node count: rest poses first, then working poses,
            // then matrices. Each array starts where the one before it ends, so the three lines
            // must keep this order.
            source_ = reinterpret_cast<WqPose*>(shapeBuffer_);
            working_ = source_ + shapeNodes_;
            matrices_ = reinterpret_cast<WqMatrix*>(working_ + shapeNodes_);
            wqNodeRestPoseAll(source_, set);
        }
    }
    // Composed here directly, which clears dirty_ on success; ApplyShape then goes on to the head
    // without drawing the texture twice.
    ComposeFaceTexture(pack, size);
    ApplyShape();
}

// Finds the model of each hair style and each pair of glasses in the loaded files. Every piece is
// a pack of its own, with the model as entry 0 and its texture image as entry 1. A piece that
// fails a test stays null, and its getter then returns null. Both files must be loaded, which
// IsReady makes sure of in mode 0.
void EditFaceMaker::BindPieces() {
    auto bind = [](FileBase* file, uint32_t offset, uint32_t bytes) -> const WqObject* {
        auto* data = static_cast<uint8_t*>(file->GetData());
        const uint32_t size = static_cast<uint32_t>(file->GetSize() > 0 ? file->GetSize() : 0);
        // The offset is compared first so that size - offset cannot wrap below zero.
        if (data == nullptr || offset >= size || bytes > size - offset ||
            !DataPack::Check(data + offset, bytes)) {
            return nullptr;
        }
        uint32_t n = 0;
        auto* model = const_cast<uint8_t*>(PackEntry(data + offset, 0, &n));
        const void* found = nullptr;
        if (model != nullptr) {
            ModelFile::FindObject(&found, model, n);
        }
        return static_cast<const WqObject*>(found);
    };
    for (int32_t i = 0; i < kHairStyles; ++i) {
        const uint32_t at = HairEntryOffset(i);
        const uint32_t end = i + 1 < kHairStyles ? HairEntryOffset(i + 1) : kHairFileBytes;
        hairModels_[i] = bind(hairFile_, at, end - at);
    }
    // Choices count from 1; slot 0 stands for no glasses and is not filled.
    for (int32_t c = 1; c <= kGlasses; ++c) {
        glassesModels_[c] =
            bind(glassesFile_, static_cast<uint32_t>(GlassesEntry(c)) * kGlassesEntryBytes,
                 kGlassesEntryBytes);
    }
}

// Draws an image with its top left corner at x0, y0. Clipping is done per pixel, so the corner may
// be negative and the image may run over any edge of the canvas.
void EditFaceMaker::BlitIndexed(uint8_t* canvas, const uint8_t* index, const uint8_t* palette,
                                uint32_t colours, int32_t w, int32_t h, int32_t x0, int32_t y0) {
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t col = 0; col < w; ++col) {
            const int32_t x = x0 + col, y = y0 + row;
            if (x < 0 || x >= kSize || y < 0 || y >= kSize) {
                continue;
            }
            Blend(canvas + 4 * (y * kSize + x), Colour(palette, colours, index[row * w + col]));
        }
    }
}

// Like BlitIndexed, but turned about the image's centre, clockwise for positive degrees since y
// grows downwards. It walks the source pixels and computes where each one lands. At 0 degrees a
// 32-pixel image puts column 20 at x0 + 4 + 16, the same place as the plain blit.
void EditFaceMaker::BlitRotated(uint8_t* canvas, const uint8_t* index, const uint8_t* palette,
                                uint32_t colours, int32_t w, int32_t h, int32_t x0, int32_t y0,
                                int32_t degrees) {
    // The factor is 65536 / 360, so a full turn is 65536 units; 15 degrees give 2730 after
    // truncation.
    const auto angle = static_cast<int32_t>(static_cast<float>(degrees) * 182.04443f);
    const float s = wqSin(angle), c = wqCos(angle);
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t col = 0; col < w; ++col) {
            const auto dx = static_cast<float>(col - w / 2);
            const auto dy = static_cast<float>(row - h / 2);
            const int32_t y =
                y0 + static_cast<int32_t>(dx * s + dy * c + static_cast<float>(h / 2));
            const int32_t x =
                x0 + static_cast<int32_t>(dx * c - dy * s + static_cast<float>(w / 2));
            if (x < 0 || x >= kSize || y < 0 || y >= kSize) {
                continue;
            }
            Blend(canvas + 4 * (y * kSize + x), Colour(palette, colours, index[row * w + col]));
        }
    }
}

// Red goes to the low five bits, green to the middle six and blue to the top five; pure red is 31
// and pure blue 63488. Channels are truncated, not rounded: 128 becomes 15 in five bits. Alpha is
// dropped.
uint16_t EditFaceMaker::Rgb565(const uint8_t* p) {
    const auto r = static_cast<uint32_t>(static_cast<float>(p[0]) * 31.0f / 255.0f);
    const auto g = static_cast<uint32_t>(static_cast<float>(p[1]) * 63.0f / 255.0f);
    const auto b = static_cast<uint32_t>(static_cast<float>(p[2]) * 31.0f / 255.0f);
    return static_cast<uint16_t>(r | g << 5 | b << 11);
}

// Draws the layers from back to front, then converts them to the texture's 16-bit format. The
// order of the calls decides what covers what. Image and palette numbers are entry indexes in the
// face pack. False means nothing was drawn, and dirty_ keeps its value so that the next ApplyShape
// tries again.
bool EditFaceMaker::ComposeFaceTexture(const void* pack, uint32_t size) {
    if (pack == nullptr || !DataPack::Check(pack, size) || canvas_ == nullptr ||
        indexScratch_ == nullptr || buffer16_ == nullptr || textureImage_ == nullptr) {
        return false;
    }
    const FaceParams& p = params_;
    // Skin palettes are entries 113 to 120.
    const uint32_t skin = 113u + (p.skinTone <= 7 ? p.skinTone : 0u);
    // Alpha 0 marks a pixel as untouched, which is how Blend knows to copy instead of mix.
    std::memset(canvas_, 0, kSize * kSize * 4);
    int32_t w = 0, h = 0;
    uint32_t colours = 0;
    // Base face: copied through the skin palette, alpha included.
    const uint8_t* palette = PaletteColours(pack, skin, &colours);
    if (IndexImage(pack, 89u + p.baseFace, indexScratch_, &w, &h)) {
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t col = 0; col < w; ++col) {
                // Rows step by kSize on the canvas but by w in the image, so an image narrower
                // than the canvas still lands correctly.
                std::memcpy(canvas_ + 4 * (row * kSize + col),
                            Colour(palette, colours, indexScratch_[row * w + col]), 4);
            }
        }
    }
    // Each call overwrites indexScratch_, w and h, so a part must be blitted before the next is
    // decoded. A part whose image is missing or invalid is left out and the others are still
    // drawn.
    auto part = [&](uint32_t entry, uint32_t paletteEntry, int32_t x, int32_t y) {
        uint32_t n = 0;
        const uint8_t* pal = PaletteColours(pack, paletteEntry, &n);
        if (IndexImage(pack, entry, indexScratch_, &w, &h)) {
            BlitIndexed(canvas_, indexScratch_, pal, n, w, h, x, y);
        }
    };
    part(79u + p.partA, skin, 10, 32);
    part(69u + p.partB, skin, 26, 20);
    part(59u + p.partC, skin, 26, 68);
    // 0 means the part is not drawn. The test matters because 48 + 0 would be an image of the
    // partE range, 39 to 48. Choice 3 in colour 5 takes image 51 and palette 104.
    if (p.partD >= 1 && p.partD <= 10) {
        part(48u + p.partD, 99u + p.partDColour, 10, 64);
    }
    // Without the test, choice 0 would take entry 38, the last image of the pair's second set.
    if (p.partE >= 1 && p.partE <= 10) {
        part(38u + p.partE, 99u + p.partEColour, 0, 80);
    }
    if (p.pairImages >= 1 && p.pairImages <= 10) {
        uint32_t n = 0;
        const uint8_t* pal = PaletteColours(pack, 99u + p.pairColour, &n);
        // A positive height moves the pair up: 3 gives row 16.
        const int32_t y = 19 - p.pairHeight;
        if (IndexImage(pack, 18u + p.pairImages, indexScratch_, &w, &h)) {
            // The two images mirror each other. Spacing 3 puts them at x 45 and 7 instead of 42
            // and 10, and the tilt is negated for the second, so both lean symmetrically.
            BlitRotated(canvas_, indexScratch_, pal, n, w, h, 42 + p.pairSpacing, y, p.pairTilt);
        }
        if (IndexImage(pack, 28u + p.pairImages, indexScratch_, &w, &h)) {
            BlitRotated(canvas_, indexScratch_, pal, n, w, h, 10 - p.pairSpacing, y, -p.pairTilt);
        }
    }
    part(17, 18, 0, 96);
    // Images are entries 2 to 4 and their palettes 5 to 16. Drawn last, so this covers whatever
    // the earlier layers left in its area.
    part(2u + (p.cornerImage <= 2 ? p.cornerImage : 0u), 5u + p.cornerColour, 0, 0);
    for (int32_t i = 0; i < kSize * kSize; ++i) {
        buffer16_[i] = Rgb565(canvas_ + 4 * i);
    }
    // The pixels go in behind the header, which stays as Init wrote it.
    TextureSwizzle16(textureImage_ + kTextureImageHeaderSize, buffer16_, kSize, kSize);
    dirty_ = 0;
    return true;
}

// Adds the sliders' changes to a fresh copy of the source poses, so repeated calls do not pile up.
// Slider 10 on the first row gives 0.2 * 10 / 20 = 0.1, added to the x scale of node 4. Both
// arrays must hold `count` poses and must not overlap.
void EditFaceMaker::DeformPoses(const FaceParams& p, const WqPose* source, WqPose* working,
                                int32_t count) {
    std::memcpy(working, source, sizeof(WqPose) * static_cast<size_t>(count));
    for (int32_t k = 0; k < kSliders; ++k) {
        const ShapeSlider& s = kFaceShapeTable[k];
        // -R at -20, 0 at 0 and +R at 20, exactly.
        const float weight = s.range * static_cast<float>(p.sliders[k]) / 20.0f;
        for (int32_t e = 0; e < s.count; ++e) {
            const ShapeEntry& en = s.entries[e];
            // A head with fewer nodes than the table names just loses those changes.
            if (en.node < 0 || en.node >= count || en.component < 0 || en.component > 5) {
                continue;
            }
            WqPose& w = working[en.node];
            // Treats x, y and z as three consecutive floats. Component 4 selects the scale, and 4
            // % 3 = 1 its y.
            float* v = en.component < 3 ? &w.translation.x : &w.scale.x;
            v[en.component % 3] += weight * en.factor;
        }
    }
}

// Turns the current sliders into new head vertices: poses, then one matrix per node, then
// skinning. The matrices are built from the working poses with an identity base, so the vertices
// stay in the head's own space.
void EditFaceMaker::DeformHead() {
    if (shapeNodes_ <= 0) {
        return;
    }
    DeformPoses(params_, source_, working_, shapeNodes_);
    const WqMatrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    const auto* set = reinterpret_cast<const WqNodeSet*>(headShape_);
    for (int32_t i = 0; i < shapeNodes_; ++i) {
        wqNodeMatrixFromPoses(&matrices_[i], set, i, working_, &identity);
    }
    SkinHead();
}

// Computes the head model's vertex positions from the shape's records and the node matrices.
// Meshes are paired by their running index, and the loop ends at the first index that either
// object lacks. Input comes from the shape entry and output goes to the model entry, so skinning
// again starts from unchanged records and nothing drifts. A mesh that fails a test is skipped and
// keeps its old positions.
void EditFaceMaker::SkinHead() {
    static bool refused = false;
    if (headShape_ == nullptr || headModel_ == nullptr) {
        return;
    }
    const Region shape{shapeEntry_, shapeEntryBytes_};
    const Region model{modelEntry_, modelEntryBytes_};
    for (int32_t index = 0;; ++index) {
        const WqMesh* from = MeshAt(shape, headShape_, index);
        const WqMesh* to = MeshAt(model, headModel_, index);
        if (from == nullptr || to == nullptr) {
            return;
        }
        uint32_t records = 0;
        uint32_t vertices = 0;
        const WqVertexList* in = VertexListOf(shape, headShape_, *from, &records);
        const WqVertexList* out = VertexListOf(model, headModel_, *to, &vertices);
        // This flag picks the record layout. The short one has a position, two node indexes and
        // one weight in 24 bytes; the long one has its position first and four index and weight
        // pairs from byte 24, 56 bytes in all.
        const bool twoMatrix = (from->unused[0] & 0x400u) != 0;
        const uint32_t recordBytes = twoMatrix ? 24 : 56;
        // The two lists may differ in length; only vertices present in both are written.
        const uint32_t n = records < vertices ? records : vertices;
        if (in == nullptr || out == nullptr || n == 0) {
            continue;
        }
        // The position comes after the four components whose sizes are summed here.
        const uint32_t positionAt =
            uint32_t{out->sizes[0]} + out->sizes[1] + out->sizes[2] + out->sizes[3];
        const auto* src = shape.At<uint8_t>(in->vertices, n * recordBytes);
        // The last vertex needs room only up to the end of its position, not for a full stride.
        auto* dst = const_cast<uint8_t*>(
            model.At<uint8_t>(out->vertices, (n - 1) * out->stride + positionAt + 12));
        // Bits 7 and 8 of a GE vertex type give the position format, and 3 means floats. Any other
        // format would be ruined by the 12 bytes written below.
        if (src == nullptr || dst == nullptr || ((out->vertexType >> 7) & 3) != 3) {
            LogOnce(refused,
                    "a head mesh's records or float positions leave the face file; not skinned");
            continue;
        }
        for (uint32_t v = 0; v < n; ++v, src += recordBytes) {
            float rec[14];
            // The whole record is copied as floats, but the indexes in it are integers and are
            // read again from the source bytes.
            std::memcpy(rec, src, recordBytes);
            int32_t index4[4];
            float weight[4] = {0, 0, 0, 0};
            if (twoMatrix) {
                std::memcpy(&index4[0], src + 12, 4);
                std::memcpy(&index4[1], src + 16, 4);
                weight[0] = rec[5];
                // Only the first weight is stored; the second is what is left to 1, so 0.3 implies
                // 0.7. The unused slots get index -1, which the loop below skips.
                weight[1] = 1.0f - rec[5];
                index4[2] = index4[3] = -1;
            } else {
                for (int k = 0; k < 4; ++k) {
                    std::memcpy(&index4[k], src + 24 + 8 * k, 4);
                    std::memcpy(&weight[k], src + 28 + 8 * k, 4);
                }
            }
            const WqVector p{rec[0], rec[1], rec[2], 1.0f};
            float sum[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                if (index4[k] < 0 || index4[k] >= shapeNodes_) {
                    continue;  // no such node matrix: no influence
                }
                WqVector q;
                // Each influencing node moves the original point by its own matrix, and the
                // results are added by weight.
                wqMatTransformPoint(&q, &matrices_[index4[k]], &p);
                sum[0] += q.x * weight[k];
                sum[1] += q.y * weight[k];
                sum[2] += q.z * weight[k];
            }
            // Copied as bytes because the region test for this pointer does not ask for float
            // alignment.
            std::memcpy(dst + static_cast<size_t>(v) * out->stride + positionAt, sum, 12);
        }
    }
}

// Returns 0 until IsReady has started the build, and 1 afterwards. The texture is redrawn only
// when a setter marked it, while the head is deformed on each call.
int32_t EditFaceMaker::ApplyShape() {
    if (built_ == 0 || faceFile_ == nullptr) {
        return 0;
    }
    if (dirty_ != 0) {
        const uint32_t size =
            static_cast<uint32_t>(faceFile_->GetSize() > 0 ? faceFile_->GetSize() : 0);
        ComposeFaceTexture(faceFile_->GetData(), size);
    }
    DeformHead();
    return 1;
}

// Refreshes faceModel_ from the model entry that SkinHead writes to, so call ApplyShape first for
// changed sliders to show. If the pack or its size does not fit, the buffer is returned with its
// earlier contents; it is null if it was never allocated. The buffer remains this object's and is
// freed by FreeAll.
const uint8_t* EditFaceMaker::BuildFaceImage() {
    if (built_ == 0 || faceModel_ == nullptr || faceFile_ == nullptr) {
        return faceModel_;
    }
    const void* pack = faceFile_->GetData();
    const uint32_t size =
        static_cast<uint32_t>(faceFile_->GetSize() > 0 ? faceFile_->GetSize() : 0);
    if (pack == nullptr || !DataPack::Check(pack, size)) {
        return faceModel_;
    }
    uint32_t modelSize = 0;
    const uint8_t* model = PackEntry(pack, 1, &modelSize);
    if (model != nullptr && modelSize <= kFaceImageBytes) {
        // The copy's pointers become offsets from its region again.
        ModelFile::CopyImage(faceModel_, model, modelSize);
    }
    return faceModel_;
}

// Points into the loaded hair file, so it must not be kept past Term. It is null in face-only mode
// and for a style that BindPieces could not bind.
const WqObject* EditFaceMaker::GetHairModel() const {
    return mode_ == 0 && params_.hairStyle >= 0 && params_.hairStyle < kHairStyles
               ? hairModels_[params_.hairStyle]
               : nullptr;
}

const WqObject* EditFaceMaker::GetGlassesModel() const {
    return HasGlasses() ? glassesModels_[params_.glasses] : nullptr;
}

// Keeps the texture of one piece at a time in t. Asking for the same piece again returns the
// existing table; another piece releases the old one first, so a table from an earlier call is no
// longer valid then. Offset and bytes must describe the same piece as in BindPieces.
const TextureTable* EditFaceMaker::PieceTextures(PieceTexture& t, const FileBase* file,
                                                 uint32_t offset, uint32_t bytes, int32_t piece) {
    if (gTextureManager == nullptr || file == nullptr || built_ == 0) {
        return nullptr;
    }
    if (t.piece == piece && t.table != nullptr) {
        return t.table;
    }
    ReleasePiece(t);
    const auto* data = static_cast<const uint8_t*>(file->GetData());
    const uint32_t size = static_cast<uint32_t>(file->GetSize() > 0 ? file->GetSize() : 0);
    if (data == nullptr || offset >= size || bytes > size - offset ||
        !DataPack::Check(data + offset, bytes)) {
        return nullptr;
    }
    uint32_t n = 0;
    const uint8_t* image = PackEntry(data + offset, 1, &n);
    if (image == nullptr) {
        return nullptr;
    }
    HeapScope scope(heap_);
    // Registering can fail; t then stays as ReleasePiece left it, and the next call tries again.
    t.id = gTextureManager->Register(&t.texture, image, n, 4, 1, 0, 0);
    if (t.id < 0) {
        return nullptr;
    }
    t.table = gTextureManager->CreateTextureTable(1);
    if (t.table != nullptr) {
        gTextureManager->CopyTextureObject(t.table, 0, t.id);
    }
    // Recorded even when the table could not be made. The test at the top also wants a table, so
    // the next call releases the texture and starts over.
    t.piece = piece;
    return t.table;
}

// Ends in the empty state, id and piece at -1 and no table, which PieceTextures relies on. An
// already empty slot passes through unchanged. It uses heap_, so it has to run before Term clears
// that.
void EditFaceMaker::ReleasePiece(PieceTexture& t) {
    if (gTextureManager != nullptr) {
        if (t.id >= 0) {
            gTextureManager->Unregister(t.id);
        }
        if (t.table != nullptr) {
            HeapScope scope(heap_);
            gTextureManager->DestroyTextureTable(t.table);
        }
    }
    t.id = -1;
    t.table = nullptr;
    t.piece = -1;
}

const TextureTable* EditFaceMaker::GetHairTextures() {
    if (GetHairModel() == nullptr) {
        return nullptr;
    }
    const int32_t i = params_.hairStyle;
    const uint32_t at = HairEntryOffset(i);
    const uint32_t end = i + 1 < kHairStyles ? HairEntryOffset(i + 1) : kHairFileBytes;
    const TextureTable* table = PieceTextures(hairTexture_, hairFile_, at, end - at, i);
    if (table != nullptr && gPaletteSlots != nullptr && params_.hairColour >= 0 &&
        params_.hairColour <= 13) {
        // Done on every call, also when the table was already there, so a new hair colour takes
        // effect without loading the texture again.
        gPaletteSlots->BindLarge(TextureTableTexture(table, 0), params_.hairColour);
    }
    return table;
}

const TextureTable* EditFaceMaker::GetGlassesTextures() {
    if (GetGlassesModel() == nullptr) {
        return nullptr;
    }
    // Cannot be -1 here, because a model was found for this choice above.
    const auto entry = static_cast<uint32_t>(GlassesEntry(params_.glasses));
    return PieceTextures(glassesTexture_, glassesFile_, entry * kGlassesEntryBytes,
                         kGlassesEntryBytes, params_.glasses);
}

void EditFaceMaker::FreeAll() {
    FileRelease(faceFile_);
    FileRelease(hairFile_);
    FileRelease(glassesFile_);
    faceFile_ = hairFile_ = glassesFile_ = nullptr;
    ReleasePiece(hairTexture_);
    ReleasePiece(glassesTexture_);
    // The face texture is unregistered before textureImage_, the image it was registered with, is
    // freed below.
    if (gTextureManager != nullptr && faceTextureId_ >= 0) {
        gTextureManager->Unregister(faceTextureId_);
    }
    faceTextureId_ = -1;
    HeapScope scope(heap_);
    for (uint8_t** p : {&textureImage_, &canvas_, &indexScratch_, &faceModel_, &shapeBuffer_}) {
        MemFree(*p);
        *p = nullptr;
    }
    MemFree(buffer16_);
    buffer16_ = nullptr;
    if (faceTable_ != nullptr && gTextureManager != nullptr) {
        gTextureManager->DestroyTextureTable(faceTable_);
    }
    faceTable_ = nullptr;
}

// Returns the object to a state from which Init can start again. heap_ is cleared only after
// FreeAll, which frees under it, and a null heap_ means there is nothing to free.
void EditFaceMaker::Term() {
    if (heap_ != nullptr) {
        FreeAll();
    }
    heap_ = nullptr;
    built_ = 0;
    dirty_ = 0;
    params_ = {};
    mode_ = 1;
    headModel_ = headShape_ = nullptr;
    modelEntry_ = nullptr;
    shapeEntry_ = nullptr;
    modelEntryBytes_ = shapeEntryBytes_ = 0;
    // With 0 nodes DeformHead does not touch source_, working_ and matrices_, which still point
    // into the freed shape buffer.
    shapeNodes_ = 0;
    // These pointed into the files that FreeAll released.
    for (const WqObject*& m : hairModels_) {
        m = nullptr;
    }
    for (const WqObject*& m : glassesModels_) {
        m = nullptr;
    }
}
