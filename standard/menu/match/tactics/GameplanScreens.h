#pragma once
// The game plans of the active line-up set on "gameplan_layout" and "gameplan_parts" (pack 253):
// GameplanScreen, the three plans; GameplanRowScreen (one per plan), the editor of a plan's
// eight fields (on switch, three chained conditions with their values, option, mode) with
// their texts, the fields that cannot apply shown disabled; GameplanPickScreen (one per kind of
// field), the choices of the field being edited. The editor answers 20000 on cancel, the pick
// lists 30000. A plan is the 38 words of a line-up set's plan record: 0 the on flag (its first
// byte), 1-12 three (condition, value, mode copy, player), 13 option, 14 mode, 15-37 its list.
// Module of the match menus; it uses the screen framework's grids and the season data.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/PanelPart.h"

class FileBase;
struct SquadRecord;

class GameplanScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr int32_t kCancel = 10000;
    using MenuGridScreen::MenuGridScreen;
    ~GameplanScreen() override;
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  protected:
    ScreenLayoutPack pack_;
};

class GameplanRowScreen : public GameplanScreen {
  public:
    static constexpr int32_t kCells = 10;
    static constexpr int32_t kKinds = 8;
    static constexpr int32_t kCancel = 20000;
    static constexpr int32_t kNoChoice = 4;
    struct Cell {
        uint8_t placeholder;
        int32_t order;  // the field kind 0..7; 8 for placeholders
        int32_t cellItem;
        int32_t idA, idB;
    };
    struct Descriptor {
        int32_t plan;
        int32_t gridItem;
        int32_t cursorItem;
        Cell cells[kCells];
        int32_t switchItem;
    };
    GameplanRowScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t plan);
    ~GameplanRowScreen() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    void SetSquad(SquadRecord* squad) { squad_ = squad; }
    // The pack of tables whose tables 4 to 7 name the values of the fields.
    void SetTexts(const FileBase* messages) { messages_ = messages; }
    void Refresh();
    // The pick list a cell opens: 0 option, 1 condition, 2 value, 3 mode; 4 for no field.
    int32_t FieldChoiceKind(int32_t cell) const;
    // The value of a cell's field; -1 without a squad, for a cell outside 0..9 or without a field.
    int32_t GetField(int32_t cell) const;
    // Stores the value clamped into the field's range (the mode also into its three copies); 1
    // when stored, 0 without a squad or for a cell without a field.
    int32_t SetField(int32_t cell, int32_t value);
    // A condition cell takes the player id of a member slot; 1 when stored.
    int32_t SetFieldPlayer(int32_t cell, int32_t slot);
    bool KindEnabled(int32_t kind) const { return kind >= 0 && kind < kKinds && enabled_[kind]; }
    int32_t SwitchAnimation() const;
    const Descriptor& Desc() const { return desc_; }

  private:
    int32_t KindOfCell(int32_t cell) const;
    int32_t* Plan() const;
    const Descriptor& desc_;
    SquadRecord* squad_ = nullptr;
    const FileBase* messages_ = nullptr;
    PanelPart fields_[kKinds];
    AnimPanelPart switch_;
    bool enabled_[kKinds] = {};
};

class GameplanPickScreen : public GameplanScreen {
  public:
    static constexpr int32_t kCancel = 30000;
    static constexpr int32_t kMaxCells = 7;
    enum Kind : int32_t { kOption = 0, kCondition = 1, kValue = 2, kMode = 3 };
    struct Cell {
        int32_t cellItem, textA, textB;
    };
    struct Descriptor {
        int32_t gridItem;
        int32_t table;
        int32_t count;
        Cell cells[kMaxCells];
    };
    GameplanPickScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind);
    void OnStart() override;
    void SetTexts(const FileBase* messages) { messages_ = messages; }
    // The value of a decided cell (its index); -1 outside the cells.
    int32_t ValueOf(int32_t cell) const;
    const Descriptor& Desc() const { return desc_; }

  private:
    const Descriptor& desc_;
    const FileBase* messages_ = nullptr;
};

// The editors of plans 0, 1 and 2 and the four pick lists.
template <int32_t P>
class GameplanRowScreenOf : public GameplanRowScreen {
  public:
    GameplanRowScreenOf(TaskBase* owner, int32_t id, CHeap* heap)
        : GameplanRowScreen(owner, id, heap, P) {}
};
using GameplanRowScreen1 = GameplanRowScreenOf<0>;
using GameplanRowScreen2 = GameplanRowScreenOf<1>;
using GameplanRowScreen3 = GameplanRowScreenOf<2>;

template <int32_t K>
class GameplanPickOf : public GameplanPickScreen {
  public:
    GameplanPickOf(TaskBase* owner, int32_t id, CHeap* heap)
        : GameplanPickScreen(owner, id, heap, K) {}
};
using GameplanOptionPick = GameplanPickOf<GameplanPickScreen::kOption>;
using GameplanConditionPick = GameplanPickOf<GameplanPickScreen::kCondition>;
using GameplanValuePick = GameplanPickOf<GameplanPickScreen::kValue>;
using GameplanModePick = GameplanPickOf<GameplanPickScreen::kMode>;
