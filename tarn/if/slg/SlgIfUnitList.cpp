/*
 * Fills a fixed array of entries from one of four sources and moves a cursor over it with an
 * eight-row window. Fill rebuilds the array from zero and resets cursor and window, so an index
 * does not outlive it; choices therefore leave as ids through report. Message 1 brings the pad
 * state to HandlePad, and message 69 brings the selection that refusalOf and vehiclesRefused test.
 * The greyed flag is set while filling, but whether an entry may be taken is judged again by
 * refusalOf at the moment of decision.
 */
#include "tarn/if/slg/SlgIfUnitList.h"

#include <algorithm>
#include <cstring>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitDeploy.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kStrongholdKind = 4;
constexpr int32_t kLayout = 7;
constexpr int32_t kListPart = 0;
constexpr int32_t kCursorPart = 1;
constexpr int32_t kTabPart = 2;
constexpr int32_t kRowPart = 6;
constexpr int32_t kDetailScreen = 50;
constexpr float kRefresh = 4.0f;
constexpr int32_t kReserveState = 2;

// Reads bits 24 to 27 of a unit id: 0x02000005 gives 2. The mask also drops the sign bits of a
// negative id, so -1 gives 15.
int32_t influenceOf(int32_t unitId) {
    return (unitId >> 24) & 0xF;
}

// Null without game information, so callers test the result before they use it.
BmSlgPlayer* localPlayer() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->GetPlayer(int8_t(SlgGetMyPlayerNo())) : nullptr;
}

constexpr uint32_t kExtraMemberFlag = 0x20000;
constexpr int32_t kPlayerEntries = 4;

}  // namespace

SlgIfUnitList::SlgIfUnitList(SlgInterfaceManager* manager, int32_t screenId)
    : SlgIfScreen(manager, screenId, screenId - 22) {
    // The parts must exist before the first Fill, which ends by placing the cursor mark on one of
    // the rows made here.
    build();
    // The variant is the screen id less 22, so screen 23 starts with the reserve (3) and screens
    // 22 and 24 with list 0.
    Fill(GetVariant() == 1 ? 3 : 0);
    // The tab of the list shown is selected; screens 23 and 24 hide the others.
    for (int32_t t = 0; t < 4; ++t)
        if (IfParts* tab = GetParts(kTabPart + t)) {
            tab->SetState(t == listType_ ? 4 : 0);
            if (GetVariant() != 0 && t != listType_)
                tab->SetFlag(kIfNoDraw);
        }
    if (IfParts* root = GetRoot())
        root->SetTimer(true, kRefresh);
    announce();
    // Message 25 is paired with message 26, which both close and the cancel branch of HandlePad
    // send; a new way out of the list must send it too.
    IfMessage exclusive(25);
    sendOwner(&exclusive);
    if (IfParts* root = GetRoot())
        SetMain(root);  // the pad reaches the list through its root
    IfPlaySe(7);
}

// Writes two parallel arrays, the member and the slot of the player who holds it. Both must have
// room for kMaxEntries, the limit that the inner loop keeps across the players together.
int32_t SlgIfUnitList::collectExtras(const BmMember** out, int32_t* owners) const {
    int32_t n = 0;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const int32_t side = SlgGetMySide();
    for (int32_t i = 0; slg && i < kPlayerEntries; ++i) {
        BmSlgPlayer* p = slg->GetPlayerEntry(i);
        if (!p || !p->IsInUse() || p->GetSide() != side)
            continue;
        const BmMemberList& list = p->GetMemberList();
        for (int32_t k = 0; k < list.GetCapacity() && n < kMaxEntries; ++k) {
            const BmMember* m = list.GetMember(k);
            if (m && m->IsInUse() && (m->GetSaveStatus() & kExtraMemberFlag)) {
                out[n] = m;
                owners[n++] = p->slot;
            }
        }
    }
    return n;
}

