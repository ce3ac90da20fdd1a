/*
 * Runs the screen before a battle as a state machine driven by messages: OnMessage receives pad
 * polls, timers, menu choices, window answers and command packets, and passes each to its handler.
 * What the members share leaves through Send and takes effect in onCommand when it comes back as
 * message 114. Message 107 reports this player as present, and message 104 activates the screen
 * and opens the menu. State::started is the point of no return: once set, late answers and menu
 * messages no longer open anything. After a start, a root timer and then a child timer lead to
 * message 111, while the title path sends 111 directly with State::leaving set.
 */
#include "tarn/if/slg/SlgIfBriefing.h"

#include <cstring>
#include <initializer_list>

#include "tarn/framework/BmPad.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgIfSortie.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kProduct = 45;
constexpr int32_t kAnswerYes = 3;
// Parts of the layout.
constexpr int32_t kPanel = 0;
constexpr int32_t kTimeNumber = 1;
constexpr int32_t kKindFourPart = 4;
constexpr int32_t kMainList = 31;
constexpr int32_t kPointer = 32;
constexpr int32_t kCursor = 33;
constexpr int32_t kMenu = 47;
// The next part, 51, shows the other value, so SetupParts addresses it as kLeaderValue + 1.
constexpr int32_t kLeaderValue = 50;
constexpr int32_t kValuePanel = 54;
constexpr int32_t kValueArrows = 55;
constexpr int32_t kOwnValue = 57;

// A missing part or one that is not a number is skipped, because dynamic_cast gives null for both.
// Callers therefore pass GetParts results unchecked.
void setNumber(IfParts* part, int32_t digits, int32_t minimum, int32_t maximum, int32_t flags,
               int32_t value) {
    if (auto* n = dynamic_cast<IfPartsNumber*>(part)) {
        n->SetFormat(digits, minimum, maximum, flags);
        n->SetValue(value);
    }
}

// A notice, or a question whose answer (message 19) comes back to product `replyTo`.
void notice(uint32_t textId, uint32_t flags, int32_t replyTo = 0) {
    IfShowMessageWindowById(textId, flags, 0, 0, 0, replyTo, 0, 0, 0.0f);
}

}  // namespace

// The ready count and the sortie table are static and outlive a briefing, so they are reset here.
// Otherwise the entries and the count of the previous battle would carry over into this one.
SlgIfBriefing::SlgIfBriefing(SlgInterfaceManager* manager) : SlgIfScreen(manager, kProduct, 0) {
    SortieTable::readyCount = 0;
    SortieTable::Clear();
    SlgIfPlacementPoints::LoadFromBattle();
    SetMain(GetRoot());  // the pad reaches the screen through its root
    buildFromLayout(0);
    announce();
}

SlgIfBriefing::~SlgIfBriefing() = default;

