/*
 * Shows the battle counts of two sides and, for five classes, their levels with a mark comparing
 * them, from figures that a message copies in. Phase1Begin is a resumable step machine that
 * returns while its resources load, then builds the parts once and reports itself ready. The
 * figures are read only during that build, so message 105 has to be handled before it. Closing
 * runs in a chain: cancel closes the frame, the closed frame sends 16 to the owner, and the end of
 * the root's own closing sends 106.
 */
#include "tarn/if/menu/BmIfNetRecord.h"

#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfServer.h"
#include "tarn/slg/core/network/NetworkProcess.h"

namespace {

constexpr int32_t kFirstSlot = 163, kEndSlot = 166, kFrameSlot = 1;
constexpr int32_t kFrame = 0, kPanel = 1;
// Each base is added to a class index 0 to 4, and the bases lie six apart, so the runs cannot
// meet: rows take 13 to 17, server levels 19 to 23, marks 43 to 47.
constexpr int32_t kFirstRow = 13, kFirstServerLevel = 19, kFirstClientLevel = 25,
                  kFirstServerLv = 31, kFirstClientLv = 37, kFirstMark = 43;
constexpr uint32_t kNumberFlags = 0xa0;

// Copies at most six bytes and stops early at a terminator, so the 16-byte source field need not
// be terminated. `out` must hold seven bytes. A null source gives an empty name.
void copyName(char* out, const char* in) {
    size_t n = 0;
    if (in)
        while (n < BmIfNetRecord::kNameChars && n < 16 && in[n])
            ++n;
    std::memcpy(out, in ? in : "", n);
    out[n] = '\0';
}

}  // namespace

BmIfNetRecord::BmIfNetRecord(IfController* manager, int32_t mode, int32_t requester)
    : IfController(manager, manager, 52), requester_(requester), mode_(mode) {
    // Clearing this flag lets the base class run Phase1Begin; the last step there sets it again.
    ClearFlags(kSkipPhase1);
}

BmIfNetRecord::~BmIfNetRecord() {
    // The flag is set as soon as the loads are requested, so a panel destroyed while still waiting
    // for them also gives its slots back, and one that never got that far releases nothing.
    if (slotsTaken_)
        if (IfServer* server = IfServer::GetInstance()) {
            server->ReleaseResources(kFirstSlot, kEndSlot);
            server->ReleaseResources(kFrameSlot, kFrameSlot + 1);
        }
}

// A difference of exactly 10 still counts as a small lead: 20 against 10 gives 1, 20 against 9
// gives 0, 5 against 15 gives 3 and 5 against 16 gives 4.
int32_t BmIfNetRecord::CompareMark(int32_t s, int32_t c) {
    if (s == c)
        return 2;
    if (c < s)
        return s - c <= 10 ? 1 : 0;
    return c - s <= 10 ? 3 : 4;
}

void BmIfNetRecord::setInput(bool on) {
    if (IfParts* root = GetRoot())
        on ? root->SetFlag(kIfActive) : root->ClearFlag(kIfActive);
}

void BmIfNetRecord::exitNotify() {
    IfMessage m(16);
    m.arg = GetProductId();
    sendOwner(&m);
}

void BmIfNetRecord::take(const IfMessage* message) {
    // The requester is stored before the data pointer is tested, so a message without data still
    // changes who is named in the closing report.
    requester_ = message->value.i;
    auto* d = static_cast<const BmIfNetRecordData*>(message->At(48).p);
    if (!d)
        return;
    // The figures are copied into the panel, so the sender's structure is not needed after this
    // call.
    for (int i = 0; i < 5; ++i) {
        serverLevels_[i] = d->serverLevels[i];
        clientLevels_[i] = d->clientLevels[i];
    }
    serverBattles_ = d->serverBattles;
    clientBattles_ = d->clientBattles;
    copyName(serverName_, d->serverName);
    copyName(clientName_, d->clientName);
}

