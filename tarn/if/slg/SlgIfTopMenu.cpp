/*
 * Runs the top menu and its three sub-menus as one screen class told apart by variant: 0 commands,
 * 1 orders, 2 points for other members, 3 live cameras. Phase2Begin builds the list, pad input
 * changes numbers or ends the menu, and both deciding and cancelling go through startExit to
 * finishExit. The exec methods return 1 to close the menu and 0 to keep it hidden until a message
 * or the timer shows or closes it. Entry ids are the command itself in variant 0 and an index plus
 * 7 elsewhere, so handlers subtract 7.
 */
#include "tarn/if/slg/SlgIfTopMenu.h"

#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kMenuSprite = 7;
constexpr int32_t kPlaying = 8;
constexpr int32_t kMaxPoints = 20;
constexpr uint32_t kLabelText = 703030008u;
constexpr uint32_t kHelpText = 703030026u;
constexpr float kOrderPoll = 1.0f;
constexpr float kNegotiationPoll = 10.0f;
// Top menu commands in list order.
constexpr int32_t kTopOrder[] = {16, 8, 9, 10, 11, 12, 13, 14, 17};

NetworkProcess* network() {
    return NetworkProcess::GetInstance();
}

bool connected() {
    NetworkProcess* n = network();
    return n && n->IsConnected();
}

int32_t myMember() {
    NetworkProcess* n = network();
    return n ? n->GetMyMemberId() : 0;
}

bool declared() {
    return g_pSlgControl && g_pSlgControl->TestFlags(myMember(), 8);
}

// Whether member i (0..3) plays (state 8); offline only the local member, who always does.
bool playing(int32_t i) {
    NetworkProcess* n = network();
    if (!n || !n->IsConnected())
        return i == myMember();
    const NetworkMemberInfo* m = n->GetMember(i);
    return m && m->state == kPlaying;
}

const char* memberName(int32_t i) {
    NetworkProcess* n = network();
    const NetworkMemberInfo* m = n ? n->GetMember(i) : nullptr;
    return m ? m->name : "";
}

}  // namespace

// Screens 30 to 33 become variants 0 to 3. The skip flag is cleared so that Phase2Begin runs, and
// the hold on area selection lasts until the destructor lifts it.
SlgIfTopMenu::SlgIfTopMenu(SlgInterfaceManager* manager, int32_t screenId)
    : SlgIfScreen(manager, screenId, screenId - 30) {
    ClearFlags(kSkipPhase2);
    exclusive(true);
    SlgInterfaceManager::HoldAreaSelect(1);
}

SlgIfTopMenu::~SlgIfTopMenu() {
    SlgInterfaceManager::HoldAreaSelect(0);
}

void SlgIfTopMenu::exclusive(bool take) {
    IfMessage m(take ? 25 : 26);
    sendOwner(&m);
}

void SlgIfTopMenu::openScreen(int32_t id) {
    IfMessage m(14);
    m.arg = id;
    sendOwner(&m);
}

// The first call builds the list and falls through to announce it; the next one sets the skip
// flag, which ends the phase work. A menu without graphics is announced as well.
void SlgIfTopMenu::Phase2Begin() {
    SlgIfScreen::Phase2Begin();
    switch (state_) {
        case 0:
        case 1:
        case 2:
        case 3:
            CreateInterface();
            state_ = 4;
            [[fallthrough]];
        case 4:
        case 5:
            announce();
            state_ = 6;
            return;
        case 6:
            SetFlags(kSkipPhase2);
            return;
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "Main");
            return;
    }
}

// Commands 11, 12 and 13 divide by role: the leader gets 11, others get 12 until they have
// declared, and 13 appears once the own member has. Ids not named here are not offered.
bool SlgIfTopMenu::offered(int32_t command) const {
    const bool online = connected() && !SlgIfIsNetworkBattle();
    bool anyPlaying = false;
    for (int32_t i = 0; i < 4; ++i)
        anyPlaying = anyPlaying || (connected() && playing(i));
    switch (command) {
        case 8:
            return !declared() && online && anyPlaying;
        case 9:
            return online && anyPlaying;
        case 11:
            return SlgIsLeader() != 0;
        case 12:
            return !SlgIsLeader() && !declared();
        case 13:
            return declared();
        case 10:
        case 14:
        case 16:
        case 17:
            return true;
        default:
            return false;
    }
}

