/*
 * Builds the grids of several event screens and fills their texts from plain values. The two offer
 * panels share one base: OnStart takes item and part numbers from GetLayout, and Refresh asks
 * Format for the text of each box. The demand prompt stores table and message numbers and applies
 * them once its grid exists, so they may be chosen before the start. Each screen acquires its pack
 * first, opens layout and parts in OnStart, and releases the control before the pack.
 */
#include "standard/menu/event/NegotiationPanels.h"

#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayoutSlot = 0;
constexpr int32_t kPartsSlot = 1;
constexpr int32_t kChars = 18;

// Cuts the text at 32 units so that the terminator still fits in kTextUnits; a null text gives an
// empty one.
void Copy(char16_t* out, const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && text[n] != 0 && n < NegotiationPanel::kTextUnits - 1; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

NegotiationPanel::NegotiationPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t valueCount,
                                   const int32_t* initial)
    : MenuGridScreen(owner, id, heap), count_(valueCount) {
    // The initial array must hold at least count_ entries, up to kMaxValues of them.
    for (int32_t i = 0; i < count_ && i < kMaxValues; ++i) {
        values_[i] = initial[i];
    }
}

NegotiationPanel::~NegotiationPanel() {
    NegotiationPanel::ReleaseResources();
}

void NegotiationPanel::AcquireResources() {
    pack_.Acquire(*this, kPack);
    AcquireMore();
}

void NegotiationPanel::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    ReleaseMore();
    started_ = false;
}

void NegotiationPanel::OnStart() {
    HeapScope scope(heap);
    const Layout& l = GetLayout();
    pack_.Open(kLayoutSlot, "layout", heap);
    pack_.Open(kPartsSlot, "parts", heap);
    control.Create(pack_.Item(kPartsSlot, l.gridItem), pack_.Set(kPartsSlot), Input(),
                   GridControl::kFlagNoCancel, 1, 0, l.excluded, 3, heap, 2);
    control.AllocCells(l.cellCount);
    for (int32_t c = 0; c < l.cellCount; ++c) {
        control.AddCell(c, l.cells[c].item, nullptr, l.cells[c].part, 0);
    }
    // One attach slot is reserved for each text box, so both calls take the same count.
    control.AllocAttachSlots(l.boxCount);
    control.AllocTextBoxes(l.boxCount);
    for (int32_t b = 0; b < l.boxCount; ++b) {
        control.AddEmptyTextBox(l.boxes[b].partA, l.boxes[b].partB, l.boxes[b].align, kChars);
    }
    // Set before Refresh, which passes texts to the control only when started_ is true; the other
    // way round the new boxes would stay empty.
    started_ = true;
    Refresh();
}

void NegotiationPanel::Refresh() {
    const Layout& l = GetLayout();
    for (int32_t b = 0; b < l.boxCount && b < kMaxValues; ++b) {
        // Emptied first because Format may return without writing, as it does for a negative
        // value; otherwise the previous text would remain.
        texts_[b][0] = 0;
        Format(b, texts_[b]);
        // Before the start the texts are only stored. OnStart calls Refresh again, so values set
        // early still reach the control.
        if (started_) {
            control.SetText(b, texts_[b]);
        }
    }
}

// ---- contract offer

namespace {

// In Field order: index 2 is kFee, so a panel that has been given no values shows a fee of 3000
// and four empty boxes.
constexpr int32_t kContractInitial[5] = {-1, -1, 3000, -1, -1};
constexpr NegotiationPanel::Cell kContractCells[2] = {{45, 67}, {46, 69}};
constexpr NegotiationPanel::Box kContractBoxes[5] = {
    {35, 36, 1}, {37, 38, 2}, {39, 40, 2}, {41, 42, 2}, {43, 44, 2}};

// In Field order, not box order: 3 instalments, fee 1000, 1000 per instalment, then the second
// count 2 and fee 1000, no trade player and no second talk.
constexpr int32_t kFeeInitial[7] = {3, 1000, 1000, 2, 1000, 0, 0};
constexpr NegotiationPanel::Cell kFeeCells[3] = {{64, 67}, {65, 67}, {66, 69}};
constexpr NegotiationPanel::Box kFeeBoxes[7] = {{50, 51, 1}, {52, 53, 2}, {54, 55, 2}, {56, 57, 1},
                                                {58, 59, 2}, {60, 61, 2}, {62, 63, 2}};

}  // namespace

