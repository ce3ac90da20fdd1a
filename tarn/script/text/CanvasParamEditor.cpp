/*
 * Lets a developer tune the canvas and render blocks from the pad while the game runs, and stores
 * either block as a small chunk file. An update slot checks that the pad is routed to the editor,
 * borrows the camera of root 1, copies the canvas's active flag and runs one input step, which
 * moves a cursor over a table of items and changes the item under it. The same table drives the
 * print slot, so place, range and behaviour of an item come from one row. Edits go straight into
 * the caller's blocks; a copy of each block can be kept and put back. Area records are reached
 * through one shared area number, where -1 means the default record.
 */
#include "tarn/script/text/CanvasParamEditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/text/BmCanvas.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqTag.h"

namespace {

// Passed to YqFsAssign as the second argument when the device is bound.
constexpr int32_t kMemoryStick = 8;
constexpr uint32_t kSecondHeaderForm = 0x10000000u;

void putWord(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Writes the words at 0, 4, 8, 12 and 20 of a 32-byte chunk header. The words at 16, 24 and 28 are
// not touched, so the caller must have zeroed them. The size goes in twice, at 4 and at 20, and
// both must agree.
void header(uint8_t* p, const char* tag, uint32_t size) {
    std::memcpy(p, tag, 4);
    putWord(p + 4, size);
    putWord(p + 8, 32);
    putWord(p + 12, kSecondHeaderForm);
    putWord(p + 20, size);
}

}  // namespace

// Values outside 0..9 are clamped to one character, so the name keeps its length: {0, 12, -3, 7}
// for a canvas gives "TNC_0907.PAC". That is 12 characters and the terminator, which is why 13
// bytes are enough.
void CanvasParamFileName(char* out, size_t size, bool render, const int32_t d[4]) {
    const auto digit = [](int32_t v) { return char('0' + (v < 0 ? 0 : v > 9 ? 9 : v)); };
    std::snprintf(out, size, "%s%c%c%c%c%s", render ? "TNR_" : "TNC_", digit(d[0]), digit(d[1]),
                  digit(d[2]), digit(d[3]), render ? ".PAR" : ".PAC");
}

// The block is copied raw, so the memory layout of CanvasData and RenderData is the file format,
// and changing a struct changes the files. The file size constant must be the struct size plus 64
// for the two headers: 528 leaves 464 bytes of payload and puts "EOFC" at offset 496.
void CanvasParamFileBytes(uint8_t* out, bool render, const void* block) {
    const uint32_t payload = render ? sizeof(RenderData) : sizeof(CanvasData);
    const uint32_t total = render ? kRenderParamFileSize : kCanvasParamFileSize;
    // Clears first because header() leaves gaps in both headers.
    std::memset(out, 0, total);
    header(out, render ? "TCRP" : "TCCP", payload);
    std::memcpy(out + 32, block, payload);
    header(out + 32 + payload, "EOFC", 0);
}

// Keeps the two pointers without owning them, so the blocks must outlive the editor. Either may be
// null; updating, printing and input then do nothing.
CanvasParamEditor::CanvasParamEditor(Task* parent, CanvasData* canvas, RenderData* render)
    : Task(parent), canvas_(canvas), render_(render) {
    SetTag(YqMakeTag("CVED"));
    // Its update and print slots are the debug walks'.
    ClearFlags(kSkipDerivedA | kSkipDerivedB);
}

// The camera is handed back before it is released, otherwise the environment would go on pointing
// at the editor's camera after the editor let go of it.
CanvasParamEditor::~CanvasParamEditor() {
    giveCameraBack();
    if (camera_)
        camera_->Release();
}

// Only a result of exactly 1 counts as bound.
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

// Builds the whole file in memory and writes it in one call. The name is made first so that each
// error dialog can show it. A null block returns 0 without a dialog, while a failed allocation or
// write reports its own code.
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
        // The inner scope ends the file object's life before the device is unbound below.
        YqFile file(kCanvasParamDevice, name);
        ok = file.WriteSync(buffer, 0, int32_t(size)) && !file.IsFailed();
    }
    // Runs after a failed mount as well, so no path past the allocation skips the unbinding or the
    // delete.
    UnmountDevice();
    delete[] buffer;
    if (!ok)
        ErrorDialogPrintf(kCanvasErrorSave, "%s", name);
    return ok;
}

