// The supporter conference: its grades and gauge, the voices and seats of the board, the
// conditions on the complaints, and the whole conference on the real menu task with the sample
// disc's scripts, from the last commitment to the one chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/sdk/CRand.h"
#include "standard/menu/event/ConferenceLogic.h"
#include "standard/menu/event/ConferenceScreens.h"
#include "standard/menu/event/MenuCtrl_SpConference.h"
#include "standard/menu/event/QuestionnaireCard.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/menu/system/MenuText.h"
#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sys/MessageArgSlots.h"

namespace {

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

TEST(ConferenceLogic, GradesAndMotions) {
    const std::pair<double, int32_t> grades[] = {{0.0, 0},  {0.099, 0}, {0.1, 1},
                                                 {0.29, 1}, {0.3, 2},   {0.5, 3},
                                                 {0.69, 3}, {0.7, 4},   {1.0, 4}};
    for (const auto& [x, g] : grades) {
        EXPECT_EQ(ConferenceGrade(x), g) << x;
    }
    // A projected gain of exactly 0 is grade 1, a negative one 0.
    const std::pair<int32_t, int32_t> gains[] = {{-1, 0},  {0, 1},   {1, 2},   {499, 2},
                                                 {500, 3}, {999, 3}, {1000, 4}};
    for (const auto& [gain, g] : gains) {
        EXPECT_EQ(ConferenceGainGrade(gain), g) << gain;
    }
    const int32_t motions[7][2] = {{-3, 1}, {0, 1}, {1, 0}, {2, 0}, {3, 2}, {4, 2}, {9, 2}};
    for (const auto& m : motions) {
        EXPECT_EQ(ConferenceMotion(m[0]), m[1]) << m[0];
    }
    EXPECT_STREQ(ConferenceGradeLetter(0), "D");
    EXPECT_STREQ(ConferenceGradeLetter(4), "S");
    EXPECT_STREQ(ConferenceGradeLetter(5), "S");
}

// With all terms 0 the gauge stays at the support level; a deduction larger than what is
// filled stops it at 0 and takes the first needle down with it.
TEST(ConferenceLogic, GaugeFillsGradesAndDeducts) {
    ConferenceEvaluation e{};
    e.popularity_points = 32768;
    CommitmentGauge g;
    g.Set(e);
    for (int32_t item = 0; item < 3; ++item) {
        ASSERT_TRUE(g.Advance());
        for (int32_t f = 0; f < 60 && !g.ItemFilled(); ++f) {
            g.Step(false);
        }
        EXPECT_TRUE(g.ItemFilled());
        EXPECT_NEAR(g.Value(), 32768 / 65535.0, 1e-9);
    }
    g.AddDeduction(40000);
    EXPECT_FALSE(g.DeductionShown());
    for (int32_t f = 0; f < 40; ++f) {
        g.Step(false);
    }
    EXPECT_TRUE(g.DeductionShown());
    EXPECT_EQ(g.Value(), 0.0);
    EXPECT_EQ(g.FirstNeedle(), 0.0);
    EXPECT_EQ(g.OverallGrade(), 0);
    // The counter runs -1..4: items 0..3, then 4, then nothing more.
    EXPECT_TRUE(g.Advance());
    EXPECT_TRUE(g.Advance());
    EXPECT_FALSE(g.Advance());
    EXPECT_EQ(g.Item(), 4);

    // Terms: the commitment of grade 4 fills item 0 to its full length, the overall grade
    // follows the sum's thresholds.
    e.commitment_bonus = 5242;
    e.commitment_grade = 4;
    e.popularity_gain = 655;
    e.facility_bonus = 327;
    g.Set(e);
    EXPECT_DOUBLE_EQ(g.Length(0), 1.0);
    EXPECT_DOUBLE_EQ(g.Length(2), 327 / 655.0);
    ASSERT_TRUE(g.Advance());
    EXPECT_EQ(g.ItemGrade(), 4);
    g.Step(true);  // enter fills at once
    EXPECT_DOUBLE_EQ(g.Fill(0), 1.0);
    g.ComputeOverallGrade();
    EXPECT_EQ(g.OverallGrade(), 4);  // 6224 > 5569
    g.AddDeduction(2000);
    EXPECT_EQ(g.OverallGrade(), 2);  // 4224: above 2620, not above 4258

    // The counts: the gain over 30 frames, at once when it is 0.
    e.new_members = 1300;
    e.change = 300;
    e.supporters = 9000;
    g.Set(e);
    int32_t shown = -1;
    int32_t frames = 0;
    while (!g.CountIncrease(&shown)) {
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(shown, 300);
    g.RestartCount();
    int32_t supporters = 0, core = 0;
    EXPECT_FALSE(g.CountFigures(&supporters, &core));
    EXPECT_EQ(core, 1000);
    EXPECT_EQ(supporters, 9000);
    e.change = 0;
    g.Set(e);
    EXPECT_TRUE(g.CountIncrease(&shown));
}

// The board's seats: three groups of five seats each on three rows, the third group's seats
// hold the candidates, figures 44..61 each once; one arrangement repeats after a reset.
TEST(ConferenceLogic, SeatsAndStylesAndCursor) {
    sdk::resetCRand();
    ConferenceSeats a;
    ArrangeConferenceSeats(&a);
    for (int32_t g = 0; g < 3; ++g) {
        EXPECT_EQ(a.groupCount[g], 5);
        for (int32_t k = 0; k < 5; ++k) {
            EXPECT_GE(a.groupSeats[g][k], 0);
            EXPECT_LT(a.groupSeats[g][k], 18);
        }
    }
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(a.group[a.groupSeats[2][k]], 2);  // the last group keeps every seat
    }
    bool seen[18] = {};
    for (int32_t s = 0; s < 18; ++s) {
        if (a.group[s] >= 0) {
            ASSERT_GE(a.figure[s], 44);
            ASSERT_LE(a.figure[s], 61);
            EXPECT_FALSE(seen[a.figure[s] - 44]);
            seen[a.figure[s] - 44] = true;
        } else {
            EXPECT_EQ(a.figure[s], 0);
        }
    }
    sdk::resetCRand();
    ConferenceSeats b;
    ArrangeConferenceSeats(&b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);

    const int32_t styles[][2] = {{44, 5}, {45, 2}, {46, 3}, {47, 7}, {49, 4}, {56, 5},
                                 {57, 9}, {60, 8}, {61, 8}, {54, 2}, {55, 3}};
    for (const auto& s : styles) {
        EXPECT_EQ(ConferenceBoardStyle(s[0]), s[1]) << s[0];
    }
    // Candidates at seats 1, 4 (row 0), 8 (row 1), 13, 17 (row 2).
    const int32_t seats[5] = {1, 4, 8, 13, 17};
    const int32_t moves[][3] = {
        {0, 3, 1},  // right in the same row
        {1, 3, 1},  // no one further right in row 0
        {1, 1, 2},  // down: row 1's only candidate
        {2, 1, 3},  // down: column 1 is nearer than 5 (first found on a tie)
        {3, 2, 3},  // left: the previous one is in another row
        {0, 0, 0},  // up from the top row: stays
        {4, 0, 2},  // up
    };
    for (const auto& m : moves) {
        EXPECT_EQ(ConferenceCursorMove(seats, 5, m[0], m[1]), m[2]) << m[0] << " " << m[1];
    }
}

class Conference : public EventTest {
  protected:
    MenuCtrl_SpConference* OpenConference() {
        return Open<MenuCtrl_SpConference>("MenuCtrl_SpConference", "SP_CONFERENCE", nullptr, 0);
    }
    // Three kinds offered: 5, 9 and 20, each of level 2.
    static int OfferThree(CommitmentCandidate* record, int index) {
        std::memset(record, 0, sizeof *record);
        record->index = index;
        if (index == 5 || index == 9 || index == 20) {
            record->level = 2;
            return 1;
        }
        return 0;
    }
    static int GradeNone(int) { return 0; }
    static void Season(int32_t division) {
        SeasonHistoryRecord* last = sim_history_record_ago(1);
        last->division = division;
        last->regional_kind = division == 0 ? 7 : 0;
        std::memset(last->season_words, 0, sizeof last->season_words);
        std::memset(sim_history_record_ago(0)->season_words, 0,
                    sizeof sim_history_record_ago(0)->season_words);
        sim_set_commitment_kinds(&OfferThree, &GradeNone);
    }
    // Circle until the conference is gone or the frames run out; the commitment then.
    void PressThrough(int presses) {
        for (int i = 0; i < presses && !Gone(); ++i) {
            Press({"CIRCLE"});
            for (int f = 0; f < 20 && !Gone(); ++f) {
                app_->Frame();
            }
        }
    }
};

// Complaints: with all twelve at 0 condition 29 holds and 8, 9 and 10 never do; group 2 tests
// kind 0 last, a taken complaint is not offered again, the group position is its place.
TEST_F(Conference, ComplaintsComeOutOfTheirGroupsInOrder) {
    Run([&](AppSystem&) {
        Season(1);
        MenuCtrl_SpConference* c = OpenConference();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Until([&] { return c->State() >= MenuCtrl_EventBase::kRun; }));
        std::memset(c->Complaints().bonus_amounts, 0, sizeof c->Complaints().bonus_amounts);
        auto test = [&](uint8_t byte) {
            const uint8_t record[4] = {byte, 0, 0, 0};
            return c->TestCondition(record);
        };
        EXPECT_TRUE(test(29));
        EXPECT_FALSE(test(30));
        for (const uint8_t b : {8, 9, 10}) {
            EXPECT_FALSE(test(b));
        }
        c->Complaints().bonus_amounts[0] = 524;  // kind 0: group 2, tested last
        c->Complaints().bonus_amounts[7] = 1048;
        c->Complaints().bonus_amounts[10] = 2096;
        EXPECT_FALSE(test(29));
        EXPECT_TRUE(test(30));
        EXPECT_TRUE(test(9));
        EXPECT_EQ(c->GroupPosition(), 2);  // kind 7 before kind 0
        EXPECT_EQ(c->Complaints().bonus_amounts[7], 0);
        EXPECT_EQ(Narrow(MessageArgSlots::Get(42)), "");  // the first voice sets no argument
        EXPECT_TRUE(test(9));
        EXPECT_EQ(c->GroupPosition(), 3);
        // Placeholder 30: message (voices taken before - 1) of entry 6 of file 420.
        EXPECT_EQ(Narrow(MessageArgSlots::Get(42)), "F420.T6.0");
        EXPECT_FALSE(test(9));  // both taken
        EXPECT_FALSE(test(8));
        EXPECT_TRUE(test(10));
        EXPECT_EQ(c->GroupPosition(), 2);
        EXPECT_EQ(Narrow(MessageArgSlots::Get(42)), "F420.T6.1");
        // The commitment titles (entry 0), clamped to kinds 0..138.
        EXPECT_EQ(Narrow(CommitmentTitle(5)), "F420.T0.5");
        EXPECT_EQ(Narrow(CommitmentTitle(500)), "F420.T0.138");
        EXPECT_EQ(Narrow(CommitmentTitle(-1)), "F420.T0.0");
        EXPECT_EQ(c->Motion(), 1);
        EXPECT_EQ(c->VoiceCount(), 3);
        EXPECT_TRUE(test(29));
        const uint8_t other[4] = {50, 0, 0, 0};
        EXPECT_TRUE(c->TestCondition(other));
    });
}