// The id is stored even without a list, so a menu whose sprites are missing still knows what it
// offers.
void SlgIfTopMenu::addEntry(int32_t id) {
    if (count_ >= kMaxEntries)
        return;
    ids_[count_++] = id;
    if (!list_)
        return;
    auto* entry = new (std::nothrow) IfPartsSprite(int16_t(id), this, SlgIfModelSprite(kMenuSprite),
                                                   SlgIfModelSpriteTexture(kMenuSprite));
    if (!entry) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return;
    }
    entry->SetAnimation(9);
    list_->AddChild(entry);
    // The label: the command's text, an order's name or a member's name.
    const int32_t variant = GetVariant();
    // Label ids stay clear of entry ids: commands 8 to 17 give 19 to 28, orders 7 to 46 give 107
    // to 146. Adding 11 to an order would run into other entries, as 7 + 11 is 18.
    const int16_t textId = int16_t(variant == 0 ? id + 11 : variant == 1 ? id + 100 : id + 11);
    auto* label = new (std::nothrow) IfPartsFontText(textId, this, nullptr, nullptr);
    if (!label)
        return;
    label->Attach(entry, 0x30414b41, 0);
    label->SetPosition(0.0f, 0.0f, 1.0f);
    if (variant == 0) {
        const char* t = IfGetText(kLabelText + uint32_t(id - 7));
        label->SetText(t ? t : "");
    } else if (variant == 1) {
        // Order texts lie four apart: number 3 gives 704100001 + 12 = 704100013.
        const BmOrderEntry* o = BmGetOrder(id - 7);
        const char* t = o ? IfGetText(704100001u + 4u * uint32_t(o->number)) : nullptr;
        label->SetText(t ? t : "");
    } else {
        label->SetText(memberName(id - 7));
    }
}

// The list is a snapshot: entries are not added or removed while the menu is open, so the exec
// methods for orders, negotiation and cameras test again when the choice is made.
void SlgIfTopMenu::buildEntries() {
    count_ = 0;
    switch (GetVariant()) {
        case 0:
            for (int32_t command : kTopOrder)
                if (offered(command))
                    addEntry(command);
            break;
        case 1: {
            SlgOrderManager* orders = SlgOrderManager::GetInstance();
            for (int32_t n = 0; n < 40; ++n) {
                const BmOrderEntry* o = BmGetOrder(n);
                if (o && o->IsValid() && orders && orders->CanUse(o, SlgGetMyPlayerNo()))
                    addEntry(n + 7);
            }
            break;
        }
        case 2:
        case 3:
            for (int32_t i = 0; i < 4; ++i)
                if (connected() && i != myMember() && playing(i))
                    addEntry(i + 7);
            // Members may stop playing while the list is open, so variant 2 looks again each time
            // this timer fires.
            if (IfParts* root = GetRoot())
                root->SetTimer(true, kNegotiationPoll);
            break;
        default:
            break;
    }
    scrollBar_ = count_ > kRows;
    if (list_) {
        list_->SetVisibleRows(kRows);
        list_->Relayout();
        list_->SetSelected(count_ > 0 ? 0 : -1);
    }
}

int SlgIfTopMenu::CreateInterface() {
    IfParts* root = GetRoot();
    SvSprite* sprite = SlgIfModelSprite(kMenuSprite);
    SvObject* texture = SlgIfModelSpriteTexture(kMenuSprite);
    if (!root || !sprite || !texture) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource error", "CreateInterface");
        // The entries are still decided, so that the menu answers as offered.
        buildEntries();
        return 0;
    }
    root->SetPosition(0.0f, 0.0f, -200.0f);
    frame_ = new (std::nothrow) IfPartsSprite(0, this, sprite, texture);
    auto* list = new (std::nothrow) IfPartsRowList(2, this, sprite, nullptr);
    highlight_ = new (std::nothrow) IfPartsSprite(1, this, sprite, texture);
    if (!frame_ || !list || !highlight_) {
        // The list is still only a local here and is deleted by hand; list_ stays null, which the
        // other methods test for.
        delete list;
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    }
    frame_->Attach(root, 0, 0);
    frame_->SetAnimation(0);
    highlight_->Attach(frame_, 0, 0);
    highlight_->SetPosition(0.0f, 0.0f, 2.0f);
    highlight_->SetAnimation(23);
    // Set before buildEntries, because addEntry creates sprites and labels only when list_ exists.
    list_ = list;
    list_->Attach(frame_, 0, 0);
    for (int32_t r = 0; r < kRows; ++r)
        list_->SetRowKey(r, 0x41414141 + r);
    buildEntries();
    SetMain(list_);
    IfPlaySe(7);
    return 1;
}

