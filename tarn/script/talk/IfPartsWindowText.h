#pragma once
// The text part of the message windows and talk products (kind 5): its own text object, which
// shows one page (or line) at a time at the part's font size, drawn through the text task's
// draw the text folder installs.
#include <cstdint>

#include "tarn/if/IfPartsTextBase.h"

class VokTextBox;
struct SvMatrix;

// Draws a text object now: into the open primitive batch when `batch`, at `transform`.
using IfWindowTextDraw = void (*)(VokTextBox* text, int batch, const SvMatrix* transform);

class IfPartsWindowText : public IfPartsTextBase {
  public:
    IfPartsWindowText(int16_t id, IfProduct* owner, int columns, int lines);
    ~IfPartsWindowText() override;
    IfPartsWindowText(const IfPartsWindowText&) = delete;
    IfPartsWindowText& operator=(const IfPartsWindowText&) = delete;

    void Draw(const SvVector* colour, float alpha) override;
    // The draw of every window text part (null: they draw nothing).
    static void SetDrawHook(IfWindowTextDraw draw);
    static IfWindowTextDraw GetDrawHook();

    // Shows a page (null: nothing) at the current font size.
    void ShowPage(const char* page);
    void SetFontSize(float size) { fontSize_ = size; }
    float GetFontSize() const { return fontSize_; }
    // The text box the page is laid out in and the alignment of its lines (0.5: centred).
    void SetTextBox(float width, float height, float align);
    float GetTextWidth() const;
    float GetTextHeight() const;
    VokTextBox* GetTextObject() const { return box_; }
    // Typing: the pages printed from now on type themselves out, one character each `interval`.
    void SetTyping(float interval);
    // Shows every character of the page at once (the typing is off until the next page).
    void ShowAll();
    // Whether every character of the page is shown (always without typing).
    bool AllShown() const;

  private:
    VokTextBox* box_ = nullptr;
    float fontSize_ = 12.0f;
    bool typing_ = false;
    float typingInterval_ = 0.0f;
};
