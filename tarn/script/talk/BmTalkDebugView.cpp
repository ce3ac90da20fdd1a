/*
 * An on-screen debug browser for talk items and resources, with an item list, a resource list and
 * an item editor. DebugUpdateBegin turns the pad into a BmTalkDebugInput and DebugDrawBegin has
 * Compose collect text rows and then prints them; both reach the current mode through a handler
 * table indexed by mode_. The selection is kept as an id and looked up again when needed, so items
 * may vanish between calls. The static resource calls go to the one view registered in g_view.
 */
#include "tarn/script/talk/BmTalkDebugView.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdDebugDraw.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

BmTalkDebugView* g_view = nullptr;
BmTalkDebugView::ColourSource g_colour = nullptr;

// Debug pad buttons.
constexpr uint32_t kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8;
constexpr uint32_t kCancel = 0x10, kDecide = 0x20, kSquare = 0x80, kTriangle = 0x100;
constexpr uint32_t kFast = 0x800;  // R

constexpr uint32_t kRowColours[8] = {0xFFDCDCDCu, 0xFF0000DCu, 0xFF00DCDCu, 0xFF00DC00u,
                                     0xFFDCDC00u, 0xFFDC0000u, 0xFFDC00DCu, 0xFF111111u};
constexpr int32_t kLeftX = 10, kTopY = 10, kLineStep = 12;
// Rows shown above and below the selected item, so the list has at most nine items.
constexpr int kBefore = 3, kAfter = 5;
constexpr float kMarkerDepth = -1.0f;

int32_t colourSetting() {
    const int32_t s = g_colour ? g_colour() : 0;
    // % keeps the sign of a negative number, so -1 first gives -1, then 7 after adding 8.
    return ((s % 8) + 8) % 8;
}

// The item ids that exist, in id order; their count.
int existingIds(uint8_t* out) {
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    int n = 0;
    if (!items)
        return 0;
    // Ids start at 1, and the 256 limit keeps the cast to uint8_t from wrapping. At most 255 ids
    // are written, which the callers' 256-byte arrays can hold.
    for (int32_t id = 1; id < items->GetCapacity() && id < 256; ++id)
        if (items->FindQuiet(static_cast<uint8_t>(id)))
            out[n++] = static_cast<uint8_t>(id);
    return n;
}

}  // namespace

// The entries of both tables must stay in the order of the mode values: item list, resource list,
// item edit.
const BmTalkDebugView::InputHandler BmTalkDebugView::kInputHandlers[3] = {
    [](BmTalkDebugView& v, const BmTalkDebugInput& in) { v.inputItemList(in); },
    [](BmTalkDebugView& v, const BmTalkDebugInput& in) { v.inputResourceList(in); },
    [](BmTalkDebugView& v, const BmTalkDebugInput& in) { v.inputItemEdit(in); }};
const BmTalkDebugView::DrawHandler BmTalkDebugView::kDrawHandlers[3] = {
    [](BmTalkDebugView& v) { v.drawItemList(); }, [](BmTalkDebugView& v) { v.drawResourceList(); },
    [](BmTalkDebugView& v) { v.drawItemEdit(); }};

BmTalkDebugView::BmTalkDebugView(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("TADO"));
    // The debug walks reach it; the game passes do not.
    ClearFlags(kSkipDerivedA | kSkipDerivedB);
    // The first view alive takes the role; a further one works on its own but is not reached by
    // the static calls.
    if (!g_view)
        g_view = this;
    SetStatus(GetStatus() | kStatusReady);
}

BmTalkDebugView::~BmTalkDebugView() {
    // A view that did not hold the role must not clear it for the one that does.
    if (g_view == this)
        g_view = nullptr;
}

BmTalkDebugView* BmTalkDebugView::GetInstance() {
    return g_view;
}

BmTalkDebugView* BmTalkDebugViewCreate(Task* parent) {
    return new BmTalkDebugView(parent);
}

// The source is shared by all views; null brings back setting 0.
void BmTalkDebugView::SetColourSource(ColourSource source) {
    g_colour = source;
}