ContractOfferPanel::ContractOfferPanel(TaskBase* owner, int32_t id, CHeap* heap)
    : NegotiationPanel(owner, id, heap, 5, kContractInitial) {}

const NegotiationPanel::Layout& ContractOfferPanel::GetLayout() const {
    // The counts must match the arrays. Box b shows values_[b] here, so the order of
    // kContractBoxes has to follow Field.
    static const Layout kLayout{32, 2, kContractCells, 2, kContractBoxes, 5};
    return kLayout;
}

void ContractOfferPanel::Format(int32_t box, char16_t* out) const {
    const int32_t v = values_[box];
    if (v < 0) {
        return;
    }
    if (box == kYears) {
        FormatCountUnit6(out, kTextUnits, v);
    } else {
        FormatMoneyOrNone(out, kTextUnits, v);
    }
}

// ---- fee offer

FeeOfferPanel::FeeOfferPanel(TaskBase* owner, int32_t id, CHeap* heap)
    : NegotiationPanel(owner, id, heap, 7, kFeeInitial) {}

// The seven boxes are in screen order, which differs from Field; Format translates between them,
// so a reordered box needs its entry in kValueOfBox moved too.
const NegotiationPanel::Layout& FeeOfferPanel::GetLayout() const {
    static const Layout kLayout{47, 3, kFeeCells, 3, kFeeBoxes, 7};
    return kLayout;
}

void FeeOfferPanel::AcquireMore() {
    HeapScope scope(heap);
    text_ = ScreenAcquireFile(owner, kTextFile, heap);
    if (text_ != nullptr) {
        AddResourceWait(text_);
    }
}

// Clearing the pointer lets a repeated release pass without effect and makes Format leave the
// second-talk box empty.
void FeeOfferPanel::ReleaseMore() {
    if (text_ != nullptr) {
        ScreenReleaseResource(owner, text_);
        text_ = nullptr;
    }
}

void FeeOfferPanel::Format(int32_t box, char16_t* out) const {
    // Boxes: count, fee, trade player, second talk, fee per instalment, count, fee.
    static constexpr int32_t kValueOfBox[7] = {
        kInstalments,      kFee,     kTradePlayer, kSecondTalk, kFeePerInstalment,
        kInstalmentsAgain, kFeeAgain};
    // Box 2 reads values_[5], the trade player, and box 5 reads values_[3], the second instalment
    // count.
    const int32_t v = values_[kValueOfBox[box]];
    switch (box) {
        case 2:
            // An id that is not a valid player leaves the box empty, as Refresh has already
            // cleared it.
            if (sim_is_valid_player_id(v)) {
                Copy(out, PersonName(v));
            }
            return;
        case 3:
            // The flag alone is not enough: the text comes from the file, so the box stays empty
            // until that file is loaded and Refresh runs again.
            if (v != 0 && text_ != nullptr && FileBase::IsLoaded(text_)) {
                const MessageTable table(text_->GetData(), static_cast<uint32_t>(text_->GetSize()));
                Copy(out, MessageTableGetTextOrBlank(table, kSecondTalkMessage));
            }
            return;
        default:
            if (v < 0) {
                return;
            }
            // Boxes 0 and 5 are the instalment counts; the remaining ones, 1, 4 and 6, are amounts
            // of money.
            if (box == 0 || box == 5) {
                FormatCountUnit11(out, kTextUnits, v);
            } else {
                FormatMoneyOrNone(out, kTextUnits, v);
            }
            return;
    }
}

// ---- demand prompt

