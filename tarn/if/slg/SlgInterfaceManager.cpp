/*
 * Runs the battle interface: it loads resources step by step, opens and closes numbered screens,
 * and passes messages between them. Phase1Begin advances loadStep_ until the manager is ready;
 * from then on Phase2Begin turns changes of display_ into screens opened, closed or notified.
 * OnMessage picks the receiver by message id, by a screen number in the message or by the sender,
 * and CreateProduct maps a screen number to its class. The static functions work on the live
 * instance and do without it when there is none. RunBriefing is called repeatedly and walks
 * through the opening scene.
 */
#include "tarn/if/slg/SlgInterfaceManager.h"

#include <new>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/BmLoading.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/menu/BmIfCommonBack.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/menu/BmIfMissionInfo.h"
#include "tarn/if/menu/BmIfNetRecord.h"
#include "tarn/if/menu/BmIfTrialGuide.h"
#include "tarn/if/menu/BmIfUnitDetail.h"
#include "tarn/if/menu/BmIfUnitInfo.h"
#include "tarn/if/slg/SlgIfAction.h"
#include "tarn/if/slg/SlgIfActionPointGauge.h"
#include "tarn/if/slg/SlgIfAimGuide.h"
#include "tarn/if/slg/SlgIfAreaSelect.h"
#include "tarn/if/slg/SlgIfBattleResult.h"
#include "tarn/if/slg/SlgIfBriefing.h"
#include "tarn/if/slg/SlgIfButtonGuide.h"
#include "tarn/if/slg/SlgIfCommandList.h"
#include "tarn/if/slg/SlgIfCommandPoints.h"
#include "tarn/if/slg/SlgIfGameComplete.h"
#include "tarn/if/slg/SlgIfGameOver.h"
#include "tarn/if/slg/SlgIfInfluenceGauge.h"
#include "tarn/if/slg/SlgIfMemberPanel.h"
#include "tarn/if/slg/SlgIfMissionConfirm.h"
#include "tarn/if/slg/SlgIfMissionMap.h"
#include "tarn/if/slg/SlgIfOrderPanel.h"
#include "tarn/if/slg/SlgIfPhaseBanner.h"
#include "tarn/if/slg/SlgIfPlacement.h"
#include "tarn/if/slg/SlgIfPotentialPanel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfRadar.h"
#include "tarn/if/slg/SlgIfRenkei.h"
#include "tarn/if/slg/SlgIfScreen.h"
#include "tarn/if/slg/SlgIfSimpleStatus.h"
#include "tarn/if/slg/SlgIfTopMenu.h"
#include "tarn/if/slg/SlgIfUnitGauges.h"
#include "tarn/if/slg/SlgIfUnitList.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

constexpr int32_t kPluralCannonSlot = 165;
constexpr float kHelpTime = 120.0f;
constexpr int32_t kHelpProduct = 6;

// Kept outside the manager, so the bits can be read without a live instance. SetOpenScreenBits is
// the one place that changes them.
uint32_t g_openScreens = 0;

// The menu screens message 73 closes, in order.
constexpr int32_t kMenuScreens[] = {4, 5, 50, 23, 24, 27, 22, 31, 32, 33, 34, 8, 30};

// The product task of an open screen's root.
IfController* controllerOf(IfParts* root) {
    // Null at either step gives null, so a closed screen's missing root can be passed in directly.
    IfProduct* p = root ? root->GetOwner() : nullptr;
    return p ? p->GetController() : nullptr;
}

// The position names the child that the part goes behind; -1 makes it the first. The other two
// helpers build on this.
void moveTo(IfParts* root, IfParts* part, int32_t position) {
    root->RemoveChild(part);
    root->InsertChild(part, position);
}

// Just before `target` in the root's list.
void moveBefore(IfParts* root, IfParts* part, IfParts* target) {
    // Removing comes first, so the target's index is taken from a list that no longer holds the
    // part. With the target at 2 the part goes behind child 1; with the target at 0 it becomes the
    // first.
    root->RemoveChild(part);
    const int32_t at = root->GetChildren().IndexOf(target);
    root->InsertChild(part, at <= 0 ? -1 : at - 1);
}

void moveAfter(IfParts* root, IfParts* part, IfParts* target) {
    root->RemoveChild(part);
    root->InsertChild(part, root->GetChildren().IndexOf(target));
}

}  // namespace

SlgInterfaceManager::SlgInterfaceManager(Task* parent) : IfManager(parent, 0) {
    SetTag(YqMakeTag("SIFM"));
    SetStatus(GetStatus() & ~(kStatusReady | kStatusFinished));
    // Loading runs in phase 1, so that phase must be on from the start; phase 2 and drawing are
    // switched on in the last load step.
    ClearFlags(kSkipPhase1);
    IfManager::SetSlgActive(1);
    if (IfParts* root = GetRoot())
        root->SetName("slg_manager");
}

SlgInterfaceManager::~SlgInterfaceManager() {
    // The manager owns the mementos left in the slots and deletes them here.
    for (IfProductMemo*& m : mementos_) {
        delete m;
        m = nullptr;
    }
    IfServer* server = IfServer::GetInstance();
    if (server)
        server->ReleaseLoadedTextures();
    IfManager::SetSlgActive(0);
    // From step 2 on, the requests of step 1 have been made, so there is something to give back.
    // The ranges, the mission map and the extra slot must match what Phase1Begin loaded.
    if (server && loadStep_ >= 2) {
        // Only what this manager acquired: the area selection keeps its own big area maps.
        server->ReleaseResources(0, 3);
        server->ReleaseResources(48, -1);
        if (missionMap_)
            server->ReleaseMissionMap();
        if (plural_)
            server->ReleaseResources(kPluralCannonSlot, -1);
    }
    releaseEventBackground();
}

