/*
 * Runs a two-page options screen that edits a private copy of the game options and writes it to
 * the shared record only after a yes. Phase1Begin loads the resources and builds the frame and
 * tabs, while enterPage builds the rows of one page at a time. A page change is a chain: the flash
 * animation ends, setPage closes the old page, the closed page is released and starts a timer, and
 * the timer's message calls enterPage. refreshRows turns the copy into row values and storeRow
 * turns them back. Volumes are also applied live, so discarding has to restore them.
 */
#include "tarn/if/menu/BmIfOption.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

constexpr const char* kFolder = "data/resource/if/common";
constexpr int32_t kTextureKind = 2, kLayoutKind = 19;

// Fixed parts.
constexpr int32_t kOuter = 0, kInner = 1, kTabBar = 4, kTab0 = 5, kTab1 = 6, kTabText0 = 7,
                  kTabText1 = 8, kFlash = 10, kCursor = 11, kArrows = 12;
// Page frames are numbered by page, 2 and 3. Entries run from 14 to 19 on the first page and from
// 40 to 46 on the second, clear of the value parts 21 to 26 and 28 to 34.
constexpr int32_t kPageFrame0 = 2, kList0 = 13, kList1 = 27;
constexpr int32_t kFirstEntry0 = 14, kFirstEntry1 = 40;

constexpr uint32_t kGrey = 0xff646464u, kWhite = 0xffffffffu, kTabGrey = 0xff969696u;
constexpr int32_t kSeDecide = 1, kSeScreen = 9, kSeVolume = 10, kSePage = 11;
constexpr int32_t kVoiceTest = 800191010;

// One option row. `part` is the id of the control that shows the value and also the key by which
// refreshRows and storeRow find the option word. A 0 in `values` means no text, a -1 in the help
// fields means no help.
struct Row {
    int32_t part;
    int32_t count;
    uint32_t label;
    uint32_t values[3];
    int32_t rowHelp;
    int32_t valueHelp[3];
};

// The order matters: the index is the row number used throughout, with 0 to 5 on the first page
// and 6 to 12 on the second. The three volume rows build a gauge, so their count of 3 only selects
// the arrow animations.
constexpr Row kRowTable[BmIfOption::kRows] = {
    {21, 3, 704040004, {704040052, 704040056, 704040057}, -1, {704040030, 704040031, 704040032}},
    {22, 2, 704040005, {704040054, 704040055, 0}, -1, {704040033, 704040034, -1}},
    {23, 3, 704040006, {704040054, 704040055, 0}, 704040019, {-1, -1, -1}},
    {24, 3, 704040007, {704040052, 0, 0}, 704040020, {-1, -1, -1}},
    {25, 3, 704040008, {704040052, 0, 0}, 704040021, {-1, -1, -1}},
    {26, 2, 704040009, {704040054, 704040055, 0}, 704040022, {704040035, 704040036, -1}},
    {28, 2, 704040010, {704040052, 704040053, 0}, 704040023, {704040037, 704040038, -1}},
    {29, 2, 704040011, {704040052, 704040053, 0}, 704040024, {704040039, 704040040, -1}},
    {30, 2, 704040012, {704040052, 704040053, 0}, 704040025, {704040041, 704040042, -1}},
    {31, 2, 704040013, {704040052, 704040053, 0}, 704040026, {704040043, 704040044, -1}},
    {32, 2, 704040014, {704040054, 704040055, 0}, -1, {704040045, 704040046, -1}},
    {33, 2, 704040015, {704040054, 704040055, 0}, -1, {704040047, 704040048, -1}},
    {34,
     3,
     704040016,
     {704040052, 704040056, 704040057},
     704040029,
     {704040049, 704040050, 704040051}},
};

// Rows 2 to 4 are parts 23 to 25, the ones drawn as a gauge and not as a list of choices.
bool isVolume(int32_t row) {
    return row >= 2 && row <= 4;
}

// Greyed rows are drawn in grey, passed over by the cursor and refused by stepRow. They are the
// same rows for which refreshRows leaves the value at -1, so the two must be changed together.
bool isGreyed(int32_t row) {
    return row == 0 || row == 1 || row == 5 || row == 12;
}

int32_t firstRow(int32_t page) {
    return page == 0 ? 0 : 6;
}