DemandPrompt::~DemandPrompt() {
    DemandPrompt::ReleaseResources();
}

void DemandPrompt::AcquireResources() {
    pack_.Acquire(*this, kPack);
    HeapScope scope(heap);
    texts_ = ScreenAcquireFile(owner, kTexts, heap);
    if (texts_ != nullptr) {
        AddResourceWait(texts_);
    }
}

void DemandPrompt::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    if (texts_ != nullptr) {
        ScreenReleaseResource(owner, texts_);
        texts_ = nullptr;
    }
    started_ = false;
}

void DemandPrompt::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayoutSlot, "layout", heap);
    pack_.Open(kPartsSlot, "parts", heap);
    // The layout chooses which input the grid ignores: 0 forces an answer through the two cells, 1
    // leaves the grid unable to decide.
    const uint32_t flags = layout_ == 0 ? GridControl::kFlagNoCancel : GridControl::kFlagNoDecide;
    control.Create(pack_.Item(kPartsSlot, 0), pack_.Set(kPartsSlot), Input(), flags, 1, 0, 3,
                   layout_ == 0 ? 2 : 0, heap, 2);
    control.AllocCells(2);
    control.AddCell(0, 3, nullptr, 9, 0);
    control.AddCell(1, 4, nullptr, 9, 0);
    // Two slots: one for the text box and one for the message box added below.
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(5, 6, 1, kChars);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(13);
    started_ = true;
    // Shows whatever ShowCondition, ShowReport or ShowTexts chose before the grid existed.
    Apply();
}

// Gives an empty table when the file is absent or not loaded, or when n is outside the pack's
// entries, so callers need no check of their own.
MessageTable DemandPrompt::SubTable(int32_t n) const {
    if (texts_ == nullptr || !FileBase::IsLoaded(texts_) || n < 0) {
        return MessageTable();
    }
    const void* data = texts_->GetData();
    const uint32_t size = static_cast<uint32_t>(texts_->GetSize());
    // The order matters: the entry count is read only from data that has passed the pack check.
    if (!DataPack::Check(data, size) || static_cast<uint32_t>(n) >= DataPack::GetCount(data)) {
        return MessageTable();
    }
    const int32_t entrySize = DataPack::GetEntrySize(data, static_cast<uint16_t>(n));
    // A negative entry size would turn into a huge unsigned length, so it becomes 0.
    return MessageTable(DataPack::GetEntry(data, static_cast<uint32_t>(n)),
                        entrySize > 0 ? static_cast<uint32_t>(entrySize) : 0u);
}

void DemandPrompt::Apply() {
    if (!started_) {
        return;
    }
    // Heading and message are independent; a table of -1 leaves that text as it stands in the
    // control.
    if (headingTable_ >= 0) {
        const MessageTable heading = SubTable(headingTable_);
        control.SetText(0, MessageTableGetTextOrBlank(heading, headingId_));
    }
    if (messageTable_ >= 0) {
        // The message box receives the table's address, so the table is kept in a member and not
        // in a local that ends with this call.
        shownTable_ = SubTable(messageTable_);
        control.SetMessageBoxMessage(0, &shownTable_, messageId_, 0);
    }
}

void DemandPrompt::ShowTexts(int32_t headingTable, int32_t headingId, int32_t messageTable,
                             int32_t messageId) {
    headingTable_ = headingTable, headingId_ = headingId;
    messageTable_ = messageTable, messageId_ = messageId;
    Apply();
}

void DemandPrompt::ShowCondition(int32_t kind, int32_t value) {
    char16_t text[NegotiationPanel::kTextUnits];
    // Kind 1 with 250 puts 250 into the placeholder, kind 5 with 250 puts 2500 as money. Other
    // kinds write no placeholder. This happens before Apply, so the argument is in place when the
    // message is set.
    if (kind == 1) {
        FormatInt(text, NegotiationPanel::kTextUnits, value);
        MessageArgA(text, 0);
    } else if (kind >= 5 && kind <= 8) {
        FormatMoney(text, NegotiationPanel::kTextUnits, value * 10);
        MessageArgA(text, 0);
    }
    headingTable_ = 0, headingId_ = kind;
    messageTable_ = 1, messageId_ = kind;
    Apply();
}

