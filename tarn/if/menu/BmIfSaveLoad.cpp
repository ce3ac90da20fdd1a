/*
 * Loads the sprites and textures, builds the lines from the caller's slot table, then runs the
 * choice as a chain of animations and messages. Message 140 has to bring the table before
 * Phase1Begin reaches CreateParts, since a null table marks the screen as failed. After that,
 * OnMessage takes pad input, and a decision runs from decide() through two animation ends in
 * onAnimationDone to a question, whose answer reaches onAnswer. Input is switched off while these
 * animations run, so cursor_ still names the chosen line when the answer arrives. The outcome goes
 * into the global BmIfSaveLoadResult, and the caller's message 141 leads to close().
 */
#include "tarn/if/menu/BmIfSaveLoad.h"

#include <initializer_list>
#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfRequests.h"

// A single global record shared with the caller. The constructor and message 140 both clear it, so
// a decision from an earlier use isn't taken for a new one.
BmIfSaveLoadResultRecord BmIfSaveLoadResult = {0, 0};

namespace {

constexpr const char* kFolder = "data/resource/if/common";
constexpr int32_t kTextureKind = 2, kLayoutKind = 19;
// Ids that part() looks up and onAnimationDone compares with the sender's. The parts buildLine
// makes get -1 instead, and the selectable ones are reached through lines_.
constexpr int32_t kOuter = 0, kInner = 1, kList = 2, kCursor = 3;
// Play time counts 60 ticks a second, so a minute is 60 * 60 = 3600 and an hour 60 * 3600 =
// 216000.
constexpr int64_t kTicksPerHour = 216000, kTicksPerMinute = 3600, kTicksPerSecond = 60;

// "使用するデータをえらんでください。"
constexpr const char* kHelpSave =
    "\x8e\x67\x97\x70\x82\xb7\x82\xe9\x83\x66\x81\x5b\x83\x5e\x82\xf0\x82\xa6\x82\xe7\x82\xf1\x82"
    "\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";
// "再開するデータをえらんでください。"
constexpr const char* kHelpLoad =
    "\x8d\xc4\x8a\x4a\x82\xb7\x82\xe9\x83\x66\x81\x5b\x83\x5e\x82\xf0\x82\xa6\x82\xe7\x82\xf1\x82"
    "\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";
// "セーブ"
constexpr const char* kTitleSave = "\x83\x5a\x81\x5b\x83\x75";
// "ロード"
constexpr const char* kTitleLoad = "\x83\x8d\x81\x5b\x83\x68";
// "選択したスロットにセーブします。\nよろしいですか？"
constexpr const char* kSlotSave =
    "\x91\x49\x91\xf0\x82\xb5\x82\xbd\x83\x58\x83\x8d\x83\x62\x83\x67\x82\xc9\x83\x5a\x81\x5b\x83"
    "\x75\x82\xb5\x82\xdc\x82\xb7\x81\x42\x0a\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82"
    "\xa9\x81\x48";
// "選択したスロットをロードします。\nよろしいですか？"
constexpr const char* kSlotLoad =
    "\x91\x49\x91\xf0\x82\xb5\x82\xbd\x83\x58\x83\x8d\x83\x62\x83\x67\x82\xf0\x83\x8d\x81\x5b\x83"
    "\x68\x82\xb5\x82\xdc\x82\xb7\x81\x42\x0a\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82"
    "\xa9\x81\x48";
// "セーブせずに先に進みます。\nよろしいですか？"
constexpr const char* kCancelSave =
    "\x83\x5a\x81\x5b\x83\x75\x82\xb9\x82\xb8\x82\xc9\x90\xe6\x82\xc9\x90\x69\x82\xdd\x82\xdc\x82"
    "\xb7\x81\x42\x0a\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";
// "ロードを中止します。\nよろしいですか？"
constexpr const char* kCancelLoad =
    "\x83\x8d\x81\x5b\x83\x68\x82\xf0\x92\x86\x8e\x7e\x82\xb5\x82\xdc\x82\xb7\x81\x42\x0a\x82\xe6"
    "\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";

}  // namespace

