/*
 * Shows the command list of one unit or map object, keeps it placed at the target, and carries out
 * the chosen entry. Message 68 sets the target, Phase2Begin builds the entries for it, and a pad
 * press runs through HandlePad, startExit, finish and _execSlgCommand. Some commands end the
 * screen at once. Others open a window or another screen, and this one then stays until message
 * 19, 70 or 72 closes it. The target flags decide throughout whether the unit id or the object id
 * counts.
 */
#include "tarn/if/slg/SlgIfCommandList.h"

#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kListSprite = 7;
constexpr uint32_t kLabelEnter = 703030002u;
constexpr uint32_t kLabelLeave = 703030007u;
constexpr float kPlacePoll = 1.0f;
// The entry's nodes: its label ("AAA0"), its cost icon ("CBAA") and its cost ("DBA0").
constexpr int32_t kNodeLabel = 0x30414141;
constexpr int32_t kNodeCostIcon = 0x41414243;
constexpr int32_t kNodeCost = 0x30414244;

}  // namespace

// Takes the exclusive input (25) and holds the area selection. finish gives the input back with
// 26, the destructor lets go of the area selection.
SlgIfCommandList::SlgIfCommandList(SlgInterfaceManager* manager) : SlgIfScreen(manager, 27, 0) {
    ClearFlags(kSkipPhase2);
    IfMessage m(25);
    sendOwner(&m);
    SlgInterfaceManager::HoldAreaSelect(1);
}

SlgIfCommandList::~SlgIfCommandList() {
    SlgInterfaceManager::HoldAreaSelect(0);
}

// The first call builds and announces the list; a preset decision waits for the next call, so it
// runs after the announcement. Message 68 must arrive before the first call, because
// CreateInterface picks the entries from the target.
void SlgIfCommandList::Phase2Begin() {
    SlgIfScreen::Phase2Begin();
    if (step_ == 0) {
        CreateInterface();
        announce();
        step_ = 1;
        return;
    }
    if (decideNow_) {
        decideNow_ = false;
        finish(true);
    }
    SetFlags(kSkipPhase2);
}

SlgUnit* SlgIfCommandList::targetUnit() const {
    return (targetFlags_ & kTargetObject) || unitId_ < 0 ? nullptr : SlgFindUnit(unitId_);
}

// Entries map to consecutive text ids, for example 5 to 703030003 and 8 to 703030006. Entry 4 has
// two texts instead, chosen by updateStronghold. An id outside 3 to 8 gives 0.
uint32_t SlgIfCommandList::labelOf(int32_t id) const {
    if (id == 4)
        return withdrawLabel_;
    return id >= 3 && id <= 8 ? 703030001u + uint32_t(id - 3) : 0u;
}

// Part ids are offsets of the entry id: the entry itself, its label at +6, cost icon at +12 and
// cost at +18, so entry 4 owns 4, 10, 16 and 22. For ids 3 to 8 these ranges do not overlap.
// setLabel, place and updateStronghold find the parts by the same offsets, so they must change
// together.
void SlgIfCommandList::addEntry(int32_t id) {
    // Four is also the number of rows CreateInterface gives the list.
    if (count_ >= 4)
        return;
    ids_[count_++] = id;
    if (!list_)
        return;
    if (id < 3 || id > 8) {
        YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_createListItem");
        return;
    }
    SvSprite* sprite = SlgIfModelSprite(kListSprite);
    SvObject* texture = SlgIfModelSpriteTexture(kListSprite);
    auto* entry = new (std::nothrow) IfPartsSprite(int16_t(id), this, sprite, texture);
    if (!entry) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return;
    }
    entry->SetAnimation(3);
    list_->AddChild(entry);
    auto* label = new (std::nothrow) IfPartsFontText(int16_t(id + 6), this, nullptr, nullptr);
    if (label) {
        label->Attach(entry, kNodeLabel, 0);
        label->SetFontSize(14.0f);
    }
    setLabel(id);
    // The command-point cost of entries 4 and 5.
    if (id == 4 || id == 5) {
        auto* icon = new (std::nothrow) IfPartsSprite(int16_t(id + 12), this, sprite, texture);
        auto* cost = new (std::nothrow) IfPartsNumber(int16_t(id + 18), this, sprite, texture);
        if (icon) {
            icon->SetAnimation(16);
            icon->Attach(entry, kNodeCostIcon, 0);
        }
        if (cost) {
            cost->SetFormat(1, 0, 9, 0);
            cost->SetWidth(8.0f);
            cost->SetHeight(12.0f);
            cost->Attach(entry, kNodeCost, 0);
            cost->SetValue(id == 4 ? withdrawCost_ : 0);
        }
    }
}

