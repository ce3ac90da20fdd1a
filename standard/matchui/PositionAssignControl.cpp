/*
 * Shows the role grid for one substitution pair and turns the chosen cell into a request.
 * AcquireResources makes the loose draw objects, OnStart builds the grid with its cells and text
 * boxes and hides it, and Activate fills it for the pair that SetPairIndex has named beforehand.
 * Poll waits for a decision and passes it to Decide, or goes to Cancel when there is no grid. Both
 * clear options_, hide the control and close it. options_ links these steps: it stays null unless
 * Activate finds both players, and Decide reads a null there as having no role to ask for.
 */
#include "standard/matchui/PositionAssignControl.h"

#include <algorithm>
#include <cstdio>

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/DrawObjectQlvBase.h"

namespace {

// Element 0 has to stay the item that holds kEmblemPart, because OnStart looks for that part in
// rows_[0][0]. Both rows are made from these same three items.
constexpr int32_t kRowItems[3] = {392, 421, 406};
constexpr int32_t kRoleMarkItem = 410;
// The role cell marker's part that shows the role's picture.
constexpr int32_t kRolePicturePart = 412;
constexpr int32_t kMorePairsItem = 413;
constexpr int32_t kCellFrameItem = 339;
constexpr int32_t kFirstCell = 315;
constexpr int32_t kRowParts[2] = {360, 361};
constexpr int32_t kMorePairsPart = 331;
// The out-row's part that carries the team emblem, and the main instance's part it is drawn at.
constexpr int32_t kEmblemPart = 393;
constexpr int32_t kEmblemPlacePart = 332;
// The role choice's request message table.
constexpr int32_t kRoleTextTable = 2;
// Text boxes: 0 the team name, 1 and 2 the two players, 3-7 the five roles.
constexpr int32_t kNameBox = 0;
constexpr int32_t kFirstRoleBox = 3;
constexpr int32_t kStateRoleChoice = 8;
// Said once per run: a match without the role grid.
bool gNoRoleGridSaid = false;

}  // namespace

void PositionAssignControl::ResetSaidOnce() {
    gNoRoleGridSaid = false;
}

PositionAssignControl::PositionAssignControl(TaskBase* owner, int32_t id, CHeap* heap)
    : MatchGridControl(owner, id, heap) {
    drawLayer = 6;
}

PositionAssignControl::~PositionAssignControl() {
    // In a destructor this virtual call runs this class's own version. It may be a second release,
    // which is why ReleaseResources clears each pointer it has destroyed.
    ReleaseResources();
}

void PositionAssignControl::AcquireResources() {
    const MatchLayoutRecord* game = resources->GetLayout(PkbResourceManager::kLayoutGame);
    if (game == nullptr) {
        return;
    }
    for (auto& row : rows_) {
        for (int32_t k = 0; k < 3; ++k) {
            row[k] = game->CreateItem(kRowItems[k], heap);
        }
    }
    for (int32_t j = 0; j < kRoles; ++j) {
        roleMarks_[j] = game->CreateItem(kRoleMarkItem, heap);
        if (roleMarks_[j] != nullptr) {
            // The marker is given the address of a member modifier, so SetPattern in Activate can
            // change the picture later without touching the marker. The modifiers have to outlive
            // the markers' use of them.
            roleMarks_[j]->SetPartModifierById(kRolePicturePart, &rolePictures_[j]);
        }
    }
    morePairs_ = game->CreateItem(kMorePairsItem, heap);
}

void PositionAssignControl::ReleaseResources() {
    emblem_.Release();
    emblemSlots_.Reset();
    control.Release();
    // The main instance came from control.Create, so it is just forgotten here once control is
    // released; the objects below came from CreateItem and are destroyed one by one.
    main_ = nullptr;
    for (auto& row : rows_) {
        for (DrawObjectQlvBase*& o : row) {
            DrawObjectQlvBase::Destroy(o);
            o = nullptr;
        }
    }
    for (DrawObjectQlvBase*& mark : roleMarks_) {
        DrawObjectQlvBase::Destroy(mark);
        mark = nullptr;
    }
    DrawObjectQlvBase::Destroy(morePairs_);
    morePairs_ = nullptr;
}