BmIfSaveLoad::BmIfSaveLoad(IfController* manager) : IfController(manager, manager, 8) {
    BmIfSaveLoadResult = {0, 0};
    // Set to -1 because 0 is a valid time: a blank line keeps -1, while a used slot with no play
    // time shows 0, 0, 0.
    for (auto& line : shown_)
        line[0] = line[1] = line[2] = -1;
    // Phase1Begin has to run until the screen is built; it sets this flag again itself once it is
    // ready.
    ClearFlags(kSkipPhase1);
}

BmIfSaveLoad::~BmIfSaveLoad() {
    for (uint64_t& id : resources_)
        BmIfDropResource(id);
}

// Returns -2 for a line outside 0..3 or one whose part was not made, which keeps it distinct from
// the -1 of a line that exists but can't be chosen.
int32_t BmIfSaveLoad::GetLineValue(int32_t line) const {
    if (line < 0 || line >= kSlots || !lines_[line])
        return -2;
    return lines_[line]->GetUserValue();
}

int32_t BmIfSaveLoad::GetShownTime(int32_t line, int32_t field) const {
    return line >= 0 && line < kSlots && field >= 0 && field < 3 ? shown_[line][field] : -1;
}

// Input is gated on the root's active flag, so one call covers the whole screen.
void BmIfSaveLoad::setInput(bool on) {
    if (IfParts* root = GetRoot())
        on ? root->SetFlag(kIfActive) : root->ClearFlag(kIfActive);
}

// Steps fall through, so a call goes as far as it can. While a resource is loading, it returns
// with step_ at 2, and the next call resumes at the status check without requesting the files
// again.
void BmIfSaveLoad::Phase1Begin() {
    switch (step_) {
        case 0:
            step_ = 1;
            [[fallthrough]];
        case 1:
            resources_[0] = BmIfLoadResource(kTextureKind, kFolder, "tnif_load.htx");
            resources_[1] = BmIfLoadResource(kLayoutKind, kFolder, "tnif_load.hsp");
            resources_[2] = BmIfLoadResource(kLayoutKind, kFolder, "tnif_in_out.hsp");
            resources_[3] = BmIfLoadResource(kTextureKind, kFolder, "tnif_num_0812.htx");
            step_ = 2;
            [[fallthrough]];
        case 2:
        case 3:
            for (uint64_t id : resources_) {
                const int32_t s = BmIfResourceStatus(id);
                if (s == kBmIfStatusLoading)
                    return;
                // A failed resource marks the error status but doesn't stop the loop; the return
                // above is for one that is still loading.
                if (s == kBmIfStatusFailed)
                    SetStatus(GetStatus() | kStatusError);
            }
            // The sprite sets must be filled before CreateParts, which passes their sprites and
            // texture to the parts it makes.
            load_.MakeTextureFromResource(resources_[0]);
            load_.MakeSpriteFromResource(resources_[1]);
            frame_.MakeSpriteFromResource(resources_[2]);
            {
                BmIfMenuFactory factory;
                CreateParts(&factory);
            }
            step_ = 4;
            [[fallthrough]];
        case 4:
        case 5: {
            IfMessage open(15);
            sendOwner(&open);
            // Message 25 is paired with the 26 that close() sends, so a screen that failed to
            // build must also go through close().
            IfMessage exclusive(25);
            sendOwner(&exclusive);
            // A screen that could not be built closes at once; the manager shows and ends it.
            if (failed_)
                close();
            step_ = 6;
            [[fallthrough]];
        }
        default:
            SetStatus(GetStatus() | kStatusReady);
            SetFlags(kSkipPhase1);
    }
}

