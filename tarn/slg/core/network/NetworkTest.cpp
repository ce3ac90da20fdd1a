/*
 * Draws the network test screens and acts on their buttons, running one mode handler a frame.
 * Phase2Begin reads the pad and passes its words to Step, which stores them, prints the header
 * lines and calls the handler of the current mode. A handler moves on by writing mode_ and sub_,
 * so the new screen appears a frame later. The test packets are built here and their contents
 * checked here by receive handlers, which are plain functions with no task object and so read the
 * held buttons from a file-scope copy.
 */
#include "tarn/slg/core/network/NetworkTest.h"

#include <cstring>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr uint32_t kUp = 0x1;
constexpr uint32_t kDown = 0x2;
constexpr uint32_t kThird = 0x4;
constexpr uint32_t kCross = 0x10;
constexpr uint32_t kCircle = 0x20;
constexpr uint32_t kL = 0x400;

// Cursors of the five screens.
int32_t g_menuCursor = 0;
// Row 0 hosts a room, row 1 searches for one.
int32_t g_kindCursor = 0;
int32_t g_roomCursor = 0;
// Shared by the host, member and matched screens, so the chosen packet row carries over when the
// match starts.
int32_t g_sendCursor = 0;
int32_t g_socketCursor = 0;
uint32_t g_held = 0;

// Indexed by the mode constants of NetworkTest, so the order must follow kMenu (0) to kOnlineError
// (8).
constexpr const char* kModeNames[] = {
    "MODE_MENU",           "MODE_OFFLINE",      "MODE_ONLINE",
    "MODE_SOCKETTEST",     "MODE_SOCKETTEST_C", "MODE_MATCHING_PARENT",
    "MODE_MATCHING_CHILD", "MODE_MATCHED",      "MODE_ONLINE_ERROR",
};

// Keeps the cursor within 0..last without wrapping; last is the highest row, not the row count.
void moveCursor(int32_t* cursor, uint32_t pressed, int32_t last) {
    if ((pressed & kUp) && *cursor > 0)
        --*cursor;
    if ((pressed & kDown) && *cursor < last)
        ++*cursor;
}

void marker(float x, float y0, int32_t index) {
    SvPrint(x, y0 + 12.0f * static_cast<float>(index), "*");
}

void sendTest(uint8_t id, bool reliable) {
    // Large enough for the longest test packet (id 0, 256 bytes). It ends with this call, so a
    // send hook that needs the bytes later has to copy them.
    uint8_t buffer[256];
    SlgNetCmdHeader* packet = NetworkBuildTestPacket(id, buffer);
    if (reliable)
        NetworkSendPacket(packet);
    else
        NetworkSendPacketUnreliable(packet);
}

NetworkProcess* process() {
    return NetworkProcess::GetInstance();
}

int32_t errorCode() {
    // Without a process the answer is 0, so the screens do not fall into the error mode.
    return process() ? process()->GetErrorCode() : 0;
}

Task* createTest(Task* parent, const char*, int32_t first, int32_t second) {
    return new NetworkTest(parent, first, second);
}

}  // namespace

SlgNetCmdHeader* NetworkBuildTestPacket(uint8_t id, uint8_t* out) {
    auto* header = reinterpret_cast<SlgNetCmdHeader*>(out);
    // Clears just the 8 header bytes, so a field that Init and SetRoute leave alone reads 0; the
    // loops below fill the rest of the packet.
    std::memset(out, 0, 8);
    if (id == 0) {
        NetworkPacket::Init(header, 1, 0, 256);
        NetworkPacket::SetRoute(header, 0);
        // Payload byte i holds i - 8, so the values run from 0 to 247; ReceiveSampleTestCC
        // compares against the same rule.
        for (int i = 8; i < 256; ++i)
            out[i] = static_cast<uint8_t>(i - 8);
        return header;
    }
    // 40 bytes are the 8-byte header and eight 32-bit words holding 0 to 7.
    NetworkPacket::Init(header, 1, id, 40);
    // Id 1 takes route 2 and id 2 takes route 1; the numbers cross over.
    NetworkPacket::SetRoute(header, id == 1 ? 2 : 1);
    for (int32_t i = 0; i < 8; ++i)
        std::memcpy(out + 8 + 4 * i, &i, 4);
    return header;
}

void ReceiveSampleTestCC(SlgNetCmdHeader* packet) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
    // Reads up to byte 255 without looking at the size word, so the receive row of this kind has
    // to demand 256 bytes.
    for (int i = 8; i < 256; ++i) {
        if (bytes[i] != static_cast<uint8_t>(i - 8)) {
            YqPrintWarning("ReceiveSampleTestCC: invalid.");
            return;
        }
    }
}