void SlgIfBriefing::SetupParts(IfPartsFactory*, SvSprite* const*, SvObject* const*) {
    if (auto* list = dynamic_cast<IfPartsGroup*>(GetParts(kMainList))) {
        // As many rows as entries, so the whole menu is visible without scrolling.
        list->SetVisibleRows(list->GetEntryCount());
        list->SetSelected(0);
    }
    // The pointer part shows until kAllPresent arrives, which hides it and opens the panel.
    SlgIfSetPartFlag(GetParts(kPointer), kIfHidden, false);
    SetMain(GetRoot());
    for (int32_t id : {7, 46, 52, 53})
        if (IfParts* p = GetParts(id))
            p->SetWidth(10.0f);
    setNumber(GetParts(kTimeNumber), 2, 0, 99, 128, 60);
    setNumber(GetParts(kLeaderValue), 2, -3, 3, 384, state_.leaderValue);
    setNumber(GetParts(kLeaderValue + 1), 2, -3, 3, 384, state_.otherValue);
    // Kind 4 keeps parts 50 to 53, among them the two value numbers set above, and gives up 14,
    // 19, 24 and 29. Other kinds do the reverse and also close part 4.
    if (SlgIfGetMissionKind() == 4) {
        for (int32_t id : {14, 19, 24, 29})
            SlgIfSetPartFlag(GetParts(id), kIfHidden, true);
        if (IfParts* group = GetParts(9))
            group->MoveBy(0.0f, 30.0f);
    } else {
        SlgIfSetPartFlag(GetParts(kKindFourPart), kIfClosed, true);
        for (int32_t id = 50; id <= 53; ++id)
            SlgIfSetPartFlag(GetParts(id), kIfHidden, true);
    }
    SlgIfSetPartFlag(GetParts(kValueArrows), kIfLoopState0, true);
    setNumber(GetParts(kOwnValue), 2, -3, 3, 384,
              SlgIfIsMatchLeader() ? state_.leaderValue : state_.otherValue);
    // The help bar's caption; the navigator learns the screen.
    IfMenuRequest162ById(703020023u);
    IfPanelRequest156(kProduct);
    IfPanelRequest159();
    // The root has no opening animation: it is open now. The navigator introduces the mission
    // with the faces of interface slots 61 and 62; the help bar offers to go on.
    IfServer* server = IfServer::GetInstance();
    // The request takes each 64-bit texture id as two 32-bit halves, low half first:
    // 0x0000000500000007 goes out as 7, then 5. Without a server both ids are 0.
    const uint64_t face = server ? server->GetTextureId(61) : 0;
    const uint64_t label = server ? server->GetTextureId(62) : 0;
    IfPanelRequest172(int32_t(uint32_t(face)), int32_t(uint32_t(face >> 32)),
                      int32_t(uint32_t(label)), int32_t(uint32_t(label >> 32)), 1,
                      "今回のミッションを\n説明します。", 0);
    IfMenuRequest167(0, 0, "進む", nullptr);
    IfMenuRequest168();
    // These three start closed and open at different moments: the panel on kAllPresent, the menu
    // on the first message 104, the value panel when its menu entry is chosen.
    for (int32_t id : {kMenu, kPanel, kValuePanel})
        SlgIfSetPartFlag(GetParts(id), kIfClosed, true);
    SlgIfSetPartFlag(GetParts(kCursor), kIfLoopState0 | kIfLoopState4, true);
}

// If the menu or its list is missing, nothing changes, not even the main part. Closing makes the
// root the main part again, since the pad reaches the screen through it.
void SlgIfBriefing::showMenu(bool open) {
    IfParts* menu = GetParts(kMenu);
    IfParts* list = GetParts(kMainList);
    if (!menu || !list)
        return;
    SlgIfSetPartFlag(menu, kIfClosed, !open);
    if (open) {
        menu->SetState(1);
        menu->SetFlag(kIfPlaying);
    }
    SetMain(open ? list : GetRoot());
    if (open)
        MoveCursor(list, kCursor);
}

// The entry word means something different per sub-command: a player index for kPresent, a signed
// setting for kValue, and 0 for those that carry no value. With localOnly the packet is dispatched
// here whatever the route, though the route is still written to the header, where onCommand reads
// it.
void SlgIfBriefing::Send(int16_t sub, int32_t value, int route, bool localOnly) {
    SlgIfCommandPacket p = SlgIfCommandPacket::Make(sub, kProduct);
    p.entry = value;
    p.influence = int8_t(SlgIfGetOwnInfluence());
    NetworkPacket::SetRoute(&p.header, uint8_t(route));
    if (localOnly)
        NetworkDispatchPacket(&p.header);
    else if (route == 1)
        NetworkSendPacketToOthers(&p.header);
    else
        NetworkSendPacket(&p.header);
}

void SlgIfBriefing::toManager(int32_t id, int32_t arg, int32_t value) {
    IfMessage m(id);
    m.arg = arg;
    m.value.i = value;
    sendOwner(&m);
}

