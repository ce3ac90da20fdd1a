#pragma once
// The multi-part model reader of the model layer over an MLX archive: a "YQCA" container whose
// section 0, entry 0 is the header ("MLX0", "MLX1" or "MLD0") naming the section of every part
// kind. Opening prepares the archive (relocation, once), gives each present part kind its
// section number and keeps the entry count of each.
//
// Loading makes one part object per step: models, node motions, morph motions, cameras, camera
// motions, screens and screen motions, and the kinds whose maker a higher layer registered
// (sprites); then the textures through the texture layer's makers (full form: texture surfaces from
// the images of the binding records, shared by name, and one texture per texture group; short form:
// one texture per entry), then it serves the embedded files. The other kinds (shadows, material
// motions, light motions) are not made here yet: a set that holds any is reported once, and their
// getters answer null.
#include <cstdint>

struct SvChunkHeader;
class SvObject;
class YqHeap;

class wj_multimodel {
  public:
    static constexpr uint32_t kFailed = 1u << 30;
    // Forms.
    static constexpr uint8_t kFormShort = 0;  // "MLD0"
    static constexpr uint8_t kFormMlx0 = 1;
    static constexpr uint8_t kFormMlx1 = 2;
    // Part kinds, in the order of the kept counts.
    enum Part {
        kModels,
        kMotions,
        kShadows,
        kMorphMotions,
        kMaterialMotions,
        kCameras,
        kCameraMotions,
        kScreens,
        kScreenMotions,
        kLights,
        kLightMotions,
        kSprites,
        kTextures,
        kFiles,
        kPartKinds,
        kTextureBindings = kPartKinds,
        kTextureImages,
    };

    char tag[4];
    uint32_t flags = 0;
    uint32_t spare[2] = {};

    explicit wj_multimodel(YqHeap* heap = nullptr);
    virtual ~wj_multimodel();
    wj_multimodel(const wj_multimodel&) = delete;
    wj_multimodel& operator=(const wj_multimodel&) = delete;

    // The maker of a part kind's objects for kinds this layer cannot make (null: not made).
    using PartMaker = SvObject* (*)(SvChunkHeader* chunk);
    static void SetPartMaker(int kind, PartMaker maker);

    // The texture layer's makers: a texture surface from an image entry, a texture from n
    // surfaces, and a texture from a texture entry (short form). Each gives null on failure.
    struct TextureMakers {
        SvObject* (*surfaceFromImage)(SvChunkHeader* image);
        SvObject* (*textureFromSurfaces)(int n, SvObject* const* surfaces);
        SvObject* (*textureFromEntry)(SvChunkHeader* entry);
    };
    static void SetTextureMakers(const TextureMakers* makers);

    // Resets the load step; the archive is read only when none is held yet. 1/0.
    int Open(SvChunkHeader* archive, SvChunkHeader* second, int copyFiles);
    int OpenArchive(SvChunkHeader* archive, SvChunkHeader* second);
    int IsLoaded() const { return shortHeader_ || fullHeader_; }
    // One step of loading: 1 finished (failed when the failed bit is set), 0 call again.
    int LoadStep();
    bool IsFailed() const { return (flags & kFailed) != 0; }
    int IsPrepared() const { return prepared_; }

    uint8_t GetForm() const { return form_; }
    // The archive section of a part kind (-1 absent).
    int32_t GetSection(int part) const;
    uint16_t GetCount(int part) const;
    uint16_t GetImageCount() const { return imageCount_; }
    uint16_t GetFileCount() const { return counts_[kFiles]; }
    // Embedded file i (an index outside the files gives file 0); null without files or before
    // they are loaded.
    SvChunkHeader* GetFile(int i) const;
    // Frees copy i (when files are copied) and forgets file i.
    void ReleaseFile(int i);
    // Part object i of a kind before the textures (an index outside the kind gives object 0);
    // null when not loaded, when the kind is empty or is not made.
    SvObject* GetPart(int kind, int i) const;
    // Texture i; texture (model count + i) for sprite i; the last texture (texture 0 without
    // models). An index outside the textures gives texture 0; null before loading or without
    // textures.
    SvObject* GetTexture(int i) const;
    SvObject* GetSpriteTexture(int i) const;
    SvObject* GetLastTexture() const;
    // The surface shared by binding record i and its registry reference count (full form).
    SvObject* GetBindingSurface(int i, uint32_t* references = nullptr) const;

    struct SurfaceNode;

  private:
    bool bindingPass();
    bool texturePass();
    bool registryAdd(uint32_t record);
    void freeTextures();
    bool assign(uint32_t* header, bool full, int level, bool images);
    void loadFiles();
    void freeFiles();
    void freeParts();

    SvChunkHeader* archive_ = nullptr;
    uint32_t* shortHeader_ = nullptr;
    uint32_t* fullHeader_ = nullptr;
    uint16_t counts_[kPartKinds] = {};
    SvChunkHeader** files_ = nullptr;
    int32_t prepared_ = 0;
    int32_t copyFiles_ = 0;
    YqHeap* heap_ = nullptr;
    uint8_t form_ = 0;
    uint16_t imageCount_ = 0;
    SvChunkHeader* second_ = nullptr;
    uint32_t loadStep_ = 0;
    bool reported_ = false;
    SvObject** parts_[kTextures] = {};
    uint16_t partIndex_ = 0;
    SvObject** textures_ = nullptr;
    // Per binding record: its name (in the archive) and the surface it holds.
    uint16_t bindingCount_ = 0;
    const char** bindingNames_ = nullptr;
    SvObject** bindingSurfaces_ = nullptr;
    SurfaceNode* registry_ = nullptr;
};