SlgInterfaceManager* SlgInterfaceManager::GetInstance() {
    IfServer* server = IfServer::GetInstance();
    IfManager* m = server ? server->GetManager(0) : nullptr;
    // The cast rests on Hook24: manager 0 counts as this class only when that call returns
    // nonzero.
    return m && m->Hook24() ? static_cast<SlgInterfaceManager*>(m) : nullptr;
}

// ---- Mementos ----

IfProductMemo* SlgInterfaceManager::GetProductMemo(int32_t slot) {
    // The caller gets a borrowed pointer; the slot keeps the memento.
    return slot >= 0 && slot < kMementoSlots ? mementos_[slot] : nullptr;
}

// Takes over the memento: a valid slot holds it, and any other number has it deleted at once, so
// the caller must not use it after a failed store.
void SlgInterfaceManager::SetProductMemo(int32_t slot, IfProductMemo* memo) {
    if (slot >= 0 && slot < kMementoSlots) {
        mementos_[slot] = memo;
        return;
    }
    // No slot keeps it: the memo handed over would be lost otherwise.
    delete memo;
}

// ---- Loading ----

void SlgInterfaceManager::Phase1Begin() {
    // A call does one step at most, so at least four calls pass before the manager is ready. Steps
    // 0, 1 and 3 take one call; step 2 repeats until the resources are there.
    if (IsReady())
        return;
    IfServer* server = IfServer::GetInstance();
    switch (loadStep_) {
        case 0:
            loadStep_ = 1;
            break;
        case 1: {
            const int32_t map = SlgIfGetMapNumber();
            if (server) {
                server->LoadResources(0, 3);
                server->LoadResources(48, -1);
                // Without a map number (no battle information) there is no mission map file.
                if (map >= 0) {
                    server->LoadMissionMap(map);
                    // Remembered so that the destructor releases a mission map only if one was
                    // requested; plural_ does the same for the extra slot.
                    missionMap_ = true;
                }
                const BmBattleInfo* info = BmGetBattleInfo();
                // The extra slot is needed on map 12 with variant 0 only.
                if (map == 12 && info && info->GetMapVariant() == 0) {
                    server->LoadResources(kPluralCannonSlot, -1);
                    plural_ = true;
                }
            }
            loadStep_ = 2;
            break;
        }
        case 2:
            // Breaking out leaves loadStep_ at 2, so the next call asks again. Without a server
            // there is nothing to wait for. The mission map is not part of the test.
            if (server && (!server->AreResourcesReady(0, 3) || !server->AreResourcesReady(48, -1) ||
                           !server->AreResourcesReady(49, 60) ||
                           (plural_ && !server->AreResourcesReady(kPluralCannonSlot, -1))))
                break;
            loadStep_ = 3;
            break;
        case 3:
            if (IfParts* root = GetRoot()) {
                root->ClearFlag(kIfHidden);
                root->SetFlag(kIfActive);
            }
            // Ready is set in the same step that shows the root and lets phase 2 and drawing run.
            // From here IsReady ends the function early.
            SetStatus(GetStatus() | kStatusReady);
            ClearFlags(kSkipPhase2 | kSkipDraw);
            loadStep_ = kLoadReady;
            break;
        default:
            break;
    }
}

// ---- Display flags ----

void SlgInterfaceManager::MaskDisplayFlags(uint32_t keep, uint32_t set) {
    // Forced bits are added last and win over the allowed mask. With display 0x18, keep 0x8, set
    // 0x100, allowed 0x108 and forced 0x10 the result is 0x8 | 0x100 | 0x10 = 0x118.
    if (SlgInterfaceManager* m = GetInstance())
        m->display_ = (m->display_ & keep & m->allowed_) | (set & m->allowed_) | m->forced_;
}

// Changes the wanted state only; screens react when phase 2 compares it with applied_.
void SlgInterfaceManager::SetDisplayFlag(uint32_t bits, int on) {
    SlgInterfaceManager* m = GetInstance();
    if (!m)
        return;
    // The tests look at the whole mask, so pass one bit at a time: a single forced bit among
    // several switches them all on.
    if (bits & m->forced_)
        on = 1;
    else if (!(bits & m->allowed_))
        on = 0;
    m->display_ = on ? (m->display_ | bits) : (m->display_ & ~bits);
}

int SlgInterfaceManager::IsDisplayFlag(uint32_t bits) {
    SlgInterfaceManager* m = GetInstance();
    // True as soon as one of the given bits is set.
    return m && (m->display_ & bits) ? 1 : 0;
}

uint32_t SlgInterfaceManager::GetDisplayFlags() {
    SlgInterfaceManager* m = GetInstance();
    return m ? m->display_ : 0;
}

void SlgInterfaceManager::SetDisplayAllowed(uint32_t bits, int on) {
    SlgInterfaceManager* m = GetInstance();
    if (!m)
        return;
    // The mask must change before SetDisplayFlag, which tests it. Allowing a bit therefore also
    // turns it on, and forbidding it turns it off unless it is forced.
    m->allowed_ = on ? (m->allowed_ | bits) : (m->allowed_ & ~bits);
    SetDisplayFlag(bits, on);
}

void SlgInterfaceManager::SetDisplayForced(uint32_t bits, int on) {
    SlgInterfaceManager* m = GetInstance();
    if (!m)
        return;
    // Same order for the same reason. Lifting the force also switches the bit off; its state from
    // before the force is not restored.
    m->forced_ = on ? (m->forced_ | bits) : (m->forced_ & ~bits);
    SetDisplayFlag(bits, on);
}