// Message 14 for product 47 goes out before message 103, which carries the setup words. A missing
// mission entry counts as a kind other than 4, so words[1] is 0.
void SlgIfBriefing::openMissionInfo(int32_t layoutVariant) {
    toManager(14, 47);
    // The mission of the battle, standard conditions for a mission of kind 4, the first page
    // shown is the detail.
    const BmMissionEntry* mission = BmGetMissionEntry(-1);
    IfMessage m(103);
    m.arg = 47;
    m.value2.i = kProduct;
    m.words[0].i = -1;
    m.words[1].i = mission && mission->GetKind() == 4 ? 1 : 0;
    m.words[2].i = layoutVariant;
    m.words[3].i = 1;
    sendOwner(&m);
}

// Works on a copy because the received packet is const. Route 0 replaces the route it came with,
// and dispatching instead of sending keeps the copy on this machine.
void SlgIfBriefing::copyTo46(const SlgIfCommandPacket& packet) {
    SlgIfCommandPacket copy = packet;
    copy.target = 46;
    NetworkPacket::SetRoute(&copy.header, 0);
    NetworkDispatchPacket(&copy.header);
}

// Counts the members whose state is not 9. With one of the four slots null and one in state 9 the
// result is 2. Without a match the player is alone and counts as 1.
int32_t SlgIfBriefing::presentMembers() const {
    NetworkProcess* n = NetworkProcess::GetInstance();
    if (!n || !n->GetMatchInfo())
        return 1;
    int32_t count = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const NetworkMemberInfo* m = n->GetMember(i);
        if (m && m->state != 9)
            ++count;
    }
    return count;
}

// The order of the tests matters. START and L/R come first and so work while the value is being
// edited. The value mode comes before the general cancel, so cancel there closes the value panel
// instead of asking about the title.
int SlgIfBriefing::HandleInput(uint32_t pressed, uint32_t repeat) {
    if ((pressed & kPadStart) && state_.active) {
        AskStart();
        return 1;
    }
    if (((pressed | repeat) & (kPadL | kPadR)) && state_.active) {
        toManager(112);
        return 1;
    }
    if (state_.valueFocused) {
        if (pressed & kPadCancel) {
            state_.valueFocused = 0;
            SlgIfSetPartFlag(GetParts(kValuePanel), kIfClosed, true);
            toManager(110);
            return 1;
        }
        const uint32_t bits = pressed | repeat;
        // Left wins when both directions are down.
        const int32_t step = (bits & kPadLeft) ? -1 : (bits & kPadRight) ? 1 : 0;
        if (step == 0)
            return 0;
        int32_t& own = SlgIfIsMatchLeader() ? state_.leaderValue : state_.otherValue;
        const int32_t next = own + step;
        // A step past the limit counts as handled but sends nothing: at 3, right leaves the value
        // at 3.
        if (next < -3 || next > 3)
            return 1;
        // The own value changes at once, so the next step builds on it without waiting for the
        // packet to come back through the leader.
        own = next;
        setNumber(GetParts(kOwnValue), 2, -3, 3, 384, own);
        Send(SlgIfCommandPacket::kValue, own, 2);
        return 1;
    }
    if ((pressed & kPadCancel) && state_.active) {
        const int16_t category = SlgIfSortieSetup::Current().category;
        // In categories 1 and 2 the way to the title can be barred. The player then gets a plain
        // notice, and no question is left open for onAnswer.
        if (SlgIfSortieSetup::Current().titleAllowed == 0 && (category == 1 || category == 2)) {
            notice(703020022, 1);
            return 1;
        }
        state_.titlePromptOpen = 1;
        IfShowMessageWindow("タイトルに戻りますか？", 2, 0, 3, 0, kProduct, 0, 0, 0.0f);
        return 1;
    }
    return 0;
}

