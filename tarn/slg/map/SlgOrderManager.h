#pragma once
// The order manager (tag "SODM"): the commander's orders of a battle. A player picks an order,
// a target and (for area orders) a battle area; the manager checks it can be used this phase
// (unused, affordable, not excluded by an order given earlier, with a target), takes the cost
// and applies the order's effect to every matching member. Each step travels as a category 12
// packet, so every machine applies the order; offline the packet comes straight back.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class BmMember;
struct BmOrderEntry;
struct SlgNetCmdHeader;

// What the orders ask of the battle interface and the AI (installed by them; without them the
// display calls do nothing and the interface is never busy).
struct SlgOrderHooks {
    void (*maskDisplayFlags)(uint32_t keep, uint32_t set);
    void (*notice)(int32_t notice, int32_t value);
    void (*showOrder)(int32_t order, int32_t targetParam, int32_t targetParam2);
    int (*interfaceBusy)();
    void (*areaCommand)(int32_t influence, int32_t area);
    // Whether the battle debug menu makes orders free.
    int (*ordersFree)();
    // The local player's number (-1 none).
    int32_t (*myPlayerNo)();
    // Cures the abnormal states of a member's unit (0 when the member has no unit).
    int (*cureUnit)(BmMember* member);
};
void SlgSetOrderHooks(const SlgOrderHooks* hooks);
const SlgOrderHooks* SlgGetOrderHooks();

class SlgOrderManager : public KdUnit {
  public:
    static SlgOrderManager* GetInstance();
    explicit SlgOrderManager(Task* parent);
    ~SlgOrderManager() override;
    void Kill() override;

    void ClearSelection(bool notify);
    void ResetPhase();
    int CanUse(const BmOrderEntry* order, int32_t playerNo) const;
    int HasTarget(int32_t orderNo, int32_t influence, int32_t area, const BmMember* unit) const;
    static int MatchesTarget(uint32_t flags, int32_t influence, const BmMember* member);
    // The leader's word on a member's order request: 1 when order `orderNo` can be carried out
    // now for `side` (unused and not excluded this phase, with a target: `target` for a single
    // target, else a unit in area `value` or anywhere); then `MarkExecuted` uses it up.
    int ExecuteOrder(int32_t orderNo, int32_t side, const BmMember* target, int32_t value) const;
    void MarkExecuted(int32_t orderNo);
    void MarkUsed(int32_t orderNo);
    void ClearUsed(int32_t orderNo);
    void PayCost(const BmOrderEntry* order, int32_t playerNo);
    void Answer(int32_t answer);
    // Sends the order (send) or applies it to its targets; 1 on success.
    int Execute(bool send);
    void ApplyToMember(const BmOrderEntry* order, BmMember* member);
    void Phase2Begin() override;
    // The category 12 packets the network hands back.
    using KdUnit::Receive;
    void Receive(SlgNetCmdHeader* packet);
    // Selects an order and its target (the interface's choice).
    void Select(int32_t orderNo, int32_t playerNo, int32_t influence, int32_t area,
                int32_t targetMember, int32_t targetParam, int32_t targetParam2);

    uint64_t usedOrders = 0;
    uint32_t exclusion = 0;
    int32_t step = 0;
    int32_t orderNo = -1;
    int32_t targetParam = -1;
    int32_t targetParam2 = -1;
    uint8_t influence = 255;
    uint8_t area = 255;
    uint8_t playerNo = 255;
    int32_t targetMember = -1;
    int32_t answer = 0;

  private:
    static int targetExists(const BmOrderEntry* order, int32_t influence, int32_t area,
                            const BmMember* unit);
    void sendOrderPacket(uint8_t id, int32_t order, int32_t value, int32_t member);
    void effectOn(const BmOrderEntry* order, BmMember* member);
};
