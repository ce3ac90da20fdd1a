// The interception manager over simulated units and machines: this process plays one member of
// a match (the leader unless a test says otherwise); packets to the leader and to this member
// come straight back, the others' packets are made by the tests.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "tarn/slg/battle/tests/DamageTestSupport.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"
#include "tarn/slg/map/SlgInterceptManager.h"

using damagetest::DamageTestBase;

namespace {

// A sent command as hand() recorded it. The bytes are a copy, so a test can look at a packet after
// the manager's own buffer is gone.
struct Packet {
    std::vector<uint8_t> bytes;
    int to;  // 0 the leader, 1 the others, 2 one member
    int32_t member;
    // The packet id sits in byte 5 of the header. As the tests use the ids, 0 claims a unit's fire
    // and is answered by 4 (granted) or 5 (refused), 1 gives it back and 6 tells the others it is
    // free. Aim claims run the same way with 2, 7, 8, 3 and 9, and 11 reports an interceptor's
    // state.
    uint8_t id() const { return bytes[5]; }
    int32_t word(int i) const {
        int32_t v;
        std::memcpy(&v, bytes.data() + 8 + 4 * i, 4);
        return v;
    }
};

// The simulated match. Everything is static because the hooks below are captureless lambdas turned
// into plain function pointers, so they have no object to reach. The values therefore outlive a
// test, and SetUp must call reset() before the next one.
struct World {
    static inline std::map<int32_t, SlgInterceptUnitInfo> units;
    static inline std::vector<int32_t> hostiles;
    static inline int32_t acting = 1;
    static inline int event = 0;
    static inline int32_t me = 0;
    static inline bool leader = true;
    static inline std::vector<Packet> sent;
    // {unit, message, value}
    static inline std::vector<std::tuple<int32_t, int32_t, int32_t>> posts;
    static inline std::vector<int32_t> attacks;
    static void reset() {
        units.clear();
        hostiles.clear();
        acting = 1;
        event = 0;
        me = 0;
        leader = true;
        sent.clear();
        posts.clear();
        attacks.clear();
    }
    // Counts the posts that match in all three fields. A test can thus tell a message sent once
    // from one repeated in later frames, and 1902 with value 1 from 1902 with value 0.
    static int posted(int32_t unit, int32_t message, int32_t value) {
        int n = 0;
        for (const auto& [u, m, v] : posts)
            n += u == unit && m == message && v == value;
        return n;
    }
    static int count(uint8_t id, int to) {
        int n = 0;
        for (const Packet& p : sent)
            n += p.id() == id && p.to == to;
        return n;
    }
};

// Stands in for the network: it records the packet, then loops it back if this process is among
// its receivers. A packet to the leader returns only while this process leads, one to a single
// member only if that member is this process, and one to the others never returns.
void hand(SlgNetCmdHeader* h, int to, int32_t member) {
    const auto* b = reinterpret_cast<const uint8_t*>(h);
    World::sent.push_back({std::vector<uint8_t>(b, b + h->size), to, member});
    const bool back = (to == 0 && World::leader) || (to == 2 && member == World::me);
    if (!back)
        return;
    // The copy is made of 64-bit words so that the header cast is aligned, and size / 8 + 1 words
    // hold any size (16 bytes take 3 words). Stamping the sender on the copy leaves the caller's
    // packet and the recorded bytes as they were.
    std::vector<uint64_t> copy(h->size / 8 + 1);
    std::memcpy(copy.data(), h, h->size);
    auto* c = reinterpret_cast<SlgNetCmdHeader*>(copy.data());
    c->sender = static_cast<int8_t>(World::me);
    // Delivery happens inside the send call, so a claim made by the leader is answered before the
    // call that sent it returns. The manager is entered again from its own send here.
    SlgInterceptManager::Receive(c);
}

// The entries are matched by position to the members of SlgInterceptHooks, so their order must
// follow that struct. make() copies this table and replaces only selectionSize.
const SlgInterceptHooks kHooks = {
    [](int32_t id, SlgInterceptUnitInfo* out) -> int {
        // An id without an entry yields 0 and leaves the output untouched.
        auto it = World::units.find(id);
        if (it == World::units.end())
            return 0;
        *out = it->second;
        return 1;
    },
    [] { return World::acting; },
    [](int32_t* out, int32_t max) -> int32_t {
        // Hostiles are handed out in the order unit() added them, at most max of them. The test of
        // two equally far enemies relies on this order.
        int32_t n = 0;
        for (int32_t id : World::hostiles)
            if (n < max)
                out[n++] = id;
        return n;
    },
    [](int32_t a, int32_t b) -> int { return a != b; },
    [](int32_t, int32_t) -> int { return 1; },
    [](int32_t, int32_t) -> int { return 0; },
    [](int32_t unit, int32_t, int32_t message, int32_t a, int32_t) {
        // Only the unit, the message and its first value are kept; the other two arguments are
        // dropped, so no test can check them.
        World::posts.emplace_back(unit, message, a);
    },
    [](int32_t unit, int32_t state) { World::units[unit].state = state; },
    [](int32_t, int32_t) {},
    [](int32_t unit, int32_t, int32_t, int32_t) -> int32_t {
        // Each launched attack leaves its unit id here, so the size of the list is the number of
        // shots. The returned handle differs per unit: unit 2 gets 102.
        World::attacks.push_back(unit);
        return 100 + unit;
    },
    // The unit takes the attack state with its attack.
    [](int32_t unit, int32_t, int32_t, int32_t) { World::units[unit].state = 10011; },
    [] { return World::event; },
    [] { return 0; },
    [] { return 0; },
    [] { return 2.0f; },
    [] { return 5.0f; },
    nullptr,
};

}  // namespace

