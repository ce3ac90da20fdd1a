// The ad hoc link task: the receive side's packet checks and assembly, the peer table as the
// matching events fill it, and two handhelds in two processes on loopback (the test starts its
// own binary again as the peer) that match, link, exchange messages and barriers, and see the
// other end go.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/net/tests/NetTestHelpers.h"
#include "standard/app/TaskAdhoc.h"
#include "standard/app/tests/TestSupport.h"

namespace {

// ---- Packet checks and assembly ----

std::vector<uint8_t> Packet(uint32_t kind, int32_t serial, uint32_t offset, uint32_t length,
                            uint8_t fill) {
    std::vector<uint8_t> p(1044, 0);
    std::memcpy(p.data(), &kind, 4);
    std::memcpy(p.data() + 8, &serial, 4);
    std::memcpy(p.data() + 12, &offset, 4);
    std::memcpy(p.data() + 16, &length, 4);
    std::memset(p.data() + 20, fill, 1024);
    return p;
}

TEST(AdhocAssembly, DropsMalformedPackets) {
    struct Case {
        uint32_t kind, offset, length;
        AdhocAssembly::Result result;
    };
    const Case cases[] = {
        {10, 0, 4, AdhocAssembly::kBadKind},        {0xFFFFFFFFu, 0, 4, AdhocAssembly::kBadKind},
        {4, 0, 0, AdhocAssembly::kBadLength},       {4, 0, 1025, AdhocAssembly::kBadLength},
        {0, 1, 4, AdhocAssembly::kBadRange},        {4, 64496, 1, AdhocAssembly::kBadRange},
        {4, 63488, 1009, AdhocAssembly::kBadRange}, {5, 0xFFFFFF00u, 512, AdhocAssembly::kBadRange},
        {9, 0, 33, AdhocAssembly::kBadRange},
    };
    FrameManagers managers;
    AdhocAssembly a;
    uint32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.offset << " " << c.length);
        EXPECT_EQ(a.Assemble(Packet(c.kind, 1, c.offset, c.length, 7).data()), c.result);
        EXPECT_EQ(a.Dropped(), ++n);
    }
    EXPECT_EQ(a.QueueCount(), 0);
    // The last byte of the largest message is in range.
    EXPECT_EQ(a.Assemble(Packet(4, 1, 63488, 1008, 7).data()), AdhocAssembly::kStored);
    EXPECT_EQ(a.Dropped(), n);
}

TEST(AdhocAssembly, CompletesOnlyWhenEveryByteArrived) {
    FrameManagers managers;
    AdhocAssembly a;
    // A repeated chunk does not count twice: 1,864 bytes as 1024 + 840.
    EXPECT_EQ(a.Assemble(Packet(5, 3, 0, 1024, 1).data()), AdhocAssembly::kStored);
    EXPECT_EQ(a.Assemble(Packet(5, 3, 0, 1024, 1).data()), AdhocAssembly::kDuplicate);
    EXPECT_EQ(a.Assemble(Packet(5, 3, 512, 512, 1).data()), AdhocAssembly::kDuplicate);
    EXPECT_EQ(a.QueueCount(), 0);
    // Overlapping chunks complete it once the gap is filled.
    EXPECT_EQ(a.Assemble(Packet(5, 3, 1000, 800, 2).data()), AdhocAssembly::kStored);
    EXPECT_EQ(a.Assemble(Packet(5, 3, 1800, 64, 3).data()), AdhocAssembly::kCompleted);
    EXPECT_EQ(a.Assemble(Packet(5, 3, 1800, 64, 3).data()), AdhocAssembly::kDuplicate);
    AdhocMessage m;
    EXPECT_FALSE(a.Pop(1u << 4, &m));
    ASSERT_TRUE(a.Pop(1u << 5, &m));
    EXPECT_EQ(m.kind, 5);
    EXPECT_EQ(m.size, 1864);
    EXPECT_EQ(m.data[999], 1);
    EXPECT_EQ(m.data[1000], 2);
    EXPECT_EQ(m.data[1863], 3);
    EXPECT_FALSE(a.Pop(0x3FF, &m));
}

