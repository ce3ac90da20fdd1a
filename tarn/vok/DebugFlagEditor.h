#pragma once
// The script flag editor: the flags of one set as a grid (8, 16 or 32 bits, decimal or
// hexadecimal), typing over one flag with an integer or a float, and a list of up to 10
// watched flags whose changes light up. Runs in its debug update while the debug switch is on,
// the pad focus is "SCRIPT" and its visible bit is set; prints with the debug print.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/vok/DebugMenu.h"

class ScriptHandle;

class DebugFlagEditor : public Task {
  public:
    static constexpr uint32_t kVisible = 0x8000;
    static constexpr int kWatchSlots = 10;
    static constexpr int kRows = 40;
    static constexpr int kColumns = 96;
    enum Mode : int32_t { kHidden = 0, kBrowsing = 1, kWatch = 2 };

    struct Watch {
        int32_t set = 0;
        int32_t index = 0;
        ScriptValue last;
        float timer = 0.0f;
    };

    explicit DebugFlagEditor(Task* parent);
    ~DebugFlagEditor() override;
    static DebugFlagEditor* GetInstance();

    void DebugUpdateBegin() override;
    void DebugDrawBegin() override;
    // One shown frame over `pad`: input, drawing and the watch refresh.
    void Step(const DebugPadState& pad);

    ScriptValue GetFlag(int32_t set, int32_t index);
    void SetFlag(int32_t set, int32_t index, const ScriptValue& value);
    int32_t GetFlagCount(int32_t set) const;

    // The entry whose index chooses the colours (the script debug menu's "Color"; null: none).
    void SetColourEntry(const DebugMenuItem* entry) { colourEntry_ = entry; }
    void SetModuleId(int32_t id) { moduleId_ = id; }
    void Show() { SetStatus(GetStatus() | kVisible); }
    int IsVisible() const { return (GetStatus() & kVisible) != 0; }

    int32_t GetMode() const { return mode_; }
    int32_t GetSet() const { return set_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetBase() const { return base_; }
    int IsEditing() const { return editing_; }
    int32_t GetCursorIndex() const { return cursor_[set_]; }
    const char* GetBuffer() const { return buffer_; }
    int32_t GetWatchCount() const { return watchCount_; }
    const Watch& GetWatch(int slot) const { return watches_[slot]; }
    int32_t GetOriginX() const { return originX_; }
    int32_t GetOriginY() const { return originY_; }
    // What the last frame printed: text and colour per row and column.
    const char* Line(int row) const { return text_[row]; }
    uint32_t ColourAt(int row, int column) const { return colour_[row][column]; }
    int32_t LineCount() const { return row_ + (column_ > 0 ? 1 : 0); }
    // Parses `text` as the editor would commit it (hex: 16, else 10); false on a parse error.
    static bool Parse(const char* text, bool hex, bool floatBits, ScriptValue* out);

  private:
    void resolveLocal();
    void input(const DebugPadState& pad);
    void draw();
    void refreshWatches();
    void startTyping();
    void commit();
    void addWatch();
    int32_t rowCount() const;
    void print(int role, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void newLine();
    uint32_t colour(int role) const;

    int32_t mode_ = kHidden;
    int32_t set_ = 0;
    int32_t width_ = 0;
    int32_t base_ = 0;
    int32_t editing_ = 0;
    float blinkTimer_ = 0.0f;
    int32_t cursor_[7] = {};
    int32_t firstColumn_[7] = {};
    int32_t firstRow_[7] = {};
    Watch watches_[kWatchSlots];
    int32_t watchCount_ = 0;
    int32_t moduleId_ = 0;
    ScriptHandle* local_ = nullptr;
    ScriptValue edited_;
    char buffer_[33] = {};
    int32_t length_ = 0;
    int32_t position_ = 0;
    int32_t originX_ = 44;
    int32_t originY_ = 68;
    int32_t column_ = 0;
    int32_t row_ = 0;
    int32_t widest_ = 0;
    const DebugMenuItem* colourEntry_ = nullptr;
    char text_[kRows][kColumns + 1] = {};
    uint32_t colour_[kRows][kColumns] = {};
};
