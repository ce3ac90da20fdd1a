#pragma once
// The screens of a training assignment: the lists of the 30 individual and 7 special training
// kinds (pack 200, "list_layout" and "list_parts": name and duration per row, six rows shown),
// the slot screens of the three individual slots and of the one special slot (pack 256,
// "special_training_layout" and "special_training_parts": member, kind and the combination
// mark per slot), and the info screen that names a kind with its duration or remaining time and
// its description. Texts come from the training text file (file 428: tables 0 and 1 the
// individual kinds' names and descriptions, 7 and 8 the special kinds') and system message
// table 4 (units).
// Module of the club management menus; it uses the season's training slots and the screen
// framework's list, grid and view screens.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class FileBase;

// A working copy of a training slot: member slot -1 when the player is not in the own squad.
struct TrainingSlotCopy {
    int32_t member = -1;
    int32_t kind = 0;
    uint8_t remaining = 0;
    int32_t bonus = 0;
    void Clear() { *this = TrainingSlotCopy(); }
    // Holds a training: a member slot 0..22 and a kind.
    bool Holds() const { return member >= 0 && member < kSimSquadSlots && kind != 0; }
};

namespace training_texts {
constexpr int32_t kFile = 428;
constexpr int32_t kNames = 0;
constexpr int32_t kDescriptions = 1;
constexpr int32_t kSpecialNames = 7;
constexpr int32_t kSpecialDescriptions = 8;
// The weeks of an individual kind, (duration in half-weeks + 1) / 2.
int32_t IndividualWeeks(int32_t kind);
// "%d%s" of the weeks and unit text 10 of system message table 4.
void FormatWeeks(char16_t* out, int32_t capacity, int32_t weeks);
}  // namespace training_texts

class TrainingKindListBase : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kVisibleRows = 6;
    static constexpr int32_t kMaxRows = 30;
    static constexpr int32_t kCancel = 10000;
    static constexpr int32_t kNameChars = 18;
    TrainingKindListBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows, int32_t nameTable)
        : MenuListScreen(owner, id, heap), rows_(rows), nameTable_(nameTable) {}
    ~TrainingKindListBase() override;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void SetTexts(const FileBase* texts) { texts_ = texts; }
    int32_t RowCount() const { return rows_; }
    // The kind at a row (row + 1), 0 outside the rows.
    int32_t KindAt(int32_t row) const { return row >= 0 && row < rows_ ? row + 1 : 0; }
    const char16_t* Name(int32_t row) const { return names_[Clamp(row)]; }
    const char16_t* Duration(int32_t row) const { return durations_[Clamp(row)]; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }

  protected:
    // The weeks shown for a kind.
    virtual int32_t Weeks(int32_t kind) const = 0;

  private:
    int32_t Clamp(int32_t row) const { return row < 0 ? 0 : (row >= rows_ ? rows_ - 1 : row); }
    void FillTexts();
    void Teardown();

    ScreenLayoutPack pack_;
    const FileBase* texts_ = nullptr;
    int32_t rows_;
    int32_t nameTable_;
    char16_t names_[kMaxRows][kNameChars + 1] = {};
    char16_t durations_[kMaxRows][16] = {};
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    bool built_ = false;
};

// Kinds 1..30 with their weeks from the course duration.
class TrainingKindList : public TrainingKindListBase {
  public:
    TrainingKindList(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingKindListBase(owner, id, heap, 30, training_texts::kNames) {}

  protected:
    int32_t Weeks(int32_t kind) const override;
};

// Kinds 1..7 with their base durations.
class SpecialTrainingKindList : public TrainingKindListBase {
  public:
    SpecialTrainingKindList(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingKindListBase(owner, id, heap, 7, training_texts::kSpecialNames) {}

  protected:
    int32_t Weeks(int32_t kind) const override;
};

class TrainingSlotScreenBase : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 256;
    static constexpr int32_t kMaxSlots = 3;
    static constexpr int32_t kCancel = 10000;
    static constexpr int32_t kTextChars = 20;
    // The combination mark's two colour sets (0..255 per channel).
    static constexpr float kBonusColour[4] = {255, 200, 40, 255};
    static constexpr float kPlainColour[4] = {96, 96, 112, 255};
    TrainingSlotScreenBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t slots,
                           int32_t nameTable, int32_t item)
        : MenuGridScreen(owner, id, heap), slots_(slots), nameTable_(nameTable), item_(item) {}
    ~TrainingSlotScreenBase() override;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void SetSquad(const SquadRecord* squad) { squad_ = squad; }
    void SetTexts(const FileBase* texts) { texts_ = texts; }
    // The working copies, read on every refresh.
    void SetEntries(const TrainingSlotCopy* copies) { copies_ = copies; }
    void Refresh();
    int32_t SlotCount() const { return slots_; }
    const char16_t* MemberText(int32_t slot) const { return member_[Clamp(slot)]; }
    const char16_t* KindText(int32_t slot) const { return kind_[Clamp(slot)]; }
    // Whether slot i shows the "bonus" colour set.
    bool BonusMarked(int32_t slot) const { return bonus_[Clamp(slot)]; }

  private:
    int32_t Clamp(int32_t s) const { return s < 0 ? 0 : (s >= slots_ ? slots_ - 1 : s); }

    ScreenLayoutPack pack_;
    const SquadRecord* squad_ = nullptr;
    const FileBase* texts_ = nullptr;
    const TrainingSlotCopy* copies_ = nullptr;
    int32_t slots_;
    int32_t nameTable_;
    int32_t item_;
    const char16_t* member_[kMaxSlots] = {u"", u"", u""};
    const char16_t* kind_[kMaxSlots] = {u"", u"", u""};
    bool bonus_[kMaxSlots] = {};
    QlvPartColorModifier marks_[kMaxSlots];
    bool built_ = false;
};

// Three slot rows: member, kind and combination mark.
class TrainingSlotScreen : public TrainingSlotScreenBase {
  public:
    TrainingSlotScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingSlotScreenBase(owner, id, heap, 3, training_texts::kNames, 0) {}
};

// One slot row: member and special kind, no mark.
class SpecialTrainingSlotScreen : public TrainingSlotScreenBase {
  public:
    SpecialTrainingSlotScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingSlotScreenBase(owner, id, heap, 1, training_texts::kSpecialNames, 20) {}
};

class TrainingInfoScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 256;
    static constexpr int32_t kLineChars = 24;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void SetTexts(const FileBase* texts) { texts_ = texts; }
    // Remaining: the entry's remaining half-weeks, or -1 for a kind not assigned yet; kind 0
    // shows the empty view.
    void ShowIndividual(int32_t kind, int32_t remaining) { Show(false, kind, remaining); }
    void ShowSpecial(int32_t kind, int32_t remaining) { Show(true, kind, remaining); }
    const char16_t* Line(int32_t k) const { return lines_[k < 0 ? 0 : (k > 1 ? 1 : k)]; }
    // The description: the table and message id shown in the message box.
    const MessageTable& DescriptionTable() const { return description_; }
    int32_t DescriptionId() const { return descriptionId_; }

  private:
    void Show(bool special, int32_t kind, int32_t remaining);
    void Apply();

    ScreenLayoutPack pack_;
    const FileBase* texts_ = nullptr;
    char16_t lines_[2][kLineChars + 8] = {};
    MessageTable description_;
    int32_t descriptionId_ = 0;
    bool built_ = false;
};