int32_t rowCount(int32_t page) {
    return page == 0 ? 6 : 7;
}

// Answers an empty string for an id of 0 or below or for a text that is not found, so the result
// can go straight into a "%s" format.
const char* textOf(int32_t id) {
    const char* t = id > 0 ? IfGetText(uint32_t(id)) : nullptr;
    return t ? t : "";
}

void playSe(int32_t id) {
    IfPlaySe(id);
}

// Sends one message about product 11, the common frame, through the first manager. The message
// holds the text pointer itself, and showRowHelp passes a buffer on its stack, so the receiver
// must not keep that pointer after the call.
void frameMessage(int32_t id, const char* text = nullptr, int32_t item = 0, int32_t icon = 0,
                  const float* position = nullptr) {
    IfMessage m(id);
    m.arg = 11;
    m.At(56).p = text;
    m.At(64).i = icon;
    m.At(68).i = item;
    if (position)
        for (int k = 0; k < 4; ++k)
            m.vector[k] = position[k];
    BmIfSendFirstManager(&m);
}

}  // namespace

BmIfOption::BmIfOption(IfController* manager, int32_t mode, int32_t requester)
    : IfController(manager, manager, 48),
      mode_(mode),
      requester_(requester),
      work_(*BmGameOptionsGet()) {
    SetTag(0x4F504946u);  // "FIPO"
    ClearFlags(kSkipPhase1);
}

BmIfOption::~BmIfOption() {
    for (uint64_t& id : resources_)
        BmIfDropResource(id);
}

// At most one question is open at a time, because input is turned off before a flag is set and
// comes back only with the answer.
int32_t BmIfOption::GetQuestion() const {
    return discardAsked_ ? 1 : saveAsked_ ? 2 : resetAsked_ ? 3 : 0;
}

void BmIfOption::setInput(bool on) {
    if (IfParts* root = GetRoot())
        on ? root->SetFlag(kIfActive) : root->ClearFlag(kIfActive);
}

void BmIfOption::exitNotify() {
    IfMessage m(16);
    m.arg = GetProductId();
    sendOwner(&m);
}

void BmIfOption::Phase1Begin() {
    switch (step_) {
        case 0:
            // In mode 0 the screen brings up the common frame, product 11, itself; step 4 waits
            // for it and the end of the root closes it again.
            if (mode_ == 0) {
                IfMessage m(14);
                m.arg = 11;
                sendOwner(&m);
            }
            step_ = 1;
            [[fallthrough]];
        case 1:
            resources_[0] = BmIfLoadResource(kTextureKind, kFolder, "tnif_option.htx");
            resources_[1] = BmIfLoadResource(kLayoutKind, kFolder, "tnif_option.hsp");
            resources_[2] = BmIfLoadResource(kLayoutKind, kFolder, "tnif_in_out.hsp");
            step_ = 2;
            [[fallthrough]];
        case 2:
            // While any of the three is loading the step stays at 2, and the whole check is
            // repeated at the next call.
            for (uint64_t id : resources_) {
                const int32_t s = BmIfResourceStatus(id);
                if (s == kBmIfStatusLoading)
                    return;
                if (s == kBmIfStatusFailed)
                    SetStatus(GetStatus() | kStatusError);
            }
            // Sprites and textures can be made only once the loads have ended, and CreateParts
            // needs them, so this order is fixed.
            option_.MakeTextureFromResource(resources_[0]);
            option_.MakeSpriteFromResource(resources_[1]);
            frame_.MakeSpriteFromResource(resources_[2]);
            {
                BmIfMenuFactory factory;
                CreateParts(&factory);
            }
            step_ = 4;
            [[fallthrough]];
        case 4:
            // The common frame of mode 0 first reaches the manager.
            if (mode_ == 0 && BmIfIsProductStarting(11))
                return;
            step_ = 5;
            [[fallthrough]];
        case 5: {
            // Sent only after the wait of step 4, so the screen does not open before the common
            // frame has started.
            IfMessage open(15);
            sendOwner(&open);
            IfMessage exclusive(25);
            sendOwner(&exclusive);
            playSe(kSeScreen);
            step_ = 6;
            [[fallthrough]];
        }
        default:
            SetStatus(GetStatus() | kStatusReady);
            SetFlags(kSkipPhase1);
    }
}

