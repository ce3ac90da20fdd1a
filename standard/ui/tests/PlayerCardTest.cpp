/*
 * Checks the player cards, from the member handed in to the digits, name, photo, figures and flags
 * that result. SetPlayer and SetEditPlayer return at once whether the id was accepted and settle
 * the photo, but digits, name and figures are rebuilt in the next update, so tests run a Frame
 * before reading them. The fixture replaces the file hooks with ones that hand out files already
 * loaded and note the ids in gTaken. Tests that alter the shared season state copy it first and
 * write it back at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <memory>
#include <string>
#include <utility>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/PhotoSource.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"

namespace {

// Ids in the order they were requested. It sits outside the fixture because the hook function
// receives no pointer to it, and SetUp empties it so that one test does not see another's
// requests.
std::vector<int32_t> gTaken;

// Loads nothing itself: a file has to be added with AddLoadedFile before the card that wants it
// starts. It serves packs and plain files alike, so gTaken lists both kinds in one sequence.
FileBase* TakeLoaded(TaskBase*, int32_t id, CHeap*, uint32_t) {
    gTaken.push_back(id);
    return gFileManager->FindById(id);
}

class PlayerCardTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        gTaken.clear();
        ScreenResourceHooks hooks;
        hooks.acquirePack = TakeLoaded;
        hooks.acquireFile = TakeLoaded;
        // Releasing does nothing, since acquiring just handed out a file that was loaded
        // beforehand.
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        AddLoadedFile(PlayerCard::kPack, stdfix::playerCardPack(), true);
    }
    void TearDown() override {
        // The hooks are cleared before the base class takes its set-up down.
        ScreenResourcesSetHooks({});
        ResidentScreenTest::TearDown();
    }
    static SquadMember Member(int32_t id, int32_t shirt) {
        SquadMember m;
        // Fields that a test does not set, such as status and position, start from zero. The shirt
        // number is stored in eight bits.
        std::memset(&m, 0, sizeof m);
        m.player_id = id;
        m.shirt_number = static_cast<uint8_t>(shirt);
        return m;
    }
};

TEST_F(PlayerCardTest, ShirtNumberShowsOneOrTwoDigitParts) {
    PlainPlayerCard7* card = Make<PlainPlayerCard7>();
    Start(*card);
    EXPECT_EQ(card->KeptChild(), 7);
    // Empty card: digit 172 with the tens hidden.
    EXPECT_EQ(card->GetOnesAnimation(), 172);
    EXPECT_EQ(card->control.IsPartSlotHidden(2), 1);
    struct Case {
        int32_t shirt, ones, tens, tensShown;
    };
    // Digit d plays animation 172 + d. Shirt 23 gives ones 172 + 3 = 175 and tens 172 + 2 = 174.
    // Below 10 the tens digit rests on 172 and is hidden, so 0 shows as a single digit.
    const Case cases[] = {{7, 179, 172, 0},
                          {23, 175, 174, 1},
                          {10, 172, 173, 1},
                          {99, 181, 181, 1},
                          {0, 172, 172, 0}};
    for (const Case& c : cases) {
        const SquadMember m = Member(100, c.shirt);
        ASSERT_EQ(card->SetPlayer(m, 0), 1);
        Frame(*card);
        EXPECT_EQ(card->GetOnesAnimation(), c.ones) << c.shirt;
        EXPECT_EQ(card->GetTensAnimation(), c.tens) << c.shirt;
        EXPECT_EQ(card->IsTensShown(), c.tensShown) << c.shirt;
        EXPECT_EQ(card->control.IsPartSlotHidden(2), c.tensShown == 0 ? 1 : 0) << c.shirt;
        EXPECT_EQ(card->control.IsPartSlotHidden(1), 0) << c.shirt;
    }
    Free(card);
    // Five players were shown with one request for the pack: it is taken once for the card, not
    // once per player.
    EXPECT_EQ(gTaken, std::vector<int32_t>{230});
}

TEST_F(PlayerCardTest, TwoPlayersInOneFrameRebuildOnceInTheNextUpdate) {
    PlainPlayerCard* card = Make<PlainPlayerCard>(6);
    Start(*card);
    Frame(*card);
    // Counted after the first frame, so a refresh due to starting the card is not mistaken for one
    // caused by the players.
    const int32_t before = card->RefreshCount();
    card->SetPlayer(Member(100, 5), 1);
    card->SetPlayer(Member(101, 23), 2);
    EXPECT_EQ(card->RefreshCount(), before);  // nothing until the update
    EXPECT_EQ(card->GetOnesAnimation(), 172);
    Frame(*card);
    EXPECT_EQ(card->RefreshCount(), before + 1);
    // The later of the two calls wins: player 101, value 2 and the ones digit of shirt 23.
    EXPECT_EQ(card->GetDisplay().playerId, 101);
    EXPECT_EQ(card->GetDisplay().value, 2);
    EXPECT_EQ(card->GetOnesAnimation(), 175);
    Frame(*card);
    EXPECT_EQ(card->RefreshCount(), before + 1);
    Free(card);
}

TEST_F(PlayerCardTest, IdsOutsideTheRangesAreRefusedUnlessEditPlayers) {
    PlainPlayerCard7* card = Make<PlainPlayerCard7>();
    Start(*card);
    struct Case {
        int32_t id, accepted;
    };
    // The accepted ids are 1 to 14319, 55532 to 55535 and those tried at the top of the 16-bit
    // range. -1 must be refused although 0xffff is accepted, so the id may not be cut to 16 bits
    // before the check.
    const Case cases[] = {{0, 0},      {14320, 0},  {-1, 0},    {1, 1},     {14319, 1},
                          {0xfffd, 1}, {0xffff, 1}, {55532, 1}, {55535, 1}, {55536, 0}};
    for (const Case& c : cases) {
        // A valid player goes in first, so that a refusal has something to clear. Afterwards the
        // id is 0 and the ones digit is back at 172, not the 181 of shirt 9.
        card->SetPlayer(Member(100, 9), 0);
        EXPECT_EQ(card->SetPlayer(Member(c.id, 23), 3), c.accepted) << c.id;
        Frame(*card);
        EXPECT_EQ(card->GetDisplay().playerId, c.accepted != 0 ? c.id : 0) << c.id;
        EXPECT_EQ(card->GetOnesAnimation(), c.accepted != 0 ? 175 : 172) << c.id;
    }
    EditPlayerRecord edit;
    std::memset(&edit, 0, sizeof edit);
    edit.player_id = 0;
    EXPECT_EQ(card->SetEditPlayer(edit, nullptr), 0);
    Free(card);
}

// A stand-in photo renderer: slot 0's photo is texture 41 once the player's photo is asked for.
class FakePhotos : public PhotoSource {
  public:
    void RequestPlayerPhoto(int32_t slot, int32_t playerId) override {
        requests.push_back({slot, playerId});
    }
    int32_t GetSlotTextureId(int32_t slot) const override {
        // The id depends on an earlier request, so a card that gets 41 must have asked for the
        // photo before looking up the texture.
        return slot == 0 && !requests.empty() ? 41 : -1;
    }
    std::vector<std::pair<int32_t, int32_t>> requests;
};

TEST_F(PlayerCardTest, ASquadPlayersPhotoComesFromTheInstalledRenderer) {
    PlainPlayerCard7* card = Make<PlainPlayerCard7>();
    Start(*card);
    // No renderer: no photo.
    ASSERT_EQ(card->SetPlayer(Member(100, 7), 0), 1);
    EXPECT_EQ(card->GetPhotoTextureId(), -1);
    FakePhotos photos;
    SetPhotoSource(&photos);
    // No frame runs before the checks below, so the request is made within SetPlayer itself.
    ASSERT_EQ(card->SetPlayer(Member(101, 7), 0), 1);
    EXPECT_EQ(photos.requests, (std::vector<std::pair<int32_t, int32_t>>{{0, 101}}));
    EXPECT_EQ(card->GetPhotoTextureId(), 41);
    // `photos` is a local object, so the installed pointer is withdrawn before it goes out of
    // scope.
    SetPhotoSource(nullptr);
    Free(card);
}

TEST_F(PlayerCardTest, EditPlayerNameAndOwnPhoto) {
    PlainPlayerCard7* card = Make<PlainPlayerCard7>();
    Start(*card);
    EditPlayerRecord edit;
    std::memset(&edit, 0, sizeof edit);
    edit.player_id = 0xfffe;
    edit.shirt_number = 4;
    const char16_t name[] = u"An edited player name";  // 21 units: 18 kept
    // Exactly 18 units are copied, without a terminator, so the text shown must end by itself
    // after "An edited player n".
    for (int i = 0; i < 18; ++i) {
        edit.name[i] = name[i];
    }
    // An 8-bit image with its palette, as the edit record carries it.
    std::vector<uint8_t> photo(PlayerCard::kPhotoBytes, 0);
    const stdfix::Bytes head = stdfix::textureImage(128, 128, 5, 0x8A00);
    // The head alone is filled in; pixels and palette stay zero, which is enough for the texture
    // to be registered.
    std::memcpy(photo.data(), head.data(), 32);
    ASSERT_EQ(card->SetEditPlayer(edit, photo.data()), 1);
    const int32_t id = card->GetPhotoTextureId();
    EXPECT_GE(id, 0);
    EXPECT_NE(gTextureManager->Find(id), nullptr);
    Frame(*card);
    EXPECT_EQ(std::u16string(card->GetDisplay().name), std::u16string(name, 18));
    EXPECT_EQ(card->GetOnesAnimation(), 176);
    EXPECT_EQ(card->GetPhotoImage(), id);
    // A face image the texture manager refuses (no valid head) leaves the photo blank: the
    // failed id is never bound, and the old face is gone.
    const std::vector<uint8_t> broken(PlayerCard::kPhotoBytes, 0xFF);
    // The call still returns 1: an unusable image costs the card its photo, not its player.
    ASSERT_EQ(card->SetEditPlayer(edit, broken.data()), 1);
    EXPECT_EQ(card->GetPhotoTextureId(), -1);
    EXPECT_EQ(card->GetPhotoImage(), -1);
    EXPECT_EQ(gTextureManager->Find(id), nullptr);
    Frame(*card);
    Free(card);
    EXPECT_EQ(gTextureManager->Find(id), nullptr);  // unregistered with the card
}

TEST_F(PlayerCardTest, FlagCardFiguresOfTheClubsDivisionAndItsFlagPicture) {
    const auto saved = std::make_unique<SeasonState>(sim_state());
    SeasonState& st = sim_state();
    st.div1[4] = 40;  // the first division (league 1) and the second (league 2)
    st.div2[7] = 41;
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    league->clubs[3] = 40;
    // A record is found by two places: the club's index in the league's club list, 3, and the
    // player's index in the club's roster, 5, where player 100 is entered below. The rating is
    // kept in tenths, so 68 is shown as "6.8".
    league->records[3][5] = {5, 3, 2, 68, 0};
    st.rosters[40].entries[5].player_id = 100;
    AddLoadedFile(PlayerFlagCard::kFlagFile, stdfix::Bytes(64, 0), false);
    PlayerFlagCard* card = Make<PlayerFlagCard>();
    Start(*card);
    // The flag picture: the "country_flag" layout at part 220, drawn with the flag texture.
    EXPECT_EQ(card->control.PartSlotAnimation(4), 0x10000);
    EXPECT_GT(card->GetFlagTextureId(), 0);
    const std::u16string none = SysMsgTable4Text(31);
    struct Case {
        int32_t club;
        uint8_t finished;
        int32_t competition;
        std::u16string figures[4];  // matches, rating, goals, assists
    };
    // Two kinds of missing figures are told apart. A club in a known division without usable
    // records shows zeros and a blank rating, while a club in neither division has competition 0
    // and shows the placeholder text in all four boxes.
    const Case cases[] = {
        {40, 0, 1, {u"5", u"6.8", u"3", u"2"}},
        {40, 1, 1, {u"0", u"", u"0", u"0"}},   // a finished result gives no figures
        {41, 0, 2, {u"0", u"", u"0", u"0"}},   // no block of league 2: nothing recorded
        {99, 0, 0, {none, none, none, none}},  // in neither division
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.club);
        league->finished = c.finished;
        ASSERT_EQ(card->SetPlayer(Member(100, 7), c.club), 1);
        Frame(*card);
        EXPECT_EQ(card->GetFigureCompetition(), c.competition);
        for (int32_t i = 0; i < 4; ++i) {
            // Boxes 2 to 5 hold the four figures in the order of the cases. A null text counts as
            // empty, which covers the blank rating.
            const char16_t* text = card->control.TextBoxFont(2 + i)->GetText();
            EXPECT_EQ(std::u16string(text != nullptr ? text : u""), c.figures[i]) << i;
        }
    }
    // A player the club does not list has no record.
    ASSERT_EQ(card->SetPlayer(Member(101, 7), 40), 1);
    Frame(*card);
    EXPECT_EQ(std::u16string(card->control.TextBoxFont(4)->GetText()), u"0");
    Free(card);
    sim_state() = *saved;
}

TEST_F(PlayerCardTest, StyleCardTables) {
    struct Case {
        int32_t line, level, item, animation;
    };
    const Case cases[] = {{0, 0, 0, 1}, {0, 8, 0, 6},   {1, 5, 17, 25},  {3, 15, 51, 66},
                          {4, 5, 0, 3}, {7, 9, 27, 34}, {9, 20, 27, 32}, {-1, -1, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerStyleCard::ConditionItem(c.line), c.item) << c.line;
        EXPECT_EQ(PlayerStyleCard::ConditionAnimation(c.line, c.level), c.animation) << c.line;
    }
    // Aptitude 0 has no animation of its own and gives 0, and the two highest values share 186.
    const int32_t aptitude[5] = {0, 184, 185, 186, 186};
    for (int32_t a = 0; a < 5; ++a) {
        EXPECT_EQ(PlayerStyleCard::AptitudeAnimation(a), aptitude[a]) << a;
    }
    AddLoadedFile(PlayerStyleCard::kStyleFile, stdfix::Bytes(64, 0), false);
    PlayerStyleCard* card = Make<PlayerStyleCard>();
    Start(*card);
    // The aptitude slots stay hidden for an empty card.
    for (int32_t k = 6; k < 19; ++k) {
        EXPECT_EQ(card->control.IsPartSlotHidden(k), 1) << k;
    }
    // The condition level is the member's status mark: 9 for a member who is out, 8 for the
    // lesser status; the condition icon plays that level's animation of the member's line.
    SquadMember m = Member(100, 4);
    m.position = 1;
    for (const auto& [status, level] : {std::pair{2, 9}, {1, 8}}) {
        m.status = status;
        // The same player is set twice with just the status changed, and the second call must
        // still refresh the card.
        ASSERT_EQ(card->SetPlayer(m, 0), 1);
        Frame(*card);
        EXPECT_EQ(card->GetConditionLevel(), level);
        // The expected animation is worked out from the line the card itself derived, so this
        // checks that the icon follows the line and level, not how a position becomes a line.
        EXPECT_EQ(card->control.PartSlotAnimation(4),
                  PlayerStyleCard::ConditionAnimation(card->GetDisplay().positionLine, level));
    }
    Free(card);
    // The shared pack is taken first, then the style file.
    EXPECT_EQ(gTaken, (std::vector<int32_t>{230, 7}));
}

TEST_F(PlayerCardTest, MatchCardIsTheStyleCardWithTheMembersFlag) {
    const auto saved = std::make_unique<SeasonState>(sim_state());
    sim_state().own.edit_player.country_id = 12;
    AddLoadedFile(PlayerStyleCard::kStyleFile, stdfix::Bytes(64, 0), false);
    AddLoadedFile(CardNationFlag::kFlagFile, stdfix::Bytes(64, 0), false);
    PlayerCardMatchScreen* card = Make<PlayerCardMatchScreen>();
    Start(*card);
    // After the style card's 20 slots: the "country_flag" layout at part 250.
    EXPECT_EQ(card->control.PartSlotAnimation(20), 0x10000);
    EXPECT_GT(card->GetFlagTextureId(), 0);
    SquadMember m = Member(0xffff, 9);
    m.status = 2;
    ASSERT_EQ(card->SetPlayer(m, 40), 1);
    Frame(*card);
    // Member 0xffff takes the nation of the season state's own edit player, whose country was set
    // to 12 above.
    EXPECT_EQ(card->GetNation(), 12);
    EXPECT_EQ(card->GetConditionLevel(), 9);
    EXPECT_EQ(card->GetTensAnimation(), PlayerCard::kDigitAnimation);
    // Digits count up from kDigitAnimation, so shirt 9 puts the ones nine further on while the
    // tens rest on zero.
    EXPECT_EQ(card->GetOnesAnimation(), PlayerCard::kDigitAnimation + 9);
    // A refused id clears the nation with the card.
    EXPECT_EQ(card->SetPlayer(Member(20000, 9), 40), 0);
    EXPECT_EQ(card->GetNation(), 0);
    Free(card);
    // The flag file comes last, after the pack and the style file that the style card takes.
    EXPECT_EQ(gTaken, (std::vector<int32_t>{230, 7, 5}));
    sim_state() = *saved;
}

}  // namespace