// The voices: division classes 1-3 get no closing voices and no shuffle; a list of one voice
// repeats in every balloon of its column; the result screen without a commitment is not met.
TEST_F(Conference, VoicesBoardAndTheResultWithoutACommitment) {
    Run([&](AppSystem&) {
        Season(2);
        for (SquadMember& m : sim_state().own.squad.members) {
            m.player_id = 0;
        }
        sim_popularity_points() = 500;
        ConferenceVoices v;
        BuildConferenceVoices(&v);
        EXPECT_EQ(ConferenceDivisionClass(), 2);
        ASSERT_EQ(v.count1, 1);  // only 9 (or 11): nothing of 57..61
        EXPECT_EQ(v.list1[0], sim_own_club_division() == 1 ? 11 : 9);
        ASSERT_EQ(v.count2, 1);
        EXPECT_EQ(v.list2[0], 46);  // the list ends there, unshuffled
        // A lower league: the closing voices, shuffled in.
        Season(0);
        BuildConferenceVoices(&v);
        EXPECT_EQ(ConferenceDivisionClass(), 7);
        int32_t closing = 0;
        for (int32_t i = 0; i < v.count1; ++i) {
            closing += v.list1[i] >= 57 && v.list1[i] <= 61 ? 1 : 0;
        }
        EXPECT_EQ(closing, 5);
        EXPECT_EQ(v.count2, 5);  // 62..66

        // The squad's voices: one edit player of country 1 with traits 5 and 10: voice 27 (all
        // of country 1) and 31..36, not 30 (trait 5) nor 37 (trait 10); the list unshuffled.
        Season(2);
        sim_state().own.squad.members[0].player_id = 0xffff;
        sim_state().own.squad.members[0].age = 30;  // gives 38 (none under 26), not 40
        sim_state().own.edit_player.country_id = 1;
        sim_state().own.edit_player.extension.trait_codes[0] = 5;
        sim_state().own.edit_player.extension.trait_codes[3] = 10;
        BuildConferenceVoices(&v);
        const std::vector<int32_t> squadVoices(v.list2, v.list2 + v.count2);
        std::vector<int32_t> want = {27};
        if (sim_member_level(sim_state().own.squad.members[0]) < 6) {
            want.push_back(29);
        }
        for (int32_t id = 31; id <= 36; ++id) {
            want.push_back(id);
        }
        want.push_back(38);
        want.push_back(46);
        EXPECT_EQ(squadVoices, want);
        sim_state().own.edit_player.country_id = 2;
        BuildConferenceVoices(&v);
        EXPECT_NE(v.list2[0], 27);
        sim_state().own.squad.members[0].player_id = 0;

        MenuCtrl_SpConference* c = OpenConference();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Until([&] { return c->Board() != nullptr && c->Result() != nullptr; }));
        CommitmentBoardScreen* d = c->Board();
        EXPECT_EQ(d->CandidateCount(), 3);  // fewer than five: the rest stay empty
        EXPECT_EQ(d->Candidate(3).index, 0);
        EXPECT_EQ(d->Candidate(4).level, 0);
        for (int32_t w = 0; w < 5; ++w) {
            EXPECT_EQ(d->BalloonVoice(w, 1), d->Voices().list1[0]) << w;
        }
        // Script 1: the result screen of a season without a commitment. On the way the board's
        // balloons show their voices' texts (entry 3 of file 420).
        std::string balloon;
        int32_t balloonVoice = -1;
        auto onBoard = [&] {
            if (!Gone() && c->Board() != nullptr && balloon.empty()) {
                for (int32_t w = 0; w < CommitmentBoardScreen::kBalloons; ++w) {
                    if (c->Board()->BalloonText(w)[0] != 0) {
                        balloon = Narrow(c->Board()->BalloonText(w));
                        balloonVoice = c->Board()->BalloonVoice(w, c->Board()->Page());
                        break;
                    }
                }
            }
            return !Gone() && c->ConferenceState() == 20 && c->Board() != nullptr &&
                   !c->Board()->Entering() && c->LastBoardCursor() == 0;
        };
        for (int i = 0; i < 60 && !onBoard(); ++i) {
            Press({"CIRCLE"}, onBoard);
            Until(onBoard, 20);
        }
        ASSERT_TRUE(onBoard());
        EXPECT_EQ(balloon, "F420.T3." + std::to_string(balloonVoice));
        EXPECT_FALSE(c->Result()->Met());
        EXPECT_EQ(c->Result()->ResultAnimation(), 20);
        EXPECT_EQ(c->Result()->ClassAnimation(), 11);
        EXPECT_STREQ(Narrow(c->Result()->Title()).c_str(), "");  // the empty title of kind 0
        EXPECT_EQ(c->Motion(), 0);
    });
}