uint32_t BmTalkDebugView::RowColour(int32_t setting) {
    // Wrapping here lets callers pass setting + 1 for the highlight: 8 comes back as colour 0.
    return kRowColours[((setting % 8) + 8) % 8];
}

// Resets the mode, so the next opening begins with the item list; the selected id is kept.
void BmTalkDebugView::Close() {
    ClearFlags(kOpen);
    mode_ = kItemList;
}

bool BmTalkDebugView::IsWorking() const {
    // The pad manager is tested before its use here, and DebugUpdateBegin relies on that test when
    // it reads the pointer without one of its own.
    return KdSystemGetDebugSwitch() != 0 && g_pBmPadManager &&
           g_pBmPadManager->GetSelectedSlot() == kScriptChannel && IsOpen();
}

void BmTalkDebugView::SetMode(int32_t mode) {
    // An unknown mode falls back to the item list, which keeps the handler table index in range.
    mode_ = mode >= kItemList && mode <= kItemEdit ? mode : kItemList;
}

// ---- resources ----

void BmTalkDebugView::RegisterResource(uint64_t id, const char* fileName) {
    // Without a view the registration is dropped, not queued for a later one.
    if (g_view)
        g_view->register_(id, fileName);
}

void BmTalkDebugView::UnregisterResource(uint64_t id) {
    if (g_view)
        g_view->unregister(id);
}

void BmTalkDebugView::ClearResources() {
    if (g_view)
        std::memset(g_view->resources_, 0, sizeof g_view->resources_);
}

void BmTalkDebugView::register_(uint64_t id, const char* fileName) {
    // Id 0 marks an empty slot, so it cannot be registered.
    if (!id)
        return;
    Resource* free = nullptr;
    for (Resource& r : resources_) {
        // The whole table is scanned before a slot is filled, since a duplicate may sit behind a
        // gap: with A, empty, B, registering B notes the gap but then finds B. The earlier entry
        // keeps its file name.
        if (r.id == id)
            return;
        if (!r.id && !free)
            free = &r;
    }
    // A full table ignores the new resource.
    if (!free)
        return;
    free->id = id;
    free->status = BmTalkResourceStatus(id);
    free->inUse = 1;
    // A long name is cut to the field and stays terminated.
    std::snprintf(free->fileName, sizeof free->fileName, "%s", fileName ? fileName : "");
}

void BmTalkDebugView::unregister(uint64_t id) {
    for (Resource& r : resources_)
        if (id && r.id == id)
            r = Resource{};
}

// Brings the table into line with the talk system: list 0 means in use, list 1 not in use, and an
// entry in neither is dropped. Without a talk system both searches fail and the table empties. It
// runs when the resource list is drawn, so entries can be out of date in the other modes.
void BmTalkDebugView::refreshResources() {
    BmTalkSystem* talk = BmTalkSystem::GetInstance();
    for (Resource& r : resources_) {
        if (!r.id)
            continue;
        auto listed = [&](int list) {
            for (int32_t i = 0; talk && i < talk->GetListCount(list); ++i)
                if (talk->GetListEntry(list, i) == r.id)
                    return true;
            return false;
        };
        if (listed(0)) {
            r.inUse = 1;
        } else if (listed(1)) {
            r.inUse = 0;
        } else {
            r = Resource{};
            // Skips the status query, because the slot no longer has an id.
            continue;
        }
        r.status = BmTalkResourceStatus(r.id);
    }
}

// ---- hooks ----

void BmTalkDebugView::DebugUpdateBegin() {
    if (!IsWorking())
        return;
    BmPad* pad = g_pBmPadManager->GetSlotPad(1, kScriptChannel);
    if (!pad)
        return;
    BmTalkDebugInput in;
    in.held = pad->GetCurrent();
    in.pressed = pad->GetPressed();
    in.repeat = pad->GetRepeat();
    BmVec4 stick{};
    pad->GetStickRaw(1, &stick);
    // The editor divides by 64, so a raw deflection of 1.0 becomes 128 here and a factor of 2
    // there.
    in.stickX = stick.x * 128.0f;
    in.stickY = stick.y * 128.0f;
    Input(in);
}

