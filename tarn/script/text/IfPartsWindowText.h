#pragma once
// The text part of the message windows (kind 5): its own text object, which shows one page at
// a time at the part's font size, drawn through the text task.
#include <cstdint>

#include "tarn/if/IfPartsTextBase.h"

class VokTextBox;

class IfPartsWindowText : public IfPartsTextBase {
  public:
    IfPartsWindowText(int16_t id, IfProduct* owner, int columns, int lines);
    ~IfPartsWindowText() override;
    IfPartsWindowText(const IfPartsWindowText&) = delete;
    IfPartsWindowText& operator=(const IfPartsWindowText&) = delete;

    void Draw(const SvVector* colour, float alpha) override;

    // Shows a page (null: nothing) at the current font size.
    void ShowPage(const char* page);
    void SetFontSize(float size) { fontSize_ = size; }
    float GetFontSize() const { return fontSize_; }
    // The text box the page is laid out in and the alignment of its lines (0.5: centred).
    void SetTextBox(float width, float height, float align);
    float GetTextWidth() const;
    float GetTextHeight() const;
    VokTextBox* GetTextObject() const { return box_; }

  private:
    VokTextBox* box_ = nullptr;
    float fontSize_ = 12.0f;
};