// Builds an entry without a unit: unitId stays -1 and the operator equals the owner. Greying
// follows the same limits as refusalOf, so a change to one of them usually belongs in both.
bool SlgIfUnitList::addMember(const BmMember* m, int32_t owner, int32_t type, uint32_t flags) {
    Entry e;
    e.owner = owner;
    e.operatorNo = owner;
    e.memberId = m->GetMemberId();
    e.cost = SlgIfGetMemberCost(m);
    e.flags = flags;
    e.vehicle = m->IsVehicle();
    const BmSlgPlayer* me = localPlayer();
    // A cost equal to the points is still affordable: with 5 points a cost of 5 stays normal and 6
    // is greyed. Without a local player the entry is greyed as well.
    if (type == 3 && (!me || me->commandPoints < e.cost))
        e.flags |= kFlagGreyed;
    if (e.vehicle && vehiclesRefused())
        e.flags |= kFlagGreyed;
    if ((type == 0 || type == 3) && owner != SlgGetMyPlayerNo())
        e.flags |= kFlagGreyed;
    return add(e);
}

bool SlgIfUnitList::add(const Entry& e) {
    // The list holds 128 entries: the rest is not listed.
    if (count_ >= kMaxEntries)
        return false;
    entries_[count_] = e;
    entries_[count_].number = count_;
    ++count_;
    return true;
}

// Types 0 and 1 list units, 2 strongholds and 3 the local reserve. The cursor returns to a wanted
// entry only while restoreUnit_ or restoreObject_ is set, which message 69 does just around its
// own call.
void SlgIfUnitList::Fill(int32_t type) {
    count_ = 0;
    listType_ = type;
    const int32_t me = SlgGetMyPlayerNo();
    const int32_t active = BmGetActiveBattlePhase();
    const BmMember* extras[kMaxEntries];
    int32_t extraOwners[kMaxEntries];
    // Gathered up front, but appended at the end only if a vehicle was listed or the variant is 2.
    // Strongholds have no members, so type 2 skips the search.
    const int32_t extraCount = type == 2 ? 0 : collectExtras(extras, extraOwners);
    bool vehicleListed = false;
    if (type == 0 || type == 1) {
        SlgUnitSystem* units = SlgUnitSystem::GetInstance();
        // In screen 24 the walk over the units is skipped, so its list 0 consists of the extra
        // members alone.
        const bool none = type == 0 && GetVariant() == 2;
        for (int32_t i = 0; units && !none && i < units->GetCount(); ++i) {
            SlgUnit* u = units->GetUnit(i);
            // The unequal sign works as an exclusive or. With active phase 1, a unit whose id
            // holds 1 is kept for type 0 and skipped for type 1; a unit holding 2 is treated the
            // other way round.
            if (!u || (influenceOf(u->GetUnitId()) == active) != (type == 0))
                continue;
            // Units of the other sides only once side 0 has discovered them.
            if (u->GetSide() != 0 && !SlgScoutIsUnitDiscovered(u->GetUnitId(), 0))
                continue;
            Entry e;
            e.unitId = u->GetUnitId();
            e.owner = u->GetOwnerPlayerNo();
            e.operatorNo = u->GetOperatorPlayerNo();
            e.memberId = u->member ? u->member->GetMemberId() : -1;
            e.vehicle = u->member && u->member->IsVehicle();
            e.cost = u->GetCommandCost();
            if (type == 0 && e.owner != me)
                e.flags |= kFlagGreyed;
            vehicleListed |= u->member && u->member->IsVehicle();
            if (!add(e))
                break;
        }
    } else if (type == 2) {
        SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
        // The walk hands the previous object back to get the next one, starting from null; without
        // a map server it does not start.
        for (SlgMapDataObject* o = maps ? maps->GetNextObject(nullptr, -1, kStrongholdKind, false)
                                        : nullptr;
             o; o = maps->GetNextObject(o, -1, kStrongholdKind, false)) {
            Entry e;
            e.instanceId = o->instanceId;
            const uint8_t* payload = o->GetPayload();
            // The id is read from bytes 4 to 7, so the payload must hold at least 8; a shorter one
            // leaves the id at 0. Copying the bytes avoids an unaligned read.
            if (payload && o->GetPayloadSize() >= 8)
                std::memcpy(&e.strongholdId, payload + 4, 4);
            if (!add(e))
                break;
        }
        // By the records' stronghold ids, ascending, then numbered anew.
        std::stable_sort(entries_, entries_ + count_, [](const Entry& a, const Entry& b) {
            // The sort is stable, so entries with the same id, also those left at 0, keep the
            // order in which the map server gave them.
            return a.strongholdId < b.strongholdId;
        });
        for (int32_t i = 0; i < count_; ++i)
            entries_[i].number = i;
    } else if (type == 3) {
        BmSlgPlayer* p = localPlayer();
        const BmMemberList* list = p ? &p->GetMemberList() : nullptr;
        for (int32_t i = 0; list && i < list->GetCapacity(); ++i) {
            const BmMember* m = list->GetMember(i);
            // Members outside the reserve state are passed over, and a reserve vehicle is listed
            // only when SlgIsLeader holds.
            if (!m || m->GetState() != kReserveState || (m->IsVehicle() && !SlgIsLeader()))
                continue;
            vehicleListed |= m->IsVehicle();
            if (!addMember(m, me, type, 0))
                break;
        }
    }
    // The extra members follow a listed vehicle, and always in screen 24.
    if (vehicleListed || GetVariant() == 2)
        for (int32_t i = 0; i < extraCount; ++i)
            if (!addMember(extras[i], extraOwners[i], type, kFlagExtra))
                break;
    // With -1 as cursor GetEntry returns null, which is how the pad code and the detail screen
    // recognise an empty list.
    cursor_ = count_ > 0 ? 0 : -1;
    top_ = 0;
    if (restoreUnit_ != -1 || restoreObject_ != 0) {
        for (int32_t i = 0; i < count_; ++i) {
            // A wanted unit takes precedence: the object is compared only when no unit is asked
            // for.
            const bool hit = restoreUnit_ != -1 ? entries_[i].unitId == restoreUnit_
                                                : entries_[i].instanceId == restoreObject_;
            if (!hit)
                continue;
            cursor_ = i;
            // Below the first page the entry becomes the last visible row.
            if (i >= kVisibleRows)
                top_ = i - kVisibleRows + 1;
            break;
        }
    }
    // The mark follows the new cursor (hidden for an empty list).
    placeMark();
}

