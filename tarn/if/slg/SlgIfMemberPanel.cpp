/*
 * Shows a plate for each playing network member and alternates it between name with points and a
 * status line. Phase2Begin() leads to the build in CreateInterface(), which starts the root's
 * timer; the timer's message 3 then calls refresh(), which sets it again. parts_ is indexed by
 * part id: 0 is the frame, 1 the holder, and blocks of four start at 2, 6, 10, 14 and 18, each
 * indexed by member id. Slots can be empty, so refresh() checks them before use.
 */
#include "tarn/if/slg/SlgIfMemberPanel.h"

#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kPlateSprite = 7;
constexpr int32_t kPlaying = 8;
constexpr int32_t kDigitTexture = 1;
constexpr uint32_t kTextPhaseOver = 703030055u;
constexpr uint32_t kTextArea = 703031005u;

bool connected() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n && n->IsConnected();
}

// The member of slot i when it plays, with its id 0..3; null otherwise.
const NetworkMemberInfo* playingMember(int32_t i, int32_t* id) {
    NetworkProcess* n = NetworkProcess::GetInstance();
    const NetworkMemberInfo* m = n ? n->GetMember(i) : nullptr;
    // Member ids index arrays and part blocks of four, so an id outside 0..3 is refused here. *id
    // is written only on success.
    if (!m || m->state != kPlaying || m->memberId < 0 || m->memberId >= 4)
        return nullptr;
    *id = m->memberId;
    return m;
}

}  // namespace

SlgIfMemberPanel::SlgIfMemberPanel(SlgInterfaceManager* manager) : SlgIfScreen(manager, 35, 0) {
    ClearFlags(kSkipPhase2);
}

void SlgIfMemberPanel::Phase2Begin() {
    SlgIfScreen::Phase2Begin();
    if (state_ == 0 && !connected()) {
        // Offline: ready without parts, and no timer.
        announce();
        // Leaving state 0 keeps this branch, and its announce(), from running again.
        state_ = 7;
        return;
    }
    // Waits for the area selection's build, builds, then rests.
    stepAfterAreaSelect(&state_);
}

int SlgIfMemberPanel::CreateInterface() {
    SvSprite* plate = SlgIfModelSprite(kPlateSprite);
    SvObject* texture = SlgIfModelSpriteTexture(kPlateSprite);
    IfParts* root = GetRoot();
    if (!plate || !texture || !root) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource error", "CreateInterface");
        return 0;
    }
    auto fail = [this]() {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    };
    root->SetPosition(0.0f, 0.0f, -200.0f);
    auto sprite = [&](int16_t id, IfParts* parent, int32_t anchor, int32_t scene) -> IfParts* {
        auto* p = new (std::nothrow) IfPartsSprite(id, this, plate, texture);
        if (!p)
            return nullptr;
        p->Attach(parent, anchor, 0);
        p->SetAnimation(scene);
        parts_[id] = p;
        return p;
    };
    IfParts* frame = sprite(0, root, 0, 2);
    if (!frame)
        return fail();
    frame->SetStateMotion(0, 0);
    frame->SetStateMotion(1, 1);
    frame->SetStateMotion(2, 2);
    frame->SetFlag(kIfPlaying);
    frame->SetState(1);
    IfParts* holder = sprite(1, frame, 0x41414143, 8);
    if (!holder)
        return fail();
    holder->SetPosition(0.0f, 0.0f, -200.0f);
    for (int32_t i = 0; i < 4; ++i) {
        int32_t t = -1;
        const NetworkMemberInfo* m = playingMember(i, &t);
        if (!m)
            continue;
        // Parts go by member id, not by slot i: member 2 gets plate 4, back 8, points 12, name 16
        // and status 20, wherever it stands in the list.
        IfParts* p = sprite(int16_t(2 + t), holder, 0x41414641 + t, 6);
        if (!p)
            return fail();
        // In a network battle members 1 to 3 share motion 4 and member 0 keeps motion 0; otherwise
        // each uses the motion of its own id.
        p->SetStateMotion(0, SlgIfIsNetworkBattle() && t != 0 ? 4 : t);
        p->SetState(0);
        IfParts* back = sprite(int16_t(6 + t), p, 0, 7);
        if (!back)
            return fail();
        KdMlxResource* model = SlgIfBattleModel();
        auto* points = new (std::nothrow) IfPartsGlyphNumber(
            int16_t(10 + t), this, nullptr, model ? model->GetTexture(kDigitTexture) : nullptr);
        if (!points)
            return fail();
        points->Attach(back, 0x32414541, 0);
        points->SetFormat(2, 0, 20, 0);
        points->SetWidth(10.0f);
        points->SetValue(SlgIfGetPlayerCp(t));
        parts_[10 + t] = points;
        // Name and status hang on the same anchor, so one of them has to be hidden at any time;
        // the status starts hidden.
        for (int k : {14, 18}) {
            auto* text = new (std::nothrow) IfPartsFontText(int16_t(k + t), this, nullptr, nullptr);
            if (!text)
                return fail();
            text->Attach(p, 0x30414441, 0);
            parts_[k + t] = text;
        }
        static_cast<IfPartsFontText*>(parts_[14 + t])->SetText(m->name);
        parts_[18 + t]->SetFlag(kIfNoDraw);
    }
    root->SetTimer(true, kRefreshTime);
    return 1;
}

