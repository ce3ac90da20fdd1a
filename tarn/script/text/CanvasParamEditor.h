#pragma once
// The canvas's parameter editor and its files: canvas parameter files ("TNC_nnnn.PAC", one
// "TCCP" chunk of 528 bytes) and render parameter files ("TNR_nnnn.PAR", one "TCRP" chunk of
// 1152 bytes) on the memory stick through the device "cpedit+", bound only while a file is read
// or written. The editor edits the canvas's live blocks in place and keeps one snapshot of each.
#include <cstddef>
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/script/text/BmCanvasData.h"

constexpr uint32_t kCanvasParamFileSize = 528;
constexpr uint32_t kRenderParamFileSize = 1152;
constexpr const char* kCanvasParamDevice = "cpedit+";

// Error codes of the parameter files.
constexpr int32_t kCanvasErrorSave = 801;
constexpr int32_t kCanvasErrorLoad = 802;
constexpr int32_t kCanvasErrorMemory = 803;

// "TNC_" / "TNR_", the four digits (0..9) and ".PAC" / ".PAR"; `out` holds 13 bytes or more.
void CanvasParamFileName(char* out, size_t size, bool render, const int32_t digits[4]);
// The file bytes of a block (`out` holds 528 or 1152 bytes): header, payload, "EOFC".
void CanvasParamFileBytes(uint8_t* out, bool render, const void* block);

// One frame of the editor's pad: the held, pressed and repeat words and the stick.
struct CanvasEditInput {
    uint32_t held = 0;
    uint32_t pressed = 0;
    uint32_t repeat = 0;
    float stickX = 0.0f;
    float stickY = 0.0f;
};

class SvCamera;

class CanvasParamEditor : public Task {
  public:
    CanvasParamEditor(Task* parent, CanvasData* canvas, RenderData* render);
    ~CanvasParamEditor() override;
    CanvasParamEditor(const CanvasParamEditor&) = delete;
    CanvasParamEditor& operator=(const CanvasParamEditor&) = delete;

    // 1 when written (else report 803 or 801).
    int SaveCanvas();
    int SaveRender();
    // 1 when read and taken (else report 802; the live block stays).
    int LoadCanvas();
    int LoadRender();
    int MountDevice();
    void UnmountDevice();

    // Snapshot of the live block of a page (0 canvas, 1 render), and its restore (nothing
    // without a snapshot).
    void TakeSnapshot(int32_t page);
    void RestoreSnapshot(int32_t page);

    // The accelerate button: held for `frameTime` more units (step 2 x floor(held / 60) + 4,
    // at most 128) or let go (step 1).
    void Accelerate(bool held, float frameTime);
    int32_t GetStep() const { return step_; }

    // The pad's consumer slot that hands the pad to the editor.
    static constexpr int32_t kPadSlot = 8;
    static constexpr uint32_t kCursorEnabled = 0xff4040ffu;
    static constexpr uint32_t kCursorDisabled = 0xff202080u;
    static constexpr uint32_t kEnabled = 0xffffffffu;
    static constexpr uint32_t kDisabled = 0xff808080u;

    // The update slot: active while the pad is routed to the editor's slot; then the input
    // step on the canvas's active flag, which is written back, and all settings applied.
    void DebugUpdateBegin() override;
    // The print slot: the page's items in the debug print, while active.
    void DebugDrawBegin() override;
    // One input step (frame time `frameTime` for the accelerate button).
    void Input(const CanvasEditInput& in, float frameTime);
    // The text an item prints (empty for none) and its colour under the enabled rules.
    void ItemText(int32_t page, int32_t row, int32_t column, char* out, size_t size) const;
    uint32_t ItemColour(int32_t page, int32_t row, int32_t column) const;
    // The number of rows of a page and of columns of one of its rows.
    static int32_t RowCount(int32_t page);
    static int32_t ColumnCount(int32_t page, int32_t row);

    int32_t GetPage() const { return page_; }
    int32_t GetRow() const { return row_; }
    int32_t GetColumn() const { return column_; }
    int32_t GetArea() const { return area_; }
    void SetArea(int32_t area) { area_ = area < -1 ? -1 : area > 7 ? 7 : area; }
    int32_t GetActiveCopy() const { return canvasActive_; }
    void SetActiveCopy(int32_t active) { canvasActive_ = active; }
    bool IsActive() const { return active_; }

    int32_t digits[4] = {};

    // One editable or shown item of a page (its place, kind, field and range).
    struct Item;

  private:
    const Item* itemAt(int32_t page, int32_t row, int32_t column) const;
    bool enabled(int32_t page, int32_t row, int32_t column) const;
    void edit(const Item& item, const CanvasEditInput& in);
    void moveLight(const CanvasEditInput& in);
    FilterRecord& editedFilter() const;
    FogRecord& editedFog() const;
    LightRecord& editedLight() const;
    void takeCamera();
    void giveCameraBack();

    int save(bool render);
    int load(bool render);

    CanvasData* canvas_;
    RenderData* render_;
    CanvasData canvasSnapshot_{};
    RenderData renderSnapshot_{};
    bool canvasSnapshotValid_ = false;
    bool renderSnapshotValid_ = false;
    int32_t step_ = 1;
    float heldTime_ = 0.0f;
    int32_t page_ = 0;
    int32_t row_ = 0;
    int32_t column_ = 0;
    int32_t area_ = -1;
    int32_t canvasActive_ = 0;
    bool active_ = false;
    SvCamera* camera_ = nullptr;  // the editor's own, made when first needed
    SvCamera* savedCamera_ = nullptr;
    int32_t savedCameraMode_ = 0;
    bool holdsCamera_ = false;
};
