/*
 * Decides whether an order may be used and on whom, spends its command points and carries it out
 * over packets. Select fills in the choice, and an accepting Answer pays, announces the order and
 * arms the step machine; Phase2Begin then sends one packet for each matching target once the
 * interface is idle, and clears the choice on a later call. Receive is the other end: the leader
 * rules on requests, and apply packets change the members. The two masks `usedOrders` and
 * `exclusion` carry the limits of a phase until ResetPhase clears them.
 */
#include "tarn/slg/map/SlgOrderManager.h"

#include <algorithm>
#include <cstring>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmOrderBits.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/BmUnitGroup.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgOrderManager* g_manager = nullptr;
const SlgOrderHooks* g_hooks = nullptr;
constexpr int32_t kMaxPoints = 20;

// Without the hook orders are not free. When they are, the use marks, exclusions, point checks and
// payment are all bypassed.
bool ordersFree() {
    return g_hooks && g_hooks->ordersFree && g_hooks->ordersFree();
}

// Null stands for a number outside 0..4, absent game information or a slot not in use, so callers
// test one pointer.
BmSlgPlayer* player(int32_t no) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* p = slg && no >= 0 && no < 5 ? slg->GetPlayerAt(no) : nullptr;
    return p && p->IsInUse() ? p : nullptr;
}

int32_t sideOf(int32_t influence) {
    const BmInfluenceInfo* i = BmGetInfluenceInfo(static_cast<int8_t>(influence));
    return i ? i->side : -1;
}

// An unknown side gives 0, which is neither of the relations 1 and 2 that the target flags ask
// for, so such a unit is not matched.
int32_t relation(int32_t sideA, int32_t sideB) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg || sideA < 0 || sideB < 0)
        return 0;
    return slg->battleInfo.GetSideRelation(static_cast<int8_t>(sideA), static_cast<int8_t>(sideB));
}

bool heldState(const BmMember* m) {
    for (int32_t s = 24; s <= 32; ++s)
        if (m->HasStatus(s))
            return true;
    return false;
}

// Empty weapon slots are passed over, so a member without weapons counts as fully loaded.
bool allLoaded(const BmMember* m) {
    for (int32_t slot = 0; slot < 5; ++slot)
        if (m->GetWeapon(slot) && m->GetWeaponCount(slot) < m->GetWeaponCountMax(slot))
            return false;
    return true;
}

// Effect types that need no unit.
bool unitless(int32_t type) {
    return type == 13 || type == 15 || (type >= 18 && type <= 20);
}

// The packet handler is a plain function pointer, so this forwards to the current manager and
// drops the packet when there is none.
void receive(SlgNetCmdHeader* packet) {
    if (g_manager)
        g_manager->Receive(packet);
}

}  // namespace

void SlgSetOrderHooks(const SlgOrderHooks* hooks) {
    g_hooks = hooks;
}

const SlgOrderHooks* SlgGetOrderHooks() {
    return g_hooks;
}

SlgOrderManager* SlgOrderManager::GetInstance() {
    return g_manager;
}

SlgOrderManager::SlgOrderManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SODM"));
    if (g_manager)
        YqPrintWarning("[WRR] multi create SlgOrderManager");
    g_manager = this;
    SlgSetOrderPacketHandler(&receive);
}

SlgOrderManager::~SlgOrderManager() {
    // A manager that was replaced must not remove the handler, since the newer one depends on it.
    if (g_manager == this) {
        g_manager = nullptr;
        SlgSetOrderPacketHandler(nullptr);
    }
}

void SlgOrderManager::Kill() {
    if (GetFlags() & kKilled)
        return;
    if (g_manager == this) {
        g_manager = nullptr;
        SlgSetOrderPacketHandler(nullptr);
    }
    KdUnit::Kill();
}

void SlgOrderManager::ClearSelection(bool notify) {
    orderNo = targetParam = targetParam2 = -1;
    // These fields are bytes: a -1 given to Select is stored as 255, the same value as here, and
    // Execute reads 255 in `influence` as no selection.
    influence = area = playerNo = 255;
    targetMember = -1;
    answer = 0;
    if (notify && g_hooks && g_hooks->maskDisplayFlags)
        g_hooks->maskDisplayFlags(0xffffffffu, 3);
}

void SlgOrderManager::ResetPhase() {
    usedOrders = 0;
    exclusion = 0;
    step = 0;
    // The selection is dropped without touching the display flags.
    ClearSelection(false);
}