void ReceiveSampleTestCCVariable(SlgNetCmdHeader* packet) {
    // The receive path guarantees 12 bytes at least and no more than were received.
    const uint32_t size = NetworkPacket::GetSize(packet);
    if (size < 12)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
    // The words to check start at byte 12, after the header and the number at byte 8. A size of 32
    // gives n = 5, and a size of 12 gives 0, which skips the loop.
    const uint32_t n = (size - 12) / 4;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, bytes + 12 + 4 * i, 4);
        if (v != i) {
            YqPrintWarning("ReceiveSampleTestCCVariable: invalid.");
            break;
        }
    }
    // HoldCommand is asked only while the circle button is held; when it answers true, the handler
    // ends before printing the number.
    if ((g_held & kCircle) && process() && process()->HoldCommand())
        return;
    int32_t number;
    std::memcpy(&number, bytes + 8, 4);
    YqPrintWarning("ReceiveSampleTestCCVariable: valid. number = %d\n", static_cast<int>(number));
}

void ReceiveSampleTestCS(SlgNetCmdHeader*) {}
void ReceiveSampleTestSC(SlgNetCmdHeader*) {}

uint32_t NetworkTestHeldButtons() {
    return g_held;
}

NetworkTest::NetworkTest(Task* parent, int32_t, int32_t) : Task(parent) {
    ClearFlags(kSkipPhase2);
    // Step returns at once until this bit is set, so without it the task would neither draw nor
    // react.
    SetStatus(GetStatus() | kStatusReady);
}

const char* NetworkTest::ModeName(int32_t mode) {
    // An out-of-range mode gives an empty string, so the result can be printed without a null
    // check.
    return mode >= 0 && mode <= kOnlineError ? kModeNames[mode] : "";
}

void NetworkTest::Phase2Begin() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    // With no pad manager or no pad both words are 0: the screens are still drawn, but nothing is
    // pressed.
    Step(pad ? pad->GetPressed() : 0, pad ? pad->GetCurrent() : 0);
}

void NetworkTest::Step(uint32_t pressed, uint32_t held) {
    if (!(GetStatus() & kStatusReady))
        return;
    // Stored before the mode handler runs: a send made offline calls its receive handler inside
    // the send, and that handler may read g_held from this same frame.
    pressed_ = pressed;
    held_ = held;
    g_held = held;
    NetworkProcess* p = process();
    SvPrint(8, 8, "* Network Test *");
    SvPrint(8, 20, "Mode:%s Sub:%d", ModeName(mode_), static_cast<int>(sub_));
    // A null name is replaced by an empty string, since %s needs a valid pointer.
    const char* modeName = p ? p->GetMatchModeName() : nullptr;
    SvPrint(8, 32, "MatchMode:%02d %s", static_cast<int>(p ? p->GetMatchMode() : 0),
            modeName ? modeName : "");
    SvPrint(8, 44, "ID:%d Leader:%d", static_cast<int>(p ? p->GetMyMemberId() : 0),
            static_cast<int>(p ? p->GetLeaderId() : 0));
    if (p && p->IsConnected())
        SvPrint(300, 8, "<Connected>");
    switch (mode_) {
        case kMenu:
            stepMenu();
            break;
        case kOffline:
            stepOffline();
            break;
        case kOnline:
            stepOnline();
            break;
        case kSocketTest:
        case kSocketTestC:
            stepSocketTest(&g_socketCursor);
            break;
        case kMatchingParent:
            stepMatchingParent();
            break;
        case kMatchingChild:
            stepMatchingChild();
            break;
        case kMatched:
            stepMatched();
            break;
        case kOnlineError:
            stepOnlineError();
            break;
        default:
            break;
    }
}

void NetworkTest::stepMenu() {
    SvPrint(20, 60, "OFFLINE TEST");
    SvPrint(20, 72, "ONLINE TEST");
    SvPrint(20, 132, "<o>:Execute Test");
    moveCursor(&g_menuCursor, pressed_, 3);
    marker(8, 60, g_menuCursor);
    if (pressed(kCircle)) {
        // Cursor rows 0 to 3 become modes 1 to 4: row 1 gives 2, kOnline, the one choice that also
        // starts the network.
        mode_ = g_menuCursor + 1;
        if (mode_ == kOnline && process())
            process()->StartNetwork(0);
    }
}

