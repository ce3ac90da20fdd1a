#pragma once
// VersusPlayerListScreen: the list behind both lists of the versus club making's player step,
// the squad of the club being made (VersusSquadListScreen, 23 places) and the pool of versus
// players read from the versus-player file (VersusPoolListScreen, up to 50). Per row it keeps
// the squad member, the edit-player package the row's player comes from (or none) and two
// flags: the package flag (the player's data are the package's) and the own-squad flag (the
// player came from the club). A row shows the player's name, age and country, a marker and
// the position icon of the player's line. The player step marks a row of one list, picks one
// of the other, and the two players change places; the squad is written back into the club
// image with unique shirt numbers.
// Module of the start and system menus; it uses the list screen kind and its control, the
// player list pack (222), the common pack's cursor and position icon (155), the season data's
// player queries and the names and system texts.
#include <cstdint>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class DrawObjectQlvBase;

class VersusPlayerListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 222;
    static constexpr int32_t kRows = 50;
    static constexpr int32_t kSquadRows = 23;
    static constexpr int32_t kCancelled = 10000;
    static constexpr int32_t kNameUnits = 18;

    ~VersusPlayerListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // A member holds a player when its id is a valid player id (0 < id < 14320, or an edit
    // player's of either kind).
    static bool HoldsPlayer(const SquadMember& member);

    // Every row's texts, marker and position icon from its data; the has-players flag.
    void FillTexts();
    // The marker of the row on (once) / off.
    void Mark(int32_t row);
    void Unmark(int32_t row);
    // Exchanges the decided row's member, package and both flags with the given row slots of
    // the other list.
    void SwapWith(int32_t row, SquadMember* member, EditPlayerPackage** package,
                  int32_t* packageFlag, int32_t* ownSquad);

    int32_t RowCount() const { return count_; }
    bool HasPlayers() const { return hasPlayers_; }
    bool HasMarker() const { return marked_; }
    bool RowHoldsPlayer(int32_t row) const;
    SquadMember* RowMember(int32_t row);
    const SquadMember* RowMember(int32_t row) const;
    EditPlayerPackage** RowPackage(int32_t row);
    int32_t* RowPackageFlag(int32_t row);
    int32_t* RowOwnSquad(int32_t row);
    // The row's shown texts: 0 name, 1 age, 2 country (null for a row without its part).
    const char16_t* RowText(int32_t row, int32_t n) const;
    // The animation name played on the row's marker ("off" or "active_stay"; null without).
    const char* RowMarker(int32_t row) const;

  protected:
    VersusPlayerListScreen(TaskBase* owner, int32_t id, CHeap* heap, bool squad)
        : MenuListScreen(owner, id, heap), squad_(squad) {}
    // Clears the row data beyond `count` and sets the count.
    void SetCount(int32_t count);
    // Releases every row part and builds the `count_` rows again (once started).
    void RebuildRows();

    SquadMember members_[kRows];
    EditPlayerPackage* packages_[kRows] = {};
    int32_t packageFlags_[kRows] = {};
    int32_t ownSquad_[kRows] = {};

  private:
    struct Row {
        ListPart part;
        DrawObjectQlvBase* marker = nullptr;
        DrawObjectQlvBase* position = nullptr;
        const char* markerAnim = nullptr;
        char16_t texts[3][kNameUnits + 1] = {};
    };
    void BuildRow(int32_t row);
    void ReleaseRows();
    void SetMarker(int32_t row, const char* anim);

    const bool squad_;
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    CommonPackLayout positionIcon_;
    Row rows_[kRows];
    int32_t count_ = 0;
    bool hasPlayers_ = false;
    bool marked_ = false;
    bool started_ = false;
    int32_t built_ = 0;
};

class VersusSquadListScreen : public VersusPlayerListScreen {
  public:
    VersusSquadListScreen(TaskBase* owner, int32_t id, CHeap* heap);

    // The 23 places from the image's squad, players first; the club's edit players into the
    // screen's own packages (once each) and into the season data's own edit-player records.
    void Fill(const VersusSideImage& image);
    // The 23 rows into the image's squad with unique shirt numbers (the club's own players
    // first), the edit players' records (and face) from their packages.
    void WriteBack(VersusSideImage& image);
    bool HasEditPlayer() const;
    bool HasEditPlayerWithFace() const;
    bool ContainsPlayer(int32_t id) const;
    const EditPlayerPackage& EditPackage() const { return editPackage_; }
    const EditPlayerPackage& FacePackage() const { return facePackage_; }

  private:
    SquadMember swap_;
    EditPlayerPackage editPackage_;
    EditPlayerPackage facePackage_;
    int32_t editFilled_ = 0;
    int32_t faceFilled_ = 0;
};

class VersusPoolListScreen : public VersusPlayerListScreen {
  public:
    VersusPoolListScreen(TaskBase* owner, int32_t id, CHeap* heap);

    // The records of the 50 pointers (null entries and records without a player skipped), in
    // order, each with its package and the package flag.
    void Fill(EditPlayerPackage* const* records);
    // The rows that still hold a player packed to the front, their parts built again.
    void Rebuild();
};
