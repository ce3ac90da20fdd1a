/*
 * Runs the squad list screen as a controller driven by steps and messages. Phase1Begin claims the
 * shared squad panel, loads two resource slots, waits for them, builds the parts and then tells
 * the owner that the screen is open. After that OnMessage takes over: list changes move the cursor
 * and refresh the panel, a decision plays the cursor's animation before the squad is selected, and
 * cancel starts a close that finishes through part events. Parts are looked up by id, with the
 * squad number added to a base id for the parts of a row.
 */
#include "tarn/if/menu/BmIfUnitInfo.h"

#include <cstring>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/menu/BmIfSquadPanel.h"

namespace {

// Items, markers and names take 16 ids apiece (4..19, 20..35, 36..51), matching kSquads. Raising
// kSquads without moving these bases would make the ranges overlap.
constexpr int32_t kHolder = 0, kFrame = 1, kList = 2, kCursor = 3, kFirstItem = 4,
                  kFirstMarker = 20, kFirstName = 36;
constexpr int32_t kLayoutSlot = 1, kModelSlot = 3;
constexpr int32_t kVisibleRows = 8;

// The current squad's number (-1 without an army).
int32_t currentSquad() {
    BmArmyInfo* army = BmGetArmyInfo();
    return army && army->GetArmySave() ? army->GetArmySave()->currentSquad : -1;
}

}  // namespace

BmIfUnitInfo::BmIfUnitInfo(IfController* manager, int32_t startValue)
    : IfController(manager, manager, 130), startValue_(startValue) {
    // Lets Phase1Begin run; it sets the flag again when its steps are done or the panel is taken.
    ClearFlags(kSkipPhase1);
}

BmIfUnitInfo::~BmIfUnitInfo() {
    // A screen that found the panel taken at step 0 leaves it to its owner.
    if (ownsPanel_)
        BmIfSquadPanel::Destroy();
    // The layout sprite was made from kLayoutSlot, so it is dropped before that slot is released.
    layout_.Clear();
    if (slotsTaken_)
        if (IfServer* server = IfServer::GetInstance()) {
            server->ReleaseResources(kLayoutSlot, kLayoutSlot + 1);
            server->ReleaseResources(kModelSlot, kModelSlot + 1);
        }
}

void BmIfUnitInfo::Phase1Begin() {
    IfServer* server = IfServer::GetInstance();
    switch (step_) {
        case 0:
            // On refusal ownsPanel_ stays false, which is what keeps the destructor from
            // destroying the other screen's panel.
            if (!BmIfSquadPanel::Create()) {
                // Another screen owns the panel.
                SetFlags(kSkipPhase1);
                Kill();
                return;
            }
            ownsPanel_ = true;
            step_ = 1;
            [[fallthrough]];
        case 1:
            // Without a server the step stays 1 and a later call resumes here, which is why the
            // panel is looked up again below.
            if (!server)
                return;
            if (!BmIfSquadPanel::Get())
                BmIfSquadPanel::Create();
            BmIfSquadPanel::AcquireFaceTexture();
            server->LoadResources(kLayoutSlot, kLayoutSlot + 1);
            server->LoadResources(kModelSlot, kModelSlot + 1);
            // Set once the loads are requested, not when they finish, so a screen destroyed while
            // waiting in step 2 still releases both slots.
            slotsTaken_ = true;
            step_ = 2;
            [[fallthrough]];
        case 2:
            if (!BmIfSquadPanel::IsFaceTextureReady() ||
                !server->AreResourcesReady(kLayoutSlot, kLayoutSlot + 1) ||
                !server->AreResourcesReady(kModelSlot, kModelSlot + 1))
                return;
            step_ = 3;
            [[fallthrough]];
        case 3: {
            layout_.MakeSpriteFromSlot(kLayoutSlot);
            BmIfMenuFactory factory;
            CreateParts(&factory);
            // Ends this call, so the owner gets messages 15 and 25 on a later call, when the parts
            // have been built.
            step_ = 4;
            return;
        }
        case 4:
        case 5: {
            IfMessage open(15);
            sendOwner(&open);
            IfMessage exclusive(25);
            sendOwner(&exclusive);
            step_ = 6;
            [[fallthrough]];
        }
        default:
            SetStatus(GetStatus() | kStatusReady);
            SetFlags(kSkipPhase1);
    }
}