void SlgIfBriefing::AskStart() {
    // The answer message does not say which question it belongs to. This flag tells onAnswer that
    // it was the start question.
    state_.startPromptOpen = 1;
    notice(uint32_t(GetStartPromptTextId()), 2, kProduct);
}

// menuChoice has to be set before OnMenuClosed runs, because that method switches on it.
// Placement, units and value close the menu and continue there; the other entries act directly and
// leave the menu as it is. An unknown id, such as -1 for a missing sender, does nothing.
void SlgIfBriefing::Choose(int32_t partId) {
    // The help bar tells what the chosen entry does.
    static constexpr struct {
        int32_t part;
        uint32_t text;
    } kChoiceTexts[] = {
        {34, 703020002u}, {38, 703020004u}, {40, 703020005u}, {42, 703020006u}, {44, 703020007u}};
    // Entry 36 has no row in the table, so choosing it leaves the help bar's text alone.
    for (const auto& c : kChoiceTexts)
        if (c.part == partId)
            IfMenuRequest163(IfGetText(c.text));
    switch (partId) {
        case 34:
            state_.menuChoice = kChoosePlacement;
            showMenu(false);
            OnMenuClosed();
            break;
        case 36:
            state_.menuChoice = kChooseStart;
            AskStart();
            break;
        case 38:
            state_.menuChoice = kChooseMission;
            openMissionInfo(1);
            toManager(109, 0, 5);
            break;
        case 40:
            state_.menuChoice = kChooseUnits;
            showMenu(false);
            toManager(109, 0, 5);
            OnMenuClosed();
            break;
        case 42:
            state_.menuChoice = kChooseTutorial;
            toManager(14, 49);
            toManager(105, 49, kProduct);
            toManager(109, 0, 5);
            break;
        case 44:
            state_.menuChoice = kChooseValue;
            showMenu(false);
            OnMenuClosed();
            break;
        default:
            break;
    }
}

void SlgIfBriefing::OnMenuClosed() {
    // After the start a closing menu must not open another screen or take the focus.
    if (state_.started)
        return;
    switch (state_.menuChoice) {
        case kChoosePlacement:
            toManager(108, 46);
            break;
        case kChooseUnits:
            toManager(14, 48);
            break;
        case kChooseValue:
            state_.valueFocused = 1;
            if (IfParts* panel = GetParts(kValuePanel))
                panel->ClearFlag(kIfClosed);
            break;
        default:
            break;
    }
}

void SlgIfBriefing::onAnswer(int32_t answer) {
    // Both flags are read and then cleared before the answer is judged, so a refused question
    // cannot be mistaken for an open one when the next answer comes.
    const bool start = state_.startPromptOpen != 0;
    const bool title = state_.titlePromptOpen != 0;
    state_.startPromptOpen = 0;
    state_.titlePromptOpen = 0;
    if (answer != kAnswerYes || state_.started)
        return;
    if (start) {
        // Every member reports ready to everybody, but only the leader goes on to send kStart. The
        // others get a notice instead and start when the leader's packet reaches them.
        Send(SlgIfCommandPacket::kReady, 0, 0);
        if (SlgIfIsMatchLeader())
            Send(SlgIfCommandPacket::kStart, 0, 2);
        else
            notice(703020025, 0x21);
    } else if (title) {
        if (SlgIfIsMatchLeader())
            Send(SlgIfCommandPacket::kTitle, 0, 1);
        // Has to be set before the screen ends, because message 16 reads it to report 5 instead of
        // 6.
        state_.leaving = 1;
        toManager(111);
    }
}