// Reads selectObject_, which is 0 during the constructor's Fill. Message 69 stores the object
// before it fills again, and from then on vehicles can be greyed.
bool SlgIfUnitList::vehiclesRefused() const {
    if (GetVariant() != 1 || selectObject_ == 0)
        return false;
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    return maps && SlgIfStrongholdHasFlag(maps->FindObject(selectObject_, false));
}

// Returns the text id of the first rule that fails, or 0. The order decides which reason the
// player sees: owner, vehicle, points, then the place. In screen 22 the owner is tested for list 0
// alone, so strongholds, whose owner stays -1, are not refused by it.
uint32_t SlgIfUnitList::refusalOf(const Entry& e) const {
    const int32_t variant = GetVariant();
    if ((variant == 1 || variant == 2 || listType_ == 0) && e.owner != SlgGetMyPlayerNo())
        return 703030047u;
    if (e.vehicle && vehiclesRefused())
        return 703030054u;
    if (variant == 1) {
        const BmSlgPlayer* p = localPlayer();
        if (!p || p->commandPoints < e.cost)
            return 703030048u;
    }
    if (variant == 1 || variant == 2) {
        // The starting value 1 matches none of the refusing answers, so the place is no obstacle
        // when neither an area nor an object is selected. With both, the area is the one tested.
        int32_t check = 1;
        if (selectArea_ != -1)
            check = SlgCanDeployToArea(SlgGetMyPlayerNo(), selectArea_);
        else if (selectObject_ != 0)
            check = SlgCanDeployToObject(SlgGetMyPlayerNo(), selectObject_);
        if (check == 3)
            return 703030050u;
        if (check == 4 || check == 5)
            return 703030051u;
    }
    return 0;
}