int BmIfSaveLoad::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    if (!slots_ || !root) {
        failed_ = true;  // closed once handed over
        return 0;
    }
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    SvSprite* fs = frame_.GetSprite();
    IfParts* outer = BmIfMakePart(f, 1, kOuter, this, fs, nullptr, root, 0, 0);
    IfParts* inner = BmIfMakePart(f, 1, kInner, this, fs, nullptr, root, 0, 0);
    if (!outer || !inner) {
        failed_ = true;
        return 0;
    }
    for (IfParts* p : {outer, inner}) {
        BmIfSetInOut(p);
        // Both frames start closed; the root's animation end in onAnimationDone opens them.
        p->SetFlag(kIfClosed | kIfPlaying);
    }
    IfParts* list = BmIfMakePart(f, 4, kList, this, load_.GetSprite(), load_.GetTexture(), inner,
                                 BmIfNode("AAAA"), 0);
    for (int32_t i = 0; list && i < kSlots; ++i)
        buildLine(f, list, i);
    if (IfParts* cursor =
            BmIfMakePart(f, 1, kCursor, this, load_.GetSprite(), load_.GetTexture(), inner, 0, 7)) {
        // State 6 is the decision: decide() starts it with motion 1, and its end makes the list
        // leave.
        cursor->SetStateMotion(4, 0);
        cursor->SetStateMotion(6, 1);
        cursor->SetFlag(kIfPlaying | kIfLoopState0);
    }
    // From here on, message 142 may turn input on.
    built_ = true;
    moveCursor(0);
    return 1;
}

// Makes one line, either a used slot with its marks and times or a blank one. If its item can't be
// made, lines_[i] stays null, and moveCursor and decide() then leave that line alone.
void BmIfSaveLoad::buildLine(IfPartsFactory* f, IfParts* list, int32_t i) {
    SvSprite* ls = load_.GetSprite();
    SvTextureSurface* lt = load_.GetTexture();
    const int32_t anchor = BmIfNode("AAAA") + i;
    // A line beyond the table's count has no slot and is built as blank, so four lines are
    // attempted whatever the count.
    const BmIfSaveSlot* slot = i < slotCount_ ? &slots_[i] : nullptr;
    auto mark = [&](IfParts* parent, int32_t node, int32_t scene, int32_t motion) {
        IfParts* p = BmIfMakePart(f, 1, -1, this, ls, lt, parent, node, scene);
        if (p && motion >= 0)
            BmIfPlayIdle(p, motion);
        return p;
    };
    if (slot && (slot->flags & 0x2u)) {
        IfParts* item = BmIfMakePart(f, 5, -1, this, ls, lt, list, anchor, 1);
        if (!item)
            return;
        // The slot index becomes the line's value, which decide() accepts as a choice and onAnswer
        // turns into the result.
        item->SetUserValue(i);
        lines_[i] = item;
        IfParts* back = mark(item, BmIfNode("AAAA"), 1, -1);
        if (!back)
            return;
        mark(back, BmIfNode("GBAA"), 5, slot->number + 1);
        if (slot->extraMark)
            mark(back, BmIfNode("HBAA"), 6, -1);
        BmIfSetPartText(BmIfMakePart(f, 3, -1, this, nullptr, nullptr, back, BmIfNode("EBA0"), -1),
                        "XXXXXXXX");
        mark(back, BmIfNode("DBA0"), 3, slot->number + 1);
        auto number = [&](int32_t node, int32_t digits, int32_t maximum, int32_t value) {
            auto* n = dynamic_cast<IfPartsNumber*>(
                BmIfMakePart(f, 2, -1, this, nullptr, nullptr, back, node, -1));
            if (!n)
                return;
            n->SetFormat(digits, 0, maximum, 0);
            n->SetWidth(8.0f);
            n->SetHeight(12.0f);
            // Values above the maximum are capped, so a slot number of 25 shows as 20.
            n->SetValue(value > maximum ? maximum : value);
        };
        if (slot->number > 0)
            number(BmIfNode("DBA0"), 2, 20, slot->number);
        int64_t hours = 0, minutes = 0, seconds = 0;
        if (slot->playTime) {
            // Splits ticks by division and remainder. For 1000000 ticks: 4 hours leave 136000, 37
            // minutes leave 2800, and 46 seconds remain, with the last 40 ticks dropped.
            hours = int64_t(slot->playTime / kTicksPerHour);
            int64_t rest = int64_t(slot->playTime % kTicksPerHour);
            if (rest) {
                minutes = rest / kTicksPerMinute;
                rest %= kTicksPerMinute;
                seconds = rest / kTicksPerSecond;
            }
        }
        // Hours stop at 999 while minutes and seconds keep their own values, so a longer time
        // still shows them changing.
        shown_[i][0] = int32_t(hours > 999 ? 999 : hours);
        shown_[i][1] = int32_t(minutes > 59 ? 59 : minutes);
        shown_[i][2] = int32_t(seconds > 59 ? 59 : seconds);
        number(BmIfNode("ABAA"), 3, 999, shown_[i][0]);
        number(BmIfNode("BBAA"), 2, 59, shown_[i][1]);
        number(BmIfNode("CBAA"), 2, 59, shown_[i][2]);
        // An iconState other than 1 or 2 gives -1, and mark() then makes the part without starting
        // a motion.
        mark(back, BmIfNode("FBAA"), 4, slot->iconState == 1 ? 1 : slot->iconState == 2 ? 0 : -1);
        return;
    }
    IfParts* entry = BmIfMakePart(f, 5, -1, this, ls, lt, list, anchor, 2);
    if (!entry)
        return;
    // A blank line can be chosen when saving, provided the table has an entry for it. When
    // loading, or past the table's end, it gets -1 and decide() refuses it.
    entry->SetUserValue(isSave() && slot ? i : -1);
    lines_[i] = entry;
    if (IfParts* back = mark(entry, BmIfNode("AAAA"), 2, -1))
        mark(back, BmIfNode("ACAA"), 5, 0);
}

