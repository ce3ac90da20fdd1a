#pragma once
// A speech balloon frame: 16-pixel tiles of one small texture around a text (three columns,
// rows of quads; the right column mirrored and overlapping by 0.1 to hide the seam), the text
// centred inside it and revealed character by character.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

class SvEnv;
class SvTexture;
class VokTextBox;

class BmTalkBalloonFrame {
  public:
    BmTalkBalloonFrame() = default;
    virtual ~BmTalkBalloonFrame();
    BmTalkBalloonFrame(const BmTalkBalloonFrame&) = delete;
    BmTalkBalloonFrame& operator=(const BmTalkBalloonFrame&) = delete;

    int Setup(uint64_t textureId, int32_t kind, const char* text);
    int Resetup(const char* text);
    void Release();
    virtual int Draw(int batch, const SvMatrix* matrix, int showText, SvEnv* env);

    // The frame around a text of w x h pixels: tile counts, text offsets, vertices and pivot.
    int Layout(float w, float h);
    int SetVertex(int32_t across, int32_t down);

    float GetWidth() const;
    float GetHeight() const;
    void SetColor(uint32_t colour);
    void Dim();
    SvVector GetCornerPoint() const;
    void ShowAllText();
    bool IsTextComplete() const;

    const SvTexturedVertex* GetVertices() const { return vertices_; }
    int32_t GetVertexCount() const { return count_; }
    const SvVector& GetPivot() const { return pivot_; }
    VokTextBox* GetText() const { return text_; }
    SvTexture* GetTexture() const { return texture_; }
    int32_t GetKind() const { return kind_; }
    uint64_t GetTextureId() const { return textureId_; }

  private:
    uint64_t textureId_ = 0;
    int32_t count_ = 0;
    SvTexturedVertex* vertices_ = nullptr;
    SvTexture* texture_ = nullptr;
    int32_t kind_ = 0;
    VokTextBox* text_ = nullptr;
    SvVector pivot_{0.0f, 0.0f, 0.0f, 1.0f};
};
