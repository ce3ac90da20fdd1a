/*
 * Loads and runs the battle result screen: a score sheet whose numbers count up row by row, then a
 * prompt, then the exit. Phase1Begin loads sound and textures in small steps, and Phase2Begin
 * opens the sheet once the root part is active. From there messages drive it: the page's opening
 * starts the first row, each finished counter starts the next, and the last opens the prompt. A
 * confirm press ends the counting early or, with the prompt open, leaves. The root's active flag
 * gates input throughout, and page_, rowCounter_ and left_ hold the progress.
 */
#include "tarn/if/slg/SlgIfBattleResult.h"

#include <algorithm>

#include "tarn/gameinfo/BmBattleResult.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/slg/SlgIfResultPartFactory.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"
#include "tarn/yq/sound/KdSoundService.h"

namespace {

constexpr int32_t kProduct = 43;
constexpr int32_t kAnnouncement = 52;
// One slot pair is passed alike to the load, the ready check and the release, so the three must
// stay in step. Slot 65 gives the layout sprite, 66 its texture and 67 the digits of the two large
// totals.
constexpr int32_t kFirstSlot = 65;
constexpr int32_t kEndSlot = 72;
constexpr int32_t kSeSheet = 700;
constexpr int32_t kPageSe = 11;
constexpr int32_t kPromptSe = 700003;
constexpr uint32_t kInk = 0xff3a4246u;
constexpr uint32_t kBrown = 0xff744b2au;
constexpr uint32_t kRed = 0xff142ba6u;
// Factory creators: picture/label (type 3), number (4), text line (5).
constexpr int kMakeLabel = 1;
constexpr int kMakeNumber = 2;
constexpr int kMakeText = 3;

// The anchor holds four characters and a terminator and names the layout node the number hangs
// from. The digits, minimum and maximum go straight to the number part's format; the signed rows
// take 7 digits because -999999 needs a place for the sign.
struct Row {
    int16_t part;
    char anchor[5];
    int8_t digits;
    int32_t minimum, maximum;
};

// The number rows of the score sheet by part id (the count-up order). Counts that can be 0
// take 0 as their minimum so that a zero shows as "0" rather than as a range error.
constexpr Row kRows[SlgIfBattleResult::kNumberRows] = {
    {9, "BBAA", 6, 0, 999999},        {10, "CBAA", 6, 0, 999999},       {25, "DBAA", 2, 0, 99},
    {11, "EBAA", 6, 0, 999999},       {12, "FBAA", 6, 0, 999999},       {26, "GBAA", 2, 0, 99},
    {13, "HBAA", 6, 0, 999999},       {14, "IBAA", 6, 0, 999999},       {27, "JBAA", 2, 0, 99},
    {15, "KBAA", 6, 0, 999999},       {16, "LBAA", 6, 0, 999999},       {28, "MBAA", 2, 0, 99},
    {17, "NBAA", 6, 0, 999999},       {18, "OBAA", 6, 0, 999999},       {29, "PBAA", 2, 0, 99},
    {19, "QBAA", 6, 0, 999999},       {20, "RBAA", 6, 0, 999999},       {30, "SBAA", 2, 0, 99},
    {21, "TBAA", 7, -999999, 999999}, {22, "UBAA", 7, -999999, 999999}, {23, "VBAA", 6, 0, 999999},
    {24, "WBAA", 6, 0, 999999},
};

// Negative counts are raised to 0 as well, so the result fits the two-digit rows: 120 gives 99 and
// -3 gives 0.
int32_t atMost99(int32_t v) {
    return std::clamp(v, 0, 99);
}

// Keeps a value inside the range its row declares in kRows. For example -1500000 becomes -999999
// in a signed row and 0 in an unsigned one.
int32_t clampColumn(int32_t v, bool isSigned) {
    return std::clamp(v, isSigned ? -999999 : 0, 999999);
}

// The kind check is what makes the cast valid. Null comes back for a missing part or one of
// another kind, and callers treat that as a row without a counter.
IfPartsNumber* asNumber(IfParts* p) {
    return p && p->GetKind() == kIfKindNumber ? static_cast<IfPartsNumber*>(p) : nullptr;
}

}  // namespace