void NetworkTest::stepOffline() {
    // Tested first, so a frame that leaves the screen sends nothing even if another button is
    // pressed with it.
    if (pressed(kCross)) {
        mode_ = kMenu;
        return;
    }
    if (pressed(kUp))
        sendTest(0, true);
    if (pressed(kDown))
        sendTest(1, true);
    if (pressed(kThird))
        sendTest(2, true);
}

void NetworkTest::stepOnline() {
    NetworkProcess* p = process();
    SvPrint(20, 60, "MATCHING_PARENT");
    SvPrint(20, 72, "MATCHING_CHILD");
    // With two rows, up and down both flip the choice; pressing both in one frame leaves it where
    // it was.
    if (pressed(kUp))
        g_kindCursor = g_kindCursor == 0 ? 1 : 0;
    if (pressed(kDown))
        g_kindCursor = g_kindCursor == 1 ? 0 : 1;
    marker(8, 60, g_kindCursor);
    // A room can be created or searched for only once the connection stands; until then the screen
    // offers to disconnect and watches for an error.
    if (p && p->IsConnected()) {
        SvPrint(20, 96, "<o>:Start Matching");
        if (pressed(kCircle)) {
            bool ok;
            if (g_kindCursor == 0) {
                NetworkRoomInfo room;
                room.maxMembers = 2;
                ok = p->CreateRoom(&room, "");
                mode_ = ok ? kMatchingParent : kOnlineError;
            } else {
                ok = p->SearchRooms();
                mode_ = ok ? kMatchingChild : kOnlineError;
            }
            // The member screen has to begin at its room list, even if an earlier visit left the
            // step at 1 or 2.
            sub_ = 0;
            return;
        }
        return;
    }
    SvPrint(20, 108, "<x>:Disconnect Network");
    if (pressed(kCross)) {
        if (p)
            p->Disconnect();
        mode_ = kMenu;
    }
    if (errorCode() != 0)
        mode_ = kOnlineError;
}

void NetworkTest::statusLines() {
    NetworkProcess* p = process();
    if (!p)
        return;
    // Each part is printed only if its record exists, so a line may show the state, the room, both
    // or neither.
    if (const NetworkMemberInfo* own = p->GetOwnRecord())
        SvPrint(8, 96, "Status:%02x", static_cast<unsigned>(own->state));
    if (const NetworkRoomInfo* room = p->GetMatchInfo())
        SvPrint(152, 96, "Room:%d/%d", static_cast<int>(room->memberCount),
                static_cast<int>(room->maxMembers));
}

void NetworkTest::drawMembers() {
    NetworkProcess* p = process();
    SvPrint(280, 60, "Members:");
    for (int32_t m = 0; m < 4; ++m) {
        const NetworkMemberInfo* info = p ? p->GetMember(m) : nullptr;
        // Empty places keep their row and show dashes, so a member's row always matches its index.
        SvPrint(292, 72.0f + 12.0f * static_cast<float>(m), "%s", info ? info->name : "--------");
    }
    SvPrint(280, 132, "Status:");
    for (int32_t m = 0; m < 4; ++m)
        SvPrint(280, 144.0f + 12.0f * static_cast<float>(m), " %d:%02d", static_cast<int>(m),
                static_cast<int>(p ? p->GetMemberState(m) : 0));
}

// Draws the six packet rows and sends the chosen one on L. The caller passes the cursor, which
// lets the plain socket test keep its own row apart from the matching screens.
void NetworkTest::stepSocketTest(int32_t* cursor) {
    NetworkProcess* p = process();
    static constexpr const char* kRows[] = {
        " C -> C",
        " C -> S",
        " S -> C",
        " C -> C(Unrelaiable)",
        " C -> S(Unrelaiable)",
        " S -> C(Unrelaiable)",
    };
    SvPrint(8, 120, "<L-btn>:Send Packet");
    for (int32_t i = 0; i < 6; ++i)
        SvPrint(8, 132.0f + 12.0f * static_cast<float>(i), "%s", kRows[i]);
    SvPrint(8, 216, "Send:%08d Recv:%08d", static_cast<int>(p ? p->GetSentBytes() : 0),
            static_cast<int>(p ? p->GetReceivedBytes() : 0));
    moveCursor(cursor, pressed_, 5);
    marker(8, 132, *cursor);
    // The first three rows are reliable and the last three repeat the same ids unreliably: row 4
    // gives id 4 % 3 = 1, and 4 < 3 is false.
    if (pressed(kL))
        sendTest(static_cast<uint8_t>(*cursor % 3), *cursor < 3);
}