// Callers pass 0..3, as lines_ is indexed unchecked. cursor_ changes even if the line has no part,
// in which case the cursor part stays attached where it was.
void BmIfSaveLoad::moveCursor(int32_t line) {
    cursor_ = line;
    IfParts* cursor = part(kCursor);
    if (cursor && lines_[line])
        cursor->Attach(lines_[line], 0, 0);
}

// A line with a value of 0..3 starts the decision; another value plays the line's state 4 and
// leaves input on, so the player can move on at once.
void BmIfSaveLoad::decide() {
    IfParts* line = lines_[cursor_];
    if (!line)
        return;
    const int32_t value = line->GetUserValue();
    if (value >= 0 && value < kSlots) {
        setInput(false);
        // The decided line's cursor plays the decision; its end brings the list's exit.
        if (IfParts* cursor = part(kCursor)) {
            cursor->SetState(6);
            cursor->SetFlag(kIfPlaying);
        }
    } else {
        line->SetState(4);
        line->SetFlag(kIfPlaying);
    }
}

// Answer 3 means yes. Both questions answer through the same message, so cancelAsked_ tells which
// one was asked.
void BmIfSaveLoad::onAnswer(int32_t answer) {
    const bool yes = answer == 3;
    IfParts* list = part(kList);
    if (cancelAsked_) {
        if (yes) {
            // Decided with slot 0 tells the caller that the player left without choosing a slot.
            BmIfSaveLoadResult = {1, 0};
            setInput(false);
        } else {
            cancelAsked_ = 0;
        }
        return;
    }
    const int32_t value = lines_[cursor_] ? lines_[cursor_]->GetUserValue() : -1;
    if (yes) {
        // Results count slots from 1: line value 2 is reported as slot 3, and a value outside 0..3
        // as 0.
        BmIfSaveLoadResult = {1, value + 1 >= 1 && value + 1 <= kSlots ? value + 1 : 0};
        setInput(false);
    } else if (list) {
        list->SetStateMotion(1, value + 5);
        list->SetState(1);
        list->SetFlag(kIfPlaying);
    }
}

void BmIfSaveLoad::close() {
    for (int32_t id : {kOuter, kInner})
        if (IfParts* p = part(id))
            if (!p->HasFlag(kIfClosed) && p->GetState() != 2) {
                p->SetState(2);
                p->SetFlag(kIfPlaying);
            }
    BmIfSendToProduct(24, 6);
    BmIfSendToProduct(161, 11);
    IfMessage release(26);
    sendOwner(&release);
    IfMessage exit(16);
    exit.arg = GetProductId();
    sendOwner(&exit);
}