void SlgIfMemberPanel::refresh() {
    // After a wrap the values run from 0 to 110 in tens: six refreshes below 60 show the points,
    // the next six may show the status.
    cycle_ += 10.0f;
    if (cycle_ >= 120.0f)
        cycle_ = 0.0f;
    // Indexed by operator player number, with -1 for a player who has no unit with a member. With
    // several such units the last in the list decides.
    int32_t areaOf[4] = {-1, -1, -1, -1};
    if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
        for (int32_t i = 0; i < units->GetCount(); ++i) {
            SlgUnit* u = units->GetUnit(i);
            const int32_t op = u ? u->GetOperatorPlayerNo() : -1;
            if (op >= 0 && op < 4 && u->member)
                areaOf[op] = u->member->GetBattleAreaIndex();
        }
    bool present[4] = {};
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    for (int32_t i = 0; i < 4; ++i) {
        int32_t t = -1;
        if (!playingMember(i, &t))
            continue;
        present[t] = true;
        const BmSlgPlayer* player = slg ? slg->FindPlayerByMemberId(t) : nullptr;
        // Areas go by player slot, while parts, points and flags go by member id t. An unknown
        // player or a slot outside 0..3 falls back to 0, which keeps areaOf[p] in bounds.
        int32_t p = player ? player->slot : 0;
        if (p < 0 || p > 3)
            p = 0;
        if (parts_[2 + t] && parts_[1])
            parts_[2 + t]->Attach(parts_[1], 0x41414641 + t, 0);
        IfParts* back = parts_[6 + t];
        // This cast and the one for the status rely on CreateInterface() having put numbers at ids
        // 10 to 13 and font texts at 18 to 21.
        auto* points = static_cast<IfPartsNumber*>(parts_[10 + t]);
        IfParts* name = parts_[14 + t];
        auto* status = static_cast<IfPartsFontText*>(parts_[18 + t]);
        // A member who began to play after the build has no parts and is passed over.
        if (!back || !points || !name || !status)
            continue;
        const bool declared = g_pSlgControl && g_pSlgControl->TestFlags(t, 8);
        // Without an area and without flag 8 there is no status to tell, so the points stay up
        // through the whole cycle.
        if ((areaOf[p] < 0 && !declared) || cycle_ < 60.0f) {
            back->ClearFlag(kIfNoDraw);
            points->ClearFlag(kIfNoDraw);
            name->ClearFlag(kIfNoDraw);
            status->SetFlag(kIfNoDraw);
            points->SetValue(SlgIfGetPlayerCp(t));
        } else {
            back->SetFlag(kIfNoDraw);
            points->SetFlag(kIfNoDraw);
            name->SetFlag(kIfNoDraw);
            status->ClearFlag(kIfNoDraw);
            // An area wins over the flag: area 3 reads text 703031008, and kTextPhaseOver is left
            // for a flagged member without an area.
            const char* text =
                IfGetText(areaOf[p] < 0 ? kTextPhaseOver : kTextArea + uint32_t(areaOf[p]));
            status->SetText(text ? text : "");
        }
    }
    // A plate whose member left is hidden (kept, so that its parts stay valid).
    for (int32_t t = 0; t < 4; ++t)
        if (!present[t] && parts_[2 + t])
            parts_[2 + t]->SetFlag(kIfClosed);
    if (IfParts* root = GetRoot())
        root->SetTimer(true, kRefreshTime);
}

int SlgIfMemberPanel::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 2:
            // The frame's message with sub 2 also sets the root playing; the base handler runs
            // either way.
            if (sender && sender == parts_[0] && message->sub == 2) {
                if (root)
                    root->SetFlag(kIfPlaying);
                return SlgIfScreen::OnMessage(sender, message);
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 3:
            if (sender && sender == root) {
                refresh();
                return 1;
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 16:
            // Stopping the timer below ends the chain of refreshes, since after the build only
            // refresh() sets it again.
            SetFlags(kSkipPhase2);
            if (root)
                root->StopTimer();
            return SlgIfScreen::OnMessage(sender, message);
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