// rowCounter_ indexes this table, which lists the same parts in the same order as kRows. Each step
// takes the two columns of a line and then its count, with the signed and large totals last.
const int16_t SlgIfBattleResult::kCountOrder[kNumberRows] = {
    9, 10, 25, 11, 12, 26, 13, 14, 27, 15, 16, 28, 17, 18, 29, 19, 20, 30, 21, 22, 23, 24};

SlgIfBattleResult::SlgIfBattleResult(SlgInterfaceManager* manager)
    : SlgIfScreen(manager, kProduct, 0) {
    SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenResult, 1);
    ClearFlags(kSkipPhase1);
}

// The sprites and textures made from the slots are cleared before the slots are released. The
// common sprite and the small digit texture are only dropped here, not released. The slots are
// given back only if the load step ran with a server.
SlgIfBattleResult::~SlgIfBattleResult() {
    layout_.Clear();
    number14_.Clear();
    commonSprite_ = nullptr;
    number8_ = nullptr;
    if (texturesHeld_)
        if (IfServer* server = IfServer::GetInstance())
            server->ReleaseResources(kFirstSlot, kEndSlot);
    // With the announcement up, its end clears the bit: the battle waits for it too.
    if (!announcementOpen_)
        SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenResult, 0);
}

// Does at most one step per call, and the two waiting steps return without advancing until their
// load is done, so the game is not blocked. The order matters: old sheets are purged before the
// new one is loaded, and the parts are made only once the textures are ready.
void SlgIfBattleResult::Phase1Begin() {
    switch (loadStep_) {
        case 0: {
            const BmBattleResult* result = BmGetBattleResult();
            if (!result || !result->IsResultInfoValidated()) {
                // Without a validated result the screen leaves before it has loaded anything;
                // texturesHeld_ is not set on this path.
                Leave();
                SetFlags(kSkipPhase1);
                return;
            }
            loadStep_ = 1;
            return;
        }
        case 1:
            BmSound::StopAllSe(0);
            BmSound::PurgeNonResidentSheets();
            loadStep_ = 2;
            return;
        case 2:
            BmSound::LoadSheet(kSeSheet);
            loadStep_ = 3;
            return;
        case 3:
            // Without a sound server there is nothing to wait for.
            if (KdSoundGetService() && !BmSound::IsLoadDone(-1))
                return;
            loadStep_ = 4;
            return;
        case 4:
            if (IfServer* server = IfServer::GetInstance()) {
                server->LoadResources(kFirstSlot, kEndSlot);
                texturesHeld_ = 1;
            }
            loadStep_ = 5;
            return;
        case 5: {
            IfServer* server = IfServer::GetInstance();
            if (server && !server->AreResourcesReady(kFirstSlot, kEndSlot))
                return;
            loadStep_ = 6;
            return;
        }
        case 6:
            layout_.MakeSpriteFromSlot(kFirstSlot);
            layout_.MakeTextureFromSlot(kFirstSlot + 1);
            number14_.MakeTextureFromSlot(kFirstSlot + 2);
            BmIfModelSpriteSet(2, 1, &commonSprite_, &number8_);
            CreateParts(&SlgIfResultPartFactory::Instance());
            loadStep_ = 7;
            return;
        case 7:
            announce();
            {
                // Message 25 to the owner is paired with message 26, sent when the screen handles
                // its end.
                IfMessage exclusive(25);
                sendOwner(&exclusive);
            }
            BmSound::PlayBgm(16, 0.0f);
            loadStep_ = 8;
            return;
        default:
            // The phase is skipped only once the screen is leaving or all rows are counted,
            // whether they ran out or were finished by a confirm.
            if (left_ || (page_ == 0 && rowCounter_ >= kNumberRows))
                SetFlags(kSkipPhase1);
            return;
    }
}