void SlgOrderManager::Select(int32_t order, int32_t player, int32_t inf, int32_t a, int32_t member,
                             int32_t param, int32_t param2) {
    orderNo = order;
    playerNo = static_cast<uint8_t>(player);
    influence = static_cast<uint8_t>(inf);
    area = static_cast<uint8_t>(a);
    targetMember = member;
    targetParam = param;
    targetParam2 = param2;
}

int SlgOrderManager::CanUse(const BmOrderEntry* order, int32_t no) const {
    // -1 stands for the local player. Without the hook it stays -1 and finds no player, so only
    // free orders pass.
    if (no == -1)
        no = g_hooks && g_hooks->myPlayerNo ? g_hooks->myPlayerNo() : -1;
    // This answers before the order is looked at, so a caller must check the pointer itself, as
    // HasTarget does.
    if (ordersFree())
        return 1;
    if (!order || !order->IsValid() || (usedOrders & BmOrderBit(order->number)))
        return 0;
    const BmSlgPlayer* p = player(no);
    if (!p || p->commandPoints < order->cost)
        return 0;
    // One shared bit is enough to refuse: effect flags 0x6 against an exclusion of 0x4 give 0.
    return (static_cast<uint16_t>(order->effectFlags) & exclusion) == 0 ? 1 : 0;
}

// Bits 0x1 and 0x2 admit relations 2 and 1, and 0x4 and 0x8 admit characters and vehicles; one of
// each pair must fit. The higher bits are permissions: 0x10 for no hit points, 0x20 for a held
// state, 0x40 for full hit points, 0x80 for full ammunition. Flags 0x45 thus accept a character of
// relation 2 that has hit points, is in no held state and has a weapon below its maximum.
int SlgOrderManager::MatchesTarget(uint32_t flags, int32_t inf, const BmMember* m) {
    if (!m)
        return 0;
    const BmUnitGroup* group = BmGetInfluenceGroup(static_cast<int8_t>(m->GetInfluence()));
    const int32_t r = relation(sideOf(inf), group ? group->GetSide() : -1);
    if (!(((flags & 0x1) && r == 2) || ((flags & 0x2) && r == 1)))
        return 0;
    if (!(((flags & 0x4) && m->IsCharacter()) || ((flags & 0x8) && m->IsVehicle())))
        return 0;
    if (m->GetHp() <= 0 && !(flags & 0x10))
        return 0;
    if (heldState(m) && !(flags & 0x20))
        return 0;
    if (m->GetHp() == m->GetMaxHp() && !(flags & 0x40))
        return 0;
    return (flags & 0x80) || !allLoaded(m) ? 1 : 0;
}

int SlgOrderManager::HasTarget(int32_t no, int32_t inf, int32_t a, const BmMember* unit) const {
    if (no == -1 || inf == -1)
        return 0;
    const BmOrderEntry* order = BmGetOrder(no);
    if (!order || !order->IsValid() || !CanUse(order, -1))
        return 0;
    return targetExists(order, inf, a, unit);
}

int SlgOrderManager::targetExists(const BmOrderEntry* order, int32_t inf, int32_t a,
                                  const BmMember* unit) {
    const int32_t type = order->extraByte;
    // Types that need no unit succeed before the scope is considered, even with a null unit.
    if (unitless(type))
        return 1;
    const uint32_t flags = static_cast<uint16_t>(order->targetFlags);
    // Scope 1 searches both groups but only in battle area `a`, scope 2 searches them in any area,
    // and scope 0 tests just the given unit. Other scopes have no target.
    if (order->scope == 1 || order->scope == 2) {
        for (int8_t i = 0; i < 2; ++i) {
            const BmUnitGroup* g = BmGetInfluenceGroup(i);
            for (int32_t k = 0; g && k < g->GetCount(); ++k) {
                const BmMember* m = g->GetAt(k);
                if (order->scope == 1 && (!m || m->GetBattleAreaIndex() != a))
                    continue;
                if (MatchesTarget(flags, inf, m))
                    return 1;
            }
        }
        return 0;
    }
    return order->scope == 0 ? MatchesTarget(flags, inf, unit) : 0;
}