void BmTalkDebugView::DebugDrawBegin() {
    if (!IsWorking())
        return;
    // Rows are rebuilt at each draw, so changes made by input or by the running script show at
    // once.
    Compose();
    SvEnv* previous = SvGetCurrentEnv();
    KdEnv* debugEnv = g_pEnvServer ? g_pEnvServer->GetRoot(3) : nullptr;
    // Switches to the debug environment if there is one; the previous one is put back at the end
    // under the same condition.
    if (debugEnv)
        SvSetCurrentEnv(debugEnv);
    const uint32_t colour = SvGetPrintColor();
    SvSetPrintSize(kTextSize);
    for (int i = 0; i < rowCount_; ++i) {
        SvSetPrintColor(rows_[i].colour);
        // The text goes through "%s" so that a percent sign in a file name is not read as a
        // format.
        SvPrint(static_cast<float>(rows_[i].x), static_cast<float>(rows_[i].y), "%s",
                rows_[i].text);
    }
    SvSetPrintColor(colour);
    if (marker_)
        KdDebugDrawTriangle2D(markerColour_, markerXY_, kMarkerDepth);
    if (debugEnv)
        SvSetCurrentEnv(previous);
}

void BmTalkDebugView::Input(const BmTalkDebugInput& in) {
    // A handler may change mode_; the new mode takes effect from the next Input or Compose.
    kInputHandlers[mode_](*this, in);
}

void BmTalkDebugView::Compose() {
    rowCount_ = 0;
    // Cleared so that a mode which does not call mark shows no triangle left from another.
    marker_ = false;
    kDrawHandlers[mode_](*this);
}

void BmTalkDebugView::row(int32_t x, int32_t y, uint32_t colour, const char* format, ...) {
    // Rows beyond the table are dropped, and longer text is cut by vsnprintf below.
    if (rowCount_ >= kMaxRows)
        return;
    Row& r = rows_[rowCount_++];
    r.x = x;
    r.y = y;
    r.colour = colour;
    va_list args;
    va_start(args, format);
    std::vsnprintf(r.text, sizeof r.text, format, args);
    va_end(args);
}

// Returns the selected item or, if it is gone, moves the selection to the lowest existing id. Null
// therefore means that no item exists at all.
BmTalkItem* BmTalkDebugView::selectedItem() {
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    BmTalkItem* item = items ? items->FindQuiet(selected_) : nullptr;
    if (item)
        return item;
    uint8_t ids[256];
    if (existingIds(ids) == 0)
        return nullptr;
    selected_ = ids[0];
    // items cannot be null here, since existingIds returns 0 without a manager.
    return items->FindQuiet(selected_);
}

void BmTalkDebugView::step(int direction) {
    uint8_t ids[256];
    const int n = existingIds(ids);
    if (n == 0)
        return;
    int at = 0;
    while (at < n && ids[at] != selected_)
        ++at;
    // If the selected item is gone, the step is counted from the first one.
    if (at == n)
        at = 0;
    // Adding n keeps the index from going negative: with three items, going back from 0 gives (0 -
    // 1 + 3) % 3 = 2.
    selected_ = ids[(at + direction + n) % n];
}

void BmTalkDebugView::mark(BmTalkItem* item, uint32_t colour) {
    float x = 0.0f, y = 0.0f;
    // A translation is relative to its parent, so the chain is summed: a child at 10 under a
    // parent at 100 is marked at 110.
    for (const BmTalkItemState* s = &item->State(); s; s = s->parent) {
        x += s->translate.x;
        y += s->translate.y;
    }
    // The tip is 6 above the point and the base 4 below it and 10 wide, with y growing downwards.
    const float xy[6] = {x, y - 6.0f, x + 5.0f, y + 4.0f, x - 5.0f, y + 4.0f};
    std::memcpy(markerXY_, xy, sizeof xy);
    markerColour_ = colour;
    marker_ = true;
}

// ---- mode 0: item list ----