TEST(AdhocAssembly, SerialChangeRestartsTheKind) {
    FrameManagers managers;
    AdhocAssembly a;
    EXPECT_EQ(a.Assemble(Packet(4, 1, 0, 1024, 1).data()), AdhocAssembly::kStored);
    EXPECT_EQ(a.Assemble(Packet(4, 1, 1024, 1024, 1).data()), AdhocAssembly::kStored);
    // Serial 2 part-way: its bytes start from zero, so serial 1's chunks do not complete it.
    for (uint32_t off = 2048; off < 64496; off += 1024) {
        const uint32_t len = off + 1024 <= 64496 ? 1024 : 64496 - off;
        EXPECT_EQ(a.Assemble(Packet(4, 2, off, len, 2).data()), AdhocAssembly::kStored) << off;
    }
    EXPECT_EQ(a.Chunks(4), 61);
    EXPECT_EQ(a.Assemble(Packet(4, 2, 0, 1024, 2).data()), AdhocAssembly::kStored);
    EXPECT_EQ(a.Assemble(Packet(4, 2, 1024, 1024, 2).data()), AdhocAssembly::kCompleted);
    EXPECT_EQ(a.Chunks(4), 63);
    // A new serial drops the queued complete message of the old one.
    EXPECT_EQ(a.QueueCount(), 1);
    EXPECT_EQ(a.Assemble(Packet(4, 3, 0, 1024, 3).data()), AdhocAssembly::kStored);
    EXPECT_EQ(a.QueueCount(), 0);
}

TEST(AdhocAssembly, SyncFrameAndQueueLimit) {
    FrameManagers managers;
    AdhocAssembly a;
    auto word = [](uint32_t kind, int32_t serial, int32_t value) {
        std::vector<uint8_t> p = Packet(kind, serial, 0, 4, 0);
        std::memcpy(p.data() + 20, &value, 4);
        return p;
    };
    for (int32_t v : {10, 11, 10, 12, 13}) {
        EXPECT_EQ(a.Assemble(word(0, v + 100, v).data()), AdhocAssembly::kCompleted);
    }
    // The three last distinct values stay.
    EXPECT_FALSE(a.HasSync(10));
    EXPECT_TRUE(a.HasSync(11) && a.HasSync(12) && a.HasSync(13));
    a.ClearSync(12);
    EXPECT_FALSE(a.HasSync(12));
    EXPECT_EQ(a.Assemble(word(1, 5, 4242).data()), AdhocAssembly::kCompleted);
    EXPECT_EQ(a.LastFrame(), 4242);
    EXPECT_EQ(a.QueueCount(), 0);
    // Eight queued kinds fill eight of the ten entries; nothing more can be queued twice.
    for (uint32_t kind = 2; kind < 10; ++kind) {
        const uint32_t size = kind == 4 ? 1024 : 4;
        if (kind == 4 || kind == 5) {
            continue;
        }
        std::vector<uint8_t> p = Packet(kind, 1, 0, size, 1);
        const uint32_t full[] = {4, 4, 16, 12, 64496, 1864, 16, 4, 4, 32};
        std::memcpy(p.data() + 16, &full[kind], 4);
        EXPECT_EQ(a.Assemble(p.data()), AdhocAssembly::kCompleted) << kind;
    }
    EXPECT_EQ(a.QueueCount(), 6);
    AdhocMessage m;
    ASSERT_TRUE(a.Pop((1u << 8) | (1u << 3), &m));
    EXPECT_EQ(m.kind, 3);
    EXPECT_EQ(a.QueueCount(), 5);
}

// ---- The task without a peer ----

const uint8_t kMacA[6] = {0x02, 0, 0, 0, 0, 0x0A};
const uint8_t kMacB[6] = {0x02, 0, 0, 0, 0, 0x0B};