void DemandPrompt::ShowReport(const Report& r) {
    char16_t text[NegotiationPanel::kTextUnits];
    // Kinds that choose no message below keep -1, and Apply then leaves the message box untouched.
    messageTable_ = -1;
    switch (r.kind) {
        case 3: {
            uint16_t area[5] = {};
            SetShortPersonName(area, r.person);
            char16_t name[6] = {};
            // Copies at most five units into six zeroed ones, so the name is terminated even when
            // all five are used.
            for (int32_t i = 0; i < 5 && area[i] != 0; ++i) {
                name[i] = static_cast<char16_t>(area[i]);
            }
            MessageArgB(name, 0);
            messageTable_ = 3, messageId_ = r.kind;
            break;
        }
        case 4:
            messageTable_ = 3, messageId_ = r.kind;
            break;
        case 5:
            // This message takes two arguments, the amount in slot 1 and the count in slot 2; slot
            // 0 is not written here.
            FormatMoney(text, NegotiationPanel::kTextUnits, r.amount);
            MessageArgA(text, 1);
            FormatCountUnit14(text, NegotiationPanel::kTextUnits, r.count);
            MessageArgA(text, 2);
            messageTable_ = 3, messageId_ = r.kind;
            break;
        case 6:
            // For kinds 6 and 7 the message number comes from the report itself, while the heading
            // below is still chosen by kind.
            messageTable_ = 4, messageId_ = r.value6;
            break;
        case 7:
            messageTable_ = 5, messageId_ = r.value7;
            break;
        default:
            break;
    }
    headingTable_ = 2, headingId_ = r.kind;
    Apply();
}

// ---- conference tabs

void ConferenceTabs::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void ConferenceTabs::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayoutSlot, "layout", heap);
    pack_.Open(kPartsSlot, "parts", heap);
    // 10000 lies far outside the cell numbers 0 and 1, so it cannot be mistaken for a tab.
    control.Create(pack_.Item(kPartsSlot, 120), pack_.Set(kPartsSlot), Input(), 0, 1, 0, 10000, 1,
                   heap, 3);
    control.AllocCells(2);
    control.AddCell(0, 124, nullptr, 126, 0);
    control.AddCell(1, 125, nullptr, 126, 0);
    control.SetPageAnimNames("L_move", "R_move");
}

// ---- ranking kind selector

void RankingKindSelector::ReleaseResources() {
    // The control goes first because its cells were given pointers to the row parts; made_ keeps
    // parts that were never created from being released.
    control.Release();
    if (made_) {
        for (ListPart& r : rows_) {
            r.Release();
        }
        made_ = false;
    }
    pack_.Release(*this);
}

void RankingKindSelector::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayoutSlot, "layout", heap);
    pack_.Open(kPartsSlot, "parts", heap);
    control.Create(pack_.Item(kPartsSlot, 0), pack_.Set(kPartsSlot), Input(), 0, 1, 0, 3, 3, heap,
                   1);
    control.AllocCells(kRows);
    for (int32_t i = 0; i < kRows; ++i) {
        ListPart& row = rows_[i];
        row.Create(pack_.Item(kPartsSlot, 9), pack_.Set(kPartsSlot), heap);
        row.AllocAttachSlots(1);
        row.AllocTextBoxes(1);
        // Row 1, for example, gets text 123 and number 17, and sits in the cell on item 4 with
        // part 7.
        row.AddTextBox(12, 13, SysMsgTable3Text(122 + i), 0, kChars, 0);
        row.AllocSubParts(1);
        row.AddSubPartWithNumber(14, pack_.Item(kPartsSlot, 15), pack_.Set(kPartsSlot), 16 + i);
        control.AddCell(i, 3 + i, &row, 6 + i, 0);
    }
    made_ = true;
}