// Builds what stays for the whole life of the screen: the two nested frames, the tab bar and the
// flash. The option rows are left to enterPage.
int BmIfOption::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    factory_ = f;
    root->SetPosition(0.0f, 0.0f, -200.0f);
    SetMain(root);
    SvSprite* fs = frame_.GetSprite();
    SvSprite* os = option_.GetSprite();
    SvTextureSurface* ot = option_.GetTexture();
    IfParts* outer = BmIfMakePart(f, 1, kOuter, this, fs, nullptr, root, 0, 0);
    IfParts* inner =
        outer ? BmIfMakePart(f, 1, kInner, this, fs, nullptr, outer, BmIfNode("BAAA"), 0) : nullptr;
    // Both frames are required: pages hang from the outer one and the inner one carries the timer
    // between two pages. Without either, the owner is told that the screen ends.
    if (!outer || !inner) {
        factory_ = nullptr;
        exitNotify();
        return 0;
    }
    BmIfSetInOut(outer);
    // Starts closed; the end of the root's opening animation opens it.
    outer->SetFlag(kIfClosed);
    BmIfSetInOut(inner);
    if (IfParts* bar = BmIfMakePart(f, 1, kTabBar, this, os, ot, inner, 0, 0)) {
        if (IfParts* tab = BmIfMakePart(f, 1, kTab0, this, os, ot, bar, 0, 1)) {
            BmIfPlayIdle(tab, 0);
            BmIfSetPartText(
                BmIfMakePart(f, 3, kTabText0, this, nullptr, nullptr, tab, BmIfNode("AHA4"), -1),
                textOf(704040002));
        }
        if (IfParts* tab = BmIfMakePart(f, 1, kTab1, this, os, ot, bar, 0, 2)) {
            BmIfPlayIdle(tab, 1);
            BmIfSetPartText(
                BmIfMakePart(f, 3, kTabText1, this, nullptr, nullptr, tab, BmIfNode("BHA4"), -1),
                textOf(704040003));
        }
        // The end of this part's animation is what triggers a page change, so without it L and R
        // would turn input off and nothing would follow.
        BmIfMakePart(f, 1, kFlash, this, os, ot, bar, 0, 10);
    }
    factory_ = nullptr;
    return 1;
}

// ---- pages ----

void BmIfOption::setPage(int32_t page) {
    if (page_ >= 0) {
        setInput(false);
        if (IfParts* frame = part(kPageFrame0 + page_)) {
            // (its subtree goes once it has closed)
            frame->SetStateMotion(2, 2);
            BmIfClosePart(frame);
        }
        frameMessage(171, nullptr, 3);
    }
    // From here `page_` names the new page while the old frame is still closing, so the code that
    // releases the old frame must use the message's sender and not `page_`.
    page_ = page;
    for (int32_t i = 0; i < 2; ++i) {
        IfParts* tab = part(kTab0 + i);
        BmIfPlayIdle(tab, i == page ? 0 : 1);
        BmIfSetPartTextColour(part(kTabText0 + i), i == page ? kWhite : kTabGrey);
    }
}