void BmTalkDebugView::inputItemList(const BmTalkDebugInput& in) {
    // Stepping comes before the buttons, so a press in the same update acts on the newly selected
    // item. The else-if chain then allows one action, with decide taking precedence.
    if (in.repeat & kUp)
        step(-1);
    if (in.repeat & kDown)
        step(1);
    if (in.pressed & kDecide) {
        // The editor is entered only with an item to edit; the call also repairs a selection that
        // has vanished.
        if (selectedItem())
            mode_ = kItemEdit;
    } else if (in.pressed & kSquare) {
        mode_ = kResourceList;
    } else if (in.pressed & kTriangle) {
        if (BmTalkItem* item = selectedItem()) {
            if (item->GetFlags() & BmTalkItem::kShown)
                item->ClearFlags(BmTalkItem::kShown);
            else
                item->SetFlags(BmTalkItem::kShown);
        }
    } else if (in.pressed & kCancel) {
        Close();
    }
}

void BmTalkDebugView::drawItemList() {
    const int32_t setting = colourSetting();
    const uint32_t colour = RowColour(setting), chosen = RowColour(setting + 1);
    int32_t y = kTopY;
    row(kLeftX, y, colour, "| ID  | TAG  | PARENT | VALUE      | V |");
    BmTalkItem* current = selectedItem();
    if (!current)
        return;
    uint8_t ids[256];
    const int n = existingIds(ids);
    int at = 0;
    // Always stops at a match, because selectedItem has just made sure that selected_ exists.
    while (at < n && ids[at] != selected_)
        ++at;
    // Limits the window to the n - 1 other items so that none is listed twice: n = 6 gives 3
    // before and 2 after, n = 1 gives none.
    const int before = n - 1 < kBefore ? n - 1 : kBefore;
    const int after = n - 1 - before < kAfter ? n - 1 - before : kAfter;
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    for (int k = -before; k <= after; ++k) {
        // Wraps round the ends of the list: with four items and the first one selected, k = -3
        // gives (0 - 3 + 4) % 4 = 1.
        const uint8_t id = ids[(at + k + n) % n];
        BmTalkItem* item = items->FindQuiet(id);
        const uint32_t tag = item->GetTag();
        const BmTalkItemState* parent = item->State().parent;
        y += kLineStep;
        // The tag's four characters are printed from the lowest byte up.
        row(kLeftX, y, k == 0 ? chosen : colour, "| %3d | %c%c%c%c |    %3d | 0x%08X | %d |", id,
            static_cast<char>(tag & 0xFF), static_cast<char>((tag >> 8) & 0xFF),
            static_cast<char>((tag >> 16) & 0xFF), static_cast<char>(tag >> 24),
            parent ? parent->id : 0, item->GetValue(),
            (item->GetFlags() & BmTalkItem::kShown) ? 1 : 0);
    }
    mark(current, chosen);
}

// ---- mode 1: resource list ----

void BmTalkDebugView::inputResourceList(const BmTalkDebugInput& in) {
    if (in.pressed & (kCancel | kSquare))
        mode_ = kItemList;
}

void BmTalkDebugView::drawResourceList() {
    // Has to run first, so that resources the talk system no longer lists are gone before the rows
    // are made.
    refreshResources();
    const uint32_t colour = RowColour(colourSetting());
    int32_t y = kTopY;
    row(kLeftX, y, colour, "| ID         | FILE NAME            | U | S |");
    for (const Resource& r : resources_) {
        if (!r.id)
            continue;
        y += kLineStep;
        row(kLeftX, y, colour, "| %10d | %20s | %d | %d |", static_cast<int32_t>(r.id), r.fileName,
            r.inUse, r.status);
    }
}

// ---- mode 2: item edit ----