int32_t SlgIfTopMenu::GetSelectedCommand() const {
    const int32_t row = list_ ? list_->GetSelected() : 0;
    return GetEntryId(row);
}

void SlgIfTopMenu::Select(int32_t row) {
    if (list_ && row >= 0 && row < count_)
        list_->SetSelected(row);
}

int32_t SlgIfTopMenu::GetSum() const {
    return numbers_[0] + numbers_[1] + numbers_[2] + numbers_[3];
}

void SlgIfTopMenu::sendSum() {
    IfMessage m(62);
    m.words[4].i = GetSum();
    sendOwner(&m);
}

// Returns 1 when the input was used. Decide and cancel need a fresh press, while points follow the
// repeat; with both pressed, decide wins.
int SlgIfTopMenu::HandlePad(uint32_t pressed, uint32_t repeat) {
    if (pressed & (kPadDecide | kPadCancel)) {
        startExit((pressed & kPadDecide) != 0);
        return 1;
    }
    if (GetVariant() != 2)
        return 0;
    const int32_t member = GetSelectedCommand() - 7;
    if (member < 0 || member > 3 || greyed_[member])
        return 0;
    if (repeat & (0x4u | 0x10000u)) {
        if (numbers_[member] > 0)
            --numbers_[member];
        sendSum();
        return 1;
    }
    if (repeat & (0x8u | 0x20000u)) {
        // Two bounds hold: the sum may not pass the points of the active phase, and a member may
        // not end above 20. A member with 18 can be given 2, as 18 + 1 < 20 but 18 + 2 is not.
        if (GetSum() < SlgIfGetActivePhaseCp() &&
            SlgIfGetPlayerCp(member) + numbers_[member] < kMaxPoints)
            ++numbers_[member];
        sendSum();
        return 1;
    }
    return 0;
}

void SlgIfTopMenu::startExit(bool decide) {
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfActive);
    IfPlaySe(decide ? 1 : 8);
    // The in-out frame has no closing animation in this tree: its end follows at once.
    finishExit(decide);
}

// Hides the menu first, then lets the command decide. A 0 leaves the object alive and hidden,
// waiting for answer, orderTarget or timer; cancelling keeps the 1 and closes. Cancelling a
// sub-menu also opens screen 30 again.
void SlgIfTopMenu::finishExit(bool decided) {
    if (IfParts* root = GetRoot())
        root->SetFlag(kIfClosed);
    IfCloseMessageWindows();
    int answer = 1;
    if (decided) {
        answer = _execCommand();
    } else if (GetVariant() != 0) {
        exclusive(false);
        openScreen(30);
    }
    if (answer == 0)
        return;
    close();
}

// The object is still used after message 16, so the owner must not delete it while handling that
// message. Variant 2 then reports a sum of 0, so no planned points remain announced.
void SlgIfTopMenu::close() {
    IfMessage m(16);
    m.arg = GetScreenId();
    sendOwner(&m);
    if (GetVariant() == 2) {
        IfMessage none(62);
        none.words[4].i = 0;
        sendOwner(&none);
    }
}

// Undoes what startExit and finishExit did to the root's flags, so the menu is open and active
// again.
void SlgIfTopMenu::reenter() {
    if (IfParts* root = GetRoot()) {
        root->ClearFlag(kIfClosed);
        root->SetFlag(kIfActive);
    }
}

void SlgIfTopMenu::showInstruction() {
    if (GetVariant() != 0)
        return;
    const int32_t id = GetSelectedCommand();
    if (id < 7 || id > 17) {
        YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_showInstructionTop");
        IfShowMessageWindow("", 36, 4, 0, 0, 0, 0, 0, 0.0f);
        return;
    }
    IfShowMessageWindowById(kHelpText + uint32_t(id - 7), 36, 4, 0, 0, 0, 0, 0, 0.0f);
}