// Builds the rows of the page chosen by setPage, then fills in the values, places the cursor and
// opens the frame.
void BmIfOption::enterPage() {
    IfParts* outer = part(kOuter);
    if (!outer || page_ < 0)
        return;
    BmIfMenuFactory factory;
    IfPartsFactory* f = &factory;
    SvSprite* os = option_.GetSprite();
    SvTextureSurface* ot = option_.GetTexture();
    IfParts* frame =
        BmIfMakePart(f, 1, int16_t(kPageFrame0 + page_), this, os, ot, outer, BmIfNode("AAAA"), 0);
    if (!frame)
        return;
    BmIfSetInOut(frame);
    frame->SetFlag(kIfClosed);
    const int32_t listId = page_ == 0 ? kList0 : kList1;
    const int32_t listNode = page_ == 0 ? BmIfNode("ABAA") : BmIfNode("ACAA");
    IfParts* list = BmIfMakePart(f, 4, int16_t(listId), this, os, ot, frame, 0, 3);
    const int32_t first = firstRow(page_);
    for (int32_t i = 0; list && i < rowCount(page_); ++i) {
        const int32_t row = first + i;
        const Row& r = kRowTable[row];
        const int16_t entryId = int16_t((page_ == 0 ? kFirstEntry0 : kFirstEntry1) + i);
        IfParts* entry = BmIfMakePart(f, 1, entryId, this, os, ot, list, listNode + i, 8);
        if (!entry)
            continue;
        const uint32_t colour = isGreyed(row) ? kGrey : kWhite;
        if (IfParts* label = BmIfMakePart(f, 1, -1, this, os, ot, entry, BmIfNode("AFAA"), 5)) {
            IfParts* text =
                BmIfMakePart(f, 3, -1, this, nullptr, nullptr, label, BmIfNode("ADA4"), -1);
            BmIfSetPartText(text, textOf(int32_t(r.label)));
            BmIfSetPartTextColour(text, colour);
        }
        // A volume row gets a gauge in place of choices, with its upper limit taken from the
        // options record's own maximum.
        if (isVolume(row)) {
            if (auto* gauge = dynamic_cast<BmIfValueGauge*>(
                    BmIfMakePart(f, 7, int16_t(r.part), this, os, ot, entry, 0, 11)))
                gauge->SetMaximum(kBmGameOptionVolumeMax);
            continue;
        }
        // The choices are added in value order, because showRowValue finds the chosen one by
        // counting the children.
        IfParts* choices = BmIfMakePart(f, 4, int16_t(r.part), this, os, ot, entry, 0, 12);
        for (int32_t j = 0; choices && j < r.count; ++j) {
            IfParts* choice =
                BmIfMakePart(f, 1, -1, this, os, ot, choices, BmIfNode("AGAA") + j, 7);
            if (!choice)
                continue;
            IfParts* text =
                BmIfMakePart(f, 3, -1, this, nullptr, nullptr, choice, BmIfNode("AEA4"), -1);
            BmIfSetPartText(text, textOf(int32_t(r.values[j])));
            BmIfSetPartTextColour(text, colour);
        }
    }
    // The cursor is looked up first, so one that is still there from the page before is used again
    // and not made twice.
    IfParts* cursor = part(kCursor);
    if (!cursor) {
        cursor = BmIfMakePart(f, 1, kCursor, this, os, ot, GetRoot(), 0, 6);
        if (cursor) {
            cursor->SetStateMotion(4, 0);
            cursor->SetStateMotion(6, 1);
            cursor->SetFlag(kIfPlaying | kIfLoopState0);
            BmIfMakePart(f, 1, kArrows, this, os, ot, cursor, 0, 9);
        }
    }
    // The rows must exist before this call, since it writes into their parts, and the values must
    // be set before moveCursor, which shows the help for the current value.
    refreshRows();
    // The first row that can hold the cursor: rows 0 and 1 are greyed, so the first page starts at
    // 2, the second at 6.
    moveCursor(page_ == 0 ? 2 : 6);
    frame->SetStateMotion(1, 1);
    BmIfOpenPart(frame);
}

// Recomputes the values of all rows, not just those of the open page; showRowValue passes over
// rows whose part does not exist at the moment.
void BmIfOption::refreshRows() {
    const int32_t* w = work_.words;
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t p = kRowTable[row].part;
        int32_t v = -1;
        // The three volumes lie in a row from word 9, so part 24 reads word 10. Parts 28 to 31
        // read words 0 to 3 in the same way.
        if (p >= 23 && p <= 25)
            v = w[9 + p - 23];
        else if (p >= 28 && p <= 31)
            v = w[p - 28];
        else if (p == 32)
            v = w[kBmGameOptionRadar] == 0 ? 1 : 0;
        else if (p == 33)
            v = w[kBmGameOptionNotice] == 0 ? 1 : 0;
        values_[row] = v;
        showRowValue(row);
    }
}

void BmIfOption::showRowValue(int32_t row) {
    IfParts* p = part(kRowTable[row].part);
    if (!p)
        return;
    if (isVolume(row)) {
        p->SetUserValue(values_[row]);
        return;
    }
    // The chosen label shows at full brightness.
    int32_t j = 0;
    // The position among the children is the choice number. A value of -1 matches none of them, so
    // all choices of a greyed row stay dim.
    for (const IfNodeList::Cell* c = p->GetChildren().GetHead(); c; c = c->next, ++j) {
        IfParts* choice = c->item ? c->item->AsParts() : nullptr;
        if (choice)
            choice->SetColour(j == values_[row] ? kWhite : kTabGrey);
    }
}

