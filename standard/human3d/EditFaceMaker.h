#pragma once
// EditFaceMaker: builds an edit player's face from its 52-byte face parameter block: the head
// model deformed by 27 shape sliders, a 128x128 face texture composed of part images, and in
// full mode the models of the chosen hair style and glasses. FaceParams: the block, kept in the
// edit player's record.
// Module of the 3D presentation.
#include <cstddef>
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/wqMotion.h"

class FileBase;
struct WqObject;
struct WqNodeSet;

struct FaceParams {
    int32_t hairStyle;
    int32_t hairColour;
    uint8_t glasses;
    uint8_t skinTone;
    uint8_t baseFace;
    uint8_t pairImages;
    uint8_t pairColour;
    int8_t pairSpacing;
    int8_t pairTilt;
    uint8_t partA;
    uint8_t cornerColour;
    uint8_t cornerImage;
    uint8_t partB;
    uint8_t partC;
    uint8_t partD;
    uint8_t partDColour;
    uint8_t partE;
    uint8_t partEColour;
    int8_t pairHeight;
    int8_t sliders[27];
};
static_assert(sizeof(FaceParams) == 52);
static_assert(offsetof(FaceParams, glasses) == 8);
static_assert(offsetof(FaceParams, cornerImage) == 17);
static_assert(offsetof(FaceParams, pairHeight) == 24);
static_assert(offsetof(FaceParams, sliders) == 25);

// Every field brought into its range (the setters' replacements; hair style 0-126, corner
// image 0-2).
void FaceParamsBound(FaceParams* p);

class EditFaceMaker {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kFaceParamBytes = 52;
    static constexpr uint32_t kFaceImageBytes = 15808;
    static constexpr uint32_t kFaceTextureBytes = 32800;
    static constexpr int32_t kHairStyles = 127;
    static constexpr int32_t kGlasses = 10;
    static constexpr int32_t kSliders = 27;
    static constexpr int32_t kShapeNodes = 32;
    static constexpr int32_t kCanvas = 128;

    EditFaceMaker() = default;
    virtual ~EditFaceMaker() { Term(); }

    // Mode 0 full (hair and glasses files too), 1 the face only.
    void Init(CHeap* heap, int32_t mode);
    // Files loaded; builds the face the first time.
    bool IsReady();
    void Term();

    // A stored block: every field is bounded as its setter bounds it.
    void SetFaceParams(const uint8_t* block);
    void GetFaceParams(uint8_t* out) const;
    const FaceParams& Params() const { return params_; }

    void SetHairStyle(int32_t v) { params_.hairStyle = v >= 0 && v < kHairStyles ? v : 0; }
    void SetHairColour(int32_t v) { params_.hairColour = v; }
    void SetGlasses(uint8_t v) { params_.glasses = v > 10 ? 0 : v; }
    void SetSkinTone(uint8_t v);
    void SetBaseFace(uint8_t v);
    void SetPairImages(uint8_t v);
    void SetPairColour(uint8_t v);
    void SetPairSpacing(int8_t v);
    void SetPairTilt(int8_t v);
    void SetPairHeight(int8_t v);
    void SetPartA(uint8_t v);
    void SetCornerColour(uint8_t v);
    void SetPartB(uint8_t v);
    void SetPartC(uint8_t v);
    void SetPartD(uint8_t v);
    void SetPartDColour(uint8_t v);
    void SetPartE(uint8_t v);
    void SetPartEColour(uint8_t v);
    void SetSlider(int32_t k, int8_t v);

    // Rebuilds a dirty face texture and deforms the head; 0 before the face is built.
    int32_t ApplyShape();
    // The head model with its deformed vertices in its unbound form (offsets again), in the face
    // model buffer; the buffer unchanged (zero at first) before the face is built.
    const uint8_t* BuildFaceImage();
    // The 128x128 16-bit face texture image (32,800 bytes); null before Init.
    const uint8_t* FaceTextureImage() const { return textureImage_; }