void BmTalkDebugView::inputItemEdit(const BmTalkDebugInput& in) {
    BmTalkItem* item = selectedItem();
    // Cancel, or the loss of the last item, leads back to the list before anything is changed.
    if (!item || (in.pressed & kCancel)) {
        mode_ = kItemList;
        return;
    }
    BmTalkItemState& s = item->State();
    const bool fast = (in.held & kFast) != 0;
    // Units for each unit of sx: with a raw stick of 1.0, sx is 2, so the item moves 1 an update,
    // or 4 with R held.
    const float move = fast ? 2.0f : 0.5f;
    SvVector t = s.translate;
    const float sx = in.stickX / 64.0f, sy = in.stickY / 64.0f;
    if (std::fabs(sx) > 0.001f)
        t.x += move * sx;
    if (std::fabs(sy) > 0.001f)
        t.y -= move * sy;  // screen y grows downwards
    // A stick at rest causes no write, so an item that is being animated is not disturbed.
    if (t.x != s.translate.x || t.y != s.translate.y)
        s.SetTranslate(t);
    const float scaleStep = fast ? 0.03f : 0.01f;
    // Up and down held together cancel out, as do the button pairs below.
    const int direction = ((in.repeat & kUp) ? 1 : 0) - ((in.repeat & kDown) ? 1 : 0);
    if (direction) {
        SvVector sc = s.scale;
        sc.x += scaleStep * static_cast<float>(direction);
        sc.y += scaleStep * static_cast<float>(direction);
        s.SetScale(sc);
    }
    const int lr = ((in.repeat & kRight) ? 1 : 0) - ((in.repeat & kLeft) ? 1 : 0);
    // The priority number sits in the upper 16 bits, while SetPriority is given the plain number:
    // a stored 10 << 16 is read as 10 and becomes 11, or 13 with R.
    if (lr)
        s.SetPriority(static_cast<int32_t>(s.priority >> 16) + lr * (fast ? 3 : 1));
    const int alpha = ((in.repeat & kTriangle) ? 1 : 0) - ((in.repeat & kSquare) ? 1 : 0);
    if (alpha) {
        // Alpha is the top byte and is clamped before packing: 250 + 12 = 262 becomes 255 and
        // cannot spill or wrap.
        int32_t a = static_cast<int32_t>(s.colour >> 24) + alpha * (fast ? 12 : 4);
        a = a < 0 ? 0 : (a > 255 ? 255 : a);
        s.SetColour((s.colour & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24));
    }
    // R with decide logs the current placement as script calls whose first argument is left blank
    // to fill in. The position is cut to whole units, so fractions from slow stick moves are lost.
    if (fast && (in.pressed & kDecide)) {
        YqPrintf("TalkMoveItem( , %d, %d, TALK_ANIME_IMMEDIATE, TALK_ANIME_CHANGE_LINEAR)\n",
                 static_cast<int32_t>(s.translate.x), static_cast<int32_t>(s.translate.y));
        YqPrintf("TalkScaleItem( , %f, %f, TALK_ANIME_IMMEDIATE, TALK_ANIME_CHANGE_LINEAR)\n",
                 static_cast<double>(s.scale.x), static_cast<double>(s.scale.y));
        YqPrintf("TalkSetItemPriority( , %d)\n", static_cast<int32_t>(s.priority >> 16));
    }
}

void BmTalkDebugView::drawItemEdit() {
    BmTalkItem* item = selectedItem();
    if (!item)
        return;
    const int32_t setting = colourSetting();
    const uint32_t colour = RowColour(setting);
    const BmTalkItemState& s = item->State();
    // Red is the lowest byte and alpha the highest, the same layout the editor's alpha step uses.
    const uint32_t c = s.colour;
    row(kLeftX, kTopY, colour, "translate = ( %5d, %5d )", static_cast<int32_t>(s.translate.x),
        static_cast<int32_t>(s.translate.y));
    row(kLeftX, kTopY + kLineStep, colour, "    scale = ( %5.2f, %5.2f )",
        static_cast<double>(s.scale.x), static_cast<double>(s.scale.y));
    row(kLeftX, kTopY + 2 * kLineStep, colour, "RGBAcolor = ( %3d, %3d, %3d, %3d )",
        static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
        static_cast<int>((c >> 16) & 0xFF), static_cast<int>(c >> 24));
    row(kLeftX, kTopY + 3 * kLineStep, colour, " priority = %d",
        static_cast<int32_t>(s.priority >> 16));
    // Uses the colour that highlights the selected row in the item list, so the marker looks the
    // same in both modes.
    mark(item, RowColour(setting + 1));
}
