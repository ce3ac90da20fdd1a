#include "tarn/script/text/CanvasParamEditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kMemoryStick = 8;
constexpr uint32_t kSecondHeaderForm = 0x10000000u;

void putWord(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

void header(uint8_t* p, const char* tag, uint32_t size) {
    std::memcpy(p, tag, 4);
    putWord(p + 4, size);
    putWord(p + 8, 32);
    putWord(p + 12, kSecondHeaderForm);
    putWord(p + 20, size);
}

}  // namespace

void CanvasParamFileName(char* out, size_t size, bool render, const int32_t d[4]) {
    const auto digit = [](int32_t v) { return char('0' + (v < 0 ? 0 : v > 9 ? 9 : v)); };
    std::snprintf(out, size, "%s%c%c%c%c%s", render ? "TNR_" : "TNC_", digit(d[0]), digit(d[1]),
                  digit(d[2]), digit(d[3]), render ? ".PAR" : ".PAC");
}

void CanvasParamFileBytes(uint8_t* out, bool render, const void* block) {
    const uint32_t payload = render ? sizeof(RenderData) : sizeof(CanvasData);
    const uint32_t total = render ? kRenderParamFileSize : kCanvasParamFileSize;
    std::memset(out, 0, total);
    header(out, render ? "TCRP" : "TCCP", payload);
    std::memcpy(out + 32, block, payload);
    header(out + 32 + payload, "EOFC", 0);
}

CanvasParamEditor::CanvasParamEditor(Task* parent, CanvasData* canvas, RenderData* render)
    : Task(parent), canvas_(canvas), render_(render) {
    SetTag(YqMakeTag("CVED"));
}

CanvasParamEditor::~CanvasParamEditor() = default;

int CanvasParamEditor::MountDevice() {
    return YqFsAssign(kCanvasParamDevice, kMemoryStick, "/", 0) == 1;
}

void CanvasParamEditor::UnmountDevice() {
    YqFsUnassign(kCanvasParamDevice);
}

int CanvasParamEditor::SaveCanvas() {
    return save(false);
}

int CanvasParamEditor::SaveRender() {
    return save(true);
}

int CanvasParamEditor::LoadCanvas() {
    return load(false);
}

int CanvasParamEditor::LoadRender() {
    return load(true);
}

int CanvasParamEditor::save(bool render) {
    char name[16];
    CanvasParamFileName(name, sizeof name, render, digits);
    const void* block = render ? static_cast<const void*>(render_) : canvas_;
    if (!block)
        return 0;
    const uint32_t size = render ? kRenderParamFileSize : kCanvasParamFileSize;
    auto* buffer = new (std::nothrow) uint8_t[size];
    if (!buffer) {
        ErrorDialogPrintf(kCanvasErrorMemory, "%s", name);
        return 0;
    }
    CanvasParamFileBytes(buffer, render, block);
    bool ok = MountDevice();
    if (ok) {
        YqFile file(kCanvasParamDevice, name);
        ok = file.WriteSync(buffer, 0, int32_t(size)) && !file.IsFailed();
    }
    UnmountDevice();
    delete[] buffer;
    if (!ok)
        ErrorDialogPrintf(kCanvasErrorSave, "%s", name);
    return ok;
}

int CanvasParamEditor::load(bool render) {
    char name[16];
    CanvasParamFileName(name, sizeof name, render, digits);
    bool ok = (render ? static_cast<void*>(render_) : canvas_) && MountDevice();
    if (ok) {
        YqFile file(kCanvasParamDevice, name);
        ok = file.LoadSync(nullptr, 0, 0) && !file.IsFailed() && file.GetBuffer();
        if (ok) {
            const auto* chunk = static_cast<const SvChunkHeader*>(file.GetBuffer());
            const auto size = size_t(file.GetSize());
            ok = render ? BmCanvasReadRender(chunk, size, render_)
                        : BmCanvasReadCanvas(chunk, size, canvas_);
        }
    }
    UnmountDevice();
    if (!ok)
        ErrorDialogPrintf(kCanvasErrorLoad, "%s", name);
    return ok;
}

void CanvasParamEditor::TakeSnapshot(int32_t page) {
    if (page == 0 && canvas_) {
        canvasSnapshot_ = *canvas_;
        canvasSnapshotValid_ = true;
    } else if (page == 1 && render_) {
        renderSnapshot_ = *render_;
        renderSnapshotValid_ = true;
    }
}

void CanvasParamEditor::RestoreSnapshot(int32_t page) {
    if (page == 0 && canvas_ && canvasSnapshotValid_)
        *canvas_ = canvasSnapshot_;
    else if (page == 1 && render_ && renderSnapshotValid_)
        *render_ = renderSnapshot_;
}

void CanvasParamEditor::Accelerate(bool held, float frameTime) {
    if (!held) {
        step_ = 1;
        heldTime_ = 0.0f;
        return;
    }
    heldTime_ += frameTime;
    const float s = 2.0f * std::floor(heldTime_ / 60.0f) + 4.0f;
    step_ = s > 128.0f ? 128 : int32_t(s);
}