void SlgIfUnitList::build() {
    KdMlxResource* model = SlgIfBattleModel();
    KdContainerChunk* layout = model ? model->GetChunkContainer(kLayout) : nullptr;
    if (!GetRoot() || !layout || !layout->GetBody())
        return;
    // The two arrays run in parallel: a sprite and its texture must keep the same index.
    SvSprite* sprites[2] = {SlgIfModelSprite(7), SlgIfModelSprite(1)};
    SvObject* textures[2] = {SlgIfModelSpriteTexture(7), SlgIfModelSpriteTexture(1)};
    IfPartsFactoryEx factory;
    BuildFromLayout(&factory, layout->GetBody(), layout->GetBodySize(), sprites, textures, 2);
    // One copy of the row template per visible row (ids 10, 20, ...), in the list.
    if (IfParts* row = GetParts(kRowPart)) {
        auto* list = dynamic_cast<IfPartsScrollList*>(GetParts(kListPart));
        for (int32_t r = 0; r < kVisibleRows; ++r) {
            // The number passed is an offset to the template's id 6: the first copy gets 4 and
            // becomes 10, the eighth gets 74 and becomes 80. placeMark finds the rows by these
            // ids.
            IfParts* copy = row->Clone(int16_t(10 * (r + 1) - kRowPart));
            if (!copy)
                break;
            copy->ClearFlag(kIfNoDraw);
            if (list)
                list->AddEntry(copy);
            else if (row->GetParent())
                copy->Attach(row->GetParent(), 0, 0);
            else
                copy->Attach(GetRoot(), 0, 0);
        }
        row->SetFlag(kIfNoDraw);
    }
    if (IfParts* mark = GetParts(kCursorPart))
        mark->SetFlag(kIfLoopState0 | kIfLoopState4);
}

void SlgIfUnitList::switchTab(int32_t step) {
    if (GetVariant() != 0)
        return;
    IfPlaySe(3);
    // Adding 4 keeps the left side of the remainder from going negative: from tab 0 a step of -1
    // gives 3, and from tab 3 a step of 1 gives 0.
    const int32_t next = (listType_ + step + 4) % 4;
    if (IfParts* tab = GetParts(kTabPart + listType_)) {
        tab->SetState(0);
        tab->SetFlag(kIfPlaying);
    }
    if (IfParts* tab = GetParts(kTabPart + next)) {
        tab->SetState(4);
        tab->SetFlag(kIfPlaying);
    }
    // Fill overwrites listType_, so the old tab had to be reset above. sendDetail follows because
    // an open detail screen must show the new cursor's member, or close if there is none.
    Fill(next);
    sendDetail();
}

// A unit found on the field answers with its own member, even if that is null. Otherwise the
// owner's member list is searched by id. A stronghold has neither unit nor owner and gives null.
BmMember* SlgIfUnitList::memberOf(const Entry& e) const {
    if (SlgUnit* u = e.unitId != -1 ? SlgFindUnit(e.unitId) : nullptr)
        return u->member;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* p = slg && e.owner >= 0 ? slg->GetPlayer(int8_t(e.owner)) : nullptr;
    return p && e.memberId != -1 ? p->GetMemberList().FindMemberById(e.memberId) : nullptr;
}

void SlgIfUnitList::closeDetail() {
    if (!detail_)
        return;
    // Cleared before the message goes out, so a further call does nothing.
    detail_ = 0;
    IfMessage m(16);
    m.arg = kDetailScreen;
    m.value.i = kDetailScreen;
    if (SlgInterfaceManager* manager = SlgInterfaceManager::GetInstance())
        manager->OnMessage(nullptr, &m);
}