// The whole conference by circle presses: the board's first candidate is committed into the
// coming season, nothing else of the candidates is kept; two runs from one state agree.
TEST_F(Conference, TwoRunsFromOneStateCommitTheSame) {
    Run([&](AppSystem&) {
        Season(2);
        auto saved = std::make_unique<SeasonState>();
        std::memcpy(saved.get(), &sim_state(), sizeof(SeasonState));
        int32_t committed[2][6] = {};
        CommitmentCandidate first[2] = {};
        for (int run = 0; run < 2; ++run) {
            std::memcpy(&sim_state(), saved.get(), sizeof(SeasonState));
            sdk::resetCRand();
            MenuCtrl_SpConference* c = OpenConference();
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(Until([&] { return c->Board() != nullptr; }));
            first[run] = c->Board()->Candidate(0);
            PressThrough(80);
            ASSERT_TRUE(Gone()) << c->ConferenceState() << " " << c->State() << " "
                                << c->Position();
            std::memcpy(committed[run], sim_history_record_ago(0)->season_words,
                        sizeof committed[run]);
        }
        // The board's first candidate (the cursor's start) is the commitment, not judged yet.
        EXPECT_NE(first[0].index, 0);
        EXPECT_EQ(committed[0][0], first[0].index);
        EXPECT_EQ(committed[0][1], 2);
        EXPECT_EQ(committed[0][2], 0);
        EXPECT_EQ(std::memcmp(committed[0], committed[1], sizeof committed[0]), 0);
        EXPECT_EQ(std::memcmp(&first[0], &first[1], sizeof first[0]), 0);
        sim_set_commitment_kinds(nullptr, nullptr);
    });
}