// The command waits in question_ until the reply arrives as message 19; answer then carries it
// out.
void SlgIfTopMenu::ask(uint32_t text, int32_t command) {
    question_ = command;
    IfShowMessageWindowById(text, 2, 4, 0, 0, 30, 0, 0, 0.0f);
}

int SlgIfTopMenu::_execCommand() {
    const int32_t id = GetSelectedCommand();
    switch (GetVariant()) {
        case 0:
            return execTop(id);
        case 1:
            return execOrder(id);
        case 2:
            return execNegotiate();
        case 3:
            return execLiveCamera(id);
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_execCommand");
            return 0;
    }
}

// Commands that lead to a sub-menu (8 opens 32, 9 opens 33) give up exclusivity and return 1.
// Screens 34, 8 and 51 open while this menu stays hidden, and questions wait for a reply, so these
// return 0.
int SlgIfTopMenu::execTop(int32_t id) {
    switch (id) {
        case 7:
        case 8:
        case 9:
            exclusive(false);
            openScreen(id == 7 ? 31 : id == 8 ? 32 : 33);
            return 1;
        case 13:
            exclusive(false);
            SlgIfClearControlFlag8();
            return 1;
        case 10:
            openScreen(34);
            return 0;
        case 14:
            openScreen(8);
            return 0;
        case 16:
            openScreen(51);
            return 0;
        case 11:
            ask(SlgControlOthersHave(8) ? 703030019u : 703030020u, id);
            return 0;
        case 12:
            ask(703030021u, id);
            return 0;
        case 15:
            ask(703030022u, id);
            return 0;
        case 17:
            ask(703030023u, id);
            return 0;
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_execCommandTop");
            return 1;
    }
}

// Only 3 confirms. Any other value, including the 4 passed for messages 104 and 106, drops the
// question and shows the menu again.
void SlgIfTopMenu::answer(int32_t value) {
    if (value != 3) {
        question_ = -1;
        reenter();
        return;
    }
    switch (question_) {
        case 11:
            SlgIfSendPhaseEndCommand();
            break;
        case 12:
            SlgIfSetControlFlag8();
            break;
        case 15:
            SlgIfRequestBattleEnd5();
            break;
        case 17:
            SlgIfRequestBattleEnd4();
            break;
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_execMsgSetOperationResult");
            break;
    }
    question_ = -1;
    close();
}

int SlgIfTopMenu::execOrder(int32_t id) {
    exclusive(false);
    const BmOrderEntry* order = BmGetOrder(id - 7);
    if (!order)
        return 1;
    SlgOrderManager* orders = SlgOrderManager::GetInstance();
    // Asked again because the order was checked when the list was built and may have become
    // unusable since. On refusal the exclusivity given up above is taken back before the menu
    // returns.
    if (!orders || !orders->CanUse(order, SlgGetMyPlayerNo())) {
        exclusive(true);
        reenter();
        return 0;
    }
    chosenOrder_ = order->number;
    if (order->scope == 2) {
        // No target to choose: the answer comes back at once.
        IfMessage m(95);
        m.arg = 31;
        // Unit -1 with value 0 means no target; -1 with -1 would be read by orderTarget as a
        // cancelled choice.
        m.words[0].i = -1;
        m.words[4].i = 0;
        sendOwner(&m);
    } else {
        IfMessage m(94);
        m.arg = 26;
        m.words[2].p = const_cast<BmOrderEntry*>(order);
        sendOwner(&m);
    }
    return 0;
}

// Carries the chosen order out once its target is known. If Execute succeeds, the menu stays
// hidden and the timer watches the progress; if not, or if the choice was cancelled, the menu
// returns. Exclusivity is taken back in both cases, since execOrder gave it up.
void SlgIfTopMenu::orderTarget(IfMessage* message) {
    const int32_t unitId = message->words[0].i;
    const int32_t value = message->words[4].i;
    bool done = false;
    if (!(unitId == -1 && value == -1) && chosenOrder_ >= 0) {
        SlgOrderManager* orders = SlgOrderManager::GetInstance();
        const BmOrderEntry* order = BmGetOrder(chosenOrder_);
        BmSlgPlayer* me =
            BmGetSlgGameInfo() ? BmGetSlgGameInfo()->GetPlayer(SlgGetMyPlayerNo()) : nullptr;
        SlgUnit* target = nullptr;
        // Scopes 1 and 2 act on the unit the player operates, whatever unit id the message
        // carries; other scopes use the id from the message.
        if (order && (order->scope == 1 || order->scope == 2))
            target = me ? SlgFindUnit(me->operatedUnitId) : nullptr;
        else
            target = unitId == -1 ? nullptr : SlgFindUnit(unitId);
        if (orders && order) {
            orders->Select(chosenOrder_, SlgGetMyPlayerNo(), SlgIfGetMySide(), value,
                           target && target->member ? target->member->GetMemberId() : -1, value,
                           -1);
            done = orders->Execute(true) != 0;
        }
    }
    if (done) {
        if (IfParts* root = GetRoot())
            root->SetTimer(true, kOrderPoll);
    } else {
        chosenOrder_ = -1;
        reenter();
    }
    exclusive(true);
}

