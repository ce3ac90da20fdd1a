#include "tarn/script/text/MtpaServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/sv/layers/WjString.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/MtpaBuilder.h"

using namespace tarnfix;

namespace {

Bytes pack(std::vector<MtpaRecord> records, bool masked = false) {
    MtpaDesc d;
    d.kinds = {1, 1};
    d.masked = masked;
    d.records = std::move(records);
    return build(mtpaChunk(d));
}

std::string text(const char* s) {
    return s ? s : "<null>";
}

class MtpaServerTest : public BindedTestBase {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(root_ / "data/resource/mtpa");
        put("mtpa_game.mtp", pack({{704000000, {"game zero", "game one"}},
                                   {704000007, {"%d units", "x"}},
                                   {704000008, {"Day %02d of %s: %x%%", ""}}}));
        put("mtpa_trial.mtp", pack({{705000001, {"trial", ""}}}, true));
        put("mtpa_ev00012.mtp", pack({{100000001, {"col0", "event twelve"}}}));
        put("mtpa_ev00013.mtp", pack({{100000001, {"col0", "event thirteen"}}}));
    }
    void TearDown() override {
        if (server)
            server->Kill();
        frame();
        stopServer();
        CollisionTest::TearDown();
    }
    void put(const std::string& name, const Bytes& bytes) {
        write("data/resource/mtpa/" + name, bytes);
    }
    void start() {
        server = static_cast<MtpaServer*>(MtpaServer::Create(root, "MtpaServer", 0, 0));
        ASSERT_EQ(MtpaServer::GetInstance(), server);
    }
    void frame() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->Cleanup();
    }
    // Frames until the server is idle again (false when it never is).
    bool settle(int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            frame();
            if (server->LoadState() == 3 && !(server->GetStatus() & MtpaServer::kStatusBusy))
                return true;
        }
        return false;
    }
    bool ready() const { return server->GetStatus() & Task::kStatusReady; }
    MtpaServer* server = nullptr;
};

TEST_F(MtpaServerTest, ReadyOnceBothResidentPacksAreBuilt) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(*server->TagWord(), YqMakeTag("MTSV"));
    EXPECT_FALSE(ready());
    EXPECT_TRUE(server->GetStatus() & MtpaServer::kStatusBusy);
    EXPECT_FALSE(server->IsTypeEnabled(4));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(ready());
    EXPECT_TRUE(server->IsTypeEnabled(4));
    EXPECT_TRUE(server->IsTypeEnabled(7));
    EXPECT_FALSE(server->IsTypeEnabled(0));
    // Idle: phase 1 is skipped until the next enable.
    EXPECT_TRUE(server->GetFlags() & Task::kSkipPhase1);
    EXPECT_EQ(server->DisableType(4), 0);
    EXPECT_EQ(server->DisableType(7), 0);
    EXPECT_EQ(server->DisableType(3), 0);  // nothing loaded
    EXPECT_TRUE(server->IsTypeEnabled(4));
}

TEST_F(MtpaServerTest, IdsPickTheirPackAndColumn) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(settle());
    ASSERT_EQ(server->EnableType(0, 12), 1);
    // A later enable keeps the ready bit, sets busy until its pack is built.
    EXPECT_TRUE(ready());
    EXPECT_TRUE(server->GetStatus() & MtpaServer::kStatusBusy);
    EXPECT_FALSE(server->IsTypeEnabled(0));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(server->IsTypeEnabled(0));

    const struct {
        uint32_t id;
        const char* text;
        int32_t type;
        int32_t code;  // last error report (0: none)
    } cases[] = {
        {704000000, "game zero", 4, 0},     // type 4, column 0
        {100000001, "event twelve", 0, 0},  // type 0, column 1
        {705000001, "trial", 7, 0},         // masked pack
        {704000001, "<null>", 4, 0},        // not in the pack
        {703000000, "<null>", 3, 8200},     // pack not loaded
        {50, "<null>", 0, 8201},            // no range: type 0, which has no such id
        {999999999, "<null>", 6, 8200},    {800000000, "<null>", 5, 8200},
    };
    for (const auto& c : cases) {
        ErrorDialogClear();
        EXPECT_EQ(MtpaServer::FindType(int32_t(c.id)), c.type) << c.id;
        ErrorDialogClear();
        EXPECT_EQ(text(MtpaServer::GetText(c.id)), c.text) << c.id;
        EXPECT_EQ(ErrorDialogLastCode(), c.code) << c.id;
    }
    // Id 50 with no type-0 pack: both reports, and null.
    ASSERT_EQ(server->DisableType(0), 1);
    ErrorDialogClear();
    EXPECT_EQ(MtpaServer::GetText(50), nullptr);
    EXPECT_EQ(ErrorDialogReportCount(), 2);
    EXPECT_EQ(ErrorDialogLastCode(), 8200);
    EXPECT_STREQ(ErrorDialogLastText(), "MTPA 0 is not enable.");

    // The interface's texts by id come from the packs once the server is linked in.
    IfSetTextSource(nullptr);
    EXPECT_FALSE(IfTextAvailable());
    EXPECT_EQ(IfGetText(704000000), nullptr);
    MtpaServerLink();
    EXPECT_TRUE(IfTextAvailable());
    EXPECT_STREQ(IfGetText(704000000), "game zero");
}