void NetworkTest::cancelMatching() {
    if (process())
        process()->CancelMatching();
    // Goes back to the first step, so the next search shows the room list again.
    sub_ = 0;
    mode_ = kOnline;
}

void NetworkTest::stepMatchingParent() {
    NetworkProcess* p = process();
    statusLines();
    if (p && p->CanStartGame()) {
        SvPrint(20, 60, "<o>:Start Game");
        // StartGame runs only on a press; if it refuses, the screen stays and draws the rest of
        // its frame.
        if (pressed(kCircle) && p->StartGame()) {
            mode_ = kMatched;
            return;
        }
    }
    SvPrint(20, 72, "<x>:Cancel Matching");
    if (pressed(kCross)) {
        if (p)
            p->CancelMatching();
        mode_ = kOnline;
        return;
    }
    drawMembers();
    stepSocketTest(&g_sendCursor);
    if (errorCode() != 0)
        mode_ = kOnlineError;
}

// sub_ picks the step: 0 shows the room list, 1 is a joined room, and another value means the join
// failed and leaves cancelling as the way out.
void NetworkTest::stepMatchingChild() {
    NetworkProcess* p = process();
    statusLines();
    if (sub_ == 0) {
        SvPrint(8, 60, "<o>:Enter Room");
        SvPrint(8, 72, "<x>:Cancel");
        SvPrint(280, 60, "Room List:");
        for (int32_t r = 0; r < 16; ++r) {
            const NetworkRoomInfo* room = p ? p->GetRoom(r) : nullptr;
            const float y = 72.0f + 12.0f * static_cast<float>(r);
            if (room)
                SvPrint(292, y, "%s(%d/%d)", room->host.name, static_cast<int>(room->memberCount),
                        static_cast<int>(room->maxMembers));
            else
                SvPrint(292, y, "--------(0/0)");
        }
        moveCursor(&g_roomCursor, pressed_, 17);
        marker(280, 72, g_roomCursor);
        if (pressed(kCircle) && p) {
            // A cursor row with no room behind it gives null, and the press is ignored.
            if (const NetworkRoomInfo* room = p->GetRoom(g_roomCursor)) {
                // GetRoom hands out a const record while JoinRoom takes a mutable one, hence the
                // cast. The result selects step 1 or 2.
                sub_ = p->JoinRoom(const_cast<NetworkRoomInfo*>(room), "") ? 1 : 2;
                return;
            }
        }
        if (pressed(kCross)) {
            cancelMatching();
            return;
        }
    } else if (sub_ == 1) {
        SvPrint(20, 72, "<x>:Cancel Matching");
        if (pressed(kCross)) {
            cancelMatching();
            return;
        }
        if (p && p->CanStartGame()) {
            SvPrint(20, 60, "<o>:Start Game");
            if (pressed(kCircle))
                p->StartGame();
        }
        drawMembers();
        stepSocketTest(&g_sendCursor);
        // This side follows the match state instead of its own button: the result of StartGame
        // above is ignored, and the screen changes once the match mode reads 9.
        if (p && p->GetMatchMode() == 9)
            mode_ = kMatched;
    } else {
        SvPrint(20, 60, "!!!! Error !!!!");
        SvPrint(20, 84, "<x>:Cancel Matching");
        if (pressed(kCross)) {
            cancelMatching();
            return;
        }
    }
    if (errorCode() != 0)
        mode_ = kOnlineError;
}

void NetworkTest::stepMatched() {
    SvPrint(8, 60, "<x>:Disconnect");
    // Runs before the disconnect test, so L and cross in one frame send the packet first and then
    // disconnect.
    stepSocketTest(&g_sendCursor);
    if (pressed(kCross)) {
        if (process())
            process()->Disconnect();
        mode_ = kMenu;
        return;
    }
    drawMembers();
    if (errorCode() != 0)
        mode_ = kOnlineError;
}

void NetworkTest::stepOnlineError() {
    SvPrint(20, 60, "!!!! Error !!!! (%08x)", static_cast<unsigned>(errorCode()));
    SvPrint(20, 84, "<x>:Disconnect");
    // Leaving goes through Disconnect to the menu, not back to the online screen, so a new attempt
    // starts the network again.
    if (pressed(kCross)) {
        if (process())
            process()->Disconnect();
        mode_ = kMenu;
    }
}

void NetworkTestLink() {
    // Static locals are built on the first call and live until exit, so calling this again creates
    // no second entry.
    static KdProcessEntry entry("NetworkTest", &createTest);
    static KdProcessMenuEntry menu("NetworkTest", "NetworkTest", 0, 0);
}
