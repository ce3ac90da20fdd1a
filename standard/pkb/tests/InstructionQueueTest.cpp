/*
 * Drives a whole match system through its instruction entry points and reads the outcome from the
 * core, scene control, head-up display, team records and squad data. A local instruction goes
 * through PostInstruction, which acts at once and, in a versus match, can also place a marked
 * record in the outgoing block. A peer's block takes two calls: ReceiveInstructions hands it over
 * and ExecuteReceivedInstructions checks and runs it for the side the user does not play. The
 * component pointers the tests use are null until Start() has run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/sim/sim_lineup.h"
#include "tools/pkbfixtures/PkbFixtures.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

namespace {

using pkbfixtures::kBench;
using pkbfixtures::kStarters;

// Builds a kind 0 record, in which value is the command code itself. With send left at 0 the
// record stays out of the outgoing block even in a versus match.
PkbInstruction Command(int32_t command, int32_t side = 0, uint8_t send = 0) {
    PkbInstruction i{};
    i.side = side;
    i.kind = 0;
    i.send = send;
    i.value = command;
    return i;
}

// Holds one match per test. SetUp builds the data but does not start the match, so a test can edit
// the squads before calling Start().
class InstructionQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        // Factories are registered statically for the process, not per system, so they must be in
        // place before Start() and are set back to null in TearDown.
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
    }
    void Start() {
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        // The match keeps using this array: a local kind 14 instruction writes its 20 bytes back
        // into it, while a peer's one must leave it alone.
        setup.viewSettings = settings;
        ASSERT_TRUE(system.SetupMatch(setup));
        PkbComponentRegistry& r = system.GetRegistry();
        core = dynamic_cast<PkbMatchCore*>(r.GetComponent(PkbMatchCore::kId));
        queue = dynamic_cast<PkbInstructionQueue*>(r.GetComponent(PkbInstructionQueue::kId));
        control = dynamic_cast<PkbSceneControl*>(r.GetComponent(PkbSceneControl::kId));
        hud = dynamic_cast<PkbMatchHud*>(r.GetComponent(PkbMatchHud::kId));
        ASSERT_NE(queue, nullptr);
    }
    void TearDown() override {
        // The system is ended while its squads, settings and factories still exist; only then are
        // the factories removed.
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Reads the normal level in the situation record. The alternate level, which moves while
    // levelMode is set, is a separate field of the core.
    int32_t Level() { return core->GetSituation()->GetRecord()->level; }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    // The leading bytes are on/off switches, followed at indexes 7 and 8 by two levels, here both
    // 4.
    uint8_t settings[20] = {1, 1, 1, 1, 1, 1, 1, 4, 4, 0, 0, 0, 0, 0, 0, 0, 1};
    PkbRandom random;
    // Declared after data, settings and random, so it is destroyed before them and never outlives
    // what it was given.
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbInstructionQueue* queue = nullptr;
    PkbSceneControl* control = nullptr;
    PkbMatchHud* hud = nullptr;
};

// Each row gives a command, the request word it must leave and the scene mode it must leave. For
// example {7, 5, 3} means that command 7 writes request 5 and switches to mode 3.
TEST_F(InstructionQueue, CommandsSetTheRequestedMatchState) {
    Start();
    const struct {
        int32_t command, request, mode;
    } cases[] = {{6, 5, 0},   {7, 5, 3},   {8, 0, 0},   {9, 6, 0},   {11, 2, 0},
                 {12, 3, 0},  {13, 99, 0}, {14, 99, 0}, {15, 12, 0}, {16, 13, 0},
                 {17, 7, 0},  {19, 9, 2},  {20, 10, 2}, {22, 8, 0},  {26, 11, 3},
                 {27, 14, 0}, {28, 99, 0}, {-1, 99, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        // 99 marks an untouched request word: a row expecting 99, such as command 13 or -1, must
        // write nothing, while a row expecting 0, such as command 8, must really write 0.
        core->requestWord = 99;
        control->SetMode(0);
        system.PostInstruction(Command(c.command));
        EXPECT_EQ(core->requestWord, c.request) << c.command;
        EXPECT_EQ(control->GetMode(), c.mode) << c.command;
        // A mode change also resets the first sub-index to -1 and starts the mode. Only the mode 2
        // rows ask for a redraw; the mode 3 rows must not.
        if (c.mode != 0) {
            EXPECT_EQ(control->GetSubIndex(0), -1);
            EXPECT_TRUE(control->IsModeStarted());
            EXPECT_EQ(control->IsRedrawRequested(), c.mode == 2);
        }
    }
    // Command 10 switches between 1 and 0.
    core->requestWord = 4;
    system.PostInstruction(Command(10));
    EXPECT_EQ(core->requestWord, 1);
    system.PostInstruction(Command(10));
    EXPECT_EQ(core->requestWord, 0);
}

TEST_F(InstructionQueue, CommandsChangeLevelsFlagsAndDisplays) {
    Start();
    ASSERT_EQ(Level(), 1);
    // Command 1 raises the level and command 2 lowers it, within 0 to 2. From 1, the first raise
    // gives 2 and the second is held there.
    system.PostInstruction(Command(1));
    system.PostInstruction(Command(1));
    EXPECT_EQ(Level(), 2);
    // While a scene plays the alternate level moves instead.
    core->levelMode = 1;
    system.PostInstruction(Command(2));
    system.PostInstruction(Command(2));
    EXPECT_EQ(core->alternateLevel, 0);
    EXPECT_EQ(Level(), 2);
    core->levelMode = 0;
    // From 2, the first two steps reach 0 and the third must not go below it.
    for (int32_t i = 0; i < 3; ++i)
        system.PostInstruction(Command(2));
    EXPECT_EQ(Level(), 0);

    // Command 4 flips the flag and also restarts the animation of the side named in the record,
    // hence the side 1 argument and the check on side 1's count.
    system.PostInstruction(Command(4, 1));
    EXPECT_EQ(core->toggleFlag, 1);
    EXPECT_EQ(control->GetAnimationRestarts(1), 1);
    system.PostInstruction(Command(4, 1));
    EXPECT_EQ(core->toggleFlag, 0);
    system.PostInstruction(Command(5));
    EXPECT_EQ(core->viewFlag, 1);
    system.PostInstruction(Command(18));
    EXPECT_EQ(core->command18, 1);
    system.PostInstruction(Command(21));
    EXPECT_EQ(core->command21, 1);
    system.PostInstruction(Command(13));  // every instruction clears it first
    EXPECT_EQ(core->command21, 0);
    // The cycle starts at 0 and wraps after 2, so three posts bring it back to where it began.
    for (int32_t expected : {1, 2, 0}) {
        system.PostInstruction(Command(0));
        EXPECT_EQ(control->GetCycle(), expected);
    }
    // Codes 24 and 25 scroll the head-up display's event list within its rows.
    static const std::vector<uint8_t> texts = stdfix::hudEventTextTable();
    // The texts have static storage, so the lambda can use them without a capture. Table 0 gets
    // them and other tables come back empty.
    PkbResourceHooks hooks;
    hooks.messageTable = [](int32_t table) {
        return table == 0 ? MessageTable(texts.data(), static_cast<uint32_t>(texts.size()))
                          : MessageTable();
    };
    PkbSetResourceHooks(hooks);
    for (int32_t i = 0; i < 7; ++i)
        hud->AddEvent(PkbCommentary{5, -1, {0, 0, 0, 0}, 0, 3});
    // Default hooks go back as soon as the events are added, so the test table does not reach
    // later tests.
    PkbSetResourceHooks(PkbResourceHooks{});
    EXPECT_EQ(hud->GetListIndex(), 2);
    system.PostInstruction(Command(25));
    system.PostInstruction(Command(25));
    system.PostInstruction(Command(24));
    EXPECT_EQ(hud->GetListIndex(), 1);

    // Command 3 acts on several things at once: it sets the flag, brings the level from 0 back to
    // 2 and clears all eight switches.
    system.PostInstruction(Command(3));
    EXPECT_EQ(core->presentationOff, 1);
    EXPECT_EQ(Level(), 2);
    const uint8_t off[8] = {};
    EXPECT_EQ(std::memcmp(core->switches, off, 8), 0);
}

// Checks which instructions reach the outgoing block: the match must be versus, the record must
// have send set, and the block must have room.
TEST_F(InstructionQueue, VersusOutgoingBlock) {
    Start();
    core->versus = 1;
    // Two toggles between exchanges: both carried out here, neither sent.
    system.PostInstruction(Command(4, 0, 1));
    system.PostInstruction(Command(4, 0, 1));
    EXPECT_EQ(core->toggleFlag, 0);
    EXPECT_EQ(system.GetOutgoingInstructions()->count, 0);
    system.PostInstruction(Command(6, 0, 0));  // not to be sent
    EXPECT_EQ(system.GetOutgoingInstructions()->count, 0);
    // Ten records fill the block, so the last one sits at index 9.
    for (int32_t i = 0; i < 10; ++i)
        system.PostInstruction(Command(9, 0, 1));
    EXPECT_EQ(system.GetOutgoingInstructions()->count, 10);
    EXPECT_EQ(system.GetOutgoingInstructions()->instructions[9].value, 9);
    // A full block drops the next one: not even carried out.
    core->requestWord = 0;
    // With the block full, carrying the instruction out here would change this match in a way the
    // peer never hears of. The request word staying 0 shows that it did not run.
    system.PostInstruction(Command(9, 0, 1));
    EXPECT_EQ(core->requestWord, 0);
    system.ClearOutgoingInstructions();
    EXPECT_EQ(system.GetOutgoingInstructions()->count, 0);
    // Outside a versus match nothing is queued.
    core->versus = 0;
    system.PostInstruction(Command(9, 0, 1));
    EXPECT_EQ(system.GetOutgoingInstructions()->count, 0);
}

// Follows a peer's block from receipt to effect: its records, its line-up image, its single use
// and the refusal of a wrong count.
TEST_F(InstructionQueue, IncomingBlockGoesToTheOtherSide) {
    Start();
    PkbInstructionBlock block{};
    block.count = 2;
    // Both records name side 0, which is the receiving user's own side, so the later checks can
    // tell the peer's side from the side written in the record.
    block.instructions[0] = Command(4, 0);
    block.instructions[1] = Command(15, 0);
    block.settingsPresent = 1;
    // The peer's line-up set: another tactic and another starter order.
    LineupSet image = sim_active_lineup(data.squads[1]);
    image.active_tactic = 2;
    image.tactics[0].formation_id = 6;
    // The image travels as the raw bytes of a LineupSet, so both ends must agree on the layout of
    // that type.
    std::memcpy(block.settings, &image, sizeof image);
    core->toggleFlag = 1;
    system.ReceiveInstructions(block);
    system.ExecuteReceivedInstructions();
    EXPECT_EQ(core->toggleFlag, 1);  // the peer's toggle is skipped while ours is on
    // Command 15 still ran, so skipping the toggle before it did not stop the rest of the block.
    EXPECT_EQ(core->requestWord, 12);
    // The user plays side 0, so the image is side 1's, whatever the instructions say.
    const LineupSet& set = sim_active_lineup(data.squads[1]);
    EXPECT_EQ(set.active_tactic, 2);
    EXPECT_EQ(set.tactics[0].formation_id, 6);
    EXPECT_EQ(core->instructed[1], 1);
    EXPECT_EQ(core->instructed[0], 0);
    // The block is used once; a count beyond the block drops it whole.
    core->requestWord = 0;
    system.ExecuteReceivedInstructions();
    EXPECT_EQ(core->requestWord, 0);
    block.count = 5000;
    // Without the image, the count of 5000 is the only thing left that can have the block refused.
    block.settingsPresent = 0;
    system.ReceiveInstructions(block);
    system.ExecuteReceivedInstructions();
    EXPECT_EQ(core->requestWord, 0);
    // The same records with a count that fits run again, so a refused block leaves nothing behind
    // that blocks the next one.
    block.count = 2;
    system.ReceiveInstructions(block);
    system.ExecuteReceivedInstructions();
    EXPECT_EQ(core->requestWord, 12);
}

// In a kind 8 record value is the number of pairs, and each pair is a line-up slot followed by a
// bench entry.
TEST_F(InstructionQueue, SubstitutionsMarkLateEntriesAndTheSide) {
    Start();
    PkbSituationRecord* situation = core->GetSituation()->GetRecord();
    PkbTeam& team = *core->GetTeam(0);
    PkbInstruction sub{};
    sub.kind = 8;
    // Second half, 74:59.97: one frame before the 75th minute.
    situation->periodTime = PkbPeriodTime{1, -1, -1, 53999.0f};
    sub.value = 1;
    sub.words[0] = 1;
    sub.words[1] = 0;
    system.PostInstruction(sub);
    // The counter gives the order of the substitutions: 1 for the first player taken off and 2 for
    // the second, further down.
    EXPECT_EQ(team.GetPlayerBySlot(1)->GetCounter(), 1);
    EXPECT_EQ(team.GetBenchPlayer(0)->GetRecord()->matchFlags[0], 0);
    EXPECT_EQ(core->instructed[0], 1);
    // At 1800 frames a minute, 54000 frames are 30 minutes into the second half, which is 75:00.
    // The late-entry flag is set from this exact frame on; at 53999 it was still 0.
    situation->periodTime.elapsed = 54000.0f;
    sub.words[0] = 2;
    sub.words[1] = 1;
    system.PostInstruction(sub);
    EXPECT_EQ(team.GetPlayerBySlot(2)->GetCounter(), 2);
    EXPECT_EQ(team.GetBenchPlayer(1)->GetRecord()->matchFlags[0], 1);
    // No pairs: no order, but the side is instructed.
    sub.side = 1;
    sub.value = 0;
    system.PostInstruction(sub);
    EXPECT_EQ(core->instructed[1], 1);
    // A record without pairs must use up none of the side's three substitutions, even though it
    // marks the side as instructed.
    EXPECT_EQ(core->GetTeamState(1)->GetRemainingSubstitutions(), 3);
}

// A kind 11 record holds the catalogue entry in value, the line-up position in words[0] and the
// squad member index in words[1]. Its duration is the entry's minutes plus a bonus when the
// player's style matches, at 1800 frames a minute.
TEST_F(InstructionQueue, PlayerInstructionsLastLongerForTheirStyle) {
    // Play-style ids are {kind id, level id % 3}: style 5 has level 2, style 4 level 1.
    SquadMember& member = data.squads[0].members[kStarters[3]];
    // Styles are written before Start(), so the match is set up with them already in place.
    member.play_styles[member.play_style_index] = 5;
    SquadMember& other = data.squads[1].members[kStarters[4]];
    other.play_styles[other.play_style_index] = 4;
    Start();
    // Entry 5 (15 minutes) is for style 4.
    PkbInstruction levelOne{};
    levelOne.side = 1;
    levelOne.kind = 11;
    levelOne.value = 5;
    levelOne.words[0] = 4;
    levelOne.words[1] = kStarters[4];
    system.PostInstruction(levelOne);
    // Style 4 has level 4 % 3 = 1, which adds 5 minutes: (15 + 5) * 1800 = 36000 frames.
    EXPECT_EQ(core->GetTeam(1)->GetRecord()->lists[1][0].words[3], (15 + 5) * 1800);
    const struct {
        int32_t entry;
        int32_t duration;
    } cases[] = {{11, (15 + 10) * 1800}, {10, 15 * 1800}, {-3, 15 * 1800}};
    PkbTeamRecord* record = core->GetTeam(0)->GetRecord();
    // Entry 11 matches style 5, whose level 2 adds 10 minutes, giving 45000 frames. Entry 10 does
    // not match and stays at 27000. The last case arrives as -3 & 0xff = 253, which is outside the
    // catalogue and therefore reads as entry 0.
    for (int32_t k = 0; k < 3; ++k) {
        PkbInstruction i{};
        i.kind = 11;
        i.value = cases[k].entry & 0xff;
        i.words[0] = 3;
        i.words[1] = kStarters[3];
        system.PostInstruction(i);
        // Asserted before the entry is read, since index k only holds this instruction if it was
        // really added.
        ASSERT_EQ(PkbTeam::PendingCount(*record), k + 1);
        const PkbTeamRecord::ListEntry& e = record->lists[1][k];
        EXPECT_EQ(e.words[0], k);  // order
        EXPECT_EQ(e.words[1], 1);  // pending
        EXPECT_EQ(e.words[3], cases[k].duration) << cases[k].entry;
        EXPECT_EQ(e.words[5], 3);
    }
    // Full list, or no such player: nothing added, the side still instructed.
    core->instructed[0] = 0;
    PkbInstruction i{};
    i.kind = 11;
    i.words[1] = kStarters[4];
    system.PostInstruction(i);
    EXPECT_EQ(PkbTeam::PendingCount(*record), 3);
    EXPECT_EQ(core->instructed[0], 1);
    // PendingCount returns a reference, so this empties the list. The next refusal can then only
    // come from member 40 not being found, not from a full list.
    PkbTeam::PendingCount(*record) = 0;
    i.words[1] = 40;
    system.PostInstruction(i);
    EXPECT_EQ(PkbTeam::PendingCount(*record), 0);
}

// Covers the three kinds that carry a level, a tactic and the view settings; the tactic is written
// straight into the squad data the match was given.
TEST_F(InstructionQueue, SettingsTacticAndViewInstructions) {
    Start();
    PkbInstruction i{};
    i.side = 1;
    i.kind = 12;
    // A level below the range is not refused for a local instruction; it ends up as 0.
    i.value = -4;
    system.PostInstruction(i);
    EXPECT_EQ(core->GetTeam(1)->GetRecord()->levelNext, 0);
    i.kind = 13;
    i.value = 2;
    system.PostInstruction(i);
    EXPECT_EQ(sim_active_lineup(data.squads[1]).active_tactic, 2);
    i.kind = 14;
    uint8_t bytes[20] = {0, 1, 0, 1, 0, 1, 0, 6, 2};
    // The 20 settings bytes lie inside the record from byte 12 on. Byte 1 turns up as switches[1]
    // and byte 7, here 6, as the crowd level.
    std::memcpy(reinterpret_cast<uint8_t*>(&i) + 12, bytes, 20);
    system.PostInstruction(i);
    EXPECT_EQ(std::memcmp(settings, bytes, 20), 0);
    EXPECT_EQ(core->switches[1], 1);
    EXPECT_EQ(core->switches[0], 0);
    EXPECT_EQ(core->Logic()->GetCrowdLevel(), 6);
    EXPECT_EQ(core->requestWord, 5);
}

// Feeds 300 blocks of arbitrary bytes through the peer path and then checks that the squads and
// the level are still in range.
TEST_F(InstructionQueue, BlocksOfRandomBytesFromThePeerRunClean) {
    Start();
    core->versus = 1;
    // A fixed seed gives the same blocks on every run, so a failure can be repeated.
    std::mt19937 bytes(7);
    PkbInstructionBlock block;
    for (int32_t round = 0; round < 300; ++round) {
        auto* raw = reinterpret_cast<uint8_t*>(&block);
        for (size_t k = 0; k < sizeof block; ++k)
            raw[k] = static_cast<uint8_t>(bytes());
        // Keep most instructions to the kinds that do something.
        static constexpr int32_t kKinds[6] = {0, 8, 11, 12, 13, 14};
        for (PkbInstruction& i : block.instructions) {
            if (bytes() % 4 != 0)
                i.kind = kKinds[bytes() % 6];
            // Half of the values are redrawn from -5 to 34, near the valid ranges. The cast comes
            // before the subtraction because the generator's result is unsigned and would wrap
            // instead of going negative.
            if (bytes() % 2 != 0)
                i.value = static_cast<int32_t>(bytes() % 40) - 5;
        }
        system.ReceiveInstructions(block);
        system.ExecuteReceivedInstructions();
    }
    // The squads stay within their ranges after every image.
    for (const SquadRecord& squad : data.squads) {
        EXPECT_GE(squad.active_lineup, 0);
        EXPECT_LE(squad.active_lineup, 1);
        EXPECT_LE(sim_active_lineup(squad).active_tactic, 2);
    }
    EXPECT_GE(core->GetLevel(), 0);
    EXPECT_LE(core->GetLevel(), 2);
}

// Covers what happens to pending instructions when a player leaves, then what a stoppage resets.
TEST_F(InstructionQueue, ASubstitutedPlayersPendingInstructionIsDropped) {
    Start();
    PkbTeamRecord* record = core->GetTeam(0)->GetRecord();
    for (int32_t slot : {2, 5, 7}) {
        PkbInstruction i{};
        i.kind = 11;
        i.value = 10;
        i.words[0] = slot;
        i.words[1] = kStarters[slot];
        system.PostInstruction(i);
    }
    // Position 5 holds order 1 of 0 to 2. Removing it moves position 7 from index 2 to index 1,
    // lowers its order to 1 and leaves -1 as the position at index 2.
    core->DropPlayerEntry(0, 5);
    ASSERT_EQ(PkbTeam::PendingCount(*record), 2);
    EXPECT_EQ(record->lists[1][0].words[5], 2);
    EXPECT_EQ(record->lists[1][1].words[5], 7);
    EXPECT_EQ(record->lists[1][1].words[0], 1);  // renumbered
    EXPECT_EQ(record->lists[1][2].words[5], -1);
    // Neither call may remove anything. The -1 case matters because the freed entry now holds -1
    // as its position and must not be taken for a match.
    core->DropPlayerEntry(0, -1);
    core->DropPlayerEntry(0, 9);
    EXPECT_EQ(PkbTeam::PendingCount(*record), 2);
    // The next one takes the freed order.
    PkbInstruction i{};
    i.kind = 11;
    i.value = 10;
    i.words[0] = 9;
    i.words[1] = kStarters[9];
    system.PostInstruction(i);
    EXPECT_EQ(record->lists[1][2].words[0], 2);

    // A stoppage ends the team actions and the players' effects; the line-up rests.
    record->actions[1].active = 1;
    record->actions[1].value = 2.5f;
    PkbPlayer* player = core->GetTeam(0)->GetPlayerBySlot(4);
    player->GetRecord()->status = 3;
    player->GetRecord()->grades[2].id = 7;
    player->GetRecord()->stamina = 5000.0f;
    // Between them these two calls reset the action and the player's effects to their idle values
    // and give back part of the stamina, here 499.95 on top of 5000.
    core->ClearPlayEffects();
    core->RestPlayers(1);
    EXPECT_EQ(record->actions[1].active, 0);
    EXPECT_EQ(record->actions[1].value, 0.0f);
    EXPECT_EQ(player->GetRecord()->status, -1);
    EXPECT_EQ(player->GetRecord()->grades[2].id, 255);
    EXPECT_FLOAT_EQ(player->GetStamina(), 5499.95f);
}

}  // namespace

TEST_F(InstructionQueue, ThePeerChangesOnlyItsOwnSideAndNeverTheLocalViewSettings) {
    Start();
    // The user plays side 0; the peer side 1.
    auto kindFor = [](int32_t kind, int32_t side, int32_t value) {
        PkbInstruction i{};
        i.kind = kind;
        i.side = side;
        i.value = value;
        return i;
    };
    const int32_t tactic0 = sim_active_lineup(data.squads[0]).active_tactic;
    const int32_t tactic1 = sim_active_lineup(data.squads[1]).active_tactic;
    PkbInstructionBlock block{};
    // Records naming the local side act on the peer's side.
    block.instructions[block.count++] = kindFor(13, 0, (tactic1 + 1) % 3);
    PkbInstruction view = kindFor(14, 0, 0);  // switches all off, levels 2 and 3
    auto* bytes = reinterpret_cast<uint8_t*>(&view) + 12;
    std::memset(bytes, 0, 20);
    bytes[7] = 2;
    bytes[8] = 3;
    block.instructions[block.count++] = view;
    system.ReceiveInstructions(block);
    system.ExecuteReceivedInstructions();
    EXPECT_EQ(core->instructed[0], 0);
    EXPECT_EQ(sim_active_lineup(data.squads[0]).active_tactic, tactic0);
    EXPECT_EQ(core->switches[0], 0);  // the peer's view applies for this match
    EXPECT_EQ(settings[0], 1);        // but never reaches the local settings
    EXPECT_EQ(settings[7], 4);
    EXPECT_EQ(core->requestWord, 5);

    // No pairs are needed here: a kind 8 record marks its side as instructed in any case, which
    // shows that side 0 in the record was taken as side 1.
    block = PkbInstructionBlock{};
    block.instructions[block.count++] = kindFor(8, 0, 0);
    system.ReceiveInstructions(block);
    system.ExecuteReceivedInstructions();
    EXPECT_EQ(core->instructed[0], 0);
    EXPECT_EQ(core->instructed[1], 1);
}

// One bad record drops the peer's whole block: nothing of it runs, not even its good records
// before the bad one; the block after it runs again.
TEST_F(InstructionQueue, APeerBlockWithOneBadRecordIsDroppedWhole) {
    Start();
    auto kindFor = [](int32_t kind, int32_t value) {
        PkbInstruction i{};
        i.kind = kind;
        i.side = 1;
        i.value = value;
        return i;
    };
    // One way of spoiling a block: either the record in bad or, when count is not 0, the block's
    // count word.
    struct Case {
        const char* name;
        PkbInstruction bad;
        int32_t count;  // the block's count word, 0: the records as built
    };
    // Each of these sits just past a limit: three pairs, line-up slots 0 to 10, bench entries 0 to
    // 6. The table adds catalogue entries 0 to 39 and tactics 0 to 2.
    PkbInstruction pairs4 = kindFor(8, 4);
    PkbInstruction slot11 = kindFor(8, 1);
    slot11.words[0] = 11;
    PkbInstruction bench7 = kindFor(8, 1);
    bench7.words[1] = 7;
    PkbInstruction line11 = kindFor(11, 3);
    line11.words[0] = 11;
    const Case cases[] = {
        {"unknown kind", kindFor(9, 0), 0}, {"command 28", kindFor(0, 28), 0},
        {"four pairs", pairs4, 0},          {"line-up slot 11", slot11, 0},
        {"bench entry 7", bench7, 0},       {"catalogue entry 40", kindFor(11, 40), 0},
        {"player position 11", line11, 0},  {"tactic 3", kindFor(13, 3), 0},
        {"count 11", kindFor(0, 1), 11},    {"count -1", kindFor(0, 1), -1},
    };
    const int32_t tactic1 = sim_active_lineup(data.squads[1]).active_tactic;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PkbInstructionBlock block{};
        PkbInstruction view = kindFor(14, 0);
        std::memset(reinterpret_cast<uint8_t*>(&view) + 12, 0, 20);
        // Three valid records come first, each with a visible effect. If records were run as they
        // were checked, the switch, the tactic and the instructed mark would have changed before
        // the bad fourth one was reached.
        block.instructions[block.count++] = view;
        block.instructions[block.count++] = kindFor(13, (tactic1 + 1) % 3);
        block.instructions[block.count++] = kindFor(8, 0);
        block.instructions[block.count++] = k.bad;
        // Overwritten only after the records are in place, because count is also the index used to
        // add them. 11 is one more than the block holds.
        if (k.count != 0) {
            block.count = k.count;
        }
        // Both values are the opposite of what the good records would leave, and are set again for
        // each case so that one case cannot hide another.
        core->switches[0] = 1;
        core->instructed[1] = 0;
        PkbInstructionBlock check = block;
        // A non-null result means that the block is refused. The check gets a copy, so the block
        // received below is exactly the one built here.
        EXPECT_NE(PkbInstructionQueue::CheckIncomingBlock(check, 1), nullptr);
        system.ReceiveInstructions(block);
        system.ExecuteReceivedInstructions();
        EXPECT_EQ(core->switches[0], 1);
        EXPECT_EQ(core->instructed[1], 0);
        EXPECT_EQ(sim_active_lineup(data.squads[1]).active_tactic, tactic1);
    }
    // A refusal must not outlast its block, so a valid one follows the bad ones.
    PkbInstructionBlock good{};
    good.instructions[good.count++] = kindFor(8, 0);
    good.instructions[good.count] = kindFor(0, 99);  // beyond the count: not read
    system.ReceiveInstructions(good);
    system.ExecuteReceivedInstructions();
    EXPECT_EQ(core->instructed[1], 1);
}

// A line-up image is taken whole or not at all; one value out of range must leave side 1's set
// unchanged byte for byte.
TEST_F(InstructionQueue, APeerImageWithASlotOutOfRangeIsNotCopiedAtAll) {
    Start();
    const LineupSet before = sim_active_lineup(data.squads[1]);
    struct Case {
        int32_t field;  // 0 an order-list slot, 1 a set-piece slot, 2 a formation, 3 the tactic
        int32_t value;
    };
    const Case cases[] = {{0, 23}, {0, -2}, {1, 40}, {2, 36}, {2, -1}, {3, 3}};
    for (const Case& c : cases) {
        // The count stays 0, so the image is the only thing in the block that could change the set
        // or mark side 1 as instructed.
        PkbInstructionBlock block{};
        block.settingsPresent = 1;
        LineupSet image = before;
        image.tactics[1].formation_id = 5;  // a valid change that must not land either
        switch (c.field) {
            case 0:
                image.order_lists[2][7] = c.value;
                break;
            case 1:
                image.set_pieces[1].list[3] = c.value;
                break;
            case 2:
                image.tactics[0].formation_id = c.value;
                break;
            default:
                image.active_tactic = static_cast<uint8_t>(c.value);
                break;
        }
        std::memcpy(block.settings, &image, sizeof image);
        system.ReceiveInstructions(block);
        system.ExecuteReceivedInstructions();
        EXPECT_EQ(std::memcmp(&sim_active_lineup(data.squads[1]), &before, sizeof before), 0)
            << c.field << " " << c.value;
        EXPECT_EQ(core->instructed[1], 0) << c.field;
    }
}

// Pending instructions wait in lists[1] and move to lists[0] when the team changes are applied.
// One player can hold only one running instruction.
TEST_F(InstructionQueue, PendingPlayerInstructionsStartAtTheRestart) {
    Start();
    auto* effects =
        dynamic_cast<PkbEffectService*>(system.GetRegistry().GetComponent(PkbEffectService::kId));
    ASSERT_NE(effects, nullptr);
    PkbTeamRecord* record = core->GetTeam(0)->GetRecord();
    // Two instructions for the player at line-up position 3, one for position 4.
    const int32_t orders[][2] = {{11, 3}, {10, 3}, {5, 4}};
    for (const auto& o : orders) {
        PkbInstruction i{};
        i.kind = 11;
        i.value = o[0];
        i.words[0] = o[1];
        i.words[1] = kStarters[o[1]];
        system.PostInstruction(i);
    }
    ASSERT_EQ(PkbTeam::PendingCount(*record), 3);
    // Saved now because applying the changes empties the pending list.
    const int32_t durations[3] = {record->lists[1][0].words[3], record->lists[1][1].words[3],
                                  record->lists[1][2].words[3]};
    const int32_t started = effects->GetStartedCount();
    core->ClearSwitches();  // no instruction cut-in
    core->ApplyTeamChanges(2);
    EXPECT_EQ(PkbTeam::PendingCount(*record), 0);
    // Position 3's second instruction takes his slot again; position 4 takes the next one.
    ASSERT_EQ(record->listCount, 2);
    // In an entry, words[1] is the state (1 pending, 4 counting down), words[2] the catalogue id,
    // words[3] the whole duration, words[4] what is left of it and words[5] the line-up position.
    const PkbTeamRecord::ListEntry& first = record->lists[0][0];
    const PkbTeamRecord::ListEntry& second = record->lists[0][1];
    EXPECT_EQ(first.words[5], 3);
    EXPECT_EQ(first.words[2], 10);
    EXPECT_EQ(second.words[5], 4);
    EXPECT_EQ(second.words[2], 5);
    // Without the cut-in each counts down from its whole duration at once.
    EXPECT_EQ(first.words[1], 4);
    EXPECT_EQ(first.words[4], durations[1]);
    EXPECT_EQ(second.words[1], 4);
    EXPECT_EQ(second.words[4], durations[2]);
    // Each catalogue entry's reactions were started for its player.
    int32_t reactions = 0;
    // Entry 11 counts as well, although entry 10 then took its place: its reactions were started
    // before it was replaced.
    for (const int32_t id : {11, 10, 5})
        reactions += instruction_entry(id).reactionCount;
    EXPECT_EQ(effects->GetStartedCount() - started, reactions);
    // Nothing pending: nothing more happens.
    core->ApplyTeamChanges(2);
    EXPECT_EQ(record->listCount, 2);
}
