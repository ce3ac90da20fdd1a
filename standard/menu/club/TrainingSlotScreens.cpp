/*
 * Builds the kind lists, the slot grids and the info view from layout packs, and fills them with
 * training texts. Each OnStart opens its layouts, creates the control from their items and then
 * sets built_. The slot and info screens store their content in members first and pass it to the
 * control only while built_ is set, so content given before the start appears once OnStart ends.
 * The lists fill their texts once, at the start, so the text file has to be set before then.
 */
#include "standard/menu/club/TrainingSlotScreens.h"

#include "standard/core/MemoryManager.h"
#include "standard/menu/club/PackMessages.h"
#include "standard/sim/sim_training_slots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/TextFormat.h"

namespace {

// Indices under which a screen's own pack_ holds its opened layouts. Each screen has a separate
// pack_, so the lists and the pack 256 screens can both use 0 and 1.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;

// Pack 200: the kind list's item of "list_layout" (header anchor, six row places, footer
// anchor, scroll bar and arrows) and its parts of "list_parts".
constexpr int32_t kListItem = 170;
constexpr int32_t kHeaderPlace = 171;
// Six rows take places 172 to 177, which is why the footer follows at 178; a different visible row
// count needs other places.
constexpr int32_t kFirstRowPlace = 172;
constexpr int32_t kFooterPlace = 178;
constexpr int32_t kBarPlace = 179;
constexpr int32_t kTrackTop = 180;
constexpr int32_t kTrackBottom = 181;
constexpr int32_t kArrowUp = 182;
constexpr int32_t kArrowDown = 183;
constexpr int32_t kHeaderItem = 130;
constexpr int32_t kFooterItem = 62;
constexpr int32_t kBarItem = 71;
constexpr int32_t kKnobItem = 73;
constexpr int32_t kArrowItem = 64;
// The two row styles (odd and even rows): the cursor part, then the name and duration pairs.
constexpr int32_t kRowItem[2] = {140, 132};
constexpr int32_t kPageStep = 5;

// Pack 256: the slot grid (cells 1.., member pair 10 + 4i / 11 + 4i, kind pair 12 + 4i /
// 13 + 4i, marks "mark_0".."mark_2") at part 1 of the carrier, the info view at part 2.
constexpr int32_t kSlotCarrierPart = 1;
constexpr int32_t kInfoCarrierPart = 2;
// The cell and text numbers are offsets added to a screen's item_, while the info numbers below
// are used as they stand.
constexpr int32_t kFirstCell = 1;
constexpr int32_t kFirstText = 10;
constexpr int32_t kInfoItem = 40;
constexpr int32_t kInfoLines = 41;
constexpr int32_t kInfoDescription = 45;
constexpr int32_t kEmptyText = 31;

// Copies at most capacity - 1 characters and always ends the text, so capacity must be at least 1.
// Null text gives an empty string; a capacity of 19 keeps 18 characters.
void Copy(char16_t* out, int32_t capacity, const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && text[n] != 0 && n < capacity - 1; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

int32_t training_texts::IndividualWeeks(int32_t kind) {
    // Rounds half-weeks up: a duration of 3 gives 2 weeks, and 4 also gives 2.
    return (sim_training_duration(kind) + 1) / 2;
}

void training_texts::FormatWeeks(char16_t* out, int32_t capacity, int32_t weeks) {
    FormatCountUnit10(out, static_cast<size_t>(capacity), weeks);
}

// TrainingKindListBase

TrainingKindListBase::~TrainingKindListBase() {
    TrainingKindListBase::ReleaseResources();
}

// Releases just what OnStart got round to creating: made_ counts the finished rows, and built_
// covers header and footer. Both are reset, so the destructor does not release these parts again
// after an earlier ReleaseResources.
void TrainingKindListBase::Teardown() {
    for (int32_t i = 0; i < made_; ++i) {
        parts_[i].Release();
    }
    made_ = 0;
    if (built_) {
        header_.Release();
        footer_.Release();
    }
    control.Release();
    built_ = false;
}

void TrainingKindListBase::ReleaseResources() {
    Teardown();
    // The pack goes last because the parts and the control were created from its items.
    pack_.Release(*this);
}

// Called from OnStart and not from the constructor, because Weeks is pure virtual here and needs
// the derived class. KindAt makes row 0 show message 1, the first kind.
void TrainingKindListBase::FillTexts() {
    const MessageTable names = PackMessageTable(texts_, static_cast<uint32_t>(nameTable_));
    for (int32_t r = 0; r < rows_; ++r) {
        Copy(names_[r], kNameChars + 1, MessageTableGetTextOrBlank(names, KindAt(r)));
        training_texts::FormatWeeks(durations_[r], 16, Weeks(KindAt(r)));
    }
}

void TrainingKindListBase::OnStart() {
    HeapScope scope(heap);
    // Done before the packs are opened, so Name and Duration have their texts even when a layout
    // fails to open and the start ends early.
    FillTexts();
    if (!pack_.Open(kLayout, "list_layout", heap, kPack) ||
        !pack_.Open(kParts, "list_parts", heap, kPack) ||
        !pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack)) {
        return;
    }
    control.Create(pack_.Item(kLayout, kListItem), pack_.Set(kLayout), Input(), 0, kVisibleRows,
                   rows_, 1, kCancel, heap);
    control.SetPageStep(kPageStep);
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        control.AddRow(kFirstRowPlace + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, kHeaderItem), pack_.Set(kParts), heap);
    footer_.Create(pack_.Item(kParts, kFooterItem), pack_.Set(kParts), heap);
    // Set as soon as header and footer exist, since Teardown releases them on this flag.
    built_ = true;
    control.AddFixedPart(kHeaderPlace, &header_, 0, 0);
    control.AddFixedPart(kFooterPlace, &footer_, 0, 0);
    // Both derived lists, with 30 and 7 rows, exceed the six visible rows and get the bar and
    // arrows.
    if (rows_ > kVisibleRows) {
        control.CreateScrollBar(kBarPlace, pack_.Item(kParts, kBarItem), pack_.Set(kParts),
                                kTrackTop, kTrackBottom, pack_.Item(kParts, kKnobItem),
                                pack_.Set(kParts));
        control.CreateArrows(kArrowUp, pack_.Item(kParts, kArrowItem), pack_.Set(kParts),
                             kArrowDown, pack_.Item(kParts, kArrowItem), pack_.Set(kParts));
    }
    for (int32_t r = 0; r < rows_; ++r) {
        // Everything in a row is numbered from its style's first item: row 0 takes 140, cursor
        // 141, name pair 142 and 143, duration pair 144 and 145; row 1 starts the same sequence at
        // 132.
        const int32_t item = kRowItem[r % 2];
        ListPart& p = parts_[r];
        p.Create(pack_.Item(kParts, item), pack_.Set(kParts), heap);
        p.SetCursorLayout(item + 1, pack_.ItemByName(kCursor, "list_cursor_short"),
                          pack_.Set(kCursor));
        p.AllocAttachSlots(2);
        p.AllocTextBoxes(2);
        p.AddTextBox(item + 2, item + 3, names_[r], 1, kNameChars, 18);
        p.AddTextBox(item + 4, item + 5, durations_[r], 2, 8, 18);
        control.AttachRowPart(&p, 0);
        made_ = r + 1;
    }
}