// Writes one row's value into the working copy, the inverse of refreshRows. The shared record is
// not touched here.
void BmIfOption::storeRow(int32_t row) {
    const int32_t p = kRowTable[row].part;
    const int32_t v = values_[row];
    int32_t* w = work_.words;
    if (p == 21) {
        w[kBmGameOptionTyping] = v;
    } else if (p == 22) {
        w[kBmGameOptionSubtitles] = v != 0;
    } else if (p >= 23 && p <= 25) {
        w[9 + p - 23] = v;
        // Only the changed volume is applied, chosen by one bit: part 23 gives mask 1, part 24
        // gives 2, part 25 gives 4. The player hears the change at once, before anything is saved.
        BmGameOptionsApplyVolumes(work_, 1u << (p - 23));
    } else if (p >= 28 && p <= 31) {
        w[p - 28] = v != 0;
    } else if (p == 32 || p == 33) {
        w[p == 32 ? kBmGameOptionRadar : kBmGameOptionNotice] = v == 0 ? 1 : 0;
    } else if (p == 34) {
        w[6] = v;
    }
}

void BmIfOption::showRowHelp(int32_t row) {
    // A value of -1 marks a row without a usable setting, and the help text is then left as it
    // was.
    if (row < 0 || row >= kRows || values_[row] == -1)
        return;
    const Row& r = kRowTable[row];
    const int32_t c = values_[row];
    // Volume rows have -1 as their first value help, so a gauge value, which may be above 2, is
    // never used as an index.
    const bool choiceHelp = r.valueHelp[0] != -1 && c >= 0 && c < 3 && r.valueHelp[c] != -1;
    // Row help and choice help are joined by a line break when both exist: row 6 with value 1
    // shows text 704040023 and below it 704040038. Anything past 255 bytes is cut off.
    char text[256];
    if (choiceHelp && r.rowHelp != -1)
        std::snprintf(text, sizeof text, "%s\n%s", textOf(r.rowHelp), textOf(r.valueHelp[c]));
    else
        std::snprintf(text, sizeof text, "%s", textOf(choiceHelp ? r.valueHelp[c] : r.rowHelp));
    frameMessage(180, text);
}