// Here sub is the state whose animation ended. A decision passes through sub 6 of the cursor, then
// sub 2 of the list, which asks the question; sub 1 of the list ends the return after a no.
int BmIfSaveLoad::onAnimationDone(IfParts* sender, IfMessage* message) {
    const int32_t sub = message->sub;
    IfParts* list = part(kList);
    if (sender == GetRoot()) {
        if (sub != 1)
            return IfController::OnMessage(sender, message);
        // The base class handles the root's opening first; input is then held off until the inner
        // frame has opened.
        IfController::OnMessage(sender, message);
        setInput(false);
        BmIfOpenPart(part(kOuter));
        BmIfOpenPart(part(kInner));
        IfShowTalkWindow(isSave() ? kHelpSave : kHelpLoad, 32, 120.0f);
        IfMenuRequest162(isSave() ? kTitleSave : kTitleLoad);
        return 1;
    }
    const int32_t id = sender->GetId();
    if (id == kInner) {
        if (sub == 1)
            setInput(true);
        else if (sub == 2)
            close();
        return 1;
    }
    if (id == kList && sub == 1) {
        setInput(true);
        return 1;
    }
    if (id == kList && sub == 2 && list) {
        IfShowMessageWindow(isSave() ? kSlotSave : kSlotLoad, 10, 3, 0, 42, kProductId, 0, 0, 0.0f);
        // Selects the return motion for the cursor's line but clears the playing flag, so the list
        // waits in that state while the question is open. onAnswer starts the motion on a no.
        list->SetStateMotion(1, cursor_ + 5);
        list->SetState(1);
        list->ClearFlag(kIfPlaying | kIfClosed);
        list->SetFlag(kIfDirty);
        return 1;
    }
    if ((id == kList || id == kCursor) && sub == 6 && list) {
        list->SetStateMotion(2, cursor_ + 1);
        list->SetState(2);
        list->SetFlag(kIfPlaying);
        return 1;
    }
    return IfController::OnMessage(sender, message);
}

int BmIfSaveLoad::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1: {
            const uint32_t pressed = BmIfPadPressed(), repeat = BmIfPadRepeat();
            // Cancel is tested first, so it wins over movement and decision pressed in the same
            // call.
            if (pressed & kBmIfPadCancel) {
                IfShowMessageWindow(isSave() ? kCancelSave : kCancelLoad, 2, 4, 0, 0, kProductId, 0,
                                    0, 0.0f);
                cancelAsked_ = 1;
                return 1;
            }
            if (repeat & (kBmIfPadUp | kBmIfPadDown)) {
                moveCursor((cursor_ + ((repeat & kBmIfPadUp) ? kSlots - 1 : 1)) % kSlots);
                return 1;
            }
            if (pressed & kBmIfPadDecide) {
                decide();
                return 1;
            }
            return 0;
        }
        case 2:
            // onAnimationDone reads the sender's id, so a message without a sender goes to the
            // base class.
            if (!sender)
                return IfController::OnMessage(sender, message);
            return onAnimationDone(sender, message);
        case 19:
            onAnswer(message->value.i);
            return 1;
        case 140:
            // The table is kept by pointer, not copied, so it must stay valid until CreateParts
            // has built the lines.
            slots_ = static_cast<const BmIfSaveSlot*>(message->At(48).p);
            mode_ = message->At(52).i;
            slotCount_ = message->At(56).i;
            // Limits the count to 0..4, so a larger table shows its first four entries and a
            // negative count acts as an empty one.
            slotCount_ = slotCount_ < 0 ? 0 : slotCount_ > kSlots ? kSlots : slotCount_;
            BmIfSaveLoadResult = {0, 0};
            return 1;
        case 141:
            close();
            return 1;
        case 142:
            if (built_)
                setInput(true);
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}