// Changes nothing: it only tells whether the order may go ahead, and Receive marks it afterwards.
// Command points are not looked at here; the asking side checks them in Execute. `value` is the
// battle area that a scope 1 order is limited to.
int SlgOrderManager::ExecuteOrder(int32_t no, int32_t side, const BmMember* target,
                                  int32_t value) const {
    const BmOrderEntry* order = no >= 0 ? BmGetOrder(no) : nullptr;
    if (!order || !order->IsValid())
        return 0;
    if (!ordersFree() && ((usedOrders & BmOrderBit(order->number)) ||
                          (static_cast<uint16_t>(order->effectFlags) & exclusion) != 0))
        return 0;
    // The target rules need an influence, so the side is turned into the first bound influence
    // that belongs to it.
    for (int8_t i = 0; i < 2; ++i) {
        const BmInfluenceInfo* info = BmGetInfluenceInfo(i);
        if (info && info->bound && info->side == side)
            return targetExists(order, i, value, target);
    }
    return 0;
}

void SlgOrderManager::MarkExecuted(int32_t no) {
    const BmOrderEntry* order = no >= 0 ? BmGetOrder(no) : nullptr;
    if (!order || !order->IsValid())
        return;
    MarkUsed(no);
    // Flags pile up over the phase, so a later order is refused if it shares a bit with one
    // already given.
    exclusion |= static_cast<uint16_t>(order->effectFlags);
}

void SlgOrderManager::MarkUsed(int32_t no) {
    if (no != -1)
        usedOrders |= BmOrderBit(no);
}

void SlgOrderManager::ClearUsed(int32_t no) {
    // Only the order's own bit is freed. `exclusion` is a union over several orders, from which
    // one order's share cannot be told apart.
    if (no != -1)
        usedOrders &= ~BmOrderBit(no);
}

void SlgOrderManager::PayCost(const BmOrderEntry* order, int32_t no) {
    BmSlgPlayer* p = player(no);
    if (ordersFree() || !order || !p)
        return;
    // The result is held within 0..20: 5 points less a cost of 3 leave 2, while a cost of 7 leaves
    // 0 and not -2. Refusing an order that is too dear is up to the caller.
    p->commandPoints =
        std::clamp(p->commandPoints - static_cast<int32_t>(order->cost), 0, kMaxPoints);
    if (g_hooks && g_hooks->notice)
        g_hooks->notice(31, 0);
}

// `value` goes out as the packet's player field for ids 3, 4 and 5 and is ignored for id 1. The
// cast to int8_t turns 255 into -1. Any other id sends nothing.
void SlgOrderManager::sendOrderPacket(uint8_t id, int32_t order, int32_t value, int32_t member) {
    if (id == 4) {
        SlgNetCmdOrderApply p;
        p.Init();
        p.order = order;
        p.player = static_cast<int8_t>(value);
        p.memberId = member;
        NetworkSendPacket(&p.header);
    } else if (id == 1) {
        SlgNetCmdOrderCancel p;
        p.Init();
        p.order = order;
        NetworkSendPacket(&p.header);
    } else if (id == 3) {
        SlgNetCmdOrderExecuted p;
        p.Init();
        p.order = order;
        p.player = static_cast<int8_t>(value);
        NetworkSendPacket(&p.header);
    } else if (id == 5) {
        SlgNetCmdOrderNotify p;
        p.Init();
        p.order = order;
        p.player = static_cast<int8_t>(value);
        NetworkSendPacket(&p.header);
    }
}

void SlgOrderManager::Answer(int32_t a) {
    answer = a;
    // Only 2 sets the order going; other answers are just stored.
    if (a != 2)
        return;
    if (Execute(true)) {
        // Phase2Begin sets this flag when it finishes, so it has to be cleared for the target step
        // to run.
        ClearFlags(kSkipPhase2);
        step = 1;
        return;
    }
    // The leader marked the order when it accepted, so the cancel lets it free the order again. It
    // must go out before ClearSelection resets `orderNo`.
    sendOrderPacket(1, orderNo, 0, -1);
    step = 0;
    ClearSelection(true);
}