// Unlike save(), a null block is reported as a load error; the && then skips the mount, though the
// unmount still runs. The live block is handed to the reader only after the file has loaded and
// has a buffer.
int CanvasParamEditor::load(bool render) {
    char name[16];
    CanvasParamFileName(name, sizeof name, render, digits);
    bool ok = (render ? static_cast<void*>(render_) : canvas_) && MountDevice();
    if (ok) {
        YqFile file(kCanvasParamDevice, name);
        ok = file.LoadSync(nullptr, 0, 0) && !file.IsFailed() && file.GetBuffer();
        if (ok) {
            // The chunk is read inside this scope because the buffer pointer was obtained from the
            // file object, which is destroyed at the closing brace. The size goes along so the
            // reader can check the chunk against it.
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

// One copy per page: a second snapshot replaces the first. The canvas's active flag, the edited
// area and the file digits are not part of it.
void CanvasParamEditor::TakeSnapshot(int32_t page) {
    if (page == 0 && canvas_) {
        canvasSnapshot_ = *canvas_;
        canvasSnapshotValid_ = true;
    } else if (page == 1 && render_) {
        renderSnapshot_ = *render_;
        renderSnapshotValid_ = true;
    }
}

// The snapshot stays valid after a restore, so the same state can be brought back repeatedly.
void CanvasParamEditor::RestoreSnapshot(int32_t page) {
    if (page == 0 && canvas_ && canvasSnapshotValid_)
        *canvas_ = canvasSnapshot_;
    else if (page == 1 && render_ && renderSnapshotValid_)
        *render_ = renderSnapshot_;
}

// The first held frame already gives step 4, and each full 60 units add 2: 59 units give 4, 60
// give 6, 130 give 2 x 2 + 4 = 8. The limit of 128 is reached at 3720 units (2 x 62 + 4). Letting
// go forgets the held time, so the next hold starts again at 4.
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

// ---- The editor's pages ----

namespace {

enum ItemKind : int8_t {
    kToggle,   // flips on 0x20 or 0x10 of the pressed word
    kUse,      // bit 31 of a record's use word, as a toggle
    kChoice,   // an integer by step from the pressed word (the frame mode)
    kArea,     // the edited area, by step from the repeat word
    kDigit,    // a file digit, by step from the repeat word
    kFloat,    // by increment x step from the held word
    kChannel,  // a colour byte, by step from the held word
    kSave,     // pressed 0x1000 runs it
    kLoad,
    kShown,  // printed only
};

// What an item reaches: a field of the canvas block, the render block, the edited records or
// the editor itself.
enum ItemField : int8_t {
    kSystem,
    kFrameMode,
    kFramePower,
    kFilterOn,
    kDitherOff,
    kEditArea,
    kFilterUse,
    kFilterLevel,
    kFilterPower,
    kBloomPower,
    kBloomRate,
    kBloomBright,
    kFilterBlur,
    kFileDigit,
    kFileSave,
    kFileLoad,
    kFogOn,
    kFogUse,
    kFogColour,
    kFogNear,
    kFogFar,
    kLightUse,
    kAmbient,
    kKeyLight,
    kBackLight,
    kDirection,
    kLod,
};

}  // namespace

// Page, row and column are the key that itemAt() searches by, and x and y the print position. The
// limits low and high are inclusive and used by the stepped kinds; increment matters to kFloat
// alone, since integer kinds move by the step itself.
struct CanvasParamEditor::Item {
    int8_t page, row, column;
    ItemKind kind;
    ItemField field;
    int16_t x, y;
    float low, high, increment;
};

namespace {

using Item = CanvasParamEditor::Item;

// The items of both pages, by page, row and column (the print places of the tables).
const Item kItems[] = {
    {0, 0, 0, kToggle, kSystem, 8, 16, 0, 1, 0},
    {0, 1, 0, kChoice, kFrameMode, 8, 28, 0, 2, 0},
    {0, 1, 1, kFloat, kFramePower, 148, 28, 0, 1, 0.025f},
    {0, 2, 0, kToggle, kFilterOn, 8, 40, 0, 1, 0},
    {0, 2, 1, kToggle, kDitherOff, 148, 40, 0, 1, 0},
    {0, 3, 0, kArea, kEditArea, 8, 64, -1, 7, 0},
    {0, 3, 1, kUse, kFilterUse, 288, 64, 0, 1, 0},
    {0, 4, 0, kFloat, kFilterLevel, 8, 76, 0, 16, 0.025f},
    {0, 5, 0, kFloat, kFilterPower, 8, 88, 0, 1, 0.025f},
    {0, 6, 0, kFloat, kBloomPower, 8, 100, 0, 8, 0.01f},
    {0, 7, 0, kFloat, kBloomRate, 8, 112, 0, 1, 0.01f},
    {0, 8, 0, kFloat, kBloomBright, 8, 124, 0, 1, 0.01f},
    {0, 9, 0, kFloat, kFilterBlur, 8, 136, 0, 1, 0.01f},
    {0, 10, 0, kDigit, kFileDigit, 118, 160, 0, 9, 0},
    {0, 10, 1, kDigit, kFileDigit, 128, 160, 0, 9, 0},
    {0, 10, 2, kDigit, kFileDigit, 138, 160, 0, 9, 0},
    {0, 10, 3, kDigit, kFileDigit, 148, 160, 0, 9, 0},
    {0, 11, 0, kSave, kFileSave, 8, 172, 0, 0, 0},
    {0, 12, 0, kLoad, kFileLoad, 8, 184, 0, 0, 0},
    {1, 0, 0, kToggle, kFogOn, 8, 8, 0, 1, 0},
    {1, 1, 0, kArea, kEditArea, 8, 20, -1, 7, 0},
    {1, 1, 1, kUse, kFogUse, 218, 20, 0, 1, 0},
    {1, 2, 0, kChannel, kFogColour, 8, 32, 0, 255, 0},
    {1, 2, 1, kChannel, kFogColour, 78, 32, 0, 255, 0},
    {1, 2, 2, kChannel, kFogColour, 148, 32, 0, 255, 0},
    {1, 3, 0, kFloat, kFogNear, 8, 44, 1, 10000, 0.25f},
    {1, 3, 1, kFloat, kFogFar, 148, 44, 1, 10000, 0.25f},
    {1, 4, 0, kArea, kEditArea, 8, 68, -1, 7, 0},
    {1, 4, 1, kUse, kLightUse, 218, 68, 0, 1, 0},
    {1, 5, 0, kChannel, kAmbient, 78, 80, 0, 255, 0},
    {1, 5, 1, kChannel, kAmbient, 148, 80, 0, 255, 0},
    {1, 5, 2, kChannel, kAmbient, 218, 80, 0, 255, 0},
    {1, 6, 0, kChannel, kKeyLight, 78, 92, 0, 255, 0},
    {1, 6, 1, kChannel, kKeyLight, 148, 92, 0, 255, 0},
    {1, 6, 2, kChannel, kKeyLight, 218, 92, 0, 255, 0},
    {1, 7, 0, kChannel, kBackLight, 78, 104, 0, 255, 0},
    {1, 7, 1, kChannel, kBackLight, 148, 104, 0, 255, 0},
    {1, 7, 2, kChannel, kBackLight, 218, 104, 0, 255, 0},
    {1, 8, 0, kShown, kDirection, 78, 116, 0, 0, 0},
    {1, 9, 0, kFloat, kLod, 8, 152, 1, 10000, 0.25f},
    {1, 9, 1, kFloat, kLod, 148, 152, 1, 10000, 0.25f},
    {1, 9, 2, kFloat, kLod, 288, 152, 1, 10000, 0.25f},
    {1, 10, 0, kFloat, kLod, 8, 176, 1, 10000, 0.25f},
    {1, 10, 1, kFloat, kLod, 148, 176, 1, 10000, 0.25f},
    {1, 10, 2, kFloat, kLod, 288, 176, 1, 10000, 0.25f},
    {1, 11, 0, kFloat, kLod, 8, 200, 1, 10000, 0.25f},
    {1, 11, 1, kFloat, kLod, 148, 200, 1, 10000, 0.25f},
    {1, 11, 2, kFloat, kLod, 288, 200, 1, 10000, 0.25f},
    {1, 12, 0, kDigit, kFileDigit, 118, 224, 0, 9, 0},
    {1, 12, 1, kDigit, kFileDigit, 128, 224, 0, 9, 0},
    {1, 12, 2, kDigit, kFileDigit, 138, 224, 0, 9, 0},
    {1, 12, 3, kDigit, kFileDigit, 148, 224, 0, 9, 0},
    {1, 13, 0, kSave, kFileSave, 8, 236, 0, 0, 0},
    {1, 14, 0, kLoad, kFileLoad, 8, 248, 0, 0, 0},
};

// Columns per row, which must match kItems when an item is added or removed. Each row below
// RowCount() needs at least 1, because Input() takes the cursor column modulo this number. The two
// closing zeros of page 0 only fill the array to the 15 rows of page 1.
constexpr int8_t kColumns[2][15] = {{1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 4, 1, 1, 0, 0},
                                    {1, 2, 3, 2, 2, 3, 3, 3, 1, 3, 3, 3, 4, 1, 1}};

// Bits of the pad words. The cursor uses the four lowest bits, 0x1 and 0x2 for rows, 0x4 and 0x8
// for columns, written out in Input().
constexpr uint32_t kIgnore = 0x800u, kAccelerate = 0x2000u, kPage = 0x400u, kSnap = 0x80u,
                   kRestore = 0x100u, kRun = 0x1000u, kMore = 0x20u, kLess = 0x10u;

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

// Column 0 is the lowest byte on a little-endian machine, matching the shift by 8 x column in
// ItemText(). The colour items have columns 0 to 2, so the top byte of the word is never edited.
uint8_t* channel(uint32_t* colour, int32_t column) {
    return reinterpret_cast<uint8_t*>(colour) + column;
}

float clampf(float v, float lo, float hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

int32_t CanvasParamEditor::RowCount(int32_t page) {
    return page == 0 ? 13 : 15;
}

// Gives 0 for a place outside the pages; the page is tested first because RowCount() treats every
// page other than 0 as page 1.
int32_t CanvasParamEditor::ColumnCount(int32_t page, int32_t row) {
    if (page < 0 || page > 1 || row < 0 || row >= RowCount(page))
        return 0;
    return kColumns[page][row];
}

// A linear search of the table. The result points into static data, so it stays valid; null means
// no item has that place.
const CanvasParamEditor::Item* CanvasParamEditor::itemAt(int32_t page, int32_t row,
                                                         int32_t column) const {
    for (const Item& i : kItems)
        if (i.page == page && i.row == row && i.column == column)
            return &i;
    return nullptr;
}

// The returned reference is into the live block, so writing through it is the edit itself. The
// block must not be null, and area_ must be -1 or an area index; SetArea() and the range of the
// area items keep it in -1..7.
FilterRecord& CanvasParamEditor::editedFilter() const {
    return area_ < 0 ? canvas_->filter : canvas_->areaFilter[area_];
}

FogRecord& CanvasParamEditor::editedFog() const {
    return area_ < 0 ? render_->fog : render_->areaFog[area_];
}

LightRecord& CanvasParamEditor::editedLight() const {
    return area_ < 0 ? render_->light : render_->areaLight[area_];
}

// Decides the print colour only; edit() does not ask it, so a greyed item can still be stepped. It
// reads the page's block without a null check, so callers must have made sure of it.
bool CanvasParamEditor::enabled(int32_t page, int32_t row, int32_t column) const {
    if (page == 0) {
        const bool system = canvasActive_ != 0;
        const bool filter = system && canvas_->filterOn;
        // The default record counts as in use whatever its use word holds; an area record needs
        // the bit.
        const bool inUse = area_ < 0 || (editedFilter().use & kBmCanvasRecordInUse);
        if (row == 0)
            return true;
        if (row == 1)
            return column == 0 ? system : system && canvas_->frameMode != 0;
        if (row == 2)
            return column == 0 ? system : filter;
        if (row == 3)
            return column == 0 ? filter : filter && area_ >= 0;
        if (row >= 4 && row <= 9)
            return filter && inUse;
        return true;
    }
    const bool fog = render_->fogOn != 0;
    switch (row) {
        case 0:
            return true;
        case 1:
            return column == 0 ? fog : fog && area_ >= 0;
        case 2:
        case 3:
            // With the default area chosen these rows are enabled even while fog is off. For an
            // area record both the fog switch and the record's use bit are needed.
            return area_ < 0 || (fog && (editedFog().use & kBmCanvasRecordInUse));
        case 4:
            // The light has no switch of its own on this page, so its area item is always enabled.
            // The use item needs a real area, as the default record has no use bit to flip.
            return column == 0 || area_ >= 0;
        case 5:
        case 6:
        case 7:
        case 8:
            return area_ < 0 || (editedLight().use & kBmCanvasRecordInUse);
        default:
            return true;
    }
}

uint32_t CanvasParamEditor::ItemColour(int32_t page, int32_t row, int32_t column) const {
    const bool on = enabled(page, row, column);
    if (page == page_ && row == row_ && column == column_)
        return on ? kCursorEnabled : kCursorDisabled;
    return on ? kEnabled : kDisabled;
}

// The output is made an empty string before the lookup, so an unknown place or a missing block
// still leaves printable text. Both blocks are required whichever page is asked for, because the
// edited filter is taken before the switch.
void CanvasParamEditor::ItemText(int32_t page, int32_t row, int32_t column, char* out,
                                 size_t size) const {
    if (!out || size == 0)
        return;
    out[0] = 0;
    const Item* i = itemAt(page, row, column);
    if (!i || !canvas_ || !render_)
        return;
    static const char* const kRgb[3] = {"  R:%03d", "  G:%03d", "  B:%03d"};
    char area[8];
    std::snprintf(area, sizeof area, "%d", int(area_));
    const char* areaName = area_ < 0 ? "DEFAULT" : area;
    const FilterRecord& f = editedFilter();
    switch (i->field) {
        case kSystem:
            std::snprintf(out, size, "SYSTEM = %s", onOff(canvasActive_ != 0));
            break;
        case kFrameMode: {
            static const char* const kModes[3] = {"OFF", "ADD", "RATIO"};
            const int32_t m = canvas_->frameMode;
            // Modes other than 0 and 1 all print as RATIO, which also keeps an odd value from a
            // loaded file inside the name table.
            std::snprintf(out, size, "FRAME  = %s", kModes[m == 0 ? 0 : m == 1 ? 1 : 2]);
            break;
        }
        case kFramePower:
            std::snprintf(out, size, "POWER = %2.3f", double(canvas_->framePower));
            break;
        case kFilterOn:
            std::snprintf(out, size, "FILTER = %s", onOff(canvas_->filterOn != 0));
            break;
        case kDitherOff:
            // The field stores the opposite of what is shown: 0 prints ON.
            std::snprintf(out, size, "DITHER = %s", onOff(canvas_->ditherOff == 0));
            break;
        case kEditArea:
            // The three area items show and change the same area_, so choosing a fog area also
            // chooses the light and the filter area.
            std::snprintf(out, size,
                          page == 0  ? "FILTER AREA = %s"
                          : row == 1 ? "FOG AREA = %s"
                                     : "LIGHT AREA = %s",
                          areaName);
            break;
        case kFilterUse:
        case kFogUse:
        case kLightUse: {
            const uint32_t use = i->field == kFilterUse ? f.use
                                 : i->field == kFogUse  ? editedFog().use
                                                        : editedLight().use;
            std::snprintf(out, size, "USE = %s", onOff(use & kBmCanvasRecordInUse));
            break;
        }
        case kFilterLevel:
            std::snprintf(out, size, "  LEVEL      = %4.3f", double(f.level));
            break;
        case kFilterPower:
            std::snprintf(out, size, "  POWER      = %4.3f", double(f.power));
            break;
        case kBloomPower:
            std::snprintf(out, size, "  BLM POWER  = %4.3f", double(f.bloomPower));
            break;
        case kBloomRate:
            std::snprintf(out, size, "  BLM RATE   = %4.3f", double(f.bloomRate));
            break;
        case kBloomBright:
            std::snprintf(out, size, "  BLM BRIGHT = %4.3f", double(f.bloomBright));
            break;
        case kFilterBlur:
            std::snprintf(out, size, "  BLUR       = %4.3f", double(f.blur));
            break;
        case kFileDigit:
            std::snprintf(out, size, "%c", char('0' + digits[column]));
            break;
        case kFileSave:
            std::snprintf(out, size, page == 0 ? "  SAVE CANVAS PARAM" : "  SAVE RENDER PARAM");
            break;
        case kFileLoad:
            std::snprintf(out, size, page == 0 ? "  LOAD CANVAS PARAM" : "  LOAD RENDER PARAM");
            break;
        case kFogOn:
            std::snprintf(out, size, "FOG = %s", onOff(render_->fogOn != 0));
            break;
        case kFogColour:
        case kAmbient:
        case kKeyLight:
        case kBackLight: {
            const LightRecord& l = editedLight();
            const uint32_t c = i->field == kFogColour  ? editedFog().colour
                               : i->field == kAmbient  ? l.ambient
                               : i->field == kKeyLight ? l.key
                                                       : l.back;
            // Column picks both label and byte: for colour 0x00804020, column 1 shifts by 8 and
            // prints G:064.
            std::snprintf(out, size, kRgb[column], int((c >> (8 * column)) & 0xFF));
            break;
        }
        case kFogNear:
            std::snprintf(out, size, "  NEAR = %4.2f", double(editedFog().nearDistance));
            break;
        case kFogFar:
            std::snprintf(out, size, "  FAR = %4.2f", double(editedFog().farDistance));
            break;
        case kDirection: {
            const float* d = editedLight().direction;
            std::snprintf(out, size, "  (X,Y,Z) = (%1.3f, %1.3f, %1.3f)", double(d[0]),
                          double(d[1]), double(d[2]));
            break;
        }
        case kLod: {
            static const char* const kLevels[3] = {"  [1] %4.2f", "  [2] %4.2f", "  [3] %4.2f"};
            // Rows 9 to 11 hold three levels each, so row 10, column 2 is lod[(10 - 9) * 3 + 2],
            // entry 5. The same index is used in edit() and must change together with it.
            std::snprintf(out, size, kLevels[column], double(render_->lod[(row - 9) * 3 + column]));
            break;
        }
    }
}

// Applies one frame of input to one item. The kind chooses which pad word counts: toggles and
// choices use the pressed word, areas and digits the repeat word, and floats and colours the held
// word, so these move on every frame the button is down.
void CanvasParamEditor::edit(const Item& i, const CanvasEditInput& in) {
    const uint32_t word = (i.kind == kToggle || i.kind == kUse || i.kind == kChoice) ? in.pressed
                          : (i.kind == kArea || i.kind == kDigit)                    ? in.repeat
                                                                                     : in.held;
    // When both bits are set, kMore wins.
    const int32_t delta = (word & kMore) ? 1 : (word & kLess) ? -1 : 0;
    // Handled before the delta test, since files are run by their own button and need no
    // direction. Failures are reported by save() and load() themselves, so the results are dropped
    // here.
    if (i.kind == kSave || i.kind == kLoad) {
        if (in.pressed & kRun) {
            const bool render = i.page == 1;
            if (i.kind == kSave)
                save(render);
            else
                load(render);
        }
        return;
    }
    if (delta == 0 || i.kind == kShown)
        return;
    // Stops at the limits instead of wrapping, and obeys the accelerated step: with step 4 the
    // area goes from -1 to 3, then 7, then stays.
    const auto stepInt = [&](int32_t v) {
        const int32_t n = v + delta * step_;
        return n < int32_t(i.low) ? int32_t(i.low) : n > int32_t(i.high) ? int32_t(i.high) : n;
    };
    // An increment of 0.025 at step 1 takes 40 frames to go from 0 to 1; at step 4 it takes 10.
    const auto stepFloat = [&](float* v) {
        *v = clampf(*v + float(delta) * i.increment * float(step_), i.low, i.high);
    };
    FilterRecord& f = editedFilter();
    switch (i.field) {
        case kSystem:
            // Changes the editor's copy only. DebugUpdateBegin() passes it on to the canvas after
            // the input step.
            canvasActive_ = !canvasActive_;
            break;
        case kFilterOn:
            canvas_->filterOn = !canvas_->filterOn;
            break;
        case kDitherOff:
            canvas_->ditherOff = !canvas_->ditherOff;
            break;
        case kFogOn:
            render_->fogOn = !render_->fogOn;
            break;
        case kFilterUse:
            // The default record is applied without a use bit, so the bit is flipped for real
            // areas only. The fog and light cases follow the same rule.
            if (area_ >= 0)
                f.use ^= kBmCanvasRecordInUse;
            break;
        case kFogUse:
            if (area_ >= 0)
                editedFog().use ^= kBmCanvasRecordInUse;
            break;
        case kLightUse:
            if (area_ >= 0)
                editedLight().use ^= kBmCanvasRecordInUse;
            break;
        case kFrameMode:
            canvas_->frameMode = stepInt(canvas_->frameMode);
            break;
        case kEditArea:
            area_ = stepInt(area_);
            break;
        case kFileDigit:
            digits[i.column] = stepInt(digits[i.column]);
            break;
        case kFramePower:
            stepFloat(&canvas_->framePower);
            break;
        case kFilterLevel:
            stepFloat(&f.level);
            break;
        case kFilterPower:
            stepFloat(&f.power);
            break;
        case kBloomPower:
            stepFloat(&f.bloomPower);
            break;
        case kBloomRate:
            stepFloat(&f.bloomRate);
            break;
        case kBloomBright:
            stepFloat(&f.bloomBright);
            break;
        case kFilterBlur:
            stepFloat(&f.blur);
            break;
        case kFogNear:
            stepFloat(&editedFog().nearDistance);
            break;
        case kFogFar:
            stepFloat(&editedFog().farDistance);
            break;
        case kLod:
            stepFloat(&render_->lod[(i.row - 9) * 3 + i.column]);
            break;
        case kFogColour:
        case kAmbient:
        case kKeyLight:
        case kBackLight: {
            LightRecord& l = editedLight();
            uint32_t* c = i.field == kFogColour  ? &editedFog().colour
                          : i.field == kAmbient  ? &l.ambient
                          : i.field == kKeyLight ? &l.key
                                                 : &l.back;
            // The byte is widened to an integer, stepped and clamped to 0..255 before it is
            // stored, so it cannot wrap: 250 with step 8 becomes 255, not 2.
            uint8_t* b = channel(c, i.column);
            *b = uint8_t(stepInt(*b));
            break;
        }
        default:
            break;
    }
}

// The two column buttons also turn the editor's camera while a light row is selected, and the
// stick moves the light in the x-z plane. Both scale with the current step. The height p[1] is
// left as it is but counts in the length below.
void CanvasParamEditor::moveLight(const CanvasEditInput& in) {
    if (camera_ && (in.held & 0x4u))
        camera_->TurnY(step_ * 256);
    if (camera_ && (in.held & 0x8u))
        camera_->TurnY(-step_ * 256);
    if (in.stickX == 0.0f && in.stickY == 0.0f)
        return;
    LightRecord& l = editedLight();
    float* p = l.position;
    p[0] = clampf(p[0] + in.stickX * float(step_), -100.0f, 100.0f);
    p[2] = clampf(p[2] - in.stickY * float(step_), -100.0f, 100.0f);
    // The direction is the position scaled to length 1: (30, 0, 40) has length 50 and gives (0.6,
    // 0, 0.8). A light at the origin gets a zero direction instead of a division by zero.
    const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    for (int k = 0; k < 3; ++k)
        l.direction[k] = n > 0.0f ? p[k] / n : 0.0f;
    // A copy is needed because the edited record is itself among the targets, and memcpy must not
    // be given overlapping source and destination.
    const LightRecord moved = l;
    // Visits the default record and then the area records, so all lights share one position and
    // direction while colours and use bits stay their own. The comparison relies on light lying
    // before areaLight in RenderData.
    for (LightRecord* r = &render_->light; r <= &render_->areaLight[kBmCanvasAreaCount - 1];
         r = r == &render_->light ? render_->areaLight : r + 1) {
        std::memcpy(r->position, moved.position, sizeof moved.position);
        std::memcpy(r->direction, moved.direction, sizeof moved.direction);
    }
}

// One input step, in a fixed order: page, snapshot, restore, cursor, acceleration, edit. The edit
// therefore acts on the item the cursor has just reached, with this frame's step.
void CanvasParamEditor::Input(const CanvasEditInput& in, float frameTime) {
    if (!canvas_ || !render_)
        return;
    // This button blocks the editor unless the accelerate button is held too. Returning here also
    // leaves the step and the held time unchanged.
    if ((in.held & kIgnore) && !(in.held & kAccelerate))
        return;
    // Switched before the snapshot buttons are read, so these act on the new page. The cursor goes
    // home because the pages differ in rows and columns.
    if (in.pressed & kPage) {
        page_ = 1 - page_;
        row_ = column_ = 0;
    }
    if (in.pressed & kSnap)
        TakeSnapshot(page_);
    if (in.pressed & kRestore)
        RestoreSnapshot(page_);
    const int32_t rows = RowCount(page_);
    if (in.repeat & 0x2u)
        row_ = (row_ + 1) % rows;
    // Adding rows - 1 moves up without a negative remainder: from row 0 of 13, (0 + 13 - 1) % 13
    // is 12.
    if (in.repeat & 0x1u)
        row_ = (row_ + rows - 1) % rows;
    const int32_t columns = ColumnCount(page_, row_);
    // The new row may be shorter; going from column 1 of a two-column row to a single-column one
    // lands on column 0.
    if (column_ >= columns)
        column_ = 0;
    if (in.repeat & 0x8u)
        column_ = (column_ + 1) % columns;
    if (in.repeat & 0x4u)
        column_ = (column_ + columns - 1) % columns;
    Accelerate((in.held & kAccelerate) != 0, frameTime);
    if (const Item* i = itemAt(page_, row_, column_))
        edit(*i, in);
    // Rows 4 to 8 of page 1 are the light's rows, from its area to its direction.
    if (page_ == 1 && row_ >= 4 && row_ <= 8)
        moveLight(in);
}

// Puts the editor's camera into root 1 and remembers what was there. The holdsCamera_ test matters
// because this runs every active frame: a second pass would save the editor's own camera as the
// one to give back.
void CanvasParamEditor::takeCamera() {
    KdEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr;
    if (holdsCamera_ || !env)
        return;
    if (!camera_)
        camera_ = new (std::nothrow) SvCamera();
    if (!camera_)
        return;
    // Starts from the view currently in use, so taking over does not make the picture jump. This
    // is repeated at each takeover, as camera_ is kept between them.
    if (const SvCamera* game = env->camera) {
        camera_->Set(&game->eye, &game->target, game->roll);
        camera_->SetUp(&game->up);
    }
    savedCamera_ = env->ownCamera;
    savedCameraMode_ = env->cameraMode;
    env->ownCamera = camera_;
    env->cameraMode = 3;
    holdsCamera_ = true;
}

// Can be called when nothing is held. If the environment no longer exists there is nothing to put
// back, and only the flag is cleared.
void CanvasParamEditor::giveCameraBack() {
    KdEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr;
    if (!holdsCamera_)
        return;
    if (env) {
        env->ownCamera = savedCamera_;
        env->cameraMode = savedCameraMode_;
    }
    holdsCamera_ = false;
}

void CanvasParamEditor::DebugUpdateBegin() {
    if (!canvas_ || !render_)
        return;
    // The pad is fetched only while the manager has the editor's slot selected; a null pad means
    // the editor is inactive.
    BmPad* pad = g_pBmPadManager && g_pBmPadManager->GetSelectedSlot() == kPadSlot
                     ? g_pBmPadManager->GetSlotPad(0, kPadSlot)
                     : nullptr;
    active_ = pad != nullptr;
    // Root 2 is switched off while the editor is active. It is set to 1 on every inactive update,
    // not just on the change.
    if (KdEnv* overlay = g_pEnvServer ? g_pEnvServer->GetRoot(2) : nullptr)
        overlay->enabled = active_ ? 0 : 1;
    if (!active_) {
        giveCameraBack();
        return;
    }
    takeCamera();
    // Read afresh every active frame, so a value set by SetActiveCopy() lasts only until the next
    // active update. It must come before Input(), which may flip it.
    canvasActive_ = BmCanvas::IsActive();
    CanvasEditInput in;
    in.held = pad->GetCurrent();
    in.pressed = pad->GetPressed();
    in.repeat = pad->GetRepeat();
    in.stickX = pad->GetAxis(1);
    in.stickY = pad->GetAxis(2);
    Input(in, VokFrameTime());
    BmCanvas::SetActive(canvasActive_);
    // Requested every active frame, whether or not something changed, because edits write into the
    // blocks without marking them.
    BmCanvas::RequestApplyAll();
}

// Prints the current page from the item table, then adds the fixed labels that have no item of
// their own.
void CanvasParamEditor::DebugDrawBegin() {
    if (!active_ || !canvas_ || !render_)
        return;
    SvSetPrintSize(10);
    char text[64];
    const auto print = [&](float x, float y, uint32_t colour, const char* s) {
        SvSetPrintColor(colour);
        SvPrint(x, y, "%s", s);
    };
    for (const Item& i : kItems) {
        if (i.page != page_)
            continue;
        ItemText(i.page, i.row, i.column, text, sizeof text);
        print(float(i.x), float(i.y), ItemColour(i.page, i.row, i.column), text);
    }
    // The labels of the rows whose items are their numbers alone.
    const uint32_t plain = kEnabled;
    if (page_ == 0) {
        // The four spaces leave room for the digit items. At 10 units a character, the 11
        // characters before the gap end at x 8 + 110 = 118, where the first digit is printed, so
        // label and item positions must move together.
        print(8, 160, plain, "FILE = TNC_    .PAC");
    } else {
        print(8, 80, plain, "  AMB");
        print(8, 92, plain, "  PARA");
        static const char* const kClasses[3] = {"MAP", "CHARA", "VEHICLE"};
        for (int k = 0; k < 3; ++k) {
            std::snprintf(text, sizeof text, "%s LOD Lv", kClasses[k]);
            // Puts each heading 12 units above its row of levels: 140, 164 and 188 over 152, 176
            // and 200.
            print(8, float(140 + 24 * k), plain, text);
        }
        print(8, 224, plain, "FILE = TNR_    .PAR");
        // The light's top view.
        static const float kMarks[5][2] = {{420, 48}, {380, 8}, {380, 88}, {460, 8}, {460, 88}};
        // One mark at the centre (420, 48) and one at each corner, 40 units away on both axes.
        for (const auto& m : kMarks)
            print(m[0], m[1], plain, "+");
        const float* p = editedLight().position;
        // Scales the light's range of -100..100 to 40 units either side of the centre: x 50 and z
        // -100 print at (440, 8), on the upper edge of the view.
        print(420.0f + p[0] / 100.0f * 40.0f, 48.0f + p[2] / 100.0f * 40.0f, plain, "O");
    }
}