std::string MacSetting(const uint8_t* mac) {
    char text[32];
    std::snprintf(text, sizeof text, "mac=%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
}

void FreshHandheld(const uint8_t* mac, const std::string& portBase) {
    host::resetPlatform();
    nettest::freshHandheld({MacSetting(mac), "adhoc_port_base=" + portBase,
                            std::string("nickname=Side") + char('A' + mac[5] - 0x0A)});
}

TEST(TaskAdhoc, StatusOfLinkStates) {
    const int32_t expected[8] = {0, 0, 1, 1, 2, 5, 3, 5};
    for (int32_t state = 0; state < 8; ++state) {
        EXPECT_EQ(CTaskAdhoc::StatusOf(state), expected[state]) << state;
    }
    EXPECT_EQ(CTaskAdhoc::StatusOf(8), 4);
}

void PeerTableBody();

TEST(TaskAdhoc, PeerTableFromMatchingEvents) {
    FreshHandheld(kMacB, std::to_string(nettest::testPortBase()));
    CTaskAdhoc::BindRow();
    {
        FrameManagers managers;
        host::startGuestThread("main", [&] {
            PeerTableBody();
            gTaskManager->DeleteTask(8, 0);
            host::requestStop();
            return 0;
        });
        host::runScheduler();
    }
    TaskManager::BindRow(8, nullptr);
    nettest::endHandheld();
}

void PeerTableBody() {
    CTaskAdhoc* t = static_cast<CTaskAdhoc*>(gTaskManager->CreateTask(8, 0, nullptr));
    gTaskManager->Update();
    EXPECT_EQ(CTaskAdhoc::Find(), t);
    EXPECT_EQ(t->GetLinkState(), 1);
    EXPECT_STREQ(t->OwnMacText(), "02:00:00:00:00:0b");
    EXPECT_EQ(t->GetPeerStatus(0), 3);
    EXPECT_EQ(t->GetPeerStatus(-1), 3);
    EXPECT_EQ(t->IsFirstSide(), 1);  // no partner

    SceNetEtherAddr a{}, b{}, c{};
    std::memcpy(a.data, kMacA, 6);
    std::memcpy(b.data, kMacB, 6);
    c = b;
    c.data[5] = 0x0C;
    std::vector<uint8_t> hello(128, 0x5A);
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_HELLO, &a, 64, hello.data());
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_HELLO, &b, 128, hello.data());
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_REQUEST, &c, 0, nullptr);
    AdhocPeerRecord peers[16];
    ASSERT_EQ(t->GetPeers(peers), 3);
    EXPECT_EQ(peers[0].id, 0);
    EXPECT_EQ(std::vector<uint8_t>(peers[0].hello, peers[0].hello + 128),
              std::vector<uint8_t>(128, 0));
    EXPECT_EQ(peers[1].hello[127], 0x5A);
    AdhocPeerRecord asking{};
    // An invitation brings the inviter's hello data (its name); refusing it answers it, so it
    // is not offered again.
    std::vector<uint8_t> inviter(128, 0x33);
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_REQUEST, &a, 128, inviter.data());
    ASSERT_EQ(t->GetRequestingPeer(&asking), 1);
    EXPECT_EQ(asking.id, 0);
    EXPECT_EQ(std::vector<uint8_t>(asking.hello, asking.hello + 128), inviter);
    t->Reject(0);
    ASSERT_EQ(t->GetRequestingPeer(&asking), 1);
    EXPECT_EQ(asking.id, 2);

    // Established after our acceptance, otherwise, denied, gone.
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_ACCEPT, &a, 0, nullptr);
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, &a, 0, nullptr);
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, &b, 0, nullptr);
    EXPECT_EQ(t->GetPeerStatus(0), 0);
    EXPECT_EQ(t->GetPeerStatus(1), 1);
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_DENY, &a, 0, nullptr);
    EXPECT_EQ(t->GetPeerStatus(0), 2);
    t->ClearPeerStatus(0);
    EXPECT_EQ(t->GetPeerStatus(0), 3);
    CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_BYE, &c, 0, nullptr);
    EXPECT_EQ(t->GetPeerStatus(2), 4);
    EXPECT_EQ(t->Accept(2), 1);
    EXPECT_EQ(t->GetPeers(nullptr), 2);  // the gone peer is freed
    EXPECT_EQ(t->GetPeerStatus(2), 3);

    // Side order by MAC: lower is first, equal makes both first.
    EXPECT_EQ(t->SetPartner(7), 1);
    ASSERT_EQ(t->SetPartner(0), 0);
    EXPECT_EQ(t->IsFirstSide(), 0);
    ASSERT_EQ(t->SetPartner(1), 0);
    EXPECT_EQ(t->IsFirstSide(), 1);
}