void SlgInterfaceManager::Phase2Begin() {
    // While updates are paused the changes gather in display_ and are applied together in the
    // first pass after the pause.
    if (!IsUpdatePaused())
        applyDisplayFlags();
    IfManager::Phase2Begin();
}

// Works on the difference to the last pass, so a bit switched on and off again in between causes
// nothing.
void SlgInterfaceManager::applyDisplayFlags() {
    if (display_ == applied_)
        return;
    const uint32_t changed = display_ ^ applied_;
    // Goes from the lowest bit up, and the order matters: 0x1000 opens or closes screen 26 before
    // 0x400000 and 0x4000000 ask whether it is open.
    for (int b = 0; b < 32; ++b) {
        const uint32_t bit = 1u << b;
        if (changed & bit)
            onDisplayChange(bit, (display_ & bit) ? 1 : 0);
    }
    applied_ = display_;
}

// The id goes into arg, but the receiver is still chosen by OnMessage: message 36, for instance,
// reaches screen 15 by its own number.
int SlgInterfaceManager::screenValue(int32_t id, int32_t messageId, int32_t value) {
    IfMessage m(messageId);
    m.arg = id;
    m.value.i = value;
    return OnMessage(nullptr, &m);
}

// Carries out one changed bit. Some bits open and close a screen; others leave it open and send it
// a value, where 6 stands for on and 5 for off.
void SlgInterfaceManager::onDisplayChange(uint32_t bit, int on) {
    const int32_t value = on ? 6 : 5;
    auto toggle = [&](int32_t id) { on ? OpenScreen(id) : CloseScreen(id); };
    switch (bit) {
        case 0x1:
            // Switching this bit off sends message 73, which tells the menu screens to close;
            // switching it on opens nothing.
            if (!on)
                screenValue(0, 73, 0);
            break;
        case 0x4:
            if (BmGameOptionsGetWord(4) != 0)
                toggle(38);
            break;
        case 0x8:
            toggle(16);
            break;
        case 0x10: {
            toggle(17);
            IfMessage m(35);
            m.value.i = value;
            // Sent straight to the screen, since OnMessage has no case for message 35 and would
            // pass it to the base manager.
            SendToScreen(15, &m);
            screenValue(15, 36, on ? 10000 : 10002);
            break;
        }
        case 0x80:
            toggle(20);
            break;
        case 0x100:
            toggle(25);
            screenValue(15, 36, on ? 10000 : 10001);
            break;
        case 0x200:
            toggle(22);
            break;
        case 0x800:
            if (on) {
                // The screen must exist before the value is sent, because a message to a closed
                // screen is dropped.
                if (!IsScreenOpen(19))
                    OpenScreen(19);
                // On gives 6 only while the local influence is the active phase; in another phase
                // screen 19 is open but gets 5.
                screenValue(19, 38, SlgGetMyInfluence() != BmGetActiveBattlePhase() ? 5 : 6);
            } else {
                screenValue(19, 38, 5);
            }
            break;
        case 0x1000:
            toggle(26);
            toggle(35);
            toggle(36);
            SetWindowMode(on ? 0 : 1);
            break;
        case 0x2000:
            toggle(18);
            break;
        case 0x4000:
            // Screen 37 is opened on demand and stays open when the bit goes off; it is just told
            // 5.
            if (on && !IsScreenOpen(37))
                OpenScreen(37);
            screenValue(37, 41, value);
            break;
        case 0x100000:
            toggle(39);
            break;
        case 0x400000:
            if (on) {
                if (!IsScreenOpen(15))
                    OpenScreen(15);
                screenValue(15, 36, 10000);
            } else {
                // Off does not close screen 15. The value sent depends on whether the area
                // selection, screen 26, is open at this moment.
                screenValue(15, 36, IsScreenOpen(26) ? 10001 : 10002);
            }
            break;
        case 0x800000:
            toggle(41);
            break;
        case 0x1000000:
            toggle(29);
            break;
        case 0x2000000:
            screenValue(37, 43, value);
            break;
        case 0x4000000:
            if (on) {
                // The help window starts in the style that fits the current view: 48 and mode 0
                // with the area selection open, otherwise 16 and mode 1.
                const bool area = IsScreenOpen(26);
                showHelp("", area ? 48 : 16);
                windowMode_ = area ? 0 : 1;
            } else {
                // With -1 SetWindowMode ignores its calls, and battle log lines are no longer
                // shown, until this bit comes on again.
                windowMode_ = -1;
                IfCloseTalkWindow();
            }
            break;
        case 0x8000000:
            toggle(12);
            break;
        default:
            break;
    }
}

// Opens product 6 and then sends it the text. If it is already open, the first message creates
// nothing and the second one just replaces text and style.
void SlgInterfaceManager::showHelp(const char* text, int32_t style) {
    IfMessage open(14);
    open.arg = kHelpProduct;
    open.At(56).f = kHelpTime;
    open.At(60).i = 1;
    OnMessage(nullptr, &open);
    IfMessage show(115);
    show.arg = kHelpProduct;
    show.At(48).p = text;
    show.At(56).f = kHelpTime;
    show.At(60).i = style;
    OnMessage(nullptr, &show);
}

void SlgInterfaceManager::SetWindowMode(int32_t mode) {
    // The window is switched off, so there is no style to change; only bit 0x4000000 leaves this
    // state.
    if (windowMode_ == -1)
        return;
    if (mode == 0) {
        if (windowMode_ != 0)
            showHelp("", 48);
    } else if (mode == 1 || mode == 2) {
        // Modes 1 and 2 share style 16, so going from 2 to 1 changes the number alone, while going
        // from 0 to 2 shows the window anew.
        if (windowMode_ != 1 && windowMode_ != 2)
            showHelp("", 16);
    } else {
        return;
    }
    windowMode_ = mode;
}