// Serves three waits. A timer of any part but the root is the last one and ends the briefing. The
// root's timer is either the repeated check for members or, when nobody is awaited, the delay
// after the start.
void SlgIfBriefing::onTimer(IfParts* part) {
    IfParts* root = GetRoot();
    if (part != root) {
        toManager(111);
        return;
    }
    if (state_.waitingForMembers) {
        if (state_.allPresent) {
            state_.waitingForMembers = 0;
            return;
        }
        int32_t ready = 0;
        for (int32_t r : state_.memberReady)
            ready += r ? 1 : 0;
        // The count of present members is taken anew at each check, so a member who drops out does
        // not block the rest. With 2 ready of 3 the timer runs again for 10; if the third goes to
        // state 9, the next check finds 2 >= 2 and goes on.
        if (ready >= presentMembers()) {
            // Route 1 reaches only the other members, so a second, local delivery is needed for
            // this machine to handle kAllPresent too.
            Send(SlgIfCommandPacket::kAllPresent, 0, 1);
            Send(SlgIfCommandPacket::kAllPresent, 0, 0, true);
            state_.waitingForMembers = 0;
        } else {
            root->SetTimer(true, 10.0f);
        }
        return;
    }
    // The fade after the start: the first child's timer of 4 ends the briefing (at once
    // without a child).
    IfNode* first = root->GetChildren().GetCount() > 0 ? root->GetChildren().GetAt(0) : nullptr;
    IfParts* child = first ? first->AsParts() : nullptr;
    if (child)
        child->SetTimer(true, 4.0f);
    else
        toManager(111);
}

void SlgIfBriefing::onCommand(const SlgIfCommandPacket& p) {
    switch (p.subCommand) {
        case SlgIfCommandPacket::kPlace:
        case SlgIfCommandPacket::kRelease:
            SortieTable::Apply(p, state_.started);
            break;
        case SlgIfCommandPacket::kPresent: {
            // The entry comes from a packet and indexes memberReady, which has four slots, so
            // anything outside 0 to 3 is dropped.
            if (p.entry < 0 || p.entry > 3)
                break;
            state_.memberReady[p.entry] = 1;
            int32_t ready = 0;
            for (int32_t r : state_.memberReady)
                ready += r ? 1 : 0;
            NetworkProcess* n = NetworkProcess::GetInstance();
            if (n && n->GetMatchInfo()) {
                // Any mismatch falls back to the timer, including more ready marks than present
                // members. With 3 marks and 2 present the wait begins here, and the check in
                // onTimer lets 3 >= 2 pass.
                if (ready != presentMembers()) {
                    state_.waitingForMembers = 1;
                    if (IfParts* root = GetRoot())
                        root->SetTimer(true, 10.0f);
                } else {
                    Send(SlgIfCommandPacket::kAllPresent, 0, 1);
                    Send(SlgIfCommandPacket::kAllPresent, 0, 0, true);
                }
            } else {
                Send(SlgIfCommandPacket::kAllPresent, 0, 0, true);
            }
            break;
        }
        case SlgIfCommandPacket::kAllPresent:
            state_.allPresent = 1;
            SlgIfSetPartFlag(GetParts(kPointer), kIfHidden, true);
            SlgIfSetPartFlag(GetParts(kPanel), kIfClosed, false);
            // Each member asks for its own starting value, 0 or 2 depending on the setup. It takes
            // the same way through the leader as a change made with the pad.
            Send(SlgIfCommandPacket::kValue,
                 SlgIfSortieSetup::Current().zeroValueSetting == 1 ? 0 : 2, 2);
            break;
        case SlgIfCommandPacket::kStart:
            state_.started = 1;
            if (SlgIfIsMatchLeader()) {
                // The leader's own request arrives with route 2 and is passed on to the others
                // with route 1. Testing the route keeps a packet with any other route from being
                // passed on again.
                if (p.header.route == 2)
                    Send(SlgIfCommandPacket::kStart, 0, 1);
            } else {
                IfCloseMessageWindows();
                toManager(24, 47);
            }
            copyTo46(p);
            BmSound::StopBgm(15.0f);
            if (IfParts* root = GetRoot())
                root->SetTimer(true, 15.0f);
            break;
        case SlgIfCommandPacket::kReady: {
            ++SortieTable::readyCount;
            // The sound tells the members that somebody is ready; a player alone does not need it.
            if (SlgIfGetMatchMemberCount() > 1)
                BmSound::PlaySe(14, 0, 1.0f, 0.0f);
            break;
        }
        case SlgIfCommandPacket::kTitle:
            state_.started = 1;
            IfCloseMessageWindows();
            toManager(24, 47);
            copyTo46(p);
            state_.leaving = 1;
            toManager(111);
            break;
        case SlgIfCommandPacket::kValue:
            // A value travels in two legs: route 2 takes it to the leader, who sends it to
            // everybody with route 0. Only the second leg stores it, and the packet's sender
            // decides whether it goes to the leader's value or the other one.
            if (p.header.route == 2) {
                if (SlgIfIsMatchLeader()) {
                    SlgIfCommandPacket again = p;
                    NetworkPacket::SetRoute(&again.header, 0);
                    NetworkSendPacket(&again.header);
                }
            } else {
                NetworkProcess* n = NetworkProcess::GetInstance();
                const int32_t leader = n ? n->GetLeaderId() : 0;
                (p.header.sender == leader ? state_.leaderValue : state_.otherValue) = p.entry;
            }
            break;
        default:
            break;
    }
}