// Members who stopped playing since the numbers were set are passed over. The 1 makes finishExit
// close the menu, which also resets the reported sum.
int SlgIfTopMenu::execNegotiate() {
    exclusive(false);
    for (int32_t i = 0; i < 4; ++i)
        if (playing(i) && numbers_[i] > 0)
            SlgIfLogNegotiation(i, numbers_[i]);
    return 1;
}

int SlgIfTopMenu::execLiveCamera(int32_t id) {
    exclusive(false);
    // The member may have left since the list was built; then the menu closes without a request.
    if (playing(id - 7))
        SlgIfRequestLiveCamera(id - 7);
    return 1;
}

// In variant 1 it follows an executed order: step 1 rearms the timer, 2 closes the menu, and
// anything else, a missing manager included, brings the menu back. In variant 2 it drops members
// who stopped playing and trims numbers.
void SlgIfTopMenu::timer(IfParts* sender) {
    switch (GetVariant()) {
        case 0:
        case 3:
            return;
        case 1: {
            SlgOrderManager* orders = SlgOrderManager::GetInstance();
            const int32_t step = orders ? orders->step : 0;
            if (step == 1) {
                if (sender)
                    sender->SetTimer(true, kOrderPoll);
            } else if (step == 2) {
                chosenOrder_ = -1;
                close();
            } else {
                chosenOrder_ = -1;
                reenter();
            }
            return;
        }
        case 2: {
            bool hid = false;
            for (int32_t row = 0; row < count_; ++row) {
                const int32_t member = ids_[row] - 7;
                if (member < 0 || member > 3)
                    continue;
                if (!playing(member)) {
                    // Done once per member: greying blocks further input, the points go to 0, and
                    // hid remembers that the sum has changed.
                    if (!greyed_[member]) {
                        greyed_[member] = true;
                        hid = hid || numbers_[member] > 0;
                        numbers_[member] = 0;
                        if (list_)
                            if (IfParts* entry = list_->GetEntryPart(row))
                                entry->SetColour(kGrey);
                    }
                    continue;
                }
                // A member's own points may have grown meanwhile: with 17 held, a planned 5 is cut
                // to 3. Above 20 the room is negative and the number becomes 0.
                const int32_t room = kMaxPoints - SlgIfGetPlayerCp(member);
                if (numbers_[member] > room)
                    numbers_[member] = room < 0 ? 0 : room;
            }
            if (hid)
                sendSum();
            if (sender)
                sender->SetTimer(true, kNegotiationPoll);
            return;
        }
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "_execMsgTimer");
            return;
    }
}

int SlgIfTopMenu::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1: {
            if (sender == GetRoot())
                return 0;
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            return pad ? HandlePad(pad->GetPressed(), pad->GetRepeat()) : 0;
        }
        case 3:
            timer(sender);
            return 1;
        case 4:
            // The highlight hangs on the frame, not on the list, so it is moved to the selected
            // entry by hand.
            if (highlight_ && list_)
                if (IfParts* entry = list_->GetEntryPart(list_->GetSelected()))
                    highlight_->SetPosition(entry->GetPosition().x, entry->GetPosition().y, 2.0f);
            showInstruction();
            return 1;
        case 16:
            // The skip flag keeps a screen that is stopped early from building or announcing its
            // interface.
            stopped_ = true;
            SetFlags(kSkipPhase2);
            return SlgIfScreen::OnMessage(sender, message);
        case 19:
            answer(message->value.i);
            return 1;
        case 104:
        case 106:
            answer(4);
            return 1;
        case 95:
            orderTarget(message);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
