#include "tarn/if/slg/SlgIfPlacement.h"

#include "tarn/framework/BmPad.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/slg/SlgIfBriefing.h"
#include "tarn/if/slg/SlgIfSortie.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kProduct = 46;
// Parts of the layout and the rows made at run time.
constexpr int32_t kUnitList = 0;
constexpr int32_t kPointList = 5;
constexpr int32_t kCounter = 16;
constexpr int32_t kTitle = 20;
constexpr int32_t kFirstUnitRow = 3000;
constexpr int32_t kFirstPointRow = 200;
constexpr float kRowStep = 20.0f;
constexpr uint32_t kRowColour = 0xFF605040u;
constexpr uint32_t kFixedColour = 0xFF303848u;

BmSlgPlayer* ownPlayer() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    NetworkProcess* n = NetworkProcess::GetInstance();
    return slg ? slg->FindPlayerByMemberId(n ? n->GetMyMemberId() : 0) : nullptr;
}

// A member of the own side; before the battle has taken the army's members over into the
// side's list, the army's own.
BmMember* findOwnMember(int32_t member) {
    BmSlgPlayer* player = ownPlayer();
    BmMember* m = player ? player->GetMemberList().FindMemberById(member) : nullptr;
    if (!m && player)
        if (BmArmyInfo* army = BmGetArmyInfo())
            m = army->GetMemberList().FindMemberById(member);
    return m;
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

IfParts* SlgIfPlacement::makeRow(IfPartsFactory* factory, IfParts* list, int32_t id,
                                 int32_t value) {
    auto* group = dynamic_cast<IfPartsGroup*>(list);
    IfPartsDesc desc{int16_t(id), this, nullptr, nullptr, 0};
    IfParts* row = group ? factory->Create(5, desc) : nullptr;
    if (!row)
        return nullptr;
    row->SetUserValue(value);
    row->SetPosition(0.0f, kRowStep * float(group->GetEntryCount()), 0.0f);
    row->Attach(group, 0, 0);
    desc.id = -1;
    if (IfParts* plate = factory->Create(1, desc)) {
        plate->SetWidth(184.0f);
        plate->SetHeight(18.0f);
        plate->SetColour(kRowColour);
        plate->Attach(row, 0, 0);
        if (IfParts* name = factory->Create(3, desc)) {
            name->SetPosition(6.0f, 2.0f, 0.0f);
            name->Attach(plate, 0, 0);
        }
    }
    group->SetVisibleRows(group->GetEntryCount());
    return row;
}

namespace {

// The plate and name text of a row made by makeRow.
IfParts* rowPlate(IfParts* row) {
    IfNode* n = row && row->GetChildren().GetCount() > 0 ? row->GetChildren().GetAt(0) : nullptr;
    return n ? n->AsParts() : nullptr;
}

IfPartsTextBase* rowName(IfParts* row) {
    IfParts* plate = rowPlate(row);
    IfNode* n =
        plate && plate->GetChildren().GetCount() > 0 ? plate->GetChildren().GetAt(0) : nullptr;
    return n ? dynamic_cast<IfPartsTextBase*>(n->AsParts()) : nullptr;
}

// A row's name: the vehicle's name, or the character's (kind 0).
void showName(IfPartsTextBase* name, const BmMember* m) {
    if (!name || !m)
        return;
    const char* text = m->IsVehicle() ? m->Vehicle().GetName(2) : m->Char().GetName(0);
    name->SetText(text ? text : "");
}

}  // namespace

void SlgIfPlacement::buildUnitList(IfPartsFactory* factory) {
    // The members of the current squad; without one, or with an empty one, the own side's
    // members in list order.
    constexpr int32_t kMaxUnits = 20;
    int32_t ids[kMaxUnits];
    int32_t count = 0;
    const BmSquad* squad = BmGetCurrentSquad();
    for (int32_t i = 0; squad && i < squad->GetCount() && count < kMaxUnits; ++i)
        if (squad->GetMemberId(i) != -1)
            ids[count++] = squad->GetMemberId(i);
    if (count == 0)
        if (BmSlgPlayer* player = ownPlayer())
            for (int32_t i = 0; i < player->GetMemberList().GetCapacity() && count < kMaxUnits;
                 ++i) {
                const BmMember* m = player->GetMemberList().GetMember(i);
                if (m && m->IsInUse())
                    ids[count++] = m->GetMemberId();
            }
    IfParts* list = GetParts(kUnitList);
    int32_t made = 0;
    for (int32_t i = 0; list && i < count; ++i) {
        BmMember* m = findOwnMember(ids[i]);
        if (!m)
            continue;
        if (IfParts* row = makeRow(factory, list, kFirstUnitRow + made, ids[i])) {
            showName(rowName(row), m);
            ++made;
        }
    }
}

void SlgIfPlacement::showParts(bool shown) {
    IfParts* root = GetRoot();
    for (int32_t i = 0; root && i < root->GetChildren().GetCount(); ++i)
        if (IfNode* n = root->GetChildren().GetAt(i))
            if (IfParts* p = n->AsParts()) {
                if (shown)
                    p->ClearFlag(kIfClosed);
                else
                    p->SetFlag(kIfClosed);
            }
}

void SlgIfPlacement::buildPointList(IfPartsFactory* factory) {
    IfParts* list = GetParts(kPointList);
    const int32_t own = SlgIfGetOwnInfluence();
    int32_t made = 0;
    for (int32_t a = 0; list && a < SortieTable::kGroups; ++a)
        for (int32_t e = 0; e < SortieTable::groups[a].count; ++e)
            if (SortieTable::groups[a].entries[e].point->influence == own)
                makeRow(factory, list, kFirstPointRow + made++, e);
}

int SlgIfPlacement::rowPoint(int32_t row, int32_t* area, int32_t* entry) const {
    const int32_t own = SlgIfGetOwnInfluence();
    int32_t n = 0;
    for (int32_t a = 0; a < SortieTable::kGroups; ++a)
        for (int32_t e = 0; e < SortieTable::groups[a].count; ++e) {
            if (SortieTable::groups[a].entries[e].point->influence != own)
                continue;
            if (n++ == row) {
                *area = a;
                *entry = e;
                return 1;
            }
        }
    return 0;
}

void SlgIfPlacement::refresh() {
    auto* points = dynamic_cast<IfPartsGroup*>(GetParts(kPointList));
    for (int32_t r = 0; points && r < points->GetEntryCount(); ++r) {
        int32_t area = 0, entry = 0;
        IfParts* row = points->GetEntryPart(r);
        const SortieEntry* s =
            rowPoint(r, &area, &entry) ? SortieTable::GetEntry(area, entry) : nullptr;
        if (!s)
            continue;
        const BmPlacementPoint* p = s->point;
        const int32_t unit = p->fixedUnitId >= 0 ? p->fixedUnitId : p->unitId;
        IfPartsTextBase* name = rowName(row);
        if (name)
            name->SetText("");
        if (IfParts* plate = rowPlate(row))
            plate->SetColour(p->IsFixed() ? kFixedColour : kRowColour);
        if (unit >= 0)
            showName(name, findOwnMember(unit));
        else if (s->vehiclePoint && name)
            name->SetTextId(703020026u);
    }
    if (auto* counter = dynamic_cast<IfPartsNumber*>(GetParts(kCounter)))
        counter->SetValue(SortieTable::ownPlacedCount);
}

void SlgIfPlacement::focusList(int32_t index) {
    auto* list = dynamic_cast<IfPartsGroup*>(GetParts(index == 0 ? kUnitList : kPointList));
    if (!list)
        return;
    int32_t row = 0;
    if (index == 1) {
        for (int32_t r = 0; r < list->GetEntryCount(); ++r) {
            int32_t area = 0, entry = 0;
            if (rowPoint(r, &area, &entry) && area == focusArea_ && entry == focusEntry_)
                row = r;
        }
    }
    if (list->GetEntryCount() > 0)
        list->SetSelected(row);
    SetMain(list);
    MoveCursor(list, index == 0 ? 1 : 8);
    if (IfParts* other = GetParts(index == 0 ? 8 : 1))
        other->SetFlag(kIfHidden);
}

void SlgIfPlacement::SetupParts(IfPartsFactory* factory, SvSprite* const*, SvObject* const*) {
    if (auto* title = dynamic_cast<IfPartsTextBase*>(GetParts(kTitle)))
        title->SetText("Ｇ組小隊");
    buildUnitList(factory);
    buildPointList(factory);
    int32_t total = 0;
    for (const SortieGroup& g : SortieTable::groups)
        total += g.count;
    const int32_t limit = GetSortieLimit(SlgIfFindPlayerIndexByInfluence(SlgIfGetOwnInfluence()));
    if (auto* counter = dynamic_cast<IfPartsNumber*>(GetParts(kCounter)))
        counter->SetFormat(1, 0, total < limit ? total : limit, 132);
    refresh();
    SetMain(GetRoot());
    if (IfParts* cursor = GetParts(8))
        cursor->SetFlag(kIfHidden);
    showParts(false);  // shown while the screen is open over the briefing
}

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
            if (HasLayout())
                focusList(0);
        } else {
            interactive_ = 0;
            SetMain(GetRoot());
            showParts(false);
            toManager(26);
            toManager(110);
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
        case 7: {
            // A row of a list was decided: a unit to place, or the point to place it on.
            IfNode* parent = sender ? sender->GetParent() : nullptr;
            IfParts* list = parent ? parent->AsParts() : nullptr;
            if (!interactive_ || suspended_ || !list)
                return 1;
            if (list == GetParts(kUnitList)) {
                if (ChooseUnit(message->value.i))
                    focusList(1);
                return 1;
            }
            auto* points = dynamic_cast<IfPartsGroup*>(GetParts(kPointList));
            int32_t area = 0, entry = 0;
            if (points && list == points && rowPoint(points->GetSelected(), &area, &entry))
                PlaceOn(area, entry);
            return 1;
        }
        case 4:
            if (sender && sender == GetParts(kUnitList))
                MoveCursor(sender, 1);
            else if (sender && sender == GetParts(kPointList))
                MoveCursor(sender, 8);
            return 1;
        case 108:
            interactive_ = 1;
            suspended_ = 0;
            toManager(25);
            if (HasLayout()) {
                showParts(true);
                focusList(0);
            }
            return 1;
        case 109:
            suspended_ = message->value.i == 5 ? 1 : 0;
            return 1;
        case 114: {
            ++applied_;
            const auto* p = static_cast<const SlgIfCommandPacket*>(message->value.p);
            if (!HasLayout() || !p)
                return 1;
            if (p->subCommand == SlgIfCommandPacket::kStart ||
                p->subCommand == SlgIfCommandPacket::kTitle) {
                interactive_ = 0;
                SetMain(GetRoot());
                return 1;
            }
            refresh();
            if (p->influence == SlgIfGetOwnInfluence() &&
                p->subCommand != SlgIfCommandPacket::kRelease) {
                focusIndex_ = 0;
                focusList(0);
            }
            return 1;
        }
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