    const WqObject* GetHairModel() const;
    const TextureTable* GetHairTextures();
    bool HasGlasses() const { return mode_ == 0 && params_.glasses >= 1 && params_.glasses <= 10; }
    const WqObject* GetGlassesModel() const;
    const TextureTable* GetGlassesTextures();
    const WqObject* HeadModel() const { return headModel_; }
    const WqObject* HeadShape() const { return headShape_; }
    const TextureTable* FaceTextures() const { return faceTable_; }

    // Composes the face texture from the face pack (file 32) of `size` bytes; false when the
    // pack is not a whole pack or the maker has no buffers.
    bool ComposeFaceTexture(const void* pack, uint32_t size);
    // Slider weights on the source poses into the working poses.
    static void DeformPoses(const FaceParams& p, const WqPose* source, WqPose* working,
                            int32_t count);
    // Entry of file 36 for glasses choice 1-10 (-1 for none).
    static int32_t GlassesEntry(int32_t choice);
    // The compiled-in directory of file 37 (offset of hair style i) and its total size.
    static uint32_t HairEntryOffset(int32_t i);
    static constexpr uint32_t kHairFileBytes = 4197040;
    static constexpr uint32_t kGlassesEntryBytes = 6416;
    static constexpr uint32_t kGlassesFileBytes = 70576;

    // Canvas compositing (RGBA, 128x128): indexed pixels through a palette of `colours` entries.
    static void BlitIndexed(uint8_t* canvas, const uint8_t* index, const uint8_t* palette,
                            uint32_t colours, int32_t w, int32_t h, int32_t x0, int32_t y0);
    static void BlitRotated(uint8_t* canvas, const uint8_t* index, const uint8_t* palette,
                            uint32_t colours, int32_t w, int32_t h, int32_t x0, int32_t y0,
                            int32_t degrees);
    // One canvas pixel as 16-bit colour (5 red, 6 green, 5 blue bits).
    static uint16_t Rgb565(const uint8_t* rgba);

    bool Active() const { return heap_ != nullptr; }
    int32_t Mode() const { return mode_; }
    const FileBase* File(int32_t id) const;
    const uint8_t* Canvas() const { return canvas_; }
    const WqPose* WorkingPoses() const { return working_; }

  private:
    void BuildFace();
    void BindPieces();
    void DeformHead();
    // The head shape's meshes skinned by the node matrices into the head model's vertices.
    void SkinHead();
    void FreeAll();

    FileBase* faceFile_ = nullptr;
    FileBase* hairFile_ = nullptr;
    FileBase* glassesFile_ = nullptr;
    CHeap* heap_ = nullptr;
    int32_t built_ = 0;
    uint8_t* faceModel_ = nullptr;
    const WqObject* headShape_ = nullptr;
    const WqObject* headModel_ = nullptr;
    // Entries 0 and 1 of the face file (head shape, head model) and their sizes.
    const uint8_t* shapeEntry_ = nullptr;
    uint32_t shapeEntryBytes_ = 0;
    uint8_t* modelEntry_ = nullptr;
    uint32_t modelEntryBytes_ = 0;
    TextureTable* faceTable_ = nullptr;
    Texture faceTexture_;
    int32_t faceTextureId_ = -1;
    const WqObject* hairModels_[kHairStyles] = {};
    const WqObject* glassesModels_[kGlasses + 1] = {};
    // The texture of the chosen hair style and glasses, registered when asked for.
    struct PieceTexture {
        Texture texture;
        TextureTable* table = nullptr;
        int32_t id = -1;
        int32_t piece = -1;
    };
    const TextureTable* PieceTextures(PieceTexture& t, const FileBase* file, uint32_t offset,
                                      uint32_t size, int32_t piece);
    void ReleasePiece(PieceTexture& t);
    PieceTexture hairTexture_;
    PieceTexture glassesTexture_;
    uint8_t* textureImage_ = nullptr;
    uint8_t* canvas_ = nullptr;
    uint16_t* buffer16_ = nullptr;
    uint8_t* indexScratch_ = nullptr;
    uint8_t* shapeBuffer_ = nullptr;
    WqPose* source_ = nullptr;
    WqPose* working_ = nullptr;
    WqMatrix* matrices_ = nullptr;
    int32_t shapeNodes_ = 0;
    int32_t dirty_ = 0;
    FaceParams params_ = {};
    int32_t mode_ = 1;
};