// Does nothing while the entry has no text part, as when updateStronghold runs before entry 4 has
// been added.
void SlgIfCommandList::setLabel(int32_t id) {
    auto* label = dynamic_cast<IfPartsTextBase*>(GetParts(id + 6));
    if (!label)
        return;
    const char* t = IfGetText(labelOf(id));
    label->SetText(t ? t : "");
}

SlgUnit* SlgIfCommandList::customVehicle() const {
    return g_pSlgSystem ? g_pSlgSystem->GetCustomVehicleUnit() : nullptr;
}

int SlgIfCommandList::CreateInterface() {
    IfParts* root = GetRoot();
    SvSprite* sprite = SlgIfModelSprite(kListSprite);
    SvObject* texture = SlgIfModelSpriteTexture(kListSprite);
    if (!root || !sprite || !texture) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource error", "CreateInterface");
        return 0;
    }
    auto* list = new (std::nothrow) IfPartsRowList(1, this, sprite, nullptr);
    highlight_ = new (std::nothrow) IfPartsSprite(0, this, sprite, texture);
    // A list without its highlight is not used: it is deleted here, before list_ is set.
    if (!list || !highlight_) {
        delete list;
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    }
    list_ = list;
    list_->Attach(root, 0, 0);
    for (int32_t r = 0; r < 4; ++r)
        list_->SetRowKey(r, 0x41414141 + r);
    list_->SetVisibleRows(4);
    highlight_->Attach(list_, 0, 0);
    highlight_->SetPosition(0.0f, 0.0f, 2.0f);
    // A map object takes reinforcement only; a unit its stronghold command, and with the
    // local player's custom vehicle the vehicle's parts (a vehicle) or boarding it (a soldier).
    if (targetFlags_ & kTargetObject) {
        addEntry(8);
    } else {
        // Has to come before addEntry(4), which reads the label and the cost that this sets.
        if (SlgUnit* u = targetUnit())
            updateStronghold(u);
        addEntry(4);
        if (SlgIfHasCustomVehicle())
            addEntry(targetUnit() && targetUnit()->IsVehicle() ? 6 : 5);
    }
    list_->Relayout();
    list_->SetSelected(0);
    SetMain(list_);
    root->SetTimer(true, 0.0f);
    // Message 68 sets this flag together with the object flag, so the selected row is entry 8 and
    // the later finish opens screen 23.
    if (targetFlags_ & kTargetDecided) {
        // Decided without input, once the list has been handed over.
        root->ClearFlag(kIfActive);
        decideNow_ = true;
        return 1;
    }
    IfPlaySe(7);
    place();
    return 1;
}

int32_t SlgIfCommandList::GetSelectedEntry() const {
    return GetEntryId(list_ ? list_->GetSelected() : 0);
}

// An object stays a valid target only as a stronghold of the active phase, a unit only while it
// exists and can be given orders.
bool SlgIfCommandList::targetGone() const {
    if (targetFlags_ & kTargetObject) {
        SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
        SlgMapDataObject* o = maps ? maps->FindObject(objectId_, false) : nullptr;
        return !SlgIfIsActivePhaseStronghold(o);
    }
    SlgUnit* u = targetUnit();
    return !u || !SlgIfCanOrderUnit(u);
}

