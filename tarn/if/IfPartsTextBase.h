#pragma once
// The text part (kind 5): its text (an owned copy) or the id of a text of the text packs.
// Its layout and drawing come with the text parts.
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsTextBase : public IfParts {
  public:
    IfPartsTextBase(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindText, sprite, texture) {}
    ~IfPartsTextBase() override;
    void SetText(const char* text);
    // The text of a text-pack id once the text pack server runs; until then the text stays.
    void SetTextId(uint32_t textId);
    const char* GetText() const { return text_; }
    uint32_t GetTextId() const { return textId_; }
    // A value word the part keeps for its screen (it shows nothing of it).
    void SetUserValue(int32_t value) override { value_ = value; }
    int32_t GetUserValue() override { return value_; }
    // An object the part keeps for its screen (not owned; it draws nothing of it).
    void SetSource(const void* source) { source_ = source; }
    const void* GetSource() const { return source_; }

  protected:
    // After every change of the text.
    virtual void onTextChanged() {}

  private:
    char* text_ = nullptr;
    uint32_t textId_ = 0;
    int32_t value_ = 0;
    const void* source_ = nullptr;
};

class VokTextBox;

// The text printed with the debug font at the part's place, in its colour word scaled by its
// own colour and alpha scales (not the inherited ones).
class IfPartsPrintText : public IfPartsTextBase {
  public:
    using IfPartsTextBase::IfPartsTextBase;
    void Draw(const SvVector* colour, float alpha) override;
    void SetAlpha(float alpha) override { alphaScale_ = alpha; }
    void SetColourScale(float scale) override { colourScale_ = scale; }
    void SetPrintSize(float size) { printSize_ = size; }

  private:
    float alphaScale_ = 1.0f;
    float colourScale_ = 1.0f;
    float printSize_ = 12.0f;
};

// Draws a text object at the part's world position: through the current environment when
// the battle draw is off or the part skips the scope (0x40000), else through the batch.
// Nothing while the text system is not ready.
void IfDrawTextObject(const IfParts* part, VokTextBox* text);

// A line of font text with an edge; placed by the layout anchor rule.
class IfPartsFontText : public IfPartsTextBase {
  public:
    IfPartsFontText(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture,
                    int32_t columns = 60, int32_t lines = 1);
    ~IfPartsFontText() override;
    IfParts* Clone(int16_t idOffset) override;
    IfParts* CreateSameKind(int16_t idOffset) override;
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    void SetAlpha(float alpha) override { alphaScale_ = alpha; }
    void SetColourScale(float scale) override { colourScale_ = scale; }
    void SetFontSize(float size);
    void SetTextColour(uint32_t colour);
    // An alpha byte of 0 switches the edge off.
    void SetEdgeColour(uint32_t colour);
    VokTextBox* GetTextObject() const { return textObject_; }
    float GetFontScale() const { return fontScale_; }

  protected:
    void onTextChanged() override { refresh(); }

  private:
    void refresh();
    VokTextBox* textObject_ = nullptr;
    float alphaScale_ = 1.0f;
    float colourScale_ = 1.0f;
    float fontScale_ = 0.75f;
    float anchor_[2] = {};
    uint32_t textColour_ = 0xFFFFFFFFu;
    uint32_t edgeColour_ = 0xFF202020u;
};

// The talk style's vertex text that a talk text part owns. The folder that can make one installs
// these (a table that lives as long as the program); until then a talk text part has no vertex
// text and draws nothing. A part keeps the table it was made with.
struct IfTalkTextHooks {
    void* (*create)();
    void (*destroy)(void* text);
    // Keeps the settings the text is built with: font, size and origin.
    void (*build)(void* text, int32_t font, float size, float x, float y);
    // Rebuilds the text from a string (null: none) with its stored settings.
    void (*rebuild)(void* text, const char* string);
    float (*width)(const void* text);
    float (*height)(const void* text);
    void (*setColour)(void* text, uint32_t colour);
    // Draws through the open primitive batch (batch 1) or the current environment (0).
    void (*draw)(void* text, int batch, const SvMatrix* matrix);
};

// A line of talk-style vertex text: placed by the layout anchor rule with the text's extent,
// shown from the frame after a change (its state 1 ends in state 0).
class IfPartsTalkText : public IfPartsTextBase {
  public:
    IfPartsTalkText(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsTalkText() override;
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    // Builds the vertex text: 1, or 0 when the part has none.
    int SetupTalkText(int32_t font, float size, float x, float y);
    void* GetVertexText() const { return text_; }

    static void SetHooks(const IfTalkTextHooks* hooks);

  protected:
    void onTextChanged() override;

  private:
    void* text_ = nullptr;
    const IfTalkTextHooks* hooks_ = nullptr;
    float anchor_[2] = {};
};