// Every test starts offline with unit 1 of side 0 at the origin as the acting unit. A test then
// adds enemies with unit(), builds the manager with make() and steps it with frames(), or feeds it
// packets through from().
class SlgInterceptManagerTest : public DamageTestBase {
  protected:
    void addRecords(std::vector<tarnfix::QzeRecord>& records) override {
        // Weapon 52: type 1 with the interception flag.
        records.push_back(
            R("BmQzWeaponInfo", 128).i32(16, 1).f32(56, 200.0f).i16(82, 52).i16(84, 0x4));
    }
    // The world is reset before unit 1 is added, since a later reset would erase it. The manager
    // is not built here because its selection size differs from test to test.
    void SetUp() override {
        DamageTestBase::SetUp();
        World::reset();
        SlgSetInterceptHooks(&kHooks);
        installBus();
        unit(1, 0, 0.0f, 0.0f);
    }
    static void installBus() {
        NetworkSetSendHooks([](SlgNetCmdHeader* h) { hand(h, 0, -1); },
                            [](SlgNetCmdHeader* h) { hand(h, 1, -1); },
                            [](int32_t member, SlgNetCmdHeader* h) { hand(h, 2, member); });
    }
    // The manager goes first, while its hooks and the send functions are still installed. The
    // network process is detached from its match and deleted before the task system its parent
    // task was created on.
    void TearDown() override {
        manager_.reset();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        SlgSetInterceptHooks(nullptr);
        if (network_) {
            network_->SetMatch(nullptr);
            delete network_;
        }
        netSystem_.reset();
        DamageTestBase::TearDown();
    }
    // This process as member `me` of a match led by `leader`.
    void member(int32_t me, int32_t leader) {
        netSystem_ = std::make_unique<TaskSystem>();
        network_ = new NetworkProcess(new Task(netSystem_.get()));
        auto* m = new TestMatch();
        m->myMemberId = me;
        m->leaderId = leader;
        network_->SetMatch(m);
        installBus();
        World::me = me;
        World::leader = me == leader;
    }
    // A unit of side `side` at (x, 0, z), standing, armed with weapon 52.
    void unit(int32_t id, int32_t side, float x, float z) {
        // Any side other than 0 is also listed as hostile. Calling this twice for one enemy id
        // replaces the unit but lists the id twice, so a test that rebuilds its scene calls
        // World::reset() first.
        SlgInterceptUnitInfo u;
        u.side = side;
        u.state = 10002;
        u.hp = 10;
        u.area = 0;
        u.position = {x, 0.0f, z, 1.0f};
        u.member = soldier(52);
        u.reengageTime = 10.0f;
        u.viewAngle = 8192;
        World::units[id] = u;
        if (side != 0)
            World::hostiles.push_back(id);
    }
    // Builds the manager with the given number of slots. The size and the hook table are static
    // because the lambda cannot capture and because the installed table must outlive this call.
    void make(int32_t selection) {
        selection_ = selection;
        static int32_t size;
        size = selection;
        static SlgInterceptHooks hooks;
        hooks = kHooks;
        hooks.selectionSize = [] { return size; };
        SlgSetInterceptHooks(&hooks);
        manager_ = std::make_unique<SlgInterceptManager>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            manager_->Update();
    }
    // A packet of another member.
    void from(int32_t sender, uint8_t id, std::vector<int32_t> words, uint8_t route = 2) {
        const uint32_t size = id == 0 || id == 10 || id == 11 ? 32 : 16;
        std::vector<uint64_t> buffer(4, 0);
        auto* h = reinterpret_cast<SlgNetCmdHeader*>(buffer.data());
        NetworkPacket::Init(h, 3, id, size);
        h->sender = static_cast<int8_t>(sender);
        h->route = route;
        std::memcpy(reinterpret_cast<uint8_t*>(buffer.data()) + 8, words.data(), 4 * words.size());
        SlgInterceptManager::Receive(h);
    }
    const SlgInterceptEntry* entry(int32_t id) const { return manager_->FindEntry(id); }