int32_t TrainingKindList::Weeks(int32_t kind) const {
    return training_texts::IndividualWeeks(kind);
}

int32_t SpecialTrainingKindList::Weeks(int32_t kind) const {
    // This value is used as weeks directly, without the halving that individual durations need.
    return sim_special_training_master(kind);
}

// TrainingSlotScreenBase

TrainingSlotScreenBase::~TrainingSlotScreenBase() {
    TrainingSlotScreenBase::ReleaseResources();
}

void TrainingSlotScreenBase::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    built_ = false;
}

void TrainingSlotScreenBase::OnStart() {
    HeapScope scope(heap);
    if (pack_.Open(kLayout, "special_training_layout", heap, kPack) &&
        pack_.Open(kParts, "special_training_parts", heap, kPack)) {
        DrawObjectQlvBase* main = control.Create(pack_.Item(kParts, item_), pack_.Set(kParts),
                                                 Input(), 0, 3, 0, kCancel, 0, heap, 1);
        control.CreateCarrierLayout(pack_.Item(kLayout, 0), pack_.Set(kLayout), kSlotCarrierPart);
        control.AllocCells(slots_);
        control.AllocAttachSlots(2 * slots_);
        control.AllocTextBoxes(2 * slots_);
        for (int32_t i = 0; i < slots_; ++i) {
            control.AddCell(i, item_ + kFirstCell + i, nullptr, item_ + kFirstCell + i, 0);
            // The member box is added before the kind box, so slot i owns text boxes 2i and 2i +
            // 1, the indices Refresh writes. With item_ 0, slot 2 uses items 18 and 19 for the
            // member, 20 and 21 for the kind.
            control.AddEmptyTextBox(item_ + kFirstText + 4 * i, item_ + kFirstText + 4 * i + 1, 0,
                                    kTextChars);
            control.AddEmptyTextBox(item_ + kFirstText + 4 * i + 2, item_ + kFirstText + 4 * i + 3,
                                    0, kTextChars);
            if (main != nullptr && slots_ > 1) {
                // One digit is enough for the suffix because there are at most three slots. The
                // single-slot screen skips this step.
                char name[8] = {'m', 'a', 'r', 'k', '_', static_cast<char>('0' + i), 0};
                main->SetPartModifierByName(name, &marks_[i]);
            }
        }
        built_ = true;
    }
    // Runs even when a layout did not open, so MemberText, KindText and BonusMarked still reflect
    // the working copies.
    Refresh();
}