// ---- Screens ----

int SlgInterfaceManager::OpenScreen(int32_t id) {
    // The answer is 1 even if no screen was made, since message 14 returns 1 in both cases; ask
    // IsScreenOpen to be sure. While updates are paused it is 0 and nothing opens.
    IfMessage m(14);
    m.arg = id;
    return OnMessage(nullptr, &m);
}

int SlgInterfaceManager::CloseScreen(int32_t id) {
    IfMessage m(16);
    m.arg = id;
    return OnMessage(nullptr, &m);
}

IfController* SlgInterfaceManager::FindScreen(int32_t id) const {
    IfParts* root = FindChildById(id);
    return root ? dynamic_cast<IfController*>(root->GetOwner()) : nullptr;
}

int SlgInterfaceManager::SendToScreen(int32_t id, IfMessage* message) {
    // Goes to the screen directly, past OnMessage and its pause test. A closed screen gives 0,
    // which looks the same as a screen that answered 0.
    IfParts* root = FindChildById(id);
    return root ? root->Notify(message) : 0;
}

int SlgInterfaceManager::routeTo(int32_t id, IfMessage* message) {
    return SendToScreen(id, message);
}

IfController* SlgInterfaceManager::CreateProduct(int32_t id, IfParts* sender) {
    // A number can be open once: asking for it again creates nothing.
    if (FindChildById(id))
        return nullptr;
    // Screens 22 to 24 are the same list class and exclude one another, so a second list is
    // refused while one of them is open.
    if (id >= 22 && id <= 24 && (IsScreenOpen(22) || IsScreenOpen(23) || IsScreenOpen(24)))
        return nullptr;
    // Lets some menu screens know which part asked for them; 0 means there was no sender.
    const int32_t senderId = sender ? sender->GetId() : 0;
    switch (id) {
        case 15:
            return new SlgIfInfluenceGauge(this);
        case 19:
            return new SlgIfActionPointGauge(this);
        case 20:
            return new SlgIfUnitGauges(this);
        case 25:
            return new SlgIfCommandPoints(this);
        case 26:
            return new SlgIfAreaSelect(this);
        case 27:
            return new SlgIfCommandList(this);
        case 35:
            return new SlgIfMemberPanel(this);
        case 28:
            return new SlgIfPhaseBanner(this);
        case 29:
            return new SlgIfMissionMap(this);
        case 37:
            return new SlgIfAction(this);
        case 38:
            return new SlgIfRadar(this);
        case 41:
            return new SlgIfAimGuide(this);
        case 21:
            return new SlgIfOrderPanel(this);
        case 34:
            return new SlgIfMissionConfirm(this);
        case 42:
            return new SlgIfGameComplete(this);
        case 40:
            return new SlgIfPotentialPanel(this);
        case 39:
            return new SlgIfRenkei(this);
        case 36:
            return new SlgIfButtonGuide(this);
        case 16:
        case 17:
        case 18:
            // One class serves three screens: 16, 17 and 18 become kinds 0, 1 and 2.
            return new SlgIfSimpleStatus(this, id - 16);
        case 22:
        case 23:
        case 24:
            return new SlgIfUnitList(this, id);
        case 30:
        case 31:
        case 32:
        case 33:
            return new SlgIfTopMenu(this, id);
        case 43:
            return new SlgIfBattleResult(this);
        case 44:
            return new SlgIfGameOver(this);
        case 45:
            // Phase 1 makes OnMessage count the ends of the opening screens. The result table is
            // emptied before the new briefing can write to it.
            briefingPhase_ = 1;
            SlgIfBriefingResultTable::Clear();
            return new SlgIfBriefing(this);
        case 46:
            return new SlgIfPlacement(this);
        case 47:
            return new BmIfMissionInfo(this, 1);
        case 48:
            return new BmIfUnitInfo(this, senderId);
        case 49:
            return new BmIfNetRecord(this, 1, senderId);
        case 50:
            return new BmIfUnitDetail(this, 0);
        case 51:
        case 52:
            // The announcement clears the result-screen bit when it goes.
            BmIfTrialGuide::SetAnnouncementEndHook([] { SetOpenScreenBits(kOpenResult, 0); });
            return new BmIfTrialGuide(this, id == 51 ? 0 : 2, senderId);
        case 53:
            return nullptr;
        default:
            if (id >= 15 && id <= 44)
                return new SlgIfEmptyScreen(this, id, 0);
            return IfManager::CreateProduct(id, sender);
    }
}

// Moves a newly opened screen to its place in the root's child list. It needs the part to be in
// that list already and does nothing otherwise.
void SlgInterfaceManager::restack(int32_t id) {
    IfParts* root = GetRoot();
    IfParts* part = FindChildById(id);
    if (!root || !part)
        return;
    // The backdrop screen becomes the first child, ahead of the other screens.
    if (id == 10) {
        moveTo(root, part, -1);
        return;
    }
    // Keeps screens 11 and 36 behind the rest: a part that stands after them is moved just before
    // 11 or, if that is closed, before 36. Screens 2 to 5 are exempt and may stay behind them.
    if (id != 11 && id != 36 && (id < 2 || id > 5)) {
        IfParts* top = FindChildById(11);
        if (!top)
            top = FindChildById(36);
        const IfNodeList& list = root->GetChildren();
        if (top && list.IndexOf(part) > list.IndexOf(top))
            moveBefore(root, part, top);
    }
    IfParts* s37 = FindChildById(37);
    switch (id) {
        case 26:
        // These go directly behind screen 37 or, without it, to the front of the list.
        case 41:
            if (s37)
                moveAfter(root, part, s37);
            else
                moveTo(root, part, -1);
            break;
        case 37:
            moveTo(root, part, -1);
            break;
        case 15:
            if (IfParts* s25 = FindChildById(25))
                moveBefore(root, part, s25);
            // Catches up on message 35, which onDisplayChange sends when bit 0x10 changes and
            // which is lost if screen 15 is not open then.
            if (display_ & 0x10) {
                IfMessage m(35);
                m.value.i = 6;
                part->Notify(&m);
            }
            break;
        case 17:
            if (IfParts* s15 = FindChildById(15))
                moveBefore(root, part, s15);
            break;
        default:
            break;
    }
}