// ---- Two processes ----

constexpr int kMatchInitSize = 64496;

struct Side {
    CTaskAdhoc* task = nullptr;
    int frames = 0;
    void Frame() {
        gTaskManager->Update();
        sceKernelDelayThread(16667);
        ++frames;
    }
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
};

std::vector<uint8_t> MatchInit(uint8_t from) {
    std::vector<uint8_t> v(kMatchInitSize);
    for (int i = 0; i < kMatchInitSize; ++i) {
        v[i] = static_cast<uint8_t>(i * 31 + (i >> 10) * 7 + from);
    }
    return v;
}

// One handheld's run; `lead` invites, the other accepts. The peer stops at the end; the lead
// then sees the link go.
void LinkBody(const uint8_t* own, bool lead, bool stranger) {
    Side s;
    s.task = static_cast<CTaskAdhoc*>(gTaskManager->CreateTask(8, 0, nullptr));
    CTaskAdhoc* t = s.task;
    s.Frame();
    EXPECT_EQ(t->GetLinkState(), 1);
    EXPECT_EQ(t->Connect(), 1);
    EXPECT_EQ(t->Connect(), 0);
    ASSERT_TRUE(s.RunUntil([&] { return t->GetStatus() == 2; }, 300)) << t->GetLinkState();

    std::vector<uint8_t> hello(128, own[5]);
    ASSERT_EQ(t->StartMatching(hello.data()), 0);
    int32_t peerId = -1;
    AdhocPeerRecord rec[16];
    if (lead) {
        ASSERT_TRUE(s.RunUntil([&] { return t->GetPeers(rec) > 0; }, 900));
        peerId = rec[0].id;
        EXPECT_EQ(rec[0].hello[0], own[5] == 0x0A ? 0x0B : 0x0A);
        EXPECT_EQ(t->Invite(peerId), 0);
    } else {
        ASSERT_TRUE(s.RunUntil([&] { return t->GetRequestingPeer(rec) == 1; }, 900));
        peerId = rec[0].id;
        EXPECT_EQ(t->Accept(peerId), 0);
    }
    ASSERT_TRUE(s.RunUntil([&] { return t->GetPeerStatus(peerId) <= 1; }, 600));
    EXPECT_EQ(t->GetPeerStatus(peerId), lead ? 0 : 1);
    ASSERT_EQ(t->SetPartner(peerId), 0);
    EXPECT_EQ(t->IsFirstSide(), own[5] == 0x0A ? 1 : 0);
    t->StopMatching();

    if (stranger) {
        // The lead's partner is another handheld: the peer's connection is refused.
        if (lead) {
            SceNetEtherAddr other{};
            std::memcpy(other.data, kMacA, 6);
            other.data[5] = 0x0C;
            CTaskAdhoc::OnMatchingEvent(0, PSP_ADHOC_MATCHING_EVENT_HELLO, &other, 0, nullptr);
            // (The peer itself may have gone from the table once its matching stopped.)
            const int32_t n = t->GetPeers(rec);
            int32_t stranger = -1;
            for (int32_t i = 0; i < n; ++i) {
                stranger = rec[i].id != peerId ? rec[i].id : stranger;
            }
            ASSERT_EQ(t->SetPartner(stranger), 0);
        }
        ASSERT_EQ(t->StartLink(0), 0);
        if (lead) {
            EXPECT_TRUE(s.RunUntil([&] { return t->RefusedConnections() > 0; }, 600));
            EXPECT_EQ(t->IsLinked(0), 0);
        } else {
            s.RunUntil([] { return false; }, 120);
        }
        t->StopLink(0);
        t->Disconnect();
        s.RunUntil([&] { return t->GetStatus() == 0; }, 120);
        return;
    }
    ASSERT_EQ(t->StartLink(0), 0);
    ASSERT_TRUE(s.RunUntil([&] { return t->IsLinked(0) == 1; }, 900));

    // A 64,496-byte message each way; the second of one kind waits for the first.
    const std::vector<uint8_t> mine = MatchInit(own[5]);
    const std::vector<uint8_t> theirs = MatchInit(own[5] == 0x0A ? 0x0B : 0x0A);
    EXPECT_EQ(t->Send(4, mine.data()), 0);
    EXPECT_EQ(t->Send(4, mine.data()), 1);
    bool got = false;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            if (AdhocReceipt r = t->Take(1u << 4)) {
                EXPECT_EQ(r.Message().kind, 4);
                EXPECT_EQ(r.Message().size, kMatchInitSize);
                EXPECT_TRUE(std::memcmp(r.Message().data, theirs.data(), kMatchInitSize) == 0);
                got = true;
            }
            return got;
        },
        900));
    EXPECT_EQ(t->WithAssembly([](const AdhocAssembly& a) { return a.Chunks(4); }), 63);
    EXPECT_EQ(t->WithAssembly([](const AdhocAssembly& a) { return a.LastChunkLength(4); }), 1008);
    EXPECT_EQ(t->Take(0x3FF) ? 1 : 0, 0);  // nothing else came

    // Barriers: a value is sent once however often it is asked for.
    int calls = 0;
    ASSERT_TRUE(s.RunUntil([&] { return ++calls, t->Sync(501, 0) == 1; }, 600));
    ASSERT_TRUE(s.RunUntil([&] { return t->Sync(502, 1) == 1; }, 600));
    EXPECT_EQ(t->Sync(502, 1), 1);  // kept
    EXPECT_EQ(t->TakeSync(), 1);
    EXPECT_EQ(t->TakeSync(), 0);
    ASSERT_TRUE(s.RunUntil([&] { return t->Sync(503, 0) == 1; }, 600));
    // The peer sent each of its three values once.
    EXPECT_EQ(t->WithAssembly([](const AdhocAssembly& a) { return a.Completed(0); }), 3);
    EXPECT_EQ(t->DroppedPackets(), 0u);
    EXPECT_EQ(t->RefusedConnections(), 0u);

    if (lead) {
        // The peer stops: our link goes to the error state within a bounded number of frames.
        const int before = s.frames;
        EXPECT_TRUE(s.RunUntil([&] { return t->GetStatus() == 5; }, 600));
        EXPECT_LT(s.frames - before, 600);
        EXPECT_EQ(t->IsConnectionLost(), 1);
    } else {
        s.RunUntil([] { return false; }, 30);  // lets the last SYNC go out
    }
    t->StopLink(0);
    t->Disconnect();
    s.RunUntil([&] { return t->GetStatus() == 0; }, 120);
}