void SlgIfUnitList::sendDetail() {
    if (!detail_)
        return;
    const Entry* e = GetEntry(cursor_);
    BmMember* m = e ? memberOf(*e) : nullptr;
    if (!m) {
        closeDetail();
        return;
    }
    // The member itself goes with the message: a battle member need not be the army's.
    IfMessage subject(118);
    subject.arg = kDetailScreen;
    // The manager delivers message 118 to screen 50 and then to the screen named in value2, here
    // this list.
    subject.value2.i = GetScreenId();
    subject.words[4].i = GetScreenId();
    subject.words[12].i = -1;
    subject.words[13].p = m;
    sendOwner(&subject);
}

void SlgIfUnitList::openDetail() {
    const Entry* e = GetEntry(cursor_);
    if (detail_ || listType_ == 2 || !e)
        return;
    IfMessage open(14);
    open.arg = kDetailScreen;
    open.value.i = kDetailScreen;
    sendOwner(&open);
    // Must be set before sendDetail, which returns at once while detail_ is 0.
    detail_ = kDetailScreen;
    sendDetail();
}

void SlgIfUnitList::placeMark() {
    IfParts* mark = GetParts(kCursorPart);
    if (!mark)
        return;
    // Row ids count from the top of the window: cursor 10 with top 3 gives 10 * 8 = 80, the last
    // row. Without a cursor or a row the mark is hidden.
    IfParts* row = cursor_ >= 0 ? GetParts(10 * (cursor_ - top_ + 1)) : nullptr;
    if (!row) {
        mark->SetFlag(kIfNoDraw);
        return;
    }
    // The mark takes over the row's x and y but keeps its own z.
    mark->SetPosition(row->GetPosition().x, row->GetPosition().y, mark->GetPosition().z);
    mark->ClearFlag(kIfNoDraw);
}

void SlgIfUnitList::report(int32_t id, int32_t value, const Entry* e) {
    IfMessage m(id);
    m.value.i = value;
    m.words[0].i = e ? e->unitId : -1;
    m.words[1].i = e ? e->instanceId : 0;
    m.words[4].i = e ? e->memberId : -1;
    // Owner in the low byte, operator in the next: owner 1 and operator 2 give 0x0201. An entry
    // with both at -1 gives 0xFFFF, the same as no entry.
    m.words[5].i = e ? int32_t(uint8_t(e->owner)) | (int32_t(uint8_t(e->operatorNo)) << 8) : 0xFFFF;
    sendOwner(&m);
}

void SlgIfUnitList::close() {
    // The detail screen goes first, then the hold taken with message 25, and the list's own close
    // request comes last.
    closeDetail();
    IfMessage release(26);
    sendOwner(&release);
    IfMessage m(16);
    m.arg = GetScreenId();
    sendOwner(&m);
}

// Stops at both ends without wrapping. A move that changes nothing returns early, with no sound
// and no report.
void SlgIfUnitList::moveCursor(int32_t to) {
    if (count_ <= 0)
        return;
    to = std::clamp(to, 0, count_ - 1);
    if (to == cursor_)
        return;
    cursor_ = to;
    if (cursor_ < top_)
        top_ = cursor_;
    // Scrolls just far enough to keep the cursor in view: cursor 8 with top 0 gives top 1, so rows
    // 1 to 8 show.
    if (cursor_ >= top_ + kVisibleRows)
        top_ = cursor_ - kVisibleRows + 1;
    IfPlaySe(3);
    placeMark();
    sendDetail();
    report(71, 0, GetEntry(cursor_));
}