// Runs in two halves. With `send` it pays, marks and announces the order; without, it sends the
// packets for the targets. Answer calls the first half and Phase2Begin the second, and both need
// the selection intact.
int SlgOrderManager::Execute(bool send) {
    if (orderNo == -1 || influence == 255 || targetParam == -1)
        return 0;
    const BmOrderEntry* order = BmGetOrder(orderNo);
    BmSlgPlayer* p = player(playerNo);
    if (!order || !order->IsValid() || !p)
        return 0;
    if (send) {
        // Tested before paying, because PayCost would clamp a shortfall to 0 instead of refusing.
        if (!ordersFree() && p->commandPoints - order->cost < 0)
            return 0;
        PayCost(order, playerNo);
        MarkExecuted(orderNo);
        const int32_t me = g_hooks && g_hooks->myPlayerNo ? g_hooks->myPlayerNo() : playerNo;
        sendOrderPacket(3, orderNo, me, -1);
        if (g_hooks && g_hooks->showOrder)
            g_hooks->showOrder(orderNo, targetParam, targetParam2);
        return 1;
    }
    if (order->scope > 2)
        return 0;
    const uint32_t flags = static_cast<uint16_t>(order->targetFlags);
    if (order->scope == 1 || order->scope == 2) {
        // Without a character or vehicle bit MatchesTarget turns down every member, so the search
        // is left out.
        if (flags & 0xC)
            for (int8_t i = 0; i < 2; ++i) {
                const BmInfluenceInfo* info = BmGetInfluenceInfo(i);
                // The relation is the same for a whole group, so an unsuitable group is skipped
                // before its members are walked.
                const int32_t r = relation(sideOf(influence), info ? info->side : -1);
                if (!info || !(((flags & 0x1) && r == 2) || ((flags & 0x2) && r == 1)))
                    continue;
                const BmUnitGroup* g = BmGetInfluenceGroup(i);
                for (int32_t k = 0; g && k < g->GetCount(); ++k) {
                    BmMember* m = g->GetAt(k);
                    if (!m || (order->scope == 1 && m->GetBattleAreaIndex() != area))
                        continue;
                    if (MatchesTarget(flags, influence, m))
                        sendOrderPacket(4, orderNo, playerNo, m->GetMemberId());
                }
            }
    } else {
        // A single target is looked up in the ordering player's own member list, not in the
        // influence groups.
        const BmMember* m = p->GetMemberList().FindMemberById(targetMember);
        if (m && MatchesTarget(flags, influence, m))
            sendOrderPacket(4, orderNo, playerNo, targetMember);
    }
    // Post effects after the targets.
    const int32_t type = order->extraByte;
    // Scope 1 confines the command to the selected area; any other scope passes 255 in its place.
    if (type == 13 && g_hooks && g_hooks->areaCommand)
        g_hooks->areaCommand(influence, order->scope == 1 ? area : 255);
    // Sent even when no member matched.
    sendOrderPacket(5, orderNo, area, -1);
    return 1;
}

void SlgOrderManager::effectOn(const BmOrderEntry* order, BmMember* m) {
    const int32_t type = order->extraByte;
    int32_t value = 0;
    bool hasValue = false;
    switch (type) {
        case 0:
        case 2:
        case 16:
        case 18:
            // Type 16 fills up only a member at zero hit points.
            if (type == 16 && m->GetHp() != 0)
                break;
            value = m->GetMaxHp();
            hasValue = true;
            break;
        default:
            break;
    }
    if (!hasValue && order->bonusIndex == 6 && order->bonusValue != 0) {
        value = order->bonusValue;
        hasValue = true;
    }
    // The listed types set the hit points outright, while a bonus on any other type is added: 120
    // points and a bonus of 50 ask ClampHp for 170.
    if (hasValue)
        m->ClampHp(type == 0 || type == 2 || type == 16 || type == 18 ? value : m->GetHp() + value);
}

void SlgOrderManager::ApplyToMember(const BmOrderEntry* order, BmMember* m) {
    if (!order || !m)
        return;
    m->ApplyOrderEffect(order);
    if (order->extraByte == 5) {
        // A nonzero result from the hook means the cure is done. Otherwise the durations of states
        // 0..8 and 19..23 are cleared, and 9..18 are left running.
        if (!(g_hooks && g_hooks->cureUnit && g_hooks->cureUnit(m)))
            for (int32_t s = 0; s <= 23; ++s)
                if (s < 9 || s > 18)
                    m->SetEffectDuration(s, 0);
    }
    effectOn(order, m);
    static const int32_t kCodes[] = {11, 12, 13, 14, 15, 16};
    const int32_t kind = order->icon;
    // Icons 0..5 give codes 11..16, so icon 3 gives 14. Icon 9 shares code 12 with icon 1, and
    // other icons give no notice.
    const int32_t code = kind == 9 ? 12 : (kind >= 0 && kind <= 5 ? kCodes[kind] : -1);
    if (code >= 0 && g_hooks && g_hooks->notice)
        g_hooks->notice(82, code);
}

