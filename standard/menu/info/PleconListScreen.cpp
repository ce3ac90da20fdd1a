#include "standard/menu/info/PleconListScreen.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kVisible = 11;
constexpr int32_t kCursorItem = 11;
constexpr int32_t kMarkerItem = 262;
struct RowItems {
    int32_t part, cursor, icon, name, condition, amount, marker;
};
constexpr RowItems kEven = {213, 215, 216, 217, 219, 221, 223};
constexpr RowItems kOdd = {202, 204, 205, 206, 208, 210, 212};

}  // namespace

PleconListScreen::~PleconListScreen() {
    ReleaseResources();
}

void PleconListScreen::SetRecords(const ConditionRecord* records, int32_t count) {
    count_ = BuildPleconRows(records, count, rows_);
}

void PleconListScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    texts_.Acquire(*this, kTextFile);
}

void PleconListScreen::ReleaseResources() {
    control.Release();
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
    header_.Release();
    footer_.Release();
    main_.Close();
    parts_.Close();
    icons_.Close();
    cursor_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
    }
    pack_ = nullptr;
    texts_.Release(*this);
    own_ = MessageTable();
    second_ = MessageTable();
}

void PleconListScreen::OnStart() {
    HeapScope scope(heap);
    own_ = texts_.Set(0);
    second_ = texts_.Set(2);
    main_.OpenIn(pack_, "list_layout", heap);
    parts_.OpenIn(pack_, "list_parts", heap);
    icons_.Open(kCommonPack, "position_icon", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    control.Create(main_.Item(0), main_.Set(), Input(), 3, kVisible, count_, 1, kCancel, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < kVisible; ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    header_.Create(parts_.Item(200), parts_.Set(), heap);
    control.AddFixedPart(1, &header_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        const PleconRow& r = rows_[i];
        const RowItems& items = i % 2 == 0 ? kEven : kOdd;
        ListPart& p = rowParts_[i];
        p.Create(parts_.Item(items.part), parts_.Set(), heap);
        p.SetCursorLayout(items.cursor, cursor_.Item(kCursorItem), cursor_.Set());
        p.AllocAttachSlots(5);
        p.AllocTextBoxes(3);
        p.AllocSubParts(2);
        p.AddSubPartWithNumber(items.icon, icons_.FirstItem(), icons_.Set(),
                               PositionIconAnimId(r.line));
        p.AddTextBox(items.name, items.name + 1, PersonName(r.player), 0, 24, 1);
        const MessageTable& names = r.second != 0 ? second_ : own_;
        p.AddTextBox(items.condition, items.condition + 1,
                     MessageTableGetTextOrBlank(names, r.kind), 1, 18, 1);
        char16_t amount[24] = {};
        if (r.second == 0 && r.kind == 2) {
            FormatCountUnit10(amount, 24, r.amount);
        } else {
            FormatPrefixedCount10OrNone(amount, 24, r.amount);
        }
        p.AddTextBox(items.amount, items.amount + 1, amount, 1, 18, 1);
        if (r.marker != 0) {
            p.AddSubPart(items.marker, parts_.Item(kMarkerItem), parts_.Set());
        }
        control.AttachRowPart(&p, 0);
        made_ = i + 1;
    }
    const int32_t place = count_ < kVisible ? count_ : kVisible;
    footer_.Create(parts_.Item(62), parts_.Set(), heap);
    control.AddFixedPart(2 + place, &footer_, 0, 0);
    control.CreateScrollBar(14, parts_.Item(69), parts_.Set(), 17, 18, parts_.Item(73),
                            parts_.Set());
    control.CreateArrows(15, parts_.Item(64), parts_.Set(), 16, parts_.Item(64), parts_.Set());
}