TEST_F(MtpaServerTest, NumberedPacksReloadOnANewNumber) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(settle());
    ASSERT_EQ(server->EnableType(0, 12), 1);
    ASSERT_TRUE(settle());
    const uint64_t first = server->Slot(0).resource;
    std::string log = capture([&] { EXPECT_EQ(server->EnableType(0, 12), 0); });
    EXPECT_NE(log.find("(MTSV)/type=0 is already enable."), std::string::npos) << log;
    EXPECT_EQ(server->Slot(0).resource, first);

    log = capture([&] { EXPECT_EQ(server->EnableType(0, 13), 1); });
    EXPECT_NE(log.find("type=0 is set disable."), std::string::npos) << log;
    EXPECT_EQ(ResourceServer::GetInstance()->FindResource(first), nullptr);
    EXPECT_STREQ(ResourceServer::GetInstance()->FindResource(server->Slot(0).resource)->fileName,
                 "MTPA_EV00013.MTP");
    EXPECT_FALSE(server->IsTypeEnabled(0));  // absent until the new pack is built
    ASSERT_TRUE(settle());
    EXPECT_EQ(text(MtpaServer::GetText(100000001)), "event thirteen");
    EXPECT_EQ(server->Slot(0).number, 13);
}

TEST_F(MtpaServerTest, MissingOrDamagedPacksAreReportedAndLeaveTheTypeEmpty) {
    Bytes damaged = pack({{703000000, {"slg", ""}}});
    damaged.resize(damaged.size() - 48);  // the chunk claims more than the file holds
    put("mtpa_slg.mtp", damaged);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(settle());
    for (int32_t type : {2, 3}) {  // no file; a cut file
        const std::string log = capture([&] {
            ASSERT_EQ(server->EnableType(type, 0), 1);
            ASSERT_TRUE(settle());
        });
        EXPECT_NE(log.find("[Pre]!failed! type=" + std::to_string(type) + " is resource error"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(server->IsTypeEnabled(type));
        EXPECT_TRUE(ready());
        // The resource stays in the slot: the same enable is refused until disabled.
        EXPECT_EQ(server->EnableType(type, 0), 0);
        EXPECT_EQ(server->DisableType(type), 1);
    }
}

TEST_F(MtpaServerTest, FormatTextIsTypedAndBounded) {
    put("mtpa_game.mtp", pack({{704000007, {"%d units", ""}},
                               {704000008, {"Day %02d of %s: %x%%", ""}},
                               {704000009, {"a%nb%sc%dd%q%", ""}},
                               {704000010, {std::string(600, 'y') + "%d", ""}},
                               {704000011, {"%.1f|%5d|%-4s|%+d|%X", ""}},
                               {704000012, {"%s", ""}}}));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(settle());
    WjString s("stale");
    MtpaServer::FormatText(&s, 704000007, {3});
    EXPECT_STREQ(s.Text(), "3 units");
    EXPECT_EQ(s.Capacity(), 8u);
    EXPECT_EQ(s.RefCount(), 1u);

    const struct {
        uint32_t id;
        std::vector<MtpaArg> args;
        const char* expected;
    } cases[] = {
        {704000008, {7, "May", 255}, "Day 07 of May: ff%"},
        // %n prints as text; %s of an integer prints the integer; a missing argument prints
        // nothing; an unknown conversion and a lone '%' stay as they are.
        {704000009, {5, 6}, "a%nb5c6d%q%"},
        {704000011, {2.25, 42, "ab", 3, 0xBEEF}, "2.2|   42|ab  |+3|BEEF"},
        {704000011, {"t", 1.5, 7, 7.9, -1}, "t|1.500000|7   |+7.900000|FFFFFFFF"},
    };
    for (const auto& c : cases) {
        MtpaServer::FormatText(&s, c.id, c.args.data(), c.args.size());
        EXPECT_STREQ(s.Text(), c.expected) << c.id;
    }

    MtpaServer::FormatText(&s, 704000010, {12});
    EXPECT_EQ(s.Length(), 602u);
    EXPECT_EQ(std::string(s.Text()), std::string(600, 'y') + "12");
    EXPECT_EQ(s.Capacity(), 1024u);

    // Missing text or an empty result: the slot stays empty.
    MtpaServer::FormatText(&s, 704000099, {1});
    EXPECT_EQ(s.Buffer(), nullptr);
    MtpaServer::FormatText(&s, 704000012, {""});
    EXPECT_EQ(s.Buffer(), nullptr);

    // The interface's formatted texts go through the same formatter once the server is linked.
    IfSetTextSource(nullptr);
    EXPECT_FALSE(IfFormatText(&s, 704000008, {7, "May", 255}));
    MtpaServerLink();
    ASSERT_TRUE(IfFormatText(&s, 704000008, {7, "May", 255}));
    EXPECT_STREQ(s.Text(), "Day 07 of May: ff%");
    ASSERT_TRUE(IfFormatText(&s, 704000099, {1}));
    EXPECT_EQ(s.Buffer(), nullptr);
}

TEST(MtpaFormat, OutputIsBoundedAndReportsTheWholeLength) {
    const MtpaArg args[] = {123456, "abcdef"};
    char small[8];
    EXPECT_EQ(MtpaFormat(small, sizeof small, "%d-%s", args, 2), 13u);
    EXPECT_STREQ(small, "123456-");
    EXPECT_EQ(MtpaFormat(nullptr, 0, "%d-%s", args, 2), 13u);
    char wide[200];
    // Widths and precisions are cut to their limits.
    EXPECT_EQ(MtpaFormat(wide, sizeof wide, "%999d", args, 1), 64u);
    EXPECT_EQ(MtpaFormat(wide, sizeof wide, "%.99s", args + 1, 1), 6u);
}

}  // namespace