void SlgOrderManager::Phase2Begin() {
    if (step == 1) {
        // The targets wait until the interface is idle, and the selection is kept meanwhile.
        if (g_hooks && g_hooks->interfaceBusy && g_hooks->interfaceBusy())
            return;
        Execute(false);
        // The step advances whatever Execute returns, so a failed order is not tried again.
        step = 2;
        return;
    }
    if (step == 2) {
        step = 0;
        ClearSelection(true);
        SetFlags(kSkipPhase2);
    }
}

void SlgOrderManager::Receive(SlgNetCmdHeader* packet) {
    if (!packet || packet->category != 12)
        return;
    // Without a network process this side acts as the leader with member id 0, so requests are
    // still ruled on.
    NetworkProcess* n = NetworkProcess::GetInstance();
    if (packet->id == 0) {
        // The leader answers the member the request names (not the packet's sender byte).
        SlgNetCmdOrderRequest p;
        // The header must be the start of a whole packet of this id, as the copy reads its full
        // size. The same holds for the copies below.
        std::memcpy(&p, packet, sizeof p);
        if ((n && !n->IsLeader()) || p.requestingMember < 0 || p.requestingMember > 3)
            return;
        // The single target: the member of the requesting player (an active entry).
        const BmMember* target = nullptr;
        if (p.targetMember != -1 && p.player != 255)
            if (BmSlgPlayer* owner = player(p.player))
                target = owner->GetMemberList().FindMemberById(p.targetMember);
        SlgNetCmdOrderReply reply;
        reply.Init()->order = p.order;
        reply.requestingMember = p.requestingMember;
        reply.result = SlgNetCmdOrderReply::kRefused;
        if (ExecuteOrder(p.order, p.side, target, p.value)) {
            // Marked at once, so a second request for the same order is refused unless orders are
            // free.
            MarkExecuted(p.order);
            reply.result = SlgNetCmdOrderReply::kExecuted;
        }
        NetworkSendPacketToMember(&reply.header, p.requestingMember);
        return;
    }
    if (packet->id == 1) {
        // A refused order is free again this phase (the leader keeps the count).
        SlgNetCmdOrderCancel p;
        std::memcpy(&p, packet, sizeof p);
        if (n && !n->IsLeader())
            return;
        ClearUsed(p.order);
        // The selection here is dropped too if it is for the cancelled order.
        if (orderNo == p.order)
            ClearSelection(true);
        return;
    }
    if (packet->id == 2) {
        // The leader's answer to this member's request for the selected order.
        SlgNetCmdOrderReply p;
        std::memcpy(&p, packet, sizeof p);
        // The order number must still match, so a late reply to a choice since changed or cleared
        // is ignored.
        if (p.requestingMember == (n ? n->GetMyMemberId() : 0) && p.order == orderNo)
            Answer(p.result);
        return;
    }
    if (packet->id == 3) {
        // Another player's order is given: it is used up this phase here too, with the orders
        // it excludes.
        SlgNetCmdOrderExecuted p;
        std::memcpy(&p, packet, sizeof p);
        const BmOrderEntry* order = BmGetOrder(p.order);
        const int32_t me = g_hooks && g_hooks->myPlayerNo ? g_hooks->myPlayerNo() : -1;
        // The local player's own order was already marked in Execute, so its announcement is
        // passed over.
        if (!order || !order->IsValid() || p.player == me)
            return;
        MarkExecuted(p.order);
        return;
    }
    if (packet->id == 5) {
        // The notice that an order was applied; nothing here keeps it.
        SlgNetCmdOrderNotify p;
        std::memcpy(&p, packet, sizeof p);
        static bool logged = false;
        if (!logged) {
            logged = true;
            YqPrintWarning("[SLG][Order] Order %d applied: the notice is not kept.",
                           static_cast<int>(p.order));
        }
        return;
    }
    if (packet->id == 4) {
        SlgNetCmdOrderApply p;
        std::memcpy(&p, packet, sizeof p);
        const BmOrderEntry* order = p.IsValid() ? BmGetOrder(p.order) : nullptr;
        BmSlgPlayer* owner = player(p.player);
        if (!order || !order->IsValid())
            return;
        BmMember* m = nullptr;
        // Both influence groups are searched first, and the sending player's list is the fallback.
        // If neither has the member, ApplyToMember returns on the null pointer.
        for (int8_t i = 0; i < 2 && !m; ++i)
            if (BmUnitGroup* g = BmGetInfluenceGroup(i))
                m = g->Find(p.memberId);
        if (!m && owner)
            m = owner->GetMemberList().FindMemberById(p.memberId);
        ApplyToMember(order, m);
    }
}