// ---- Routing ----

int SlgInterfaceManager::OnMessage(IfParts* sender, IfMessage* message) {
    // A paused manager drops messages, including requests to open or close; nothing is queued.
    if (IsUpdatePaused())
        return 0;
    const int32_t id = message->id;
    auto to = [&](int32_t screen) { return routeTo(screen, message); };
    switch (id) {
        case 0:
            return 0;
        case 14: {
            if (!IfManager::OnMessage(sender, message))
                return 1;
            // The base manager has created the screen and put it in the list by now, which restack
            // relies on.
            restack(message->arg);
            return 1;
        }
        case 17: {
            // The sender's user value is taken as the number of the screen that ends; no sender
            // gives -1, which matches none of them.
            const int32_t from = sender ? sender->GetUserValue() : -1;
            if (briefingPhase_ == 1 && (from == 45 || from == 46 || from == 10 || from == 11)) {
                // A briefing that never opened the placement screen has one end fewer.
                bool others = false;
                for (int32_t id : {45, 46, 10, 11})
                    others = others || (id != from && IsScreenOpen(id));
                // Ends the briefing at the fourth end, or earlier when none of the other three is
                // open. If 46 never opened, the ends of 45 and 11 find another one open, and that
                // of 10 finishes it. The sender is left out because it may still be listed.
                if (++briefingEnds_ > 3 || !others)
                    endBriefing();
            }
            return IfManager::OnMessage(sender, message);
        }
        case 29: {
            // Handled as a request to screen 20 to remove the gauge of the unit in the first word.
            IfMessage m(93);
            m.words[0] = message->words[0];
            return OnMessage(sender, &m);
        }
        case 30: {
            // The line is formatted in any case but shown only while the help window is up, in the
            // style of its present mode.
            SlgIfFormatBattleLog(SlgIfReadBattleLog(*message), logLine_);
            if (windowMode_ == 0)
                showHelp(logLine_, 48);
            else if (windowMode_ == 1 || windowMode_ == 2)
                showHelp(logLine_, 16);
            return 1;
        }
        case 31:
        case 62:
            return to(25);
        case 32:
        case 33:
        case 34:
        case 36:
        case 39:
            return to(15);
        case 38:
            return to(19);
        case 41:
        case 43:
            return to(37);
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
            return to(40);
        case 49:
            // Two receivers: screen 16 gets the message too, but the answer comes from 41.
            to(16);
            return to(41);
        case 63:
            // A unit of -1 keeps the scout server's target as it is; the four screens below are
            // still told.
            if (message->words[0].i != -1)
                if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
                    scout->targetUnit = message->words[0].i;
            to(18);
            to(19);
            to(29);
            to(26);
            return 1;
        case 64:
        case 65:
            return to(29);
        case 66:
        case 67:
        case 74:
        case 75:
            // The live screen or, while it is closed, its memento.
            mementos_[26] = SlgIfAreaSelect::HandleRequest(message, mementos_[26]);
            return 1;
        case 76:
            // Reported once for the life of the manager, so repeated requests do not flood the
            // log.
            if (!areaRequestLogged_) {
                areaRequestLogged_ = true;
                YqPrintWarning("SlgInterfaceManager: area selection request %d is not served.",
                               int(id));
            }
            return 1;
        case 68:
        case 69:
        case 84:
        case 85:
        case 86:
        case 87:
        case 88:
        case 95:
        case 103:
        case 104:
        case 105:
        case 106:
            // These ids have no fixed receiver: the sender writes the screen number into arg.
            return to(message->arg);
        case 70:
        case 72: {
            // The answer of a list goes to whoever works with it: from 22 to the area selection
            // 26, from 23 and 24 to the command list 27. Other senders get 0.
            const int32_t from = sender ? sender->GetUserValue() : -1;
            if (from == 22)
                return to(26);
            if (from == 23 || from == 24)
                return to(27);
            return 0;
        }
        case 71: {
            // Screens 18 and 19 follow the cursor of whichever list is open; after that the
            // message goes where a choice from that list would go.
            to(18);
            to(19);
            const int32_t from = sender ? sender->GetUserValue() : -1;
            if (from == 22) {
                to(26);
                return 1;
            }
            if (from == 23 || from == 24)
                return to(27);
            return 1;
        }
        case 73:
            // Each screen gets message 24 and reacts to it itself; the closed ones are skipped by
            // SendToScreen.
            for (int32_t screen : kMenuScreens) {
                IfMessage m(24);
                m.arg = screen;
                SendToScreen(screen, &m);
            }
            return 1;
        case 77:
        case 78:
        case 79:
        case 80:
        case 81:
        case 82:
        case 94:
            return to(26);
        case 83:
            to(18);
            return to(29);
        case 92:
        case 93:
            return to(20);
        case 96:
            return to(21);
        case 107:
        case 110:
            return to(45);
        case 108:
        case 109:
        case 112:
        case 113:
            return to(46);
        case 111:
            // Ends the whole opening scene. Message windows go first, then the placement, the
            // briefing and the two background screens.
            IfCloseMessageWindows();
            CloseScreen(46);
            CloseScreen(45);
            CloseScreen(10);
            CloseScreen(11);
            return 1;
        case 118:
            // The detail screen gets its subject first, then the screen named in value2, which is
            // the one that asked.
            to(50);
            to(message->value2.i);
            return 0;
        case 119:
        case 120:
            to(26);
            to(50);
            to(message->value2.i);
            return 0;
        case 125:
            return to(message->value2.i);
        default:
            // Handles the range that the cases above leave over: 50 to 61 belong to screen 41, the
            // rest to the base manager.
            if ((id >= 50 && id <= 61))
                return to(41);
            return IfManager::OnMessage(sender, message);
    }
}

