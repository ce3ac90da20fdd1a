#pragma once
// The talk style's vertex text, as the interface's talk text part needs it: a text box of the
// text task's fonts with a font slot, a glyph size and an origin, rebuilt whole from a string and
// sized to it, drawn by the text task.
#include <cstdint>

class VokTextBox;
struct SvMatrix;

class TalkVertexText {
  public:
    TalkVertexText() = default;
    ~TalkVertexText();
    TalkVertexText(const TalkVertexText&) = delete;
    TalkVertexText& operator=(const TalkVertexText&) = delete;

    // The settings the next rebuild uses.
    void Build(int32_t font, float size, float x, float y);
    // The text of a string (null or empty: none) with the stored settings and colour.
    void Rebuild(const char* text);
    float GetWidth() const;
    float GetHeight() const;
    void SetColour(uint32_t colour);
    // Draws through the open primitive batch (batch 1) or the current environment (0).
    void Draw(int batch, const SvMatrix* matrix);

    VokTextBox* GetTextBox() const { return box_; }

  private:
    VokTextBox* box_ = nullptr;
    int32_t font_ = 0;
    float size_ = 16.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
    uint32_t colour_ = 0xFFFFFFFFu;
};