void BmIfNetRecord::Phase1Begin() {
    IfServer* server = IfServer::GetInstance();
    // `step_` records where to go on at the next call. Steps whose work is finished fall through,
    // so one call may run several of them.
    switch (step_) {
        case 0:
            step_ = 1;
            [[fallthrough]];
        case 1:
            // Without a server the step stays at 1 and the next call tries again.
            if (!server)
                return;
            server->LoadResources(kFirstSlot, kEndSlot);
            server->LoadResources(kFrameSlot, kFrameSlot + 1);
            slotsTaken_ = true;
            step_ = 2;
            [[fallthrough]];
        case 2:
            if (!server->AreResourcesReady(kFirstSlot, kEndSlot) ||
                !server->AreResourcesReady(kFrameSlot, kFrameSlot + 1))
                return;
            step_ = 3;
            [[fallthrough]];
        case 3: {
            panel_.MakeSpriteFromSlot(163);
            panel_.MakeTextureFromSlot(164);
            frame_.MakeSpriteFromSlot(kFrameSlot);
            // The factory is a local that lives only for the build, so no part may rely on it
            // later.
            BmIfMenuFactory factory;
            CreateParts(&factory);
            step_ = 4;
            [[fallthrough]];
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
        // Reached in the same call as step 4; from here the panel counts as ready and Phase1Begin
        // is switched off.
        default:
            SetStatus(GetStatus() | kStatusReady);
            SetFlags(kSkipPhase1);
    }
}

const char* BmIfNetRecord::ClassName(int32_t job) {
    const BmJobEntry* entry = BmGetJob(0, job);
    // A missing job, a missing record and an empty text all end as null, so the caller needs one
    // test to leave the caption out.
    const char* name =
        entry && entry->record ? BmRecordText(uint32_t(BmRd32(entry->record, 8))) : nullptr;
    return name && *name ? name : nullptr;
}

int BmIfNetRecord::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    if (!root) {
        exitNotify();
        return 0;
    }
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    SvSprite* ps = panel_.GetSprite();
    SvTextureSurface* pt = panel_.GetTexture();
    IfParts* frame =
        BmIfMakePart(f, 1, kFrame, this, frame_.GetSprite(), nullptr, root, 0, mode_ == 0 ? 1 : 5);
    if (!frame)
        return 0;
    BmIfSetInOut(frame);
    // The frame starts closed because it is opened only after the root has finished opening, in
    // OnMessage.
    frame->SetFlag(kIfClosed);
    IfParts* panel = BmIfMakePart(f, 1, kPanel, this, ps, pt, frame,
                                  mode_ == 0 ? BmIfNode("BAAA") : BmIfNode("FAAA"), 0);
    if (!panel)
        return 1;
    auto caption = [&](int32_t id, IfParts* parent, int32_t node, const char* text) {
        BmIfSetPartText(BmIfMakePart(f, 3, int16_t(id), this, nullptr, nullptr, parent, node, -1),
                        text);
    };
    // Builds a number part and sets its digits, limits and value; if the factory gives no number
    // part, that figure is left out and the build goes on.
    auto number = [&](int32_t id, IfParts* parent, int32_t node, int32_t digits, int32_t minimum,
                      int32_t maximum, int32_t value) {
        auto* n = dynamic_cast<IfPartsNumber*>(
            BmIfMakePart(f, 2, int16_t(id), this, nullptr, nullptr, parent, node, -1));
        if (!n)
            return;
        n->SetFormat(digits, minimum, maximum, int32_t(kNumberFlags));
        n->SetWidth(8.0f);
        n->SetHeight(12.0f);
        n->SetValue(value);
    };
    // "通信対戦数", "サーバー", "クライアント" in Shift-JIS.
    caption(2, panel, BmIfNode("ABA0"), "\x92\xca\x90\x4d\x91\xce\x90\xed\x90\x94");
    caption(3, panel, BmIfNode("BBA1"), "\x83\x54\x81\x5b\x83\x6f\x81\x5b");
    number(5, panel, BmIfNode("DBA2"), 4, 0, 9999, serverBattles_);
    caption(4, panel, BmIfNode("CBA1"), "\x83\x4e\x83\x89\x83\x43\x83\x41\x83\x93\x83\x67");
    number(6, panel, BmIfNode("EBA2"), 4, 0, 9999, clientBattles_);
    for (int32_t i = 0; i < 5; ++i) {
        // The row nodes are consecutive, so the class index is simply added to the first one. A
        // row that cannot be made is skipped with all its children.
        IfParts* row = BmIfMakePart(f, 1, int16_t(kFirstRow + i), this, ps, pt, panel,
                                    BmIfNode("AAAA") + i, 1);
        if (!row)
            continue;
        // The class name (its id would be the row's: left out of the part table).
        if (const char* name = BmIfNetRecord::ClassName(i))
            caption(-1, row, BmIfNode("ACA0"), name);
        caption(kFirstServerLv + i, row, BmIfNode("BCA0"), "Lv");
        number(kFirstServerLevel + i, row, BmIfNode("DCA2"), 2, 1, 99, serverLevels_[i]);
        caption(kFirstClientLv + i, row, BmIfNode("CCA0"), "Lv");
        number(kFirstClientLevel + i, row, BmIfNode("ECA2"), 2, 1, 99, clientLevels_[i]);
        // The result of CompareMark, 0 to 4, is used directly as the number of the mark's idle
        // animation: levels 30 and 25 differ by 5 and play animation 1.
        if (IfParts* mark =
                BmIfMakePart(f, 1, int16_t(kFirstMark + i), this, ps, pt, row, BmIfNode("FCAA"), 2))
            BmIfPlayIdle(mark, CompareMark(serverLevels_[i], clientLevels_[i]));
    }
    return 1;
}

int BmIfNetRecord::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            if (BmIfPadPressed() & kBmIfPadCancel) {
                // Cancel only starts the closing animation; the owner hears of it when the frame
                // reports its end below.
                BmIfClosePart(part(kFrame));
                return 1;
            }
            return 0;
        case 2: {
            IfParts* root = GetRoot();
            if (sender && sender == root) {
                if (message->sub == 1) {
                    const int r = IfController::OnMessage(sender, message);
                    // Input stays off while the frame opens and comes back when the frame reports
                    // sub 1, so cancel cannot close a half-open frame.
                    setInput(false);
                    BmIfOpenPart(part(kFrame));
                    return r;
                }
                if (message->sub == 2) {
                    // The report carries the requester's value and goes out before the base class
                    // handles the end of the root.
                    IfMessage report(106);
                    report.value.i = requester_;
                    sendOwner(&report);
                }
                return IfController::OnMessage(sender, message);
            }
            if (sender && sender->GetId() == kFrame) {
                if (message->sub == 1)
                    setInput(true);
                else if (message->sub == 2)
                    exitNotify();
                return 1;
            }
            return IfController::OnMessage(sender, message);
        }
        case 16: {
            SetFlags(kSkipPhase2);
            setInput(false);
            IfMessage release(26);
            sendOwner(&release);
            return IfController::OnMessage(sender, message);
        }
        case 105:
            take(message);
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}

bool BmNetIsMemberActive(int32_t member) {
    // The member number is tested before the state is asked for, so GetMemberState gets only 0 to
    // 3.
    NetworkProcess* net = NetworkProcess::GetInstance();
    if (!net || member < 0 || member > 3)
        return false;
    const int32_t state = net->GetMemberState(member);
    return state != 0 && state != 9;
}
