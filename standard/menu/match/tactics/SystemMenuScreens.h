#pragma once
// The formation choice of the active tactic in two steps on "system_menu_layout" and
// "system_menu_parts" (pack 253) with the icons of the common "system_icon": SystemMenuScreen
// lists the eight formation systems (icon, name, whether the manager has mastered it) and
// applies the first formation of the system under the cursor; SystemMenuOptionScreen, one per
// group of systems (0-2, 3-5, 6-7), lists the formations of one system and applies the one
// under the cursor. Both write the work copy at once; the controller keeps or restores.
// Module of the match menus; it uses the screen framework's lists and the season data's
// formation templates.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

struct SquadRecord;

// What the two formation system lists share: the layouts, the squad and applying the
// formation under the cursor when it moves or a decision is taken back.
class SystemListScreenBase : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr int32_t kSystems = 8;
    static constexpr int32_t kFormations = 36;
    static constexpr int32_t kCancel = 10000;
    using MenuListScreen::MenuListScreen;
    ~SystemListScreenBase() override;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void Update() override;
    void ResetDecision() override;
    void SetSquad(SquadRecord* squad) { squad_ = squad; }
    // The formation last applied to the squad; -1 before any.
    int32_t LastApplied() const { return applied_; }

    static int32_t IndexOfSystem(int32_t system);
    static int32_t GroupOfRow(int32_t row);
    static int32_t SystemOfRow(int32_t row);
    static int32_t FirstFormationOfRow(int32_t row);
    // The formations of a system: the first id and the count (0..7; 0 and 0 outside).
    static int32_t FormationBase(int32_t system);
    static int32_t FormationCount(int32_t system);

  protected:
    // Opens the layouts and the list of `rows` rows at main items 1..8; false when missing.
    bool OpenList(int32_t flags, int32_t rows);
    // A row part of the parts item with the cursor frame, the system's icon (mastered or not by
    // the squad's manager) and a text box; made again when it existed.
    void BuildRow(ListPart& row, int32_t item, int32_t cursorItem, int32_t iconSlot, int32_t textA,
                  int32_t textB, int32_t fontSize, int32_t system);
    virtual int32_t FormationUnderCursor() const = 0;

    ScreenLayoutPack pack_;
    CommonPackLayout icons_;
    SquadRecord* squad_ = nullptr;
    int32_t applied_ = -1;
    bool applyPending_ = true;
    bool built_ = false;
};

class SystemMenuScreen : public SystemListScreenBase {
  public:
    SystemMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : SystemListScreenBase(owner, id, heap) {}
    ~SystemMenuScreen() override;
    void ReleaseResources() override;
    void OnStart() override;

  protected:
    int32_t FormationUnderCursor() const override;

  private:
    ListPart rows_[kSystems];
};

class SystemMenuOptionScreen : public SystemListScreenBase {
  public:
    static constexpr int32_t kMaxRows = 6;
    SystemMenuOptionScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t group);
    ~SystemMenuOptionScreen() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Ignored unless the system belongs to the group; else it becomes current and the rows are
    // rebuilt.
    void SetSystem(int32_t system);
    int32_t System() const { return system_; }
    int32_t Group() const { return group_; }
    // The group's list rows: as many as its largest system has formations.
    int32_t RowCount() const { return rowCount_; }
    // The formation of a row of the current system; 36 when the row has none.
    int32_t FormationAt(int32_t row) const;

  protected:
    int32_t FormationUnderCursor() const override;

  private:
    void Rebuild();
    int32_t group_;
    int32_t rowCount_;
    int32_t system_;
    ListPart rows_[kMaxRows];
};