// Runs from CreateInterface and again on each timer message (3) of the root. It re-arms that timer
// itself, so the target is checked again at the kPlacePoll interval until the list finishes.
void SlgIfCommandList::place() {
    if (finished_)
        return;
    IfParts* root = GetRoot();
    if (targetGone()) {
        startExit(false);
        for (int32_t id : {23, 24}) {
            IfMessage m(24);
            m.arg = id;
            if (SlgInterfaceManager* manager = SlgInterfaceManager::GetInstance())
                manager->SendToScreen(id, &m);
        }
        return;
    }
    SvVector at{0.0f, 0.0f, 0.0f, 1.0f};
    if (SlgUnit* u = targetUnit()) {
        at = *u->GetPositionRef();
        updateStronghold(u);
        // Boarding the custom vehicle: white while the soldier can board it now, else grey.
        if (auto* board = dynamic_cast<IfPartsFontText*>(GetParts(5 + 6)))
            board->SetTextColour(u->CanRideWith(customVehicle()) ? 0xFFFFFFFFu : 0xFF969696u);
    } else if (SlgMapDataServer* maps = SlgMapDataServer::GetInstance()) {
        if (SlgMapDataObject* o = maps->FindObject(objectId_, false))
            SlgIfGetObjectPos(o, &at);
    }
    SlgIfMapToChip(&at, &at);
    SvVector cursor;
    if (root) {
        // The offset grows by 20 per entry, so it follows the list's length. With two entries, a
        // chip position of (100, 50) and a zero cursor, x is 105 and y is 50 - 6 - 40 = 4. Without
        // a cursor the chip position is used as it is.
        if (SlgInterfaceManager::GetAreaSelectCursor(&cursor))
            root->SetPosition(at.x + 5.0f + cursor.x,
                              at.y - 6.0f + cursor.y - 20.0f * float(count_), at.z - 200.0f);
        else
            root->SetPosition(at.x, at.y, at.z);
        root->SetTimer(true, kPlacePoll);
    }
}

// Inside its own stronghold the unit gets label 703030002 and cost 0, outside it 703030007 and
// cost 1. Label and cost change together, so an unchanged label means there is nothing to update.
void SlgIfCommandList::updateStronghold(SlgUnit* u) {
    const bool inside = u->IsInOwnStronghold(nullptr) != 0;
    const uint32_t label = inside ? kLabelEnter : kLabelLeave;
    withdrawCost_ = inside ? 0 : 1;
    if (label == withdrawLabel_)
        return;
    withdrawLabel_ = label;
    setLabel(4);
    if (IfParts* cost = GetParts(4 + 18))
        cost->SetUserValue(withdrawCost_);
}

// Any entry but 4 sends 0, which replaces the cost sent while entry 4 was selected.
void SlgIfCommandList::sendCost() {
    IfMessage m(62);
    m.words[4].i = GetSelectedEntry() == 4 ? withdrawCost_ : 0;
    sendOwner(&m);
}

// Decide wins when both buttons are pressed at once. Once finished_ is set input is refused, so a
// command cannot be started twice from here.
int SlgIfCommandList::HandlePad(uint32_t pressed) {
    if (finished_ || !(pressed & (kPadDecide | kPadCancel)))
        return 0;
    startExit((pressed & kPadDecide) != 0);
    return 1;
}

void SlgIfCommandList::startExit(bool decide) {
    if (decide) {
        SlgUnit* u = targetUnit();
        switch (GetSelectedEntry()) {
            case 4:
                // Outside the stronghold entry 4 makes no sound here, since it opens a message
                // window instead of acting at once.
                if (u && u->IsInOwnStronghold(nullptr))
                    BmSound::PlaySe(u->IsVehicle() ? 301055 : 301056, 0, 1.0f, 0.0f);
                break;
            case 5:
                // A soldier that cannot board the vehicle now stays in the list, silently.
                if (!u || !u->CanRideWith(customVehicle()))
                    return;
                BmSound::PlaySe(301056, 0, 1.0f, 0.0f);
                break;
            case 6:
            case 7:
            case 8:
                IfPlaySe(1);
                break;
            default:
                YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_startExitAnimation");
                break;
        }
    } else {
        IfPlaySe(8);
    }
    if (IfParts* root = GetRoot()) {
        root->StopTimer();
        root->ClearFlag(kIfActive);
    }
    // The list has no closing animation in this tree: its end follows at once.
    finish(decide);
}

// finished_ is set first, so place and HandlePad do nothing from here on. The exclusive input goes
// back before the command runs, as the command may open a window or another screen. A result of 0
// keeps this screen alive for the message that follows from it.
void SlgIfCommandList::finish(bool decided) {
    finished_ = true;
    if (IfParts* root = GetRoot())
        root->SetFlag(kIfClosed);
    IfMessage release(26);
    sendOwner(&release);
    if (!decided || _execSlgCommand() != 0)
        close();
}

void SlgIfCommandList::close() {
    IfMessage m(16);
    m.arg = 27;
    sendOwner(&m);
}