    std::unique_ptr<SlgInterceptManager> manager_;
    std::unique_ptr<TaskSystem> netSystem_;
    NetworkProcess* network_ = nullptr;
    int32_t selection_ = 1;
};

TEST_F(SlgInterceptManagerTest, OfTwoEquallyFarEnemiesTheEarlierKeepsTheSlot) {
    // Both enemies are 10 away from unit 1, and unit 2 comes first in the hostile list. With a
    // single slot, unit 3 must not push it out on an equal distance.
    unit(2, 1, 10.0f, 0.0f);
    unit(3, 1, 0.0f, 10.0f);
    make(1);
    manager_->Rebuild();
    EXPECT_EQ(manager_->GetEntryCount(), 2);
    frames(8);
    EXPECT_EQ(manager_->GetSelected(0), 2);
    EXPECT_EQ(World::attacks, std::vector<int32_t>{2});
    EXPECT_EQ(entry(2)->state, 3);
    EXPECT_EQ(entry(2)->targetId, 1);
    EXPECT_EQ(entry(3)->state, 0);
    EXPECT_EQ(manager_->firstFirer, 2);
    // Offline the leader granted the claim: this machine drives the fire.
    EXPECT_EQ(manager_->FireClaimOwner(2), 0);
    EXPECT_EQ(manager_->GetEntryState(2, 1), 3);
    // A target the interceptor is not engaged with and a unit that is not in the table both give
    // 0, the same value as an idle entry.
    EXPECT_EQ(manager_->GetEntryState(2, 7), 0);
    EXPECT_EQ(manager_->GetEntryState(9, 1), 0);
}