void PositionAssignControl::OnStart() {
    const MatchLayoutRecord* game = resources->GetLayout(PkbResourceManager::kLayoutGame);
    const uint8_t* item =
        game != nullptr ? QlvLayout::FindItemById(game->Items(), kMainItem) : nullptr;
    // item can be non-null only when game is, so this branch uses game without a second check.
    if (item != nullptr) {
        main_ = control.Create(item, game->GetInstance(0), &input, 8, 3, 0, 5, 1, heap, 2);
    }
    if (main_ != nullptr) {
        control.AllocCells(10);
        for (int32_t j = 0; j < kRoles; ++j) {
            // Cells take parts 315 to 319, the same parts at which DrawContents places the role
            // markers, so cell j and roleMarks_[j] coincide.
            control.AddCell(kFirstCell + j, kFirstCell + j, nullptr, kCellFrameItem, 0);
        }
        control.AllocAttachSlots(8);
        // Eight boxes are one team name, two players and five roles. They have to be added in that
        // order, because Activate addresses them by number: 1 and 2 for the players, kFirstRoleBox
        // + j for the roles.
        control.AllocTextBoxes(8);
        control.SetLayer(1);
        PkbTeam* team = matchCore != nullptr ? matchCore->GetTeam(UserSide()) : nullptr;
        if (control.AddTextBox(333, 334, team != nullptr ? team->GetClubName1() : nullptr, 0, 32)) {
            control.SetTextBoxFontSize(kNameBox, 18);
        }
        control.AddEmptyTextBox(311, 312, 0, 32);
        control.AddEmptyTextBox(313, 314, 0, 32);
        for (int32_t j = 0; j < kRoles; ++j) {
            // Each role box lies between a pair of neighbouring parts: j = 0 uses 320 and 321, j =
            // 4 uses 328 and 329.
            control.AddEmptyTextBox(320 + 2 * j, 321 + 2 * j, 0, 32);
        }
    }
    // This depends on the out-row alone, so the emblem is set up even when the main instance could
    // not be made.
    if (DrawObjectQlvBase* outRow = rows_[0][0]) {
        emblemSlots_.Alloc(outRow, heap, 1);
        emblem_.SetEmblem(resources, UserSide(), heap);
        emblem_.SetAnchors(outRow->FindPartById(kEmblemPart));
        outRow->AttachById(emblemSlots_.Take(), kEmblemPart, &emblem_);
    }
    // The control stays hidden until Activate clears this flag; Decide and Cancel set it again.
    SetFlags(kFlagHidden);
}

PkbPlayer* PositionAssignControl::OutgoingPlayer() {
    PkbTeam* team = matchCore != nullptr ? matchCore->GetTeam(UserSide()) : nullptr;
    // SetPairIndex stores any value unchecked, so the range test has to stand here, before pair_
    // indexes the slot array. IncomingPlayer keeps the same rule.
    if (team == nullptr || substitution == nullptr || pair_ < 0 ||
        pair_ >= SubstitutionState::kPairs) {
        return nullptr;
    }
    return team->GetPlayerBySlot(substitution->outSlots[pair_]);
}

PkbPlayer* PositionAssignControl::IncomingPlayer() {
    PkbTeam* team = matchCore != nullptr ? matchCore->GetTeam(UserSide()) : nullptr;
    if (team == nullptr || substitution == nullptr || pair_ < 0 ||
        pair_ >= SubstitutionState::kPairs) {
        return nullptr;
    }
    return team->GetBenchPlayer(substitution->inSlots[pair_]);
}

int32_t PositionAssignControl::GetRoleId(int32_t j) const {
    // Byte 0 of the options is skipped: j = 0 reads options_[1] and j = 4 reads options_[5].
    // Without options the result is -1 for each cell.
    return options_ != nullptr && j >= 0 && j < kRoles ? options_[1 + j] : -1;
}

void PositionAssignControl::Activate() {
    decided = -1;
    lastCursor = -1;
    control.Reopen();
    phase = 0;
    TakePad();
    ClearFlags(kFlagHidden);
    // Cleared before the early return below, so options from an earlier pair cannot be decided for
    // this one.
    options_ = nullptr;
    PkbPlayer* out = OutgoingPlayer();
    PkbPlayer* in = IncomingPlayer();
    if (out == nullptr || in == nullptr || main_ == nullptr) {
        return;
    }
    control.SetText(1, out->GetName());
    control.SetText(2, in->GetName());
    // Has to be set before the loop, since GetRoleId reads options_ for both the text and the
    // picture.
    options_ = PkbRoleOptions(instruction_group_of_position(out->GetPositionCode()));
    const MessageTable table = resources->GetMessageTable(kRoleTextTable);
    for (int32_t j = 0; j < kRoles; ++j) {
        int32_t length = 0;
        control.SetText(kFirstRoleBox + j, MessageTable::GetText(&table, GetRoleId(j), &length));
        // The cell's marker shows the role's picture.
        rolePictures_[j].SetPattern(PkbRoleInfo(GetRoleId(j)).attitude);
    }
}