// Rereads every slot, so it has to be called again after the working copies change. Only pointers
// to the texts are kept, so the strings must stay alive as long as MemberText or KindText may be
// read.
void TrainingSlotScreenBase::Refresh() {
    const MessageTable names = PackMessageTable(texts_, static_cast<uint32_t>(nameTable_));
    for (int32_t i = 0; i < slots_; ++i) {
        // Without working copies a slot counts as empty: member -1 leads to player id 0 and kind 0
        // to message 0 of the name table.
        const TrainingSlotCopy c = copies_ != nullptr ? copies_[i] : TrainingSlotCopy();
        const bool inSquad = squad_ != nullptr && c.member >= 0 && c.member < kSimSquadSlots;
        member_[i] = PersonName(inSquad ? squad_->members[c.member].player_id : 0);
        kind_[i] = c.kind >= 0 ? MessageTableGetTextOrBlank(names, c.kind) : u"";
        bonus_[i] = c.bonus != 0;
        marks_[i].SetColor(bonus_[i] ? kBonusColour : kPlainColour);
        if (built_) {
            control.SetText(2 * i, member_[i]);
            control.SetText(2 * i + 1, kind_[i]);
        }
    }
}

// TrainingInfoScreen

void TrainingInfoScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    // From here on Show still stores its lines, but Apply leaves the control alone.
    built_ = false;
}

void TrainingInfoScreen::OnStart() {
    HeapScope scope(heap);
    if (pack_.Open(kLayout, "special_training_layout", heap, kPack) &&
        pack_.Open(kParts, "special_training_parts", heap, kPack)) {
        // Only cancel answers: the view stays beside the screens that take the choices.
        control.Create(pack_.Item(kParts, kInfoItem), pack_.Set(kParts), Input(), 0, 3, heap);
        control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), kInfoCarrierPart);
        control.AllocAttachSlots(3);
        control.AllocTextBoxes(2);
        control.AddEmptyTextBox(kInfoLines, kInfoLines + 1, 0, kLineChars);
        control.AddEmptyTextBox(kInfoLines + 2, kInfoLines + 3, 0, kLineChars);
        control.AllocMessageBoxes(1);
        control.AddMessageBox(kInfoDescription, 0);
        built_ = true;
    }
    Apply();
}

// Picks the tables by training type, stores both lines and the description, then lets Apply
// display them.
void TrainingInfoScreen::Show(bool special, int32_t kind, int32_t remaining) {
    const int32_t nameTable = special ? training_texts::kSpecialNames : training_texts::kNames;
    const int32_t textTable =
        special ? training_texts::kSpecialDescriptions : training_texts::kDescriptions;
    // An empty view uses the same text on both lines and message 0 of the individual descriptions,
    // for special training too.
    if (kind == 0) {
        Copy(lines_[0], kLineChars + 8, SysMsgTable4Text(kEmptyText));
        Copy(lines_[1], kLineChars + 8, SysMsgTable4Text(kEmptyText));
        description_ = PackMessageTable(texts_, training_texts::kDescriptions);
        descriptionId_ = 0;
        Apply();
        return;
    }
    const MessageTable names = PackMessageTable(texts_, static_cast<uint32_t>(nameTable));
    Copy(lines_[0], kLineChars + 8, MessageTableGetTextOrBlank(names, kind));
    // Half-weeks left are rounded up: 5 gives 3 weeks. Both -1 and 0 give 0, so the branch below
    // shows the kind's full duration instead.
    const int32_t left = (remaining + 1) / 2;
    if (remaining >= 0 && left > 0) {
        // "%s %d%s": the left text, the weeks left and their unit.
        FormatPrefixedCount9OrNone(lines_[1], kLineChars + 8, left);
    } else {
        training_texts::FormatWeeks(
            lines_[1], kLineChars + 8,
            special ? sim_special_training_master(kind) : training_texts::IndividualWeeks(kind));
    }
    description_ = PackMessageTable(texts_, static_cast<uint32_t>(textTable));
    descriptionId_ = kind;
    Apply();
}

// Shared by OnStart and Show, so whichever comes later brings the stored content to the control.
void TrainingInfoScreen::Apply() {
    if (!built_) {
        return;
    }
    control.SetText(0, lines_[0]);
    control.SetText(1, lines_[1]);
    control.SetMessageBoxMessage(0, &description_, descriptionId_, 0);
}