int SlgIfBriefing::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 0:
        case 18:
            return 0;
        case 16:
            // The manager learns why the briefing ended: 5 towards the title, else 6.
            if (IfParts* root = GetRoot())
                root->ClearFlag(kIfActive);
            end(state_.leaving ? 5 : 6);
            return 1;
        case 1: {
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            return pad ? HandleInput(pad->GetPressed(), pad->GetRepeat()) : 0;
        }
        case 3:
            onTimer(sender);
            return 1;
        case 7:
            Choose(sender ? sender->GetId() : -1);
            return 1;
        case 19:
            onAnswer(message->value.i);
            return 1;
        case 4:
            if (sender && sender == GetParts(kMainList)) {
                MoveCursor(sender, kCursor);
                if (state_.active)
                    IfMenuRequest181ById(
                        703020008u + uint32_t(static_cast<IfPartsGroup*>(sender)->GetSelected()));
            }
            return 1;
        case 104:
            // Only the first 104 activates the screen: the navigator goes and the menu opens.
            // Later ones restore the help bar, and message 109 is left out once the battle has
            // started.
            if (!state_.active) {
                IfPanelRequest173();  // the navigator goes
                IfMenuRequest169();
                state_.active = 1;
                showMenu(true);
                toManager(109, 0, 6);
                IfMenuRequest181ById(703020008u);
            } else {
                IfMenuRequest164();
                if (!state_.started)
                    toManager(109, 0, 6);
            }
            return 1;
        case 106:
            IfMenuRequest164();
            if (!state_.started)
                toManager(109, 0, 6);
            return 1;
        case 107:
            if (SlgIfGetOwnInfluence() >= 0) {
                // A player who is not found reports as index 0, so the leader still gets a mark.
                // With a negative influence nothing is reported at all.
                const int32_t own = SlgIfFindPlayerIndexByInfluence(SlgIfGetOwnInfluence());
                Send(SlgIfCommandPacket::kPresent, own < 0 ? 0 : own, 2);
            }
            toManager(25);
            SortieTable::Fill();
            IfMenuRequest164();
            openMissionInfo(0);
            return 1;
        case 110:
            // Also ends the value mode, so the pad's left and right stop changing the value once
            // the menu is back.
            IfMenuRequest164();
            state_.valueFocused = 0;
            if (!state_.started)
                showMenu(true);
            return 1;
        case 114:
            if (message->value.p)
                onCommand(*static_cast<const SlgIfCommandPacket*>(message->value.p));
            return 1;
        case 125:
            toManager(113);
            toManager(110);
            toManager(109, 0, 6);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