// On the candidate's card: no to the commit question returns to the card, cancel to the board
// with its cursor (so the candidate's message is not shown again), triangle opens the club
// detail and, once it closes, the state goes on without being entered again.
TEST_F(Conference, TheCardTheQuestionAndTheClubDetail) {
    Run([&](AppSystem&) {
        Season(2);
        sdk::resetCRand();
        MenuCtrl_SpConference* c = OpenConference();
        ASSERT_NE(c, nullptr);
        auto onBoard = [&] {
            return !Gone() && c->ConferenceState() == 20 && c->Board() != nullptr &&
                   !c->Board()->Entering() && c->LastBoardCursor() == 0;
        };
        for (int i = 0; i < 60 && !onBoard(); ++i) {
            Press({"CIRCLE"}, onBoard);
            Until(onBoard, 20);
        }
        ASSERT_TRUE(onBoard());
        // The candidate under the cursor: its title as placeholder 63, the board message of
        // entry 4 at the page of its class.
        const CommitmentCandidate first = c->Board()->Candidate(0);
        EXPECT_EQ(Narrow(MessageArgSlots::Get(15)), "F420.T0." + std::to_string(first.index));
        // The rows' titles; the rows past the three candidates stay empty.
        EXPECT_EQ(Narrow(c->Board()->Title(0)), "F420.T0." + std::to_string(first.index));
        EXPECT_EQ(Narrow(c->Board()->Title(3)), "");
        EXPECT_EQ(c->LastBoardPage(), first.level);
        ASSERT_NE(c->GetMessageWindow(), nullptr);
        EXPECT_EQ(c->GetMessageWindow()->GetPage(), first.level);
        EXPECT_EQ(Narrow(MessageTable::GetText(c->GetMessageWindow()->GetMessage().table,
                                               c->GetMessageWindow()->GetPage(), nullptr)),
                  "F420.T4." + std::to_string(first.level));
        const int32_t messages = c->BoardMessages();
        Press({"CIRCLE"}, [&] { return c->ConferenceState() == 21; });
        ASSERT_TRUE(Until([&] { return c->ConferenceState() == 21; }));
        // The card shows the decided candidate: no value (0) gives the missing-value word.
        const int32_t cardHandle = c->Handle(MenuCtrl_SpConference::kH);
        auto* card = dynamic_cast<QuestionnaireCard*>(c->GetScreen(cardHandle));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(Until([&] {
            return card->Candidate().index != 0 && !c->TestScreenFlags(cardHandle, 1) &&
                   c->IsScreenStatus(cardHandle, 3);
        }));
        EXPECT_EQ(card->Candidate().index, first.index);
        EXPECT_EQ(card->ClassAnimation(), first.level);
        EXPECT_EQ(card->StyleAnimation(), c->Board()->Style(0));
        EXPECT_EQ(Narrow(card->ValueText()), "-");
        EXPECT_EQ(Narrow(MessageArgSlots::Get(0)), "-");
        const int32_t prompt = c->Handle(MenuCtrl_SpConference::kC);
        Press({"CIRCLE"}, [&] { return c->IsScreenStatus(prompt, 3); });
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(prompt, 3); }));
        Press({"CROSS"}, [&] { return c->IsScreenStatus(prompt, 6); });
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(prompt, 6); }));
        EXPECT_EQ(c->ConferenceState(), 21);
        EXPECT_EQ(sim_history_record_ago(0)->season_words[0], 0);  // nothing committed

        // Triangle: the club detail over the card, closed by circle, back in state 21.
        const int32_t detail = c->Handle(MenuCtrl_SpConference::kJ);
        ASSERT_TRUE(Until([&] { return c->TestScreenFlags(prompt, 1); }));
        Press({"TRIANGLE"}, [&] { return c->ConferenceState() == 23; });
        ASSERT_TRUE(Until([&] { return c->ConferenceState() == 23; }));
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(detail, 3); }));
        Press({"CIRCLE"}, [&] { return c->ConferenceState() == 21; });
        ASSERT_TRUE(Until([&] { return c->ConferenceState() == 21; }));

        // Cancel on the card: the board again, its message not repeated, the card closed.
        Press({"CROSS"}, [&] { return c->ConferenceState() == 20; });
        ASSERT_TRUE(Until([&] { return c->ConferenceState() == 20; }));
        EXPECT_TRUE(Until([&] { return c->IsScreenStatus(cardHandle, 6); }));
        for (int f = 0; f < 30; ++f) {
            app_->Frame();
        }
        EXPECT_EQ(c->BoardMessages(), messages);
        EXPECT_EQ(c->LastBoardCursor(), 0);
        EXPECT_EQ(sim_history_record_ago(0)->season_words[0], 0);
    });
}