// ---- Event background and briefing ----

void SlgInterfaceManager::endBriefing() {
    // The scene's pictures, voice and music go before the loading display starts.
    releaseEventBackground();
    BmVoice::StopStream(0.0f);
    BmSound::StopBgm(60.0f);
    BmSound::PurgeNonResidentSheets();
    // Leaving phase 1 stops the counting of message 17, so later closes do not end the briefing a
    // second time.
    briefingPhase_ = 2;
    BmLoadingStart();
}

void SlgInterfaceManager::releaseEventBackground() {
    // The flag lets both endBriefing and the destructor call this while the release happens once.
    if (!eventBackground_)
        return;
    eventBackground_ = false;
    IfServer* server = IfServer::GetInstance();
    if (!server)
        return;
    // Gives back exactly the groups that StartEventBackground loaded, in reverse order; a group
    // added there must be added here.
    server->ReleaseAreaMaps(1);
    server->ReleaseResources(60, 65);
    server->ReleaseResources(3, -1);
    server->ReleaseResources(151, -1);
}

void SlgInterfaceManager::StartEventBackground() {
    SlgInterfaceManager* m = GetInstance();
    IfServer* server = IfServer::GetInstance();
    if (!m || !server)
        return;
    // A second call loads nothing again, so one release is enough. The screens below are asked for
    // each time, but an open one is not created twice.
    if (!m->eventBackground_) {
        server->LoadResources(151, -1);
        server->LoadResources(3, -1);
        server->LoadResources(60, 65);
        server->LoadAreaMaps(SlgIfGetMapNumber(), 1);
        m->eventBackground_ = true;
    }
    m->OpenScreen(10);
    m->OpenScreen(11);
    // The game information keeps no event word yet: it reads as zero.
    const BmBattleInfo* info = BmGetBattleInfo();
    // Mission 1 has its own picture; without battle information the other one is taken.
    const bool first = info && BmGetMissionId() == 1;
    // OnMessage has no case for 158, so the base manager takes it. The slots at 48 and 52 hold the
    // folder and the file name.
    IfMessage picture(158);
    picture.arg = 10;
    picture.At(48).p = "data/resource/event/data";
    picture.At(52).p = first ? "bg03_25.htx" : "bg01_03.htx";
    m->OnMessage(nullptr, &picture);
}

int SlgInterfaceManager::IsEventBackgroundReady() {
    SlgInterfaceManager* m = GetInstance();
    IfServer* server = IfServer::GetInstance();
    // Ready means four things together: the resources and area maps are loaded, the picture is no
    // longer loading, both background screens exist, and neither is hidden.
    if (!m || !server)
        return 0;
    if (!server->AreResourcesReady(151, -1) || !server->AreResourcesReady(3, -1) ||
        !server->AreResourcesReady(60, 65) || !server->AreAreaMapsReady(1))
        return 0;
    // A picture that failed to load does not hold the briefing back: the backdrop stays plain.
    const uint64_t picture = BmIfCommonBack::GetPendingBackground();
    if (picture && BmIfResourceStatus(picture) == kBmIfStatusLoading)
        return 0;
    IfParts* back = m->FindChildById(10);
    IfParts* frame = m->FindChildById(11);
    return back && frame && !back->HasFlag(kIfHidden) && !frame->HasFlag(kIfHidden) ? 1 : 0;
}

void SlgInterfaceManager::StartBriefing() {
    BmSound::PlayBgm(21, 60.0f);
    if (SlgInterfaceManager* m = GetInstance())
        m->OpenScreen(45);
}

void SlgInterfaceManager::StartPlacement() {
    SlgInterfaceManager* m = GetInstance();
    if (!m)
        return;
    m->OpenScreen(46);
    // If the briefing is open beside the placement, message 107 tells it so. The stored value 2 is
    // neither 5 nor 6, so GetBriefingResult reads 0 until another value replaces it.
    if (m->IsScreenOpen(45)) {
        IfMessage msg(107);
        m->SendToScreen(45, &msg);
        m->SetLastValue(2);
    }
}