void RunLinkSide(const uint8_t* own, bool lead, bool stranger) {
    CTaskAdhoc::BindRow();
    FrameManagers managers;
    host::startGuestThread("main", [&] {
        LinkBody(own, lead, stranger);
        gTaskManager->DeleteTask(8, 0);
        host::requestStop();
        return 0;
    });
    host::runScheduler();
    TaskManager::BindRow(8, nullptr);
}

TEST(TaskAdhocTwoProcess, MatchLinkExchangeAndLoss) {
    const std::string portBase = std::to_string(nettest::testPortBase());
    for (const std::string role : {"partner", "stranger"}) {
        SCOPED_TRACE(role);
        FreshHandheld(kMacA, portBase);
        const pid_t peer =
            nettest::spawnPeerTest("TaskAdhocTwoProcess.PeerSide",
                                   {"ADHOC_PEER_PORT_BASE=" + portBase, "ADHOC_PEER_ROLE=" + role});
        ASSERT_GT(peer, 0);
        RunLinkSide(kMacA, true, role == "stranger");
        nettest::endHandheld();
        const int status = nettest::reapPeer(peer, 30000);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// The peer's side, run only in the process the test above starts.
TEST(TaskAdhocTwoProcess, PeerSide) {
    const char* portBase = std::getenv("ADHOC_PEER_PORT_BASE");
    const char* role = std::getenv("ADHOC_PEER_ROLE");
    if (portBase == nullptr || role == nullptr) {
        GTEST_SKIP() << "the peer process of TaskAdhocTwoProcess.MatchLinkExchangeAndLoss";
    }
    FreshHandheld(kMacB, portBase);
    RunLinkSide(kMacB, false, std::string(role) == "stranger");
    nettest::endHandheld();
}

}  // namespace