// Answers 1 when the command is over and the screen can close, 0 when a window or another screen
// has been opened and this one must wait.
int SlgIfCommandList::_execSlgCommand() {
    SlgUnit* u = targetUnit();
    // The order matters: 14 opens the screen before 69 gives it the target, which is a unit id or,
    // with unit id -1, an object id.
    auto show = [this](int32_t screen, int32_t unitId, int32_t objectId) {
        IfMessage none(66);
        none.words[0].i = -1;
        sendOwner(&none);
        IfMessage open(14);
        open.arg = screen;
        sendOwner(&open);
        IfMessage keys(69);
        keys.arg = screen;
        keys.words[0].i = unitId;
        keys.words[1].i = objectId;
        sendOwner(&keys);
        return 0;
    };
    switch (GetSelectedEntry()) {
        case 3:
            SlgIfStartUnitActionAlt(unitId_);
            return 1;
        case 4:
            if (!u)
                return 1;
            if (u->IsInOwnStronghold(nullptr)) {
                SlgIfSendUnitStateCommand3(unitId_);
                return 1;
            }
            // Outside the stronghold no order is sent yet. With command points left a window comes
            // first, its text depending on whether the unit has hit points, and message 19 with
            // value 3 then sends the order. Without points a different text is shown.
            if (SlgIfGetActivePhaseCp() > 0)
                IfShowMessageWindowById(u->GetHp() != 0 ? 703030024u : 703030025u, 2, 4, 0, 0, 27,
                                        0, 0, 0.0f);
            else
                IfShowMessageWindowById(703030052u, 1, 4, 0, 0, 27, 0, 0, 0.0f);
            return 0;
        case 5:
            SlgIfSendUnitStateCommand5(unitId_);
            return 1;
        case 6:
            return show(24, unitId_, 0);
        case 7:
            return 1;
        case 8:
            return show(23, -1, objectId_);
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_execSlgCommand");
            return 1;
    }
}

int SlgIfCommandList::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1: {
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            return pad ? HandlePad(pad->GetPressed()) : 0;
        }
        case 3:
            if (sender && sender == GetRoot())
                place();
            return 1;
        case 4:
            // Entry and highlight are both children of the list, so the entry's position can be
            // taken over directly; z stays at 2.
            if (highlight_ && list_)
                if (IfParts* entry = list_->GetEntryPart(list_->GetSelected()))
                    highlight_->SetPosition(entry->GetPosition().x, entry->GetPosition().y, 2.0f);
            sendCost();
            return 1;
        case 19:
            // Only value 3 sends the order; any other value just closes the screen.
            if (message->value.i == 3)
                SlgIfSendUnitDownCommand(unitId_);
            close();
            return 1;
        case 68:
            // objectId_ keeps its old value when a unit is set, so the flags and not the ids tell
            // which target holds.
            if (message->words[0].i >= 0) {
                unitId_ = message->words[0].i;
                targetFlags_ = 0;
            } else {
                unitId_ = -1;
                objectId_ = message->words[1].i;
                targetFlags_ = kTargetObject | (message->value.i == 18 ? kTargetDecided : 0u);
            }
            return 1;
        case 70: {
            const int32_t chosen = message->words[4].i;
            // The player is the signed low byte of the word: 0xFF reads as -1, meaning none.
            const int32_t player = int8_t(message->words[5].i & 0xFF);
            if (chosen == -1 || player == -1) {
                IfMessage none(66);
                none.words[0].i = -1;
                sendOwner(&none);
            } else if (targetFlags_ & kTargetObject) {
                // With an object target the request also names the object; with a unit target only
                // the chosen member and the player are passed.
                SlgIfRequestReinforce3(objectId_, chosen, player);
            } else {
                SlgIfRequestReinforce(chosen, player);
            }
            close();
            return 1;
        }
        case 71: {
            const int32_t chosen = message->words[4].i;
            const int32_t player = message->words[5].i;
            IfMessage cost(62);
            // Without a choice or a player the cost goes back to 0 and no member is looked up.
            // Nothing closes here, so this can repeat as the choice changes.
            cost.words[4].i = chosen == -1 || player == -1
                                  ? 0
                                  : SlgIfGetMemberIconValue(chosen, int8_t(player & 0xFF));
            sendOwner(&cost);
            return 1;
        }
        case 72: {
            IfMessage none(66);
            none.words[0].i = -1;
            sendOwner(&none);
            close();
            return 1;
        }
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