// Handles one action a call, in the order of the tests, and returns 1 when it used the input. Tabs
// and cursor read the repeating buttons; the other actions need a fresh press.
int SlgIfUnitList::HandlePad(uint32_t pressed, uint32_t repeat) {
    if (GetVariant() == 0 && (repeat & (kPadTabBack | kPadTabNext))) {
        switchTab((repeat & kPadTabBack) ? -1 : 1);
        return 1;
    }
    if (pressed & kPadCancel) {
        // The first cancel closes just the detail screen; the list goes with the next one.
        if (detail_) {
            closeDetail();
            return 1;
        }
        IfPlaySe(8);
        IfMessage release(26);
        sendOwner(&release);
        // Value 4 without an entry reports a cancel, while a choice carries 3. It is sent before
        // message 16 asks to close this list.
        report(70, 4, nullptr);
        IfMessage m(16);
        m.arg = GetScreenId();
        sendOwner(&m);
        return 1;
    }
    const Entry* e = GetEntry(cursor_);
    if (pressed & kPadInfo) {
        openDetail();
        return 1;
    }
    if ((pressed & kPadPick) && GetVariant() == 0 && e) {
        // This button hands the entry on with message 72 and does not ask refusalOf.
        report(72, 3, e);
        close();
        return 1;
    }
    if (pressed & kPadDecide) {
        if (!e)
            return 1;  // an empty list: nothing to take
        // Stored even when it is 0, so an accepted choice wipes the previous refusal.
        refusal_ = refusalOf(*e);
        if (refusal_) {
            IfShowMessageWindowById(refusal_, 1, 3, 0, 0, GetScreenId(), 0, 0, 0.0f);
            return 1;
        }
        report(70, 3, e);
        close();
        return 1;
    }
    if (repeat & kPadUp) {
        moveCursor(cursor_ - 1);
        return 1;
    }
    if (repeat & kPadDown) {
        moveCursor(cursor_ + 1);
        return 1;
    }
    return 0;
}

int SlgIfUnitList::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 0:
            return 0;
        case 1: {
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            return pad ? HandlePad(pad->GetPressed(), pad->GetRepeat()) : 0;
        }
        case 3:
            if (sender && sender == GetRoot()) {
                // Units found on the field since the fill lose the not-found mark.
                for (int32_t i = 0; i < count_; ++i)
                    if (entries_[i].unitId != -1 && SlgFindUnit(entries_[i].unitId))
                        entries_[i].flags &= ~kFlagNotFound;
                sender->SetTimer(true, kRefresh);
            }
            return 1;
        case 119:
        case 120:
            // Messages 119 and 120 hide and show the mark. Without a cursor nothing changes, so
            // 120 cannot bring up a mark over an empty list.
            if (IfParts* mark = GetParts(kCursorPart); mark && cursor_ >= 0) {
                if (message->id == 119)
                    mark->SetFlag(kIfNoDraw);
                else
                    mark->ClearFlag(kIfNoDraw);
            }
            return 1;
        case 69: {
            // The same two words serve as the place to deploy to and as the entry to restore.
            // Reserve entries keep unitId -1 and instanceId 0, so in screen 23 the restore finds
            // nothing and the cursor stays at the top.
            selectArea_ = message->words[0].i;
            selectObject_ = message->words[1].i;
            restoreUnit_ = message->words[0].i;
            restoreObject_ = message->words[1].i;
            if (GetVariant() == 0) {
                if (restoreUnit_ == -1 && restoreObject_ != 0) {
                    Fill(2);
                } else {
                    SlgUnit* u = restoreUnit_ != -1 ? SlgFindUnit(restoreUnit_) : nullptr;
                    const BmSlgPlayer* me = localPlayer();
                    // A unit of the local player's influence opens tab 0. An unknown unit, or a
                    // message with neither unit nor object, opens tab 1.
                    const bool own = u && me && u->GetInfluenceEntry() == me->influence;
                    Fill(own ? 0 : 1);
                }
            } else if (GetVariant() == 1) {
                Fill(3);
            }
            // Cleared so that a later tab switch starts at the first entry instead of searching
            // for this one again.
            restoreUnit_ = -1;
            restoreObject_ = 0;
            return 1;
        }
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