// Builds the frame under the root, the scroll list under the frame, and for each squad an item
// that carries its marker and name. Returns 0 as soon as a part it depends on is missing; a
// missing marker or cursor does not stop it.
int BmIfUnitInfo::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    SvSprite *listSprite = nullptr, *markSprite = nullptr;
    SvTextureSurface *listTexture = nullptr, *markTexture = nullptr;
    BmIfModelSpriteSet(kModelSlot, 7, &listSprite, &listTexture);
    BmIfModelSpriteSet(kModelSlot, 5, &markSprite, &markTexture);
    IfParts* holder = BmIfMakePart(f, 1, kHolder, this, nullptr, nullptr, root, 0, -1);
    IfParts* frame = BmIfMakePart(f, 1, kFrame, this, layout_.GetSprite(), nullptr, root, 0, 1);
    if (!holder || !frame)
        return 0;
    BmIfSetInOut(frame);
    // The frame starts closed and is opened by execPartsEvent when the root reports sub 1.
    frame->SetFlag(kIfClosed);
    auto* list = dynamic_cast<IfPartsScrollList*>(
        BmIfMakePart(f, 12, kList, this, listSprite, listTexture, frame, BmIfNode("BAAA"), -1));
    if (!list)
        return 0;
    SetMain(list);
    if (!list->CreateParts(f) || !list->GetList() || !list->GetScrollBar())
        return 0;
    IfPartsRowList* body = list->GetList();
    for (int32_t i = 0; i < kVisibleRows; ++i)
        body->SetRowKey(i, BmIfNode("AAAA") + i);
    body->SetRowCount(kVisibleRows);
    body->SetVisibleRows(kVisibleRows);
    body->SetAnimation(0);
    BmIfPlayIdle(body, 7);
    IfPartsScrollBar* bar = list->GetScrollBar();
    bar->SetAnimation(4);
    bar->SetVisible(kVisibleRows);
    bar->SetThumbScene(5);
    bar->SetTrackNodes(BmIfNode("ABBB"), BmIfNode("BBBB"));
    BmArmyInfo* army = BmGetArmyInfo();
    squadRows_ = 0;
    // The first absent squad ends the loop, so row index, user value and squad number stay equal.
    for (int32_t n = 0; n < kSquads; ++n) {
        BmSquad* squad = army ? army->GetSquad(n) : nullptr;
        if (!squad || !squad->save)
            break;
        IfParts* item = BmIfMakePart(f, 5, int16_t(kFirstItem + n), this, listSprite, listTexture,
                                     nullptr, 0, 3);
        if (!item)
            return 0;
        item->SetFlag(kIfNoDraw);
        // The squad number travels with the item; execPartsEvent and execListChange read it back
        // from the row under the cursor.
        item->SetUserValue(n);
        list->AddEntry(item);
        ++squadRows_;
        if (IfParts* marker = BmIfMakePart(f, 1, int16_t(kFirstMarker + n), this, markSprite,
                                           markTexture, item, BmIfNode("BBAA"), 9)) {
            marker->SetState(0);
            marker->SetFlag(kIfClosed | kIfNoRefresh);
        }
        // The extra zeroed byte terminates a name that fills its whole field in the save.
        char name[sizeof squad->save->name + 1] = {};
        std::memcpy(name, squad->save->name, sizeof squad->save->name);
        BmIfSetPartText(BmIfMakePart(f, 3, int16_t(kFirstName + n), this, nullptr, nullptr, item,
                                     BmIfNode("ABA0"), -1),
                        name);
    }
    body->SetSelected(0);
    if (army)
        BmIfOpenPart(part(kFirstMarker + currentSquad()));
    if (IfParts* cursor =
            BmIfMakePart(f, 1, kCursor, this, listSprite, listTexture, nullptr, 0, 1)) {
        // State 6 is the decide animation: OnMessage starts it, and the cursor's sub 6 event then
        // selects the squad.
        cursor->SetStateMotion(4, 0);
        cursor->SetStateMotion(6, 1);
        cursor->SetFlag(kIfPlaying | kIfLoopState0);
        placeCursor();
    }
    if (!BmIfSquadPanel::Get())
        BmIfSquadPanel::Create();
    if (BmIfSquadPanel* panel = BmIfSquadPanel::Get()) {
        panel->Build(root);
        panel->AttachTo(root, 0);
        // Squad 0 matches the SetSelected(0) above; the army's current squad is shown by its open
        // marker instead.
        panel->Refresh(0);
    }
    return 1;
}

// Gives null when the list part is missing or is not a scroll list, so callers test the result
// before using it.
IfParts* BmIfUnitInfo::itemUnderCursor() {
    auto* list = dynamic_cast<IfPartsScrollList*>(part(kList));
    IfPartsRowList* body = list ? list->GetList() : nullptr;
    return body ? body->GetEntryPart(body->GetSelected()) : nullptr;
}