// Call it until the answer is not 0. The run goes from 0 to 4 (waiting for the background), then
// to 1 (briefing opened), and to 3 (waiting for its end) either directly or through 2. Without a
// manager it answers 1 at once, so a caller does not wait for ever.
int SlgInterfaceManager::RunBriefing() {
    SlgInterfaceManager* m = GetInstance();
    if (!m)
        return 1;
    switch (m->briefingRun_) {
        case 0:
            // BOOT starts the background once the manager is ready; a briefing run without
            // that step starts it here.
            if (!m->eventBackground_)
                StartEventBackground();
            m->briefingRun_ = 4;
            [[fallthrough]];
        case 4:
            if (!IsEventBackgroundReady())
                return 0;
            StartBriefing();
            m->briefingRun_ = 1;
            return 0;
        case 1: {
            // Once the briefing has handed its root over, the placement's opening message has
            // it open the mission information.
            IfParts* root = m->FindChildById(45);
            // The briefing is already gone, so the remaining steps are skipped and the next call
            // gives the result.
            if (!root) {
                m->briefingRun_ = 3;
                return 0;
            }
            auto* briefing = dynamic_cast<SlgIfBriefing*>(m->FindScreen(45));
            // Nothing is decided until the briefing is visible and it is known whether it has a
            // layout.
            if (root->HasFlag(kIfHidden) || (briefing && briefing->IsLayoutPending()))
                return 0;
            // With its layout the briefing runs its own course past the mission information:
            // the placement screen opens beside it and the player starts the battle.
            if (briefing && briefing->HasLayout()) {
                StartPlacement();
                m->briefingRun_ = 3;
                return 0;
            }
            IfMessage msg(107);
            m->SendToScreen(45, &msg);
            m->SetLastValue(2);
            m->briefingRun_ = 2;
            return 0;
        }
        case 2: {
            // Without its layout the briefing has no menu: the first close of the mission
            // information ends it.
            auto* briefing = dynamic_cast<SlgIfBriefing*>(m->FindScreen(45));
            // A briefing that has disappeared counts as finished too, so the run cannot get stuck
            // here.
            if (briefing && !briefing->GetState().active)
                return 0;
            // Message 111 closes the briefing together with the placement and both background
            // screens.
            IfMessage end(111);
            m->OnMessage(nullptr, &end);
            m->briefingRun_ = 3;
            return 0;
        }
        default:
            if (m->IsScreenOpen(45))
                return 0;
            // The last value 5 gives 2; 6 and every other value give 1, so 0 keeps its meaning of
            // still running.
            return GetBriefingResult() == 2 ? 2 : 1;
    }
}

int SlgInterfaceManager::GetBriefingResult() {
    SlgInterfaceManager* m = GetInstance();
    if (!m)
        return 1;
    const int32_t r = m->GetLastValue();
    // Translates the last value: 5 becomes 2, 6 becomes 1, and anything else means there is no
    // answer yet.
    return r == 5 ? 2 : r == 6 ? 1 : 0;
}

// ---- Relays ----

namespace {

SlgInterfaceManager* instance() {
    return SlgInterfaceManager::GetInstance();
}

// Goes through OnMessage, so the message id decides the receiver. The answer 0 may also mean that
// there is no manager, that it is paused or that the screen is closed.
int relay(int32_t id, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    SlgInterfaceManager* m = instance();
    if (!m)
        return 0;
    IfMessage msg(id);
    msg.words[0].i = a;
    msg.words[1].i = b;
    msg.words[2].i = c;
    return m->OnMessage(nullptr, &msg);
}

// A closed screen gives 0, so the callers below read it as not busy.
uint32_t screenStatus(int32_t id) {
    SlgInterfaceManager* m = instance();
    IfController* c = m ? controllerOf(m->FindChildById(id)) : nullptr;
    return c ? c->GetStatus() : 0;
}

}  // namespace

void SlgInterfaceManager::SendGaugeStart() {
    relay(32);
}

int SlgInterfaceManager::QueryGaugeBusy() {
    return relay(34);
}

void SlgInterfaceManager::OpenPhaseBanner() {
    if (SlgInterfaceManager* m = instance())
        m->OpenScreen(28);
}

void SlgInterfaceManager::ShowGauge() {
    if (!instance())
        return;
    // The flag takes effect in the next phase 2 that is not paused, whereas message 39 goes to
    // screen 15 right away.
    SetDisplayFlag(0x100, 1);
    relay(39);
}

int SlgInterfaceManager::IsCommandGaugeBusy() {
    return (screenStatus(25) & 1) ? 1 : 0;
}

int SlgInterfaceManager::IsPhaseBannerUp() {
    return (screenStatus(28) & 1) ? 1 : 0;
}

void SlgInterfaceManager::OpenOrderScreen(int32_t a, int32_t b, int32_t c) {
    SlgInterfaceManager* m = instance();
    if (!m)
        return;
    // The screen has to be open before message 96 is sent, or its three values are lost. If it is
    // open already, it just receives the new ones.
    m->OpenScreen(21);
    relay(96, a, b, c);
}

int SlgInterfaceManager::IsOrderScreenOpen() {
    SlgInterfaceManager* m = instance();
    return m && m->IsScreenOpen(21) ? 1 : 0;
}

void SlgInterfaceManager::OpenGameOver() {
    if (SlgInterfaceManager* m = instance())
        m->OpenScreen(44);
}

int SlgInterfaceManager::IsGameOverOpen() {
    return (g_openScreens & kOpenGameOver) ? 1 : 0;
}

int SlgInterfaceManager::OpenGameComplete() {
    SlgInterfaceManager* m = instance();
    return m ? m->OpenScreen(42) : 0;
}

int SlgInterfaceManager::IsGameCompleteOpen() {
    return (g_openScreens & kOpenGameComplete) ? 1 : 0;
}

int SlgInterfaceManager::OpenResultScreen() {
    SlgInterfaceManager* m = instance();
    return m ? m->OpenScreen(43) : 0;
}

int SlgInterfaceManager::IsResultScreenOpen() {
    return (g_openScreens & kOpenResult) ? 1 : 0;
}

int SlgInterfaceManager::IsScreen22To24Open() {
    SlgInterfaceManager* m = instance();
    return m && (m->IsScreenOpen(22) || m->IsScreenOpen(23) || m->IsScreenOpen(24)) ? 1 : 0;
}