int SlgIfBattleResult::CreateParts(IfPartsFactory* factory) {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    // These two parts hang from the root itself, while the sheet's parts hang from the page part
    // and come later, in buildSheet. The id doubles as the index into parts_.
    for (int16_t id : {int16_t(3), int16_t(4)}) {
        IfParts* p = BmIfMakePart(factory, kMakeLabel, id, this, layout_.GetSprite(),
                                  layout_.GetTexture(), root, 0, id == 3 ? 0 : 9);
        parts_[id] = p;
    }
    return 1;
}

void SlgIfBattleResult::Phase2Begin() {
    SlgIfScreen::Phase2Begin();
    IfParts* root = GetRoot();
    // The root is up (its opening has ended): the first page.
    if (page_ < 0 && !left_ && root && root->HasFlag(kIfActive))
        GoToPage(0);
}

// The null check matters because parts_[kPageRoot] is itself null when the sheet could not be
// built, and a null sender would otherwise match it.
int32_t SlgIfBattleResult::pageOf(const IfParts* part) const {
    return part && part == parts_[kPageRoot] ? 0 : -1;
}

void SlgIfBattleResult::GoToPage(int32_t index) {
    if (index == page_)
        return;
    // A negative index means leave. page_ keeps its value then, so sheetMessage still sees
    // messages, and HandleInput relies on left_ to ignore further presses.
    if (index < 0) {
        Leave();
        return;
    }
    if (page_ >= 0 && parts_[kPageRoot] && !parts_[kPageRoot]->HasFlag(kIfClosed))
        BmIfClosePart(parts_[kPageRoot]);
    // Input stays off until the new page has opened.
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfActive);
    // Set before the sheet opens, because OnMessage passes messages to sheetMessage only while
    // page_ is 0; the page's opening message would otherwise not start the count.
    page_ = index;
    enterSheet();
    IfPlaySe(kPageSe);
}

// left_ lets message 16 go to the owner only once, however many paths ask to leave.
void SlgIfBattleResult::Leave() {
    if (left_)
        return;
    left_ = 1;
    IfParts* root = GetRoot();
    IfMessage m(16);
    m.arg = root ? root->GetUserValue() : kProduct;
    sendOwner(&m);
}

void SlgIfBattleResult::enterSheet() {
    if (!sheetBuilt_) {
        // Marked before building, so a failed build is not tried again on a later entry.
        sheetBuilt_ = 1;
        buildSheet();
    }
    if (IfParts* p = parts_[kPageRoot]) {
        if (p->HasFlag(kIfClosed))
            BmIfOpenPart(p);
    } else if (IfParts* root = GetRoot()) {
        // Nothing to open: input comes back at once.
        root->SetFlag(kIfActive);
    }
}