// The cursor is attached to the selected row's item rather than given a position, so this has to
// run again after each change of selection.
void BmIfUnitInfo::placeCursor() {
    IfParts* cursor = part(kCursor);
    IfParts* item = itemUnderCursor();
    if (cursor && item)
        cursor->Attach(item, 0, 0);
}

int BmIfUnitInfo::execPad() {
    const uint32_t pressed = BmIfPadPressed();
    BmIfSquadPanel* panel = BmIfSquadPanel::Get();
    // Cancel only starts the close. The frame's sub 2 event later sends 16 to the owner, and the
    // root's sub 2 event sends 26 and the 125 report. Being tested first, cancel also hides a
    // shoulder press in the same input.
    if (pressed & kBmIfPadCancel) {
        if (panel)
            panel->Close();
        BmIfClosePart(part(kFrame));
        SetMain(nullptr);
        return 1;
    }
    if (pressed & (kBmIfPadL | kBmIfPadR)) {
        if (panel) {
            // With both shoulder buttons pressed the mode still toggles once, and the left
            // animation plays.
            panel->ToggleNameMode();
            (pressed & kBmIfPadL) ? panel->PlaySwitchLeft() : panel->PlaySwitchRight();
        }
        return 1;
    }
    return 0;
}

// Chooses by sender: root, frame and cursor have their own handling, and events not handled here
// go to the base class.
int BmIfUnitInfo::execPartsEvent(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    if (sender && sender == root) {
        if (message->sub == 1) {
            const int r = IfController::OnMessage(sender, message);
            // The root's active flag stays off until the frame reports sub 1, which sets it again.
            root->ClearFlag(kIfActive);
            BmIfOpenPart(part(kFrame));
            if (!BmIfSquadPanel::Get())
                BmIfSquadPanel::Create();
            if (BmIfSquadPanel* panel = BmIfSquadPanel::Get())
                panel->Open();
            return r;
        }
        if (message->sub == 2) {
            IfMessage release(26);
            sendOwner(&release);
            IfMessage report(125);
            report.arg = GetProductId();
            report.value2.i = startValue_;
            sendOwner(&report);
        }
        return IfController::OnMessage(sender, message);
    }
    if (sender && sender == part(kFrame)) {
        if (message->sub == 1 && root)
            root->SetFlag(kIfActive);
        else if (message->sub == 2) {
            IfMessage close(16);
            close.arg = GetProductId();
            sendOwner(&close);
        }
        return 1;
    }
    if (sender && sender == part(kCursor) && message->sub == 6) {
        IfParts* item = itemUnderCursor();
        BmArmyInfo* army = BmGetArmyInfo();
        if (item && army) {
            // Read before SelectSquad, because currentSquad() looks at the army's present value
            // and the old marker would be lost. Going from squad 2 to 5 closes part 22 and opens
            // part 25.
            const int32_t previous = currentSquad();
            const int32_t chosen = item->GetUserValue() & 0xff;
            army->SelectSquad(chosen);
            BmIfClosePart(part(kFirstMarker + previous));
            // Asks the army again instead of using `chosen`, so the marker follows the squad the
            // army actually holds.
            IfParts* marker = part(kFirstMarker + currentSquad());
            // The same squad again: its marker closes and opens at once.
            if (marker && previous == currentSquad())
                marker->SetFlag(kIfClosed);
            BmIfOpenPart(marker);
        }
        return 1;
    }
    return IfController::OnMessage(sender, message);
}

// Returns 0 for a sender other than the list. Otherwise the panel and the cursor are both brought
// to the new selection, so they show the same squad.
int BmIfUnitInfo::execListChange(IfParts* sender) {
    if (!sender || sender != part(kList))
        return 0;
    IfParts* item = itemUnderCursor();
    if (BmIfSquadPanel* panel = BmIfSquadPanel::Get(); panel && item)
        panel->Refresh(item->GetUserValue() & 0xff);
    placeCursor();
    return 1;
}

int BmIfUnitInfo::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            return execPad();
        case 2:
            return execPartsEvent(sender, message);
        case 4:
            return execListChange(sender);
        case 7:
            // A decided row plays the cursor's decide animation; its end chooses the squad.
            if (IfParts* cursor = part(kCursor)) {
                cursor->SetState(6);
                cursor->SetFlag(kIfPlaying);
                return 1;
            }
            return 0;
        default:
            return IfController::OnMessage(sender, message);
    }
}