void BmIfOption::moveCursor(int32_t row) {
    row_ = row;
    // `row` counts over both pages and is turned into a place on the page: row 8 is the third of
    // the second page, 40 + 8 - 6 = 42.
    IfParts* entry = part((page_ == 0 ? kFirstEntry0 : kFirstEntry1) + row - firstRow(page_));
    IfParts* cursor = part(kCursor);
    if (cursor && entry) {
        cursor->Attach(entry, 0, 0);
        BmIfOpenPart(cursor);
    }
    // The arrow animations come in two sets of three, idle, left and right: 0 to 2 for rows with
    // two choices, 3 to 5 for a count of 3.
    BmIfPlayIdle(part(kArrows), kRowTable[row].count == 3 ? 3 : 0);
    showRowHelp(row);
    // Row 4 alone offers the voice test: it puts the prompt into item 3 of the frame, and
    // `voiceTest_` lets the square button play the sample.
    if (row == 4) {
        static const float kAt[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        frameMessage(167, textOf(704040064), 3, 2, kAt);
        frameMessage(170, nullptr, 3);
        voiceTest_ = 1;
    } else {
        frameMessage(171, nullptr, 3);
        voiceTest_ = 0;
    }
}

void BmIfOption::stepRow(int32_t direction) {
    if (row_ < 0)
        return;
    const Row& r = kRowTable[row_];
    if (isVolume(row_)) {
        int32_t v = values_[row_] + direction;
        // The volume stops at both ends. A press at the limit changes nothing but still plays the
        // sound and stores the same value.
        v = v < 0 ? 0 : v > kBmGameOptionVolumeMax ? kBmGameOptionVolumeMax : v;
        values_[row_] = v;
        showRowValue(row_);
        playSe(kSeVolume);
        storeRow(row_);
    } else if (!isGreyed(row_) && values_[row_] >= 0) {
        // Choices do not wrap round: with two choices, a step right from 1 gives 2, which is out
        // of range, and nothing is stored.
        const int32_t v = values_[row_] + direction;
        if (v >= 0 && v < r.count) {
            values_[row_] = v;
            showRowValue(row_);
            storeRow(row_);
            showRowHelp(row_);
        }
    }
    const bool three = r.count == 3;
    // The arrow moves for each press, even when the value could not change.
    BmIfPlayIdle(part(kArrows), direction < 0 ? (three ? 4 : 1) : (three ? 5 : 2));
}

// Handles the direction buttons before onPad sees them. An answer of 1 uses the message up, so a
// cancel or decide arriving together with a direction is not looked at.
int BmIfOption::pageMessage(IfParts*, IfMessage* message) {
    if (message->id != 1 || page_ < 0 || row_ < 0)
        return 0;
    const uint32_t repeat = BmIfPadRepeat();
    if (repeat & (kBmIfPadLeft | kBmIfPadRight)) {
        stepRow((repeat & kBmIfPadLeft) ? -1 : 1);
        return 1;
    }
    if (repeat & (kBmIfPadUp | kBmIfPadDown)) {
        // The list steps on past the rows that cannot hold the cursor.
        const int32_t step = (repeat & kBmIfPadUp) ? -1 : 1;
        const int32_t first = firstRow(page_), n = rowCount(page_);
        int32_t row = row_;
        for (int32_t k = 0; k < n; ++k) {
            // The added n keeps the remainder from being negative when stepping up: from row 6, (0
            // - 1) % 7 is -1, which becomes 6, so row 12. That row is greyed, and the next round
            // stops at 11. The loop makes at most n steps.
            row = first + ((row - first + step) % n + n) % n;
            if (!isGreyed(row))
                break;
        }
        if (row != row_)
            moveCursor(row);
        return 1;
    }
    return 0;
}

// The caller sets one of the three asked flags first, since the answer itself does not say which
// question it belongs to.
void BmIfOption::ask(uint32_t textId, int32_t value) {
    IfShowMessageWindow(textOf(int32_t(textId)), 2, value, 0, 0, kProductId, 0, 0, 0.0f);
}

// Each branch that closes, asks or changes the page turns input off first, so no second action can
// start before the animation or the answer has come.
int BmIfOption::onPad() {
    const uint32_t pressed = BmIfPadPressed();
    const uint32_t repeat = BmIfPadRepeat();
    const bool changed = BmGameOptionsDiffer(work_, *BmGameOptionsGet());
    if (pressed & kBmIfPadCancel) {
        setInput(false);
        if (!changed) {
            BmIfClosePart(part(kOuter));
        } else {
            discardAsked_ = 1;
            ask(704040061, 3);
        }
        return 1;
    }
    // Decide asks for saving only if something differs from the shared record; otherwise it closes
    // just as cancel does.
    if (pressed & kBmIfPadDecide) {
        setInput(false);
        if (!changed) {
            BmIfClosePart(part(kOuter));
        } else {
            playSe(kSeDecide);
            saveAsked_ = 1;
            ask(704040059, 4);
        }
        return 1;
    }
    // The reset is offered even when nothing was changed, because the saved options may themselves
    // differ from the defaults.
    if (pressed & kBmIfPadSelect) {
        setInput(false);
        playSe(kSeDecide);
        resetAsked_ = 1;
        ask(704040060, 4);
        return 1;
    }
    if (repeat & (kBmIfPadL | kBmIfPadR)) {
        setInput(false);
        // The number is both the flash animation to play and, being nonzero, the sign for
        // onAnimationDone that a page change is wanted.
        pageDirection_ = (repeat & kBmIfPadL) ? 1 : 2;
        BmIfPlayIdle(part(kFlash), pageDirection_);
        playSe(kSePage);
        return 1;
    }
    if (pressed & kBmIfPadSquare) {
        // The sample is not started over a voice that is still playing, but the button counts as
        // handled either way.
        if (voiceTest_ && !BmVoice::IsVoicePlaying())
            BmVoice::PlayVoice(kVoiceTest, 0, 1.0f, 0);
        return 1;
    }
    return 0;
}

void BmIfOption::onAnswer(int32_t answer) {
    // Only 3 means yes; any other answer counts as no and gives input back.
    const bool yes = answer == 3;
    if (discardAsked_) {
        discardAsked_ = 0;
        if (yes) {
            // The live volumes go back to the record's.
            BmGameOptionsApplyVolumes(*BmGameOptionsGet());
            BmIfClosePart(part(kOuter));
        } else {
            setInput(true);
        }
    } else if (saveAsked_) {
        // The saved volumes need no further call, because storeRow applied each of them when it
        // was changed.
        saveAsked_ = 0;
        if (yes) {
            *BmGameOptionsGet() = work_;
            BmIfClosePart(part(kOuter));
        } else {
            setInput(true);
        }
    } else if (resetAsked_) {
        if (yes) {
            // The defaults go into the working copy only. The player still has to save them, and
            // cancelling afterwards brings the old volumes back.
            work_ = BmGameOptionsDefaults();
            BmGameOptionsApplyVolumes(work_);
            refreshRows();
            showRowHelp(row_);
        }
        resetAsked_ = 0;
        setInput(true);
    }
}

int BmIfOption::onAnimationDone(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    const int32_t sub = message->sub;
    if (sender == root) {
        if (sub == 1) {
            // The base class handles the root's opening first; input is then held back until the
            // outer frame or the page has opened.
            IfController::OnMessage(sender, message);
            setInput(false);
            frameMessage(162, textOf(704040001));
            frameMessage(178);
            const float at[4] = {0.0f, mode_ == 0 ? -20.0f : 0.0f, 0.0f, 1.0f};
            frameMessage(167, textOf(704040063), 0, 14, at);
            frameMessage(167, textOf(704040065), 1, 3, at);
            frameMessage(167, textOf(704040062), 2, 0, at);
            frameMessage(168);
            BmIfOpenPart(part(kOuter));
            pageDirection_ = 2;
            // There is no old page to close at this point, so enterPage follows directly without
            // the detour over the timer.
            setPage(0);
            enterPage();
            return 1;
        }
        if (sub == 2) {
            if (mode_ == 0) {
                IfMessage close(24);
                close.arg = 11;
                sendOwner(&close);
            }
            // The report names the requester and tells the modes apart: 10001 for mode 1,
            // otherwise 4.
            IfMessage report(19);
            report.arg = requester_;
            report.value.i = mode_ == 1 ? 10001 : 4;
            sendOwner(&report);
            return IfController::OnMessage(sender, message);
        }
        return IfController::OnMessage(sender, message);
    }
    const int32_t id = sender->GetId();
    if (id == kOuter) {
        if (sub == 1) {
            setInput(true);
        } else if (sub == 2) {
            exitNotify();
            playSe(kSeScreen);
        }
        return 1;
    }
    if (id == kPageFrame0 || id == kPageFrame0 + 1) {
        if (sub == 1) {
            setInput(true);
        } else if (sub == 2) {
            // The old page is released only after its closing animation has ended. The timer on
            // the inner frame then sends message 3, which builds the new page.
            BmIfReleaseTree(sender);
            if (IfParts* inner = part(kInner))
                inner->SetTimer(true, 2.0f);
        }
        return 1;
    }
    if (id == kFlash && sub == 0 && pageDirection_ != 0) {
        // With only two pages, left and right both lead to the other one: 0 gives 1 and 1 gives 0.
        const int32_t next = pageDirection_ == 2 ? (page_ + 1) % 2 : (page_ + 1) % 2;
        setPage(next);
        return 1;
    }
    return 0;
}

int BmIfOption::OnMessage(IfParts* sender, IfMessage* message) {
    // The rows get the message first; only what they leave unhandled reaches the screen's own
    // buttons.
    if (pageMessage(sender, message))
        return 1;
    switch (message->id) {
        case 1:
            return onPad();
        case 2:
            if (!sender)
                return IfController::OnMessage(sender, message);
            return onAnimationDone(sender, message);
        case 3:
            // The timer started after a page was released ends here; message 3 from another part
            // is taken without effect.
            if (sender && sender->GetId() == kInner && sender != GetRoot())
                enterPage();
            return 1;
        case 16: {
            // The end of the screen: Phase 2 is skipped, input goes off and message 26 follows the
            // 25 sent at opening, before the base class goes on with the closing.
            SetFlags(kSkipPhase2);
            setInput(false);
            IfMessage release(26);
            sendOwner(&release);
            frameMessage(169);
            IfPanelRequest151();
            return IfController::OnMessage(sender, message);
        }
        case 19:
            // The value of message 19 is the answer to the question put by `ask`; with no question
            // open, onAnswer does nothing.
            onAnswer(message->value.i);
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}