// Makes the page, its texts, the number rows and the prompt, all still closed or blank. It returns
// false before making any part when some data is missing; parts_[kPageRoot] then stays null and
// enterSheet turns the input back on.
bool SlgIfBattleResult::buildSheet() {
    BmBattleResult* result = BmGetBattleResult();
    const BmBattleReward* sheet = BmGetBattleReward();
    const uint8_t* common = BmGetResultCommonInfo();
    IfParts* root = GetRoot();
    if (!g_pBmGameInfo || !common || !result || !result->IsResultInfoValidated() || !sheet ||
        !sheet->computed || !root)
        return false;
    IfPartsFactory* factory = &SlgIfResultPartFactory::Instance();
    SvSprite* sprite = layout_.GetSprite();
    SvTextureSurface* texture = layout_.GetTexture();
    IfParts* page = BmIfMakePart(factory, kMakeLabel, kPageRoot, this, sprite, texture, root, 0, 1);
    parts_[kPageRoot] = page;
    if (!page)
        return false;
    BmIfSetInOut(page);
    page->SetFlag(kIfClosed);

    if (IfParts* rank = BmIfMakePart(factory, kMakeLabel, 5, this, sprite, texture, page,
                                     BmIfNode("BAAA"), 2)) {
        parts_[5] = rank;
        // Ranks 0 to 3 map to frames 1 to 4, and anything outside is held to the nearest end: rank
        // 5 shows frame 4.
        rank->SetAnimationFrame(float(std::clamp(result->GetRank(), 0, 3) + 1));
    }
    if (IfParts* name = BmIfMakePart(factory, kMakeText, 6, this, nullptr, nullptr, page,
                                     BmIfNode("ABA1"), -1)) {
        parts_[6] = name;
        BmIfSetPartTextColour(name, kInk);
    }
    if (IfParts* squad = BmIfMakePart(factory, kMakeText, 7, this, nullptr, nullptr, page,
                                      BmIfNode("XBA0"), -1)) {
        parts_[7] = squad;
        BmIfSetPartText(squad, "Ｇ組小隊");
        BmIfSetPartTextColour(squad, kInk);
    }

    const int32_t cap = BmRd32(common, 44);
    // The order must match kRows, since both are read with the same index: entry 2, the turn
    // number, goes to part 25 at node DBAA. The losses are held to the cap first and then to 99,
    // so 12 losses with a cap of 10 show 10.
    const int32_t values[kNumberRows] = {
        sheet->groups[0][0], sheet->groups[1][0], atMost99(sheet->turnNumber),
        sheet->groups[0][1], sheet->groups[1][1], atMost99(sheet->counters[0]),
        sheet->groups[0][2], sheet->groups[1][2], atMost99(sheet->counters[1]),
        sheet->groups[0][3], sheet->groups[1][3], atMost99(sheet->counters[2]),
        sheet->groups[0][4], sheet->groups[1][4], atMost99(sheet->counters[3]),
        sheet->groups[0][5], sheet->groups[1][5], atMost99(std::min<int32_t>(sheet->losses, cap)),
        sheet->groups[0][6], sheet->groups[1][6], sheet->groups[0][7],
        sheet->groups[1][7],
    };
    for (int32_t i = 0; i < kNumberRows; ++i) {
        const Row& row = kRows[i];
        const bool large = row.part == 23 || row.part == 24;
        const bool isSigned = row.part == 21 || row.part == 22;
        SvTextureSurface* digits = large ? number14_.GetTexture() : number8_;
        IfParts* p = BmIfMakePart(factory, kMakeNumber, row.part, this, nullptr, digits, page,
                                  BmIfNode(row.anchor), -1);
        IfPartsNumber* n = asNumber(p);
        if (!n)
            continue;
        // Stored only when the part really is a number. A row skipped here stays null, and
        // startRow steps over it.
        parts_[row.part] = p;
        const int32_t v = row.part == 25 || (row.part >= 26 && row.part <= 30)
                              ? values[i]
                              : clampColumn(values[i], isSigned);
        uint32_t colour = kInk;
        // Part 30 shows the losses: brown at 0, red from 1 up. The signed totals turn red below 0.
        if (row.part == 30)
            colour = v < 1 ? kBrown : kRed;
        else if (isSigned)
            colour = v < 0 ? kRed : kBrown;
        else if (large)
            colour = kBrown;
        p->SetColour(colour);
        p->SetWidth(large ? 14.0f : 8.0f);
        p->SetHeight(large ? 20.0f : 12.0f);
        // Empty digit places stay blank, except on the two totals, which show zeros.
        n->SetFormat(row.digits, row.minimum, row.maximum, large ? kIfNumZeroPad : 0);
        n->SetCounterInterval(1.0f);
        n->SetValue(v);
        // The value is already set but no glyph shows until the row's turn in the count.
        n->SetVisibleGlyphs(0);
    }
    if (IfParts* prompt =
            BmIfMakePart(factory, kMakeLabel, kPrompt, this, sprite, texture, page, 0, 3)) {
        parts_[kPrompt] = prompt;
        BmIfSetInOut(prompt);
        prompt->SetFlag(kIfClosed);
    }
    return true;
}

// For a missing part the finished message is fed straight back to sheetMessage, which starts the
// following row. Several gaps in a row therefore recurse, bounded by the number of rows, and the
// prompt still opens at the end.
void SlgIfBattleResult::startRow(int32_t row) {
    if (row < 0 || row >= kNumberRows)
        return;
    if (IfPartsNumber* n = asNumber(parts_[kCountOrder[row]]))
        n->StartCounter();
    else {
        // A missing part counts as finished.
        IfMessage done(9);
        sheetMessage(nullptr, &done);
    }
}

