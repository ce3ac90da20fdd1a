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

    int32_t digits[4] = {};

  private:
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
};
