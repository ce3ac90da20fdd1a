#pragma once
// PlayerListScreen: the shared player table (pack 200, "list_layout" and "list_parts"): one row
// per player with the position icon, name, age, nationality, contract years and salary, 11
// rows visible of at most 50 (a scroll bar and arrows with more than 11). Its decision is the
// row index, 10000 on cancel; its cursor is the row under the cursor. A row's value (1 chosen,
// 0 not) shows as its mark; with the tint flag each row's name takes the entry's tint colour.
// Module of the player management menus; it uses the list control, the common pack's
// "position_icon" and "cursor" layouts, the person names and the formats.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"

struct PlayerListEntry;

class PlayerListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kMaxRows = 50;
    static constexpr int32_t kVisibleRows = 11;
    static constexpr int32_t kCancelResult = 10000;

    struct Row {
        int32_t playerId;
        int32_t line;
        int32_t age;
        int32_t nation;
        int32_t salary;
        int32_t years;
        int32_t club;
        int32_t unavailable;
        int32_t kind;  // 0 or 1 a player, 2 a manager, 3 a scout (club member list)
    };

    PlayerListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~PlayerListScreen() override { ReleaseResources(); }

    // Option bits 4 (no decision) and 8 (no cancel) and the tint flag, before the screen starts.
    void SetOptions(int32_t noDecision, int32_t noCancel, int32_t tint);
    // The columns and tints of the entries (a count above 50 reads as 50, below 0 as 0); the
    // display is not touched.
    void SetPlayers(const PlayerListEntry* entries, int32_t count);
    // SetPlayers, then refills the rows and attaches them again with their unavailable flags.
    // Only the row parts built at start exist: rows beyond them are not shown (logged once).
    void Reload(const PlayerListEntry* entries, int32_t count);
    // Shows the built rows named by the first `count` indices, in that order (an index that is
    // not a built row is skipped).
    void ShowRowsInOrder(const int32_t* indices, int32_t count);
    // The mark of a row (clamped into the rows).
    void SetRowValue(int32_t row, int32_t value);

    int32_t RowCount() const { return count_; }
    const Row& GetRow(int32_t i) const { return rows_[i]; }
    uint32_t Options() const { return options_; }
    int32_t Tint() const { return tint_; }
    // The row parts built at start and the visible row slots.
    int32_t BuiltRows() const { return made_; }
    int32_t VisibleRows() const { return visible_; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }
    const float* RowTint(int32_t i) const { return tints_[i]; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  protected:
    // The "list_parts" item of the header row.
    int32_t headerItem_ = 0;
    // A salary of 0 is shown centred (the club member list).
    bool centreNoSalary_ = false;
    int32_t count_ = 0;
    Row rows_[kMaxRows] = {};

  private:
    void FillRow(int32_t i);
    void AttachRows(const int32_t* indices, int32_t count);

    ScreenLayoutPack pack_;
    uint32_t options_ = 3;
    int32_t tint_ = 0;
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    QlvPartColorModifier modifiers_[kMaxRows];
    float tints_[kMaxRows][4] = {};
    int32_t made_ = 0;
    int32_t visible_ = 0;
    bool reloadLogged_ = false;
    bool fixedMade_ = false;
};

// ClubMemberListScreen: the members of one club (players, manager and, for the own club, the
// scout) in the player table: a manager's name from system message table 6 (icon 5), a
// scout's from table 7 (icon 4); a salary of 0 shows the placeholder centred.
struct MemberRecord;
class ClubMemberListScreen : public PlayerListScreen {
  public:
    static constexpr int32_t kMaxMembers = 25;
    ClubMemberListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerListScreen(owner, id, heap) {
        centreNoSalary_ = true;
    }
    // Before the screen starts: a row for each of the records whose id is valid for its kind.
    void SetMembers(const MemberRecord* records, int32_t count, int32_t clubId);
};

// The club name edit's texts: text id of message table 1, 2 or 7 of the club-edit pack (file
// 417); the missing-text mark while the file is not loaded or the table lacks the id.
const char16_t* NamePackText1(int32_t id);
const char16_t* NamePackText2(int32_t id);
const char16_t* NamePackText7(int32_t id);

// The player list of the first-squad contract step: its header row is item 2.
class StartPlayerListScreen : public PlayerListScreen {
  public:
    StartPlayerListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerListScreen(owner, id, heap) {
        headerItem_ = 2;
    }
};

// PlayerListBasicScreen: the four-column player table (position icon, name, age, nationality)
// of pack 200: frame kind 0 (frame item 0, 11 rows) or 1 (frame item 82, 10 rows, the cursor
// not moving); it always declares 50 rows to its list control and always has a scroll bar.
// One row of the basic player table in the layouts of pack 200 and the common pack (slots 1
// parts, 2 position icons, 3 cursor): position icon, name, age and nationality, even and odd
// rows on their own items, attached to the list with its row value.
struct BasicPlayerRow {
    const char16_t* name;
    int32_t line;
    int32_t age;
    int32_t nation;
    int32_t alternate;
};
void AddBasicPlayerRow(ListControl& control, ListPart& part, const ScreenLayoutPack& pack,
                       int32_t index, const BasicPlayerRow& row, CHeap* heap);

class PlayerListBasicScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kMaxRows = 50;
    static constexpr int32_t kCancelResult = 10000;
    static constexpr int32_t kNameUnits = 32;

    struct Row {
        char16_t name[kNameUnits + 1];
        int32_t playerId;
        int32_t line;
        int32_t age;
        int32_t nation;
        int32_t club;
    };

    PlayerListBasicScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~PlayerListBasicScreen() override { ReleaseResources(); }

    // Frame kind 1 (option 0x80) and option bits 4 and 8, before the screen starts.
    void SetOptions(int32_t kind, int32_t noDecision, int32_t noCancel);
    // The rows of the entries (a count above 50 reads as 50); the display is not touched.
    void SetPlayers(const PlayerListEntry* entries, int32_t count);
    // SetPlayers, then the rows, header and footer built again.
    void Reload(const PlayerListEntry* entries, int32_t count);
    void SetRowValue(int32_t row, int32_t value);

    int32_t RowCount() const { return count_; }
    const Row& GetRow(int32_t i) const { return rows_[i]; }
    uint32_t Options() const { return options_; }
    int32_t FrameKind() const { return kind_; }
    int32_t FooterItem() const { return footerItem_; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    void BuildParts();
    void ReleaseParts();

    ScreenLayoutPack pack_;
    uint32_t options_ = 0;
    int32_t kind_ = 0;
    int32_t count_ = 0;
    Row rows_[kMaxRows] = {};
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    bool fixedMade_ = false;
    bool started_ = false;
    int32_t footerItem_ = -1;
};