bool PositionAssignControl::HasMorePairs() const {
    // With confirmedCount 3, pairs 0 and 1 have more to follow and pair 2 does not.
    return substitution != nullptr && substitution->confirmedCount > 1 &&
           pair_ < substitution->confirmedCount - 1;
}

int32_t PositionAssignControl::Poll(MatchRequest& request, int32_t& nextFocus) {
    int32_t status = StartWhenReady();
    // A start result of 1 is replaced by the grid's own status. Below 2 there is nothing to do
    // yet, and only 4 leads to Decide; other values keep the control open with 0 returned.
    if (status == 1) {
        status = GetStatus();
    }
    if (status < 2) {
        return 0;
    }
    if (main_ == nullptr) {
        // The flag is shared by all instances, so the note appears once until ResetSaidOnce, while
        // the cancelling happens each time.
        if (!gNoRoleGridSaid) {
            gNoRoleGridSaid = true;
            std::fprintf(stderr, "PositionAssignControl: no role grid; the batch is cancelled\n");
        }
        return Cancel(request, nextFocus);
    }
    return status == 4 ? Decide(request, nextFocus) : 0;
}

int32_t PositionAssignControl::Decide(MatchRequest& request, int32_t& nextFocus) {
    // Clamping keeps the index within cells 0 to 4, so a decided index of -1 would count as cell
    // 0.
    const int32_t index = std::clamp(GetDecidedIndex(), 0, kRoles - 1);
    request.side = UserSide();
    PkbTeam* team = matchCore != nullptr ? matchCore->GetTeam(UserSide()) : nullptr;
    if (substitution == nullptr || options_ == nullptr || team == nullptr) {
        request.kind = 0;
        request.code = 8;
        nextFocus = 0;
    } else {
        // Non-null options_ means Activate found both players, which required pair_ to be in
        // range. The pair index must therefore not change between Activate and this point.
        // words[0] carries a slot, but words[1] a player id looked up from the bench index.
        request.kind = 11;
        request.flag = 1;
        request.code = GetRoleId(index);
        request.words[0] = substitution->outSlots[pair_];
        request.words[1] = team->GetBenchPlayerId(substitution->inSlots[pair_]);
    }
    // Dropped only after GetRoleId has read the chosen role above.
    options_ = nullptr;
    ReleasePad();
    SetFlags(kFlagHidden);
    decided = -1;
    Close();
    return 1;
}

int32_t PositionAssignControl::Cancel(MatchRequest& request, int32_t& nextFocus) {
    FinishWith(request, nextFocus, 7, 8);
    options_ = nullptr;
    SetFlags(kFlagHidden);
    decided = -1;
    Close();
    return 1;
}

int32_t PositionAssignControl::Finish(MatchRequest& request, int32_t& nextFocus) {
    return Cancel(request, nextFocus);
}

void PositionAssignControl::DrawContents() {
    if (matchCore == nullptr || matchCore->requestWord != kStateRoleChoice || main_ == nullptr ||
        phase == 4) {
        return;
    }
    control.Submit();
    // Replaces the anchors OnStart took from the out-row, so the emblem follows the main
    // instance's part whenever that part exists.
    if (QlvPart* place = main_->FindPartById(kEmblemPlacePart)) {
        emblem_.SetAnchors(place);
    }
    for (int32_t side = 0; side < 2; ++side) {
        // rows_[0] goes to part 360 and rows_[1] to part 361; the three objects of a row share one
        // place.
        for (DrawObjectQlvBase* o : rows_[side]) {
            MatchSubmitAtPart(o, main_, kRowParts[side], 3, 71);
        }
    }
    for (int32_t j = 0; j < kRoles; ++j) {
        MatchSubmitAtPart(roleMarks_[j], main_, kFirstCell + j, 3, 71);
    }
    if (HasMorePairs()) {
        MatchSubmitAtPart(morePairs_, main_, kMorePairsPart, 3, 71);
    }
}