TEST_F(SlgInterceptManagerTest, ANearerNewcomerDisplacesTheFarthest) {
    struct Case {
        float distance;
        int32_t first, second;
    };
    // Two slots are held by units 2 (at 10) and 3 (at 20). A newcomer at 5 gives the order 4, 2
    // and one at 15 gives 2, 4; unit 3 is the farthest and drops out both times.
    const Case cases[] = {{5.0f, 4, 2}, {15.0f, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        World::reset();
        unit(1, 0, 0.0f, 0.0f);
        unit(2, 1, 10.0f, 0.0f);
        unit(3, 1, 20.0f, 0.0f);
        make(2);
        manager_->Rebuild();
        frames(10);
        ASSERT_EQ(entry(2)->state, 3);
        ASSERT_EQ(entry(3)->state, 3);
        unit(4, 1, c.distance, 0.0f);
        ASSERT_EQ(manager_->AddEntry(4, nullptr, 0), 1);
        // Clears the posts of the opening engagement, so the counts below show only what the
        // displacement caused.
        World::posts.clear();
        frames(10);
        EXPECT_EQ(manager_->GetSelected(0), c.first);
        EXPECT_EQ(manager_->GetSelected(1), c.second);
        // The farthest leaves its attack (it goes back to STAY) and gives its claim back.
        EXPECT_EQ(entry(3)->state, 0);
        EXPECT_EQ(World::posted(3, 1902, 0), 1);
        EXPECT_EQ(World::posted(3, 1901, 0), 1);
        EXPECT_EQ(manager_->FireClaimOwner(3), -1);
        EXPECT_EQ(entry(4)->state, 3);
        // Without this, the next make() would construct the new manager while the old one still
        // exists, because the assignment destroys the old object last.
        manager_.reset();
    }
}

TEST_F(SlgInterceptManagerTest, TheLeaderHandsOverTheFireClaimOfAPausedUnitOnly) {
    unit(2, 1, 10.0f, 0.0f);
    struct Case {
        int32_t state;
        bool granted;
    };
    // Entry state 2 is paused, 3 is attacking and 1 is waiting for its delay. Only the paused one
    // may change hands.
    for (const Case& c : {Case{2, true}, Case{3, false}, Case{1, false}}) {
        SCOPED_TRACE(c.state);
        make(1);
        // Cleared in each pass, otherwise the grants and refusals of the earlier cases would add
        // to the counts.
        World::sent.clear();
        // Member 1 drives unit 2 and reports its state.
        from(1, 0, {2, 1, 1});
        ASSERT_EQ(manager_->FireClaimOwner(2), 1);
        from(1, 11, {2, 1, c.state, 0});
        ASSERT_NE(entry(2), nullptr);
        EXPECT_EQ(entry(2)->state, c.state);
        // Member 2 asks for it.
        from(2, 0, {2, 1, 2});
        // For state 2 the leader sends two grants (to member 1, then to member 2), no refusal, and
        // one notice to the others that the old claim ended. For states 3 and 1 only the first
        // grant goes out, followed by one refusal to member 2.
        EXPECT_EQ(manager_->FireClaimOwner(2), c.granted ? 2 : 1);
        EXPECT_EQ(World::count(4, 2), c.granted ? 2 : 1);
        EXPECT_EQ(World::count(5, 2), c.granted ? 0 : 1);
        EXPECT_EQ(World::count(6, 1), c.granted ? 1 : 0);
        manager_.reset();
    }
}

TEST_F(SlgInterceptManagerTest, AimClaimsYieldToFireClaims) {
    unit(2, 1, 10.0f, 0.0f);
    unit(3, 1, 20.0f, 0.0f);
    make(1);
    // Member 1 now holds the fire of unit 2, so member 2's request to aim it is refused with
    // packet 8 and leaves no owner (-1).
    manager_->ClaimFire(1, 2, 0);
    from(2, 2, {2, 2});
    EXPECT_EQ(World::count(8, 2), 1);
    EXPECT_EQ(manager_->AimClaimOwner(2), -1);
    // A granted fire claim drops the unit's aim claim.
    from(1, 2, {3, 1});
    EXPECT_EQ(World::count(7, 2), 1);
    EXPECT_EQ(manager_->AimClaimOwner(3), 1);
    // The fire claim comes from the very member that holds the aim claim, and the aim claim still
    // ends: a unit does not keep both.
    from(1, 0, {3, 1, 1});
    EXPECT_EQ(manager_->FireClaimOwner(3), 1);
    EXPECT_EQ(manager_->AimClaimOwner(3), -1);
}

TEST_F(SlgInterceptManagerTest, AReleaseCountsOnlyFromTheClaimsOwner) {
    unit(2, 1, 10.0f, 0.0f);
    unit(3, 1, 20.0f, 0.0f);
    make(1);
    manager_->ClaimFire(1, 2, 0);
    manager_->ClaimAim(1, 3);
    struct Case {
        int32_t sender, member;
    };
    // Another owner named, or another machine speaking for the owner: nothing changes.
    for (const Case& c : {Case{2, 2}, Case{2, 1}}) {
        from(c.sender, 1, {2, c.member});
        from(c.sender, 3, {3, c.member});
    }
    EXPECT_EQ(manager_->FireClaimOwner(2), 1);
    EXPECT_EQ(manager_->AimClaimOwner(3), 1);
    EXPECT_EQ(World::count(6, 1), 0);
    EXPECT_EQ(World::count(9, 1), 0);
    from(1, 1, {2, 1});
    from(1, 3, {3, 1});
    EXPECT_EQ(manager_->FireClaimOwner(2), -1);
    EXPECT_EQ(manager_->AimClaimOwner(3), -1);
    // Exactly one notice each goes to the others, for the valid releases alone; the four rejected
    // ones sent none.
    EXPECT_EQ(World::count(6, 1), 1);
    EXPECT_EQ(World::count(9, 1), 1);
}

TEST_F(SlgInterceptManagerTest, AnEventScriptPausesEveryInterceptorAndResumesThem) {
    unit(2, 1, 10.0f, 0.0f);
    unit(3, 1, 20.0f, 0.0f);
    make(2);
    manager_->Rebuild();
    frames(10);
    ASSERT_EQ(entry(2)->state, 3);
    ASSERT_EQ(entry(3)->state, 3);
    World::event = 1;
    // One frame is enough to move both attackers from state 3 to 2 and to post 1902 with value 1
    // to each.
    frames(1);
    EXPECT_TRUE(manager_->flags & SlgInterceptManager::kSuspended);
    EXPECT_EQ(entry(2)->state, 2);
    EXPECT_EQ(entry(3)->state, 2);
    EXPECT_EQ(World::posted(2, 1902, 1), 1);
    EXPECT_EQ(World::posted(3, 1902, 1), 1);
    frames(3);
    // Still the two shots from before the event, because paused interceptors launch nothing.
    EXPECT_EQ(World::attacks.size(), 2u);
    // Unit 3 left its attack meanwhile: it is reset, unit 2 fires on.
    World::units[3].state = 10002;
    World::event = 0;
    frames(1);
    EXPECT_FALSE(manager_->flags & SlgInterceptManager::kSuspended);
    // Unit 2 is still in attack state 10011, so it returns to state 3 and gets 1902 with value 0.
    // Unit 3 was put back to 10002, so it gets no such post, and its claim goes back to the leader
    // as packet 1.
    EXPECT_EQ(entry(2)->state, 3);
    EXPECT_EQ(World::posted(2, 1902, 0), 1);
    EXPECT_EQ(World::posted(3, 1902, 0), 0);
    EXPECT_GE(World::count(1, 0), 1);
}

TEST_F(SlgInterceptManagerTest, AWaitingInterceptorWaitsItsFullDelay) {
    unit(2, 1, 10.0f, 0.0f);
    make(1);
    manager_->Rebuild();
    frames(8);
    ASSERT_EQ(World::attacks.size(), 1u);
    // The shot ended: back in STAY, it waits 10 frame units (5 frames at 2).
    World::units[2].state = 10002;
    manager_->OnInterceptorEvent(2, 1);
    EXPECT_EQ(entry(2)->state, 1);
    EXPECT_FLOAT_EQ(entry(2)->delay, 10.0f);
    frames(5);
    EXPECT_EQ(World::attacks.size(), 1u);
    EXPECT_FLOAT_EQ(entry(2)->delay, 0.0f);
    // A waiting interceptor still counts as engaged, although its delay has just run out (10 - 5 x
    // 2 = 0) and it has not fired again.
    EXPECT_EQ(manager_->engagedCount, 1);
    frames(4);
    EXPECT_EQ(World::attacks.size(), 2u);
    EXPECT_EQ(entry(2)->state, 3);
    // The acting unit's action ends: every interceptor is reset and every claim given back.
    manager_->End(0);
    EXPECT_EQ(entry(2)->state, 0);
    EXPECT_EQ(manager_->FireClaimOwner(2), -1);
    // A frame in which nothing is engaged forgets the first firer.
    manager_->Rebuild();
    frames(1);
    EXPECT_EQ(manager_->firstFirer, -1);
}

TEST_F(SlgInterceptManagerTest, AMemberAsksTheLeaderAndFiresOnItsAnswer) {
    // This process is member 1 and member 0 leads, so hand() records packets to the leader but
    // does not loop them back. The claim stays open until the test supplies the answer.
    member(1, 0);
    unit(2, 1, 10.0f, 0.0f);
    make(1);
    manager_->Rebuild();
    frames(1);
    // The claim went to the leader, who has not answered yet.
    ASSERT_EQ(World::count(0, 0), 1);
    EXPECT_EQ(entry(2)->fireAnswer, 1);
    // More frames without an answer must not start the attack; fireAnswer stays at 1 until a grant
    // turns it to 2.
    frames(4);
    EXPECT_TRUE(World::attacks.empty());
    // The leader's grant names the unit and the member that won it, here unit 2 and member 1.
    from(0, 4, {2, 1}, 1);
    EXPECT_EQ(manager_->FireClaimOwner(2), 1);
    EXPECT_EQ(entry(2)->fireAnswer, 2);
    frames(4);
    EXPECT_EQ(World::attacks, std::vector<int32_t>{2});
    // Its state goes to the leader; a removed unit leaves table and selection.
    EXPECT_GE(World::count(11, 0), 1);
    // No frame runs after the removal, so the checks see the table and the slot as the call left
    // them; -1 marks an empty slot.
    EXPECT_EQ(manager_->OnUnitRemoved(2), 1);
    EXPECT_EQ(entry(2), nullptr);
    EXPECT_EQ(manager_->GetSelected(0), -1);
}