int SlgInterfaceManager::IsUnitDetailOpen() {
    SlgInterfaceManager* m = instance();
    return m && m->IsScreenOpen(50) ? 1 : 0;
}

int SlgInterfaceManager::IsAreaSelectBuilt() {
    SlgInterfaceManager* m = instance();
    // The static cast is sound as long as CreateProduct makes screen 26 from a class derived from
    // SlgIfScreen.
    auto* s = m ? static_cast<SlgIfScreen*>(controllerOf(m->FindChildById(26))) : nullptr;
    return s && s->GetStateWord() > 3 ? 1 : 0;
}

int SlgInterfaceManager::GetAreaSelectCursor(SvVector* out) {
    SlgIfAreaSelect* s = instance() ? SlgIfAreaSelect::GetLive() : nullptr;
    if (!s || !out || !s->GetMapFocus(out))
        return 0;
    // Marks the result as a point. On failure w is not written, so out may be used only after an
    // answer of 1.
    out->w = 1.0f;
    return 1;
}

void SlgInterfaceManager::HoldAreaSelect(int on) {
    if (SlgIfAreaSelect* s = SlgIfAreaSelect::GetLive())
        s->AdjustBusy(on != 0);
}

SlgChipManager* SlgInterfaceManager::GetChipManager() {
    SlgInterfaceManager* m = instance();
    auto* s = m ? static_cast<SlgIfScreen*>(controllerOf(m->FindChildById(26))) : nullptr;
    return s ? s->GetChipManager() : nullptr;
}

int32_t SlgInterfaceManager::GetCurrentArea() {
    SlgInterfaceManager* m = instance();
    if (!m)
        return -1;
    auto* s = static_cast<SlgIfScreen*>(controllerOf(m->FindChildById(26)));
    // With the area selection closed the battle's current area is the answer; -1 means there is no
    // manager.
    return s ? s->GetCurrentArea() : BmGetCurrentBattleArea();
}

int SlgInterfaceManager::SendActionStart(int32_t value) {
    // Sent directly to screen 37, as OnMessage has no case for 42. The second word tells the two
    // forms apart: -1 here, 2 in the next function.
    IfMessage m(42);
    m.words[0].i = value;
    m.words[1].i = -1;
    return SendToScreen(37, &m);
}

int SlgInterfaceManager::SendActionStartMode2(int32_t value) {
    IfMessage m(42);
    m.words[0].i = value;
    m.words[1].i = 2;
    return SendToScreen(37, &m);
}

int SlgInterfaceManager::OpenPotentialScreen(int32_t value) {
    SlgInterfaceManager* m = instance();
    if (!m)
        return 0;
    const int answer = m->OpenScreen(40);
    const BmInfluenceInfo* inf = BmGetActiveInfluenceInfo();
    // When this bit is set, message 44 follows and its answer replaces that of the opening; it
    // needs screen 40 to be open already.
    if (inf && (inf->phase[34] & 1))
        return relay(44, value);
    return answer;
}

int SlgInterfaceManager::IsPotentialScreenStarted() {
    IfParts* root = FindChildById(40);
    // Gives 0 only while screen 40 is open and hidden. A closed screen counts as started, so
    // waiting on this ends when the screen goes away.
    return root && root->HasFlag(kIfHidden) ? 0 : 1;
}

int SlgInterfaceManager::ClosePotentialScreen() {
    SlgInterfaceManager* m = instance();
    return m ? m->CloseScreen(40) : 0;
}

int SlgInterfaceManager::SendPotential45(int32_t a, int32_t b) {
    IfMessage m(45);
    m.words[0].i = a;
    m.words[1].i = b;
    return OnMessage(nullptr, &m);
}

int SlgInterfaceManager::SendPotential46() {
    IfMessage m(46);
    return OnMessage(nullptr, &m);
}

int SlgInterfaceManager::SendPotential47(int32_t a) {
    IfMessage m(47);
    m.words[0].i = a;
    return OnMessage(nullptr, &m);
}

int SlgInterfaceManager::SendPotential48() {
    IfMessage m(48);
    return OnMessage(nullptr, &m);
}

int SlgInterfaceManager::SendAreaSelect(int32_t id, int32_t value) {
    // Lets through just the five strike messages, which OnMessage routes to screen 26; their
    // answer is returned to the caller.
    if (id < 77 || id > 81)
        return 0;
    IfMessage m(id);
    m.words[0].i = value;
    return OnMessage(nullptr, &m);
}

namespace {
int strikeMessage(int32_t message, int32_t id) {
    // Shared by the five functions below, which differ only in the message number; 0 also stands
    // for a missing manager.
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    return m ? m->SendAreaSelect(message, id) : 0;
}
}  // namespace

int SlgInterfaceManager::AddStrikeMarker(int32_t id) {
    return strikeMessage(77, id);
}
int SlgInterfaceManager::IsStrikeShown(int32_t id) {
    return strikeMessage(78, id);
}
int SlgInterfaceManager::RemoveStrikeMarker(int32_t id) {
    return strikeMessage(79, id);
}
int SlgInterfaceManager::ShowStrikeRunning(int32_t id) {
    return strikeMessage(80, id);
}
int SlgInterfaceManager::IsStrikeRunning(int32_t id) {
    return strikeMessage(81, id);
}

uint32_t SlgInterfaceManager::GetOpenScreenWord() {
    return g_openScreens;
}

void SlgInterfaceManager::SetOpenScreenBits(uint32_t bits, int on) {
    // Leaves the other bits alone: switching 0x1 off in a word of 0x5 gives 0x4.
    g_openScreens = on ? (g_openScreens | bits) : (g_openScreens & ~bits);
}