// Triangle in a state's first frame opens no club detail; a frame later it does.
TEST_F(Conference, TriangleInAStatesFirstFrameOpensNothing) {
    Run([&](AppSystem&) {
        Season(2);
        MenuCtrl_SpConference* c = OpenConference();
        ASSERT_NE(c, nullptr);
        auto onBoard = [&] {
            return !Gone() && c->ConferenceState() == 20 && c->Board() != nullptr &&
                   !c->Board()->Entering() && c->LastBoardCursor() == 0;
        };
        for (int i = 0; i < 60 && !onBoard(); ++i) {
            Press({"CIRCLE"}, onBoard);
            Until(onBoard, 20);
        }
        ASSERT_TRUE(onBoard());
        // Triangle held in the next two frames.
        const uint64_t v0 = host::vblankCount();
        app_->Frame();
        const uint64_t perFrame = host::vblankCount() - v0;
        host::PadScript pad;
        std::string error;
        // Pressed from the next frame's vertical blank on.
        const uint64_t at = host::vblankCount() + perFrame;
        ASSERT_TRUE(pad.parse(
            std::to_string(at) + " TRIANGLE\n" + std::to_string(at + 2 * perFrame) + " -\n", error))
            << error;
        host::setPadScript(pad);
        // Every frame of the press is a first frame of state 20 (a second command 37 there
        // enters it again), so the press never opens the club detail.
        const uint8_t board[4] = {37, 0, 0, 0};
        while (host::vblankCount() <= at + 4 * perFrame) {
            EXPECT_TRUE(c->RunCommand(board));
            app_->Frame();
            EXPECT_EQ(c->ConferenceState(), 20);
        }
        app_->Frame();
        EXPECT_EQ(c->ConferenceState(), 20);
        Press({"TRIANGLE"}, [&] { return c->ConferenceState() == 23; });
        EXPECT_EQ(c->ConferenceState(), 23);
    });
}

}  // namespace
