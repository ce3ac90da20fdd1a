#pragma once
// The text part (kind 5): its text (an owned copy) or the id of a text of the text packs.
// Its layout and drawing come with the text parts.
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsTextBase : public IfParts {
  public:
    IfPartsTextBase(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindText, sprite, texture) {}
    ~IfPartsTextBase() override;
    void SetText(const char* text);
    // The text of a text-pack id once the text pack server runs; until then the text stays.
    void SetTextId(uint32_t textId);
    const char* GetText() const { return text_; }
    uint32_t GetTextId() const { return textId_; }

  private:
    char* text_ = nullptr;
    uint32_t textId_ = 0;
};