void SlgIfBattleResult::openPrompt() {
    if (BmIfOpenPart(parts_[kPrompt]))
        IfPlaySe(kPromptSe);
}

void SlgIfBattleResult::finishAll() {
    // Moved to the end first, so that a finished message from any counter below neither starts
    // another row nor opens the prompt a second time.
    rowCounter_ = kNumberRows;
    for (int16_t id : kCountOrder)
        if (IfPartsNumber* n = asNumber(parts_[id])) {
            n->FinishCounter();
            // GetFormat follows the argument order of SetFormat: 3 is the flags and 0 the digit
            // count. The large totals thus show all 6 places, 1200 as 001200.
            if (n->GetFormat(3) & kIfNumZeroPad)
                n->SetVisibleGlyphs(n->GetFormat(0));
        }
    openPrompt();
}

// Returns 1 when the message is used up and 0 to let OnMessage go on with it.
int SlgIfBattleResult::sheetMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            return HandleInput(BmIfPadPressed());
        case 2:
            if (sender && sender == parts_[kPageRoot] && message->sub == 1) {
                rowCounter_ = 0;
                counting_ = 1;
                startRow(0);
            }
            return 0;  // the page's opening also turns the input on
        case 9: {
            IfPartsNumber* n = asNumber(sender);
            // Zero-padded totals show their padding once whole.
            if (n && (n->GetFormat(3) & kIfNumZeroPad))
                n->SetVisibleGlyphs(n->GetFormat(0));
            // A counter that ends after finishAll has nothing left to advance.
            if (rowCounter_ >= kNumberRows)
                return 1;
            ++rowCounter_;
            if (rowCounter_ < kNumberRows)
                startRow(rowCounter_);
            else
                openPrompt();
            return 1;
        }
        default:
            return 0;
    }
}

// Takes a confirm in two stages, told apart by the prompt's closed flag: while it is closed the
// press completes the count, and once it is open the press leaves. A confirm that comes too early,
// with the root inactive, is still reported as handled.
int SlgIfBattleResult::HandleInput(uint32_t pressed) {
    if (!(pressed & kBmIfPadDecide))
        return 0;
    IfParts* root = GetRoot();
    if (left_ || page_ != 0 || !root || !root->HasFlag(kIfActive))
        return 1;
    IfParts* prompt = parts_[kPrompt];
    // A sheet that could not be built leaves on the first confirm.
    if (prompt && prompt->HasFlag(kIfClosed))
        finishAll();
    else
        GoToPage(-1);
    return 1;
}

int SlgIfBattleResult::OnMessage(IfParts* sender, IfMessage* message) {
    if (page_ == 0 && sheetMessage(sender, message))
        return 1;
    IfParts* root = GetRoot();
    switch (message->id) {
        case 1:
            return (BmIfPadPressed() & kBmIfPadDecide) ? 1 : 0;
        case 2:
            if (pageOf(sender) >= 0) {
                if (message->sub == 2)
                    sender->SetFlag(0x80);
                else if (message->sub == 1 && root) {
                    // Undoes the input lock set by GoToPage, now that the page is fully open.
                    root->SetFlag(kIfActive);
                    SetMain(root);
                }
                return 1;
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 3:
            if (page_ == 0)
                enterSheet();
            return 1;
        case 16: {
            if (root)
                root->ClearFlag(kIfActive);
            IfMessage release(26);
            sendOwner(&release);
            BmSound::StopBgm(60.0f);
            BmVoice::StopStream(60.0f);
            BmSound::StopAllSe(0);
            BmSound::PurgeNonResidentSheets();
            // The announcement follows the result.
            IfMessage next(14);
            next.arg = kAnnouncement;
            sendOwner(&next);
            // Read after the request has gone to the owner, so it tells whether the announcement
            // really opened. The destructor uses it to decide who clears the open-result bit.
            announcementOpen_ = manager() && manager()->IsScreenOpen(kAnnouncement) ? 1 : 0;
            return SlgIfScreen::OnMessage(sender, message);
        }
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
