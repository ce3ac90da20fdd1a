#include "tarn/if/slg/SlgIfPlacement.h"

#include "tarn/framework/BmPad.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/slg/SlgIfBriefing.h"
#include "tarn/if/slg/SlgIfSortie.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kProduct = 46;

BmMember* findOwnMember(int32_t member) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    NetworkProcess* n = NetworkProcess::GetInstance();
    BmSlgPlayer* player = slg ? slg->FindPlayerByMemberId(n ? n->GetMyMemberId() : 0) : nullptr;
    return player ? player->GetMemberList().FindMemberById(member) : nullptr;
}

// Whether the unit may sortie at all: not locked, and outside mission kind 4 not in condition
// 3 or 4.
bool maySortie(const BmMember* m) {
    if (!m || SlgIfScreen::IsUnitLocked(m))
        return false;
    const int32_t condition = m->GetState();
    return SlgIfGetMissionKind() == 4 || (condition != 3 && condition != 4);
}

}  // namespace

SlgIfPlacement::SlgIfPlacement(SlgInterfaceManager* manager) : SlgIfScreen(manager, kProduct, 1) {
    SetMain(GetRoot());  // the pad reaches the screen through its root
    buildFromLayout(1);
    announce();
}

SlgIfPlacement::~SlgIfPlacement() = default;

void SlgIfPlacement::toManager(int32_t id, int32_t arg, int32_t value) {
    IfMessage m(id);
    m.arg = arg;
    m.value.i = value;
    sendOwner(&m);
}

void SlgIfPlacement::send(int16_t sub, int32_t area, int32_t entry, int32_t unit) {
    SlgIfCommandPacket p = SlgIfCommandPacket::Make(sub, 45);
    p.area = int8_t(area);
    p.entry = entry;
    p.unit = int16_t(unit);
    p.influence = int8_t(SlgIfGetOwnInfluence());
    NetworkPacket::SetRoute(&p.header, 2);
    NetworkSendPacket(&p.header);
}

void SlgIfPlacement::focusPoint(int32_t area, int32_t entry) {
    focusArea_ = area;
    focusEntry_ = entry;
    focusIndex_ = 1;
}

int SlgIfPlacement::ChooseUnit(int32_t member) {
    const BmMember* m = findOwnMember(member);
    if (!maySortie(m))
        return 0;
    const int32_t own = SlgIfGetOwnInfluence();
    if (member > 999) {
        for (int32_t a = 0; a < SortieTable::kGroups; ++a)
            for (int32_t e = 0; e < SortieTable::groups[a].count; ++e) {
                const SortieEntry& s = SortieTable::groups[a].entries[e];
                if (s.point->influence == own && s.vehiclePoint) {
                    chosenUnit_ = member;
                    focusPoint(a, e);
                    return 1;
                }
            }
        IfShowMessageWindow("\n    車両を配置できません    \n\n", 1, 0, 0, 0, 0, 0, 0, 0.0f);
        return 0;
    }
    chosenUnit_ = member;
    int32_t entry = -1;
    if (const BmPlacementPoint* p = SortieTable::FindPointOfUnit(member, own, nullptr, &entry)) {
        focusPoint(p->area, entry);
        return 1;
    }
    for (int32_t a = 0; a < SortieTable::kGroups; ++a)
        for (int32_t e = 0; e < SortieTable::groups[a].count; ++e) {
            const BmPlacementPoint* p = SortieTable::groups[a].entries[e].point;
            if (p->influence == own && !p->IsFixed() && p->unitId < 0) {
                focusPoint(a, e);
                return 1;
            }
        }
    focusPoint(-1, 0);
    return 1;
}

int SlgIfPlacement::PlaceOn(int32_t area, int32_t entry) {
    const SortieEntry* s = SortieTable::GetEntry(area, entry);
    if (!s || chosenUnit_ < 0 || s->point->IsFixed() ||
        s->point->influence != SlgIfGetOwnInfluence())
        return 0;
    if (chosenUnit_ > 999 && !s->vehiclePoint)
        return 0;
    if (!maySortie(findOwnMember(chosenUnit_)))
        return 0;
    send(SlgIfCommandPacket::kPlace, area, entry, chosenUnit_);
    return 1;
}

int SlgIfPlacement::Release(int32_t area, int32_t entry) {
    const SortieEntry* s = SortieTable::GetEntry(area, entry);
    if (!s || s->point->IsFixed() || s->point->unitId < 0 ||
        s->point->ownerInfluence != uint8_t(SlgIfGetOwnInfluence()))
        return 0;
    send(SlgIfCommandPacket::kRelease, area, entry, s->point->unitId);
    return 1;
}

int SlgIfPlacement::HandleInput(uint32_t pressed, uint32_t) {
    if (!interactive_ || suspended_)
        return 0;
    if (pressed & kPadStart) {
        SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
        auto* briefing = m ? dynamic_cast<SlgIfBriefing*>(m->FindScreen(45)) : nullptr;
        if (!briefing)
            return 0;
        startAsked_ = 1;
        briefing->AskStart();
        return 1;
    }
    if (pressed & kPadCancel) {
        BmSound::PlaySe(2, 0, 1.0f, 0.0f);
        if (focusIndex_ == 1) {
            focusIndex_ = 0;
            focusArea_ = -1;
            focusEntry_ = -1;
        } else {
            interactive_ = 0;
            toManager(26);
        }
        return 1;
    }
    return 0;
}

int SlgIfPlacement::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 0:
            return 0;
        case 1: {
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            return pad ? HandleInput(pad->GetPressed(), pad->GetRepeat()) : 0;
        }
        case 19:
            // The start question: a yes goes to the briefing's start path.
            if (startAsked_) {
                startAsked_ = 0;
                IfMessage answer(19);
                answer.value.i = message->value.i;
                if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance())
                    m->SendToScreen(45, &answer);
            }
            return 1;
        case 108:
            interactive_ = 1;
            suspended_ = 0;
            return 1;
        case 109:
            suspended_ = message->value.i == 5 ? 1 : 0;
            return 1;
        case 114:
            ++applied_;
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
