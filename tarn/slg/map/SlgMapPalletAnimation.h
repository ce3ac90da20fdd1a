#pragma once
// Palette animation of a map texture: up to four CLUTs of one texture are its frames; each
// animated palette of the texture blends two frames by a moving phase, written into one of two
// CLUT object sets that take turns every frame.
#include <cstddef>
#include <cstdint>
#include <vector>

class SvClutSurface;
class SvTexture;

class SlgMapPalletAnimationBase {
  public:
    static constexpr uint32_t kNotLive = 0x80000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kReady = 0x20000000u;
    static constexpr uint32_t kSetFlag = 0x8000u;
    static constexpr uint32_t kWaiting = 0x4000u;
    static constexpr uint32_t kRandomStart = 0x2000u;
    static constexpr uint32_t kParameters = 0x1000u;
    static constexpr uint32_t kPaused = 0x800u;
    static constexpr uint32_t kRequested = 0x80u;
    static constexpr uint32_t kOwnCopy = 0x40u;
    static constexpr int kMaxPalettes = 8;
    static constexpr int kMaxFrames = 4;

    SlgMapPalletAnimationBase();
    virtual ~SlgMapPalletAnimationBase();
    SlgMapPalletAnimationBase(const SlgMapPalletAnimationBase&) = delete;
    SlgMapPalletAnimationBase& operator=(const SlgMapPalletAnimationBase&) = delete;

    virtual void Step() {}
    virtual void Hook() {}

    void SetParameters(int32_t mode, float speed);
    void Update();
    void Apply();

    // Frames from the CLUTs (2..4, one colour count and format); false when they cannot be
    // made. The CLUT object sets are made over `palettes` palettes either way.
    bool MakeFrames(const SvClutSurface* const* cluts, int32_t count);
    void MakeClutSets(int32_t palettes);
    void SetTexture(SvTexture* texture) { texture_ = texture; }

    // Blend of frames a and b (`count` colours of `format`) with weight t into out.
    static void Blend(uint32_t format, const void* a, const void* b, float t, uint32_t count,
                      void* out);
    static uint32_t BytesPerColour(uint32_t format);

    uint32_t GetTag() const { return tag_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    int32_t GetFrameCount() const { return frames_; }
    int32_t GetPaletteCount() const { return palettes_; }
    float GetPhase(int i) const { return state_[i].phase; }
    int32_t GetFrom(int i) const { return state_[i].from; }
    int32_t GetTo(int i) const { return state_[i].to; }
    bool IsBackward(int i) const { return state_[i].backward; }
    // Test and owner access to a palette's position.
    void SetPosition(int i, float phase, int32_t from, int32_t to, bool backward);
    SvClutSurface* GetClut(int set, int i) const { return sets_[set & 1][i]; }

  protected:
    uint32_t tag_;
    uint32_t flags_ = 0;
    SvTexture* texture_ = nullptr;
    int32_t palettes_ = 0;

  private:
    struct Palette {
        float phase = 0.0f;
        uint8_t from = 0, to = 1;
        bool backward = false;
    };
    void freeClutSets();
    void advance(Palette& p) const;
    const uint8_t* frame(int i) const { return buffer_.data() + size_t(i) * frameBytes_; }

    SvClutSurface* sets_[2][kMaxPalettes] = {};
    int32_t frames_ = 0;
    uint32_t colours_ = 0;
    uint32_t format_ = 0;
    uint32_t frameBytes_ = 0;
    std::vector<uint8_t> buffer_;
    Palette state_[kMaxPalettes];
    float speed_ = 0.0f;
    int32_t mode_ = 0;
};

// Loads a texture and its CLUTs through the resource server. The id block: entries 0-3 CLUT
// ids (zeros skipped), entry 4 the texture id, a non-zero entry 5 asks for an own texture copy.
class SlgMapPalletAnimationSimple : public SlgMapPalletAnimationBase {
  public:
    explicit SlgMapPalletAnimationSimple(const uint64_t* ids);
    ~SlgMapPalletAnimationSimple() override;

    void Step() override;
    int32_t GetState() const { return state_; }
    // The texture draws take: the own copy, else the resource's.
    SvTexture* GetTexture() const { return texture_; }
    // The build from loaded objects (the load's last step).
    void Build(SvTexture* texture, const SvClutSurface* const* cluts, int32_t count);

  private:
    bool check() const;
    uint64_t textureId_ = 0;
    uint64_t clutIds_[4] = {};
    int32_t clutCount_ = 0;
    int32_t state_ = 0;
    SvTexture* copy_ = nullptr;
};
