/*
 * Runs a scripted talk as a state machine driven by Update: it loads the files, lets the derived
 * class choose a script, sets the scene, then interprets the script's 16-bit words and pauses for
 * messages, choices or a derived controller's command. A script that ends leads back to
 * ChooseScript, so the event lasts until nothing is selected and Finish is called. The cast table
 * holds a person for each script row, and slotCast_ tells which row stands in each of the two
 * slots; scene set-up, speaker names and message ids read both. CreateScreens must come before
 * Start, which builds the message table from the loaded file.
 */
#include "standard/menu/event/MenuCtrl_EventBase.h"

#include <cstdio>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/event/EventChoiceList.h"
#include "standard/menu/event/EventScriptLoaders.h"
#include "standard/sim/sim_collection.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/EventScriptFile.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/sound.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kEventHumanRow = 4;
constexpr uint32_t kChildFlags = 0x20;
// A script step that runs this many instructions without waiting is a loop that never ends.
constexpr int32_t kStepLimit = 65536;

// Person kind by cast row, copied into the entries by SetUpCast. Rows can share a kind: rows 0, 2,
// 14, 16 and 22 hold kind 1.
constexpr int32_t kCastKinds[MenuCtrl_EventBase::kCastRows] = {
    1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 1, 0, 1, 12, 15, 14, 16, 13, 1};
// Codes 0 and 1 both give motion 0, so a caller that treats code 0 as "no change" has to test the
// code itself, not the motion.
constexpr int32_t kMotions[6] = {0, 0, 1, 2, 3, 4};
constexpr int32_t kMusicIds[14] = {0, 19, 20, 21, 27, 24, 25, 26, 11, 10, 16, 17, 18, 29};
constexpr int32_t kCommonMembers[6] = {260, 198, 313, 306, 364, 365};
constexpr char16_t kInformation[] = u"Information";
constexpr char16_t kBlank[] = u"";

// Bit 1 is tested before bit 2: flags 6 give 9, flags 4 give 1 and flags 1 give 0. Bit 0 has no
// part here; PersonChange reads it as the slot.
int32_t DisplayMode(uint8_t flags) {
    return (flags & 2) != 0 ? 9 : (flags & 4) != 0 ? 1 : 0;
}

// Speaker kinds 1 -> slot 0; 2 and the kinds past the table (5-15) -> slot 1.
int32_t SpeakerSlot(int32_t kind) {
    return kind == 1 ? 0 : 1;
}

// Person codes 0, 1 -> slot 0, 2 -> slot 1; -1 past the table.
int32_t CodeSlot(int32_t code) {
    return code <= 1 ? 0 : code == 2 ? 1 : -1;
}

TaskMenu* Menu(TaskBase* owner) {
    return dynamic_cast<TaskMenu*>(owner);
}

const char16_t* NameText(const FileBase* file, int32_t id) {
    // An absent or still loading file gives blank text, so its data is not read too early.
    if (file == nullptr || !FileBase::IsLoaded(file)) {
        return kBlank;
    }
    const MessageTable table(file->GetData(), static_cast<uint32_t>(file->GetSize()));
    return MessageTableGetTextOrBlank(table, id);
}

// Clubs 1 to 36 give 0 to 35 and other ids give 36, so club 7 gives 6. GetMessageId uses the value
// as an offset from a message id.
int32_t ClubVariant() {
    const int32_t club = sim_state().own.club_record.club_id;
    return club >= 1 && club <= 36 ? club - 1 : 36;
}

void LogOnce(bool* logged, const char* text) {
    if (!*logged) {
        *logged = true;
        std::fprintf(stderr, "%s\n", text);
    }
}

}  // namespace

MenuCtrl_EventBase::MenuCtrl_EventBase(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // Taken once, at construction, so a later change of the club record does not reach it by
    // itself.
    variables_[8] = ClubVariant();
}

MenuCtrl_EventBase::~MenuCtrl_EventBase() = default;

// Looked up anew on every call. The result is null without a task manager or when the row holds no
// TaskEventHuman, so the callers here test it before use.
TaskEventHuman* MenuCtrl_EventBase::People() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(kEventHumanRow))
               : nullptr;
}

// A row outside the table gives 0, which is also the kind of rows 1 and 15, so the result does not
// tell a bad row apart.
int32_t MenuCtrl_EventBase::CastKind(int32_t row) {
    return row >= 0 && row < kCastRows ? kCastKinds[row] : 0;
}

int32_t MenuCtrl_EventBase::MotionOf(int32_t code) {
    return code >= 0 && code < 6 ? kMotions[code] : -1;
}

// Codes 0 to 12 go through the table, where 3 and 4 share background 2; codes 13 to 39 are shifted
// down by 2, so 13 gives 11 and 39 gives 37. Other codes give -1, which the callers here take as
// "keep the current background".
int32_t MenuCtrl_EventBase::BackgroundOf(int32_t code) {
    static constexpr int32_t kFirst[13] = {0, 39, 1, 2, 2, 3, 4, 5, 6, 7, 8, 10, 9};
    if (code < 0 || code >= 40) {
        return -1;
    }
    return code < 13 ? kFirst[code] : code - 2;
}

int32_t MenuCtrl_EventBase::MusicOf(int32_t code) {
    return code >= 0 && code < 14 ? kMusicIds[code] : -1;
}

void MenuCtrl_EventBase::Init() {
    TaskBase* task = Owner();
    if (task != nullptr) {
        common_ = task->AcquireResourceSet(kCommonSet, Heap(), 0);
        // A count of 1 with no members marks the first holder of the shared set, which fills it; a
        // later holder must not add the same members again.
        if (common_ != nullptr && common_->count == 1 && common_->memberCount == 0) {
            for (int32_t k = 0; k < 6; ++k) {
                task->AddResourceSetMember(common_, kCommonMembers[k], kChildFlags, k < 2);
            }
        }
    }
    InitEvent();
}

void MenuCtrl_EventBase::Terminate() {
    // The derived part ends while the common set is still held.
    TermEvent();
    if (common_ != nullptr && Owner() != nullptr) {
        Owner()->ReleaseResourceSet(kCommonSet, Heap());
        common_ = nullptr;
    }
}

void MenuCtrl_EventBase::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // Comes after the general layer call, so the message window keeps its fixed layer 200 whatever
    // layer the event gets.
    SetScreenLayer(messageWindowHandle_, 200);
    SetEventLayer(layer);
}

void MenuCtrl_EventBase::CreateScreens() {
    TaskBase* task = Owner();
    // The four extra handles are for the message window, the yes/no prompt and the two choice
    // lists. A derived class that adds screens has to count them in GetScreenCount.
    AllocScreenHandles(GetScreenCount() + 4);
    CreateMessageWindow(Heap());
    if (task != nullptr) {
        promptHandle_ = task->AddNode<YesNoPrompt>(Heap());
        AddScreenHandle(promptHandle_);
        threeHandle_ = task->AddNode<ThreeChoiceList>(Heap());
        AddScreenHandle(threeHandle_);
        fourHandle_ = task->AddNode<FourChoiceList>(Heap());
        AddScreenHandle(fourHandle_);
    }
    // The tutorial and visit events call LoadEventFiles in this step, so their files are
    // registered before the loading state is entered.
    CreateEventScreens();
    infoText_ = FindOrLoad(kInformationText, false);
    names_ = FindOrLoad(kCharacterNames, false);
    state_ = kLoading;
}

// Registers the file as a resource wait as well, so that kLoading can hold until it has arrived.
// DropFile undoes both steps.
FileBase* MenuCtrl_EventBase::FindOrLoad(int32_t id, bool script) {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return nullptr;
    }
    FileBase* file =
        script ? AcquireEventScript(task, id, Heap()) : task->AcquireFileResource(id, Heap(), 0);
    if (file != nullptr) {
        AddResourceWait(file);
    }
    return file;
}

// A file already held is kept, so a repeated call acquires nothing twice; other ids take effect
// only after ReleaseScreens has dropped the old files.
void MenuCtrl_EventBase::LoadEventFiles(int32_t scriptFileId, int32_t messageFileId) {
    if (scriptFile_ == nullptr) {
        scriptFile_ = static_cast<EventScriptFile*>(FindOrLoad(scriptFileId, true));
    }
    if (messageFile_ == nullptr) {
        messageFile_ = FindOrLoad(messageFileId, false);
    }
}

// Removes the wait before the release, so the wait list never names a released file, and clears
// the caller's pointer, which makes a second call harmless.
void MenuCtrl_EventBase::DropFile(FileBase*& file) {
    if (file == nullptr) {
        return;
    }
    RemoveResourceWait(file);
    if (Owner() != nullptr) {
        Owner()->ReleaseResource(file);
    }
    file = nullptr;
}

void MenuCtrl_EventBase::Open() {
    OpenScreens();
    OpenEvent();
}

void MenuCtrl_EventBase::Suspend(uint32_t flags) {
    SuspendEvent(flags);
}

void MenuCtrl_EventBase::ReleaseScreens() {
    // The derived part goes first, while the base's screens and files still exist.
    ReleaseEvent();
    ReleaseScreenHandles();
    // DropFile takes a reference to a FileBase pointer, to which an EventScriptFile pointer cannot
    // bind; a copy is passed and the member cleared by hand.
    FileBase* script = scriptFile_;
    DropFile(script);
    scriptFile_ = nullptr;
    DropFile(messageFile_);
    DropFile(infoText_);
    DropFile(names_);
    // The message table and the script record were built on the files just dropped, so neither may
    // be used after this point.
    messages_ = MessageTable();
    script_ = nullptr;
    ReleasePeople();
}

void MenuCtrl_EventBase::Start() {
    PadState* pad = GetPadState();
    SetScreenInput(messageWindowHandle_, pad);
    SetScreenInput(promptHandle_, pad);
    SetScreenInput(threeHandle_, pad);
    SetScreenInput(fourHandle_, pad);
    StartScreens();
    if (messageFile_ != nullptr && FileBase::IsLoaded(messageFile_)) {
        messages_ =
            MessageTable(messageFile_->GetData(), static_cast<uint32_t>(messageFile_->GetSize()));
    }
    // Flag 1 is on while these three screens are not in use: it is cleared right before one opens
    // and set again in StepChoice once that one has closed.
    SetScreenFlags(promptHandle_, 1);
    SetScreenFlags(threeHandle_, 1);
    SetScreenFlags(fourHandle_, 1);
    StartEvent();
    state_ = kChoose;
}

// Runs before every ChooseScript, so person ids, variants and display modes from one script do not
// reach the next. A derived class therefore has to fill in its cast during ChooseScript, not
// earlier.
void MenuCtrl_EventBase::SetUpCast() {
    const SeasonState& s = sim_state();
    for (int32_t row = 0; row < kCastRows; ++row) {
        cast_[row] = EventCastEntry{kCastKinds[row], 0, 0, 0};
    }
    cast_[1].personId = s.own.secretary_index;
    cast_[3].personId = s.own.squad.manager.staff_id;
    cast_[4].personId = s.own.scout_staff.staff_id;
}

// The row's person id must be set first, as the player is looked up by it. Player kinds 3 and 4
// give variant 1, which GetMessageId can add to the message id: base 100 then becomes 101.
void MenuCtrl_EventBase::SetPlayerVariant(int32_t row) {
    EventCastEntry& entry = Cast(row);
    const int32_t kind = sim_player_extension(sim_player_master(entry.personId))->player_kind;
    entry.messageVariant = kind == 3 || kind == 4 ? 1 : 0;
}

void MenuCtrl_EventBase::SelectScript(uint32_t id, int32_t skippable) {
    position_ = 0;
    const uint8_t* record = scriptFile_ != nullptr ? scriptFile_->FindScript(id) : nullptr;
    if (record == nullptr) {
        // The event then ends without a talk.
        static bool logged = false;
        if (scriptFile_ != nullptr && !logged) {
            logged = true;
            std::fprintf(stderr, "MenuCtrl_EventBase: event script %u is not in its file\n", id);
        }
        return;
    }
    script_ = record;
    const int32_t mode = record[4];
    // Modes 0 and 2 read one four-byte person descriptor at byte 8; modes 1 and 4 read another at
    // byte 12. Mode 3 and modes above 4 leave the slots as they were.
    if (mode <= 2 || mode == 4) {
        for (int32_t slot = 0; slot < ((mode == 1 || mode == 4) ? 2 : 1); ++slot) {
            const uint8_t* d = record + 8 + 4 * slot;
            if (d[0] < kCastRows) {
                slotCast_[slot] = d[0];
                cast_[d[0]].displayMode = DisplayMode(d[3]);
            }
        }
    }
    skippable_ = skippable;
}

void MenuCtrl_EventBase::StartParamsOf(int32_t slot, const uint8_t* d) {
    TaskEventHuman* t = People();
    const int32_t motion = MotionOf(d[1]);
    if (t == nullptr || motion < 0) {
        return;
    }
    // Cast row 0 sets the last parameter to 1 even when bit 0 of the flags is clear.
    t->SetStartParams(slot, TaskEventHuman::StartParams{motion, (d[2] & 2) != 0 ? 1 : 0,
                                                        ((d[2] & 1) != 0 || d[0] == 0) ? 1 : 0});
}

// Reads script_ without a null test, so it may run only after ChooseScript has selected a script,
// as Update checks. The cast must be complete too, because the people are created from it here.
void MenuCtrl_EventBase::StartScene() {
    const uint8_t* r = script_;
    const int32_t mode = r[4];
    if (TaskEventHuman* t = People()) {
        // The script's modes 0 to 3 pass through unchanged and mode 4 becomes 6. A mode above 4
        // sends a zeroed block and meets nobody.
        static constexpr int32_t kPeopleModes[5] = {0, 1, 2, 3, 6};
        TaskEventHuman::SetupBlock block{};
        if (mode <= 4) {
            block.mode = kPeopleModes[mode];
            for (int32_t slot = 0; slot < 2; ++slot) {
                const EventCastEntry& c = cast_[slotCast_[slot]];
                block.people[slot] =
                    EventHumanDescriptor{c.personKind, c.personId, c.displayMode, 0};
            }
        }
        t->Setup(&block);
    }
    // The people the scene shows are met: one, or both in the two-person modes.
    if (mode <= 4) {
        for (int32_t slot = 0; slot < (mode == 1 || mode == 4 ? 2 : 1); ++slot) {
            const EventCastEntry& c = cast_[slotCast_[slot]];
            sim_character_meet(c.personKind, c.personId);
        }
    }
    StartParamsOf(0, r + 8);
    // Mode 4 also shows two people, but start parameters for the second one are set in mode 1
    // alone.
    if (mode == 1) {
        StartParamsOf(1, r + 12);
    }
    const int32_t background = BackgroundOf(r[5]);
    if (TaskMenu* menu = Menu(Owner()); menu != nullptr && background >= 0) {
        menu->SetBackground(background, 4);
    }
    PlayMusic(r[6]);
    // The first script word waits until the people and the music are ready.
    state_ = kWaitScene;
}

// An unknown code changes nothing. Code 0 is valid but starts no track; storing it makes the scene
// wait pass over the music test.
void MenuCtrl_EventBase::PlayMusic(int32_t code) {
    const int32_t id = MusicOf(code);
    if (id < 0) {
        return;
    }
    musicCode_ = code;
    if (code != 0) {
        sound_play_bgm(id, 0, -1, 0);
    }
}

void MenuCtrl_EventBase::ReleasePeople() {
    if (TaskEventHuman* t = People()) {
        t->ReleaseAll();
    }
}

void MenuCtrl_EventBase::Finish() {
    TaskMenu* menu = Menu(Owner());
    if (menu == nullptr) {
        return;
    }
    if (returnTag_ != 0) {
        menu->PopToScreen(returnTag_);
    } else {
        menu->PopScreen();
    }
}

// Returns 0 while loading, 1 when ready, 2 while the event runs and 3 once it is finished; in kOwn
// the derived UpdateOwn decides the value.
int32_t MenuCtrl_EventBase::Update() {
    switch (state_) {
        case kLoading:
            // The state does not change here; Start moves it on to kChoose.
            return AreResourcesLoaded() && AreScreensStatus(1) && IsEventReady() ? 1 : 0;
        case kChoose:
            // Cleared first, because a script_ that is still null after ChooseScript is the sign
            // that the event is over.
            script_ = nullptr;
            SetUpCast();
            ChooseScript();
            if (script_ != nullptr) {
                StartScene();
            } else {
                Finish();
                state_ = kFinished;
            }
            // A skip ends with its script, so the next one shows its messages again.
            skipping_ = 0;
            return 2;
        case kFinished:
            return 3;
        case kWaitScene: {
            TaskEventHuman* t = People();
            // A missing people task counts as ready; otherwise the scene would wait forever.
            const bool people = t == nullptr || t->IsReady();
            if (people && (musicCode_ == 0 || sound_is_bgm_ready(MusicOf(musicCode_)) != 0)) {
                state_ = kRun;
            }
            return 2;
        }
        case kRun:
            RunScript();
            return 2;
        case kMessage:
            StepMessage();
            return 2;
        // Lets one more update pass between the end of the script and OnScriptEnd.
        case kEnded:
            state_ = kAfter;
            return 2;
        case kAfter:
            ReleasePeople();
            OnScriptEnd();
            // Set after OnScriptEnd, so a state chosen inside that hook is overwritten.
            state_ = kChoose;
            return 2;
        case kOwn:
            return UpdateOwn();
        default:
            // The remaining states are the choices, an open and a closing one for each kind.
            StepChoice();
            return 2;
    }
}

void MenuCtrl_EventBase::StepMessage() {
    // There is no return here: the rest still runs in this pass, so a talking motion stops when
    // the text has finished.
    if (IsMessageAcknowledged()) {
        state_ = kRun;
    }
    TaskEventHuman* t = People();
    const MessageWindow* w = GetMessageWindow();
    const bool typing = w != nullptr && w->IsTyping() != 0;
    const int32_t slot = SpeakerSlot(speakerKind_);
    // talking_ remembers the last pass, so the motion starts and stops once per change, not on
    // every update.
    if (typing && talking_ == 0) {
        // Speaker kind 0 has no person, yet SpeakerSlot would give slot 1 for it, hence the
        // separate test.
        if (speakerKind_ != 0 && t != nullptr) {
            t->PlayMotion(slot);
        }
        talking_ = 1;
    } else if (!typing && talking_ != 0) {
        if (speakerKind_ != 0 && t != nullptr) {
            t->StopMotion(slot);
        }
        talking_ = 0;
    }
    PadState* pad = GetPadState();
    // Skipping needs a script selected as skippable. From here RunScript passes over messages and
    // sound effects but still carries out the other words, until a choice or a pausing command
    // clears skipping_.
    if (skippable_ != 0 && pad != nullptr && pad->IsPressed(kPadStart)) {
        if (talking_ != 0 && speakerKind_ != 0 && t != nullptr) {
            t->StopMotion(slot);
        }
        talking_ = 0;
        SetGuide(0, nullptr, 0);
        skipping_ = 1;
        state_ = kRun;
    }
}

void MenuCtrl_EventBase::StepChoice() {
    // The states run in pairs from kYesNo, open then closing. For example kYesNo + 3 gives kind 1,
    // the three-row list, and an odd remainder, so it is closing. The order of the state values
    // must keep this pattern.
    const int32_t kind = (state_ - kYesNo) / 2;  // 0 yes/no, 1 three, 2 four
    const bool closing = ((state_ - kYesNo) & 1) != 0;
    const int32_t handles[3] = {promptHandle_, threeHandle_, fourHandle_};
    const int32_t handle = handles[kind < 0 || kind > 2 ? 0 : kind];
    if (!closing) {
        if (!IsScreenStatus(handle, 4)) {
            return;
        }
        int32_t d = GetScreenDecision(handle);
        if (kind == 0) {
            // Decision 0 takes the first target; any other value, a negative one included, takes
            // the second.
            position_ = d == 0 ? yesNoTargets_[0] : yesNoTargets_[1];
        } else {
            const int32_t rows = kind == 1 ? 3 : 4;
            // A decision outside the list falls back to row 0, which keeps the target index in
            // range.
            d = d < 0 || d >= rows ? 0 : d;
            position_ = kind == 1 ? threeTargets_[d] : fourTargets_[d];
        }
        CloseScreen(handle);
        ++state_;
        return;
    }
    // The script goes on only after the screen has fully closed, at the position stored when the
    // decision was made.
    if (IsScreenStatus(handle, 6)) {
        SetScreenFlags(handle, 1);
        state_ = kRun;
    }
}

// After two leading bytes the record holds the text ids, then the jump targets. With 3 rows the
// texts are at bytes 2, 4 and 6 and the targets at 8, 10 and 12, 14 bytes in total; with 4 rows it
// takes 18.
void MenuCtrl_EventBase::OpenChoice(int32_t handle, const uint8_t* record, int32_t rows,
                                    int32_t state) {
    auto* list = dynamic_cast<EventChoiceList*>(GetScreen(handle));
    for (int32_t r = 0; r < rows; ++r) {
        const uint16_t text = EventScriptU16(record + 2 + 2 * r);
        const uint16_t target = EventScriptU16(record + 2 + 2 * rows + 2 * r);
        if (rows == 3) {
            threeTargets_[r] = target;
        } else {
            fourTargets_[r] = target;
        }
        if (list != nullptr) {
            list->SetRowText(r, &messages_, text);
        }
    }
    ClearScreenFlags(handle, 1);
    OpenScreen(handle);
    SetGuide(0, nullptr, 0);
    // The player has to answer, so a running skip stops and the messages after the choice are
    // shown.
    skipping_ = 0;
    state_ = state;
}

// Runs words until one has to wait, then returns with the state that resumes it. A record that is
// not found makes its word a no-op.
void MenuCtrl_EventBase::RunScript() {
    static bool loopLogged = false;
    for (int32_t steps = 0;; ++steps) {
        const EventScriptFile* file = scriptFile_;
        const uint32_t length = file != nullptr ? file->StreamLength(script_) : 0;
        // A missing file gives length 0, so it ends the script in the same way as running past the
        // stream.
        if (script_ == nullptr || position_ < 0 || static_cast<uint32_t>(position_) >= length ||
            steps >= kStepLimit) {
            if (steps >= kStepLimit) {
                LogOnce(&loopLogged, "MenuCtrl_EventBase: a script loops without waiting, ended");
            }
            // Past the stream (or a jump out of it): the script ends.
            ReleasePeople();
            SetGuide(0, nullptr, 0);
            state_ = kEnded;
            return;
        }
        const uint8_t* stream =
            file->TableEntry(script_, kStream, static_cast<uint32_t>(position_), 2);
        const uint16_t word = EventScriptU16(stream);
        // Advanced before the word is carried out, so a paused script resumes behind it and a jump
        // can simply overwrite the position.
        ++position_;
        // The upper 5 bits are the operation and the lower 11 an index into that operation's
        // table: word 0x0805 is operation 1 with entry 5.
        const uint32_t op = word >> 11;
        const uint32_t operand = word & 0x7FFu;
        auto entry = [&](uint32_t field, uint32_t size) {
            return file->TableEntry(script_, field, operand, size);
        };
        switch (op) {
            case 0:
                ReleasePeople();
                SetGuide(0, nullptr, 0);
                state_ = kEnded;
                return;
            case 1:
                if (skipping_ == 0) {
                    const uint8_t* m = entry(kMessages, 4);
                    // A false result means that nothing was shown, so the script moves on without
                    // a pause.
                    if (m != nullptr && ShowScriptMessage(m)) {
                        return;
                    }
                }
                break;
            case 3:
                if (const uint8_t* c = entry(kPersonCommands, 4)) {
                    PersonCommand(c);
                }
                break;
            case 4:
                // True means pause. Unless the command set another state, the script goes on at
                // the next Update; a derived class that has to wait longer must change state_
                // itself.
                if (const uint8_t* c = entry(kCommands, 4); c != nullptr && RunCommand(c)) {
                    skipping_ = 0;
                    return;
                }
                break;
            case 5:
                // A condition that holds jumps to the target at byte 2; otherwise the next word
                // follows.
                if (const uint8_t* c = entry(kConditions, 4); c != nullptr && TestCondition(c)) {
                    position_ = EventScriptU16(c + 2);
                }
                break;
            case 7:
                if (const uint8_t* y = entry(kYesNoTable, 6)) {
                    if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(promptHandle_))) {
                        int32_t length = 0;
                        prompt->SetMessageText(
                            MessageTable::GetText(&messages_, EventScriptU16(y), &length));
                    }
                    // The record holds the question at byte 0, the target for decision 0 at byte 2
                    // and the other target at byte 4.
                    yesNoTargets_[0] = EventScriptU16(y + 2);
                    yesNoTargets_[1] = EventScriptU16(y + 4);
                    ClearScreenFlags(promptHandle_, 1);
                    OpenScreen(promptHandle_);
                    SetGuide(0, nullptr, 0);
                    skipping_ = 0;
                    state_ = kYesNo;
                    return;
                }
                break;
            case 8:
                if (const uint8_t* c = entry(kThreeTable, 14)) {
                    OpenChoice(threeHandle_, c, 3, kThree);
                    return;
                }
                break;
            case 9:
                if (skipping_ == 0) {
                    if (const uint8_t* e = entry(kEffects, 2);
                        e != nullptr && EventScriptU16(e) == 0) {
                        sound_play_se(0, 3);
                    }
                }
                break;
            case 10:
                if (const uint8_t* m = entry(kMusic, 2)) {
                    PlayMusic(EventScriptU16(m));
                }
                break;
            case 12:
                if (const uint8_t* d = entry(kPersonChanges, 4)) {
                    PersonChange(d);
                }
                break;
            case 13:
                if (const uint8_t* c = entry(kFourTable, 18)) {
                    OpenChoice(fourHandle_, c, 4, kFour);
                    return;
                }
                break;
            case 14:
                if (skipping_ == 0) {
                    const uint8_t* v = entry(kVariants, 4);
                    // The entry holds a variable's index, the number of variants and the first
                    // message's index. With 3 variants from index 10 and a variable of 5, i is
                    // clamped to 2 and message 12 is shown. A negative variable becomes a large
                    // unsigned number and also ends on the last variant.
                    if (v != nullptr && v[0] < kVariables) {
                        const uint32_t last = uint32_t(v[1]) - 1u;
                        uint32_t i = static_cast<uint32_t>(variables_[v[0]]);
                        i = i > last ? last : i;
                        // Added in 64 bits: a count of 0 wraps last to 0xFFFFFFFF and leaves i
                        // unclamped, and a 32-bit sum could then wrap to a wrong entry.
                        const uint64_t index = uint64_t(EventScriptU16(v + 2)) + i;
                        const uint8_t* m = index <= 0xFFFFFFFFu
                                               ? file->TableEntry(script_, kMessages,
                                                                  static_cast<uint32_t>(index), 4)
                                               : nullptr;
                        if (m != nullptr && ShowScriptMessage(m)) {
                            return;
                        }
                    }
                }
                break;
            default:
                break;
        }
    }
}

void MenuCtrl_EventBase::PersonCommand(const uint8_t* r) {
    TaskEventHuman* t = People();
    const int32_t code = r[1];
    const int32_t slot = CodeSlot(code);
    const int32_t value = r[2];
    // Handled before the person tests because a background change needs neither a people task nor
    // a valid slot.
    if (r[0] == 4) {
        const int32_t background = BackgroundOf(value);
        if (TaskMenu* menu = Menu(Owner()); menu != nullptr && background >= 0) {
            menu->SetBackground(background, 4);
        }
        return;
    }
    if (t == nullptr || slot < 0) {
        return;
    }
    const int32_t motion = MotionOf(value);
    switch (r[0]) {
        case 0:
            // Codes 0 and 1 share slot 0, but code 0 does nothing for fades and gestures.
            if (code != 0) {
                t->SetParam3(slot, 0);
                t->FadeIn(slot, 1);
            }
            break;
        case 1:
            if (code != 0) {
                t->FadeOut(slot, 1);
            }
            break;
        case 2:
        case 3:
            if (code != 0) {
                t->SetGesture(slot, r[0] - 2);
            }
            break;
        case 6:
            // Value 0 keeps the current motion. It needs its own test because MotionOf turns it
            // into motion 0, which is in range.
            if (value != 0 && motion >= 0) {
                t->SetMotionPair(slot, motion);
            }
            break;
        case 7:
            if (value != 0 && motion >= 0) {
                t->SetMotionB(slot, motion);
            }
            break;
        case 8:
            if (value != 0 && motion >= 0) {
                t->SetMotionA(slot, motion);
            }
            break;
        default:
            break;
    }
}

void MenuCtrl_EventBase::PersonChange(const uint8_t* d) {
    if (d[0] >= kCastRows) {
        return;
    }
    // Byte 3 serves twice: bit 0 picks the slot, and bits 1 and 2 give the display mode. Value 3
    // means slot 1 with display mode 9.
    const int32_t slot = d[3] & 1;
    TaskEventHuman* t = People();
    if (t != nullptr) {
        // The old person leaves the slot before the new one is set.
        t->Release(slot);
    }
    slotCast_[slot] = d[0];
    EventCastEntry& c = cast_[d[0]];
    c.displayMode = DisplayMode(d[3]);
    if (t != nullptr) {
        t->SetPerson(slot, EventHumanDescriptor{c.personKind, c.personId, c.displayMode, 0});
    }
    sim_character_meet(c.personKind, c.personId);
    StartParamsOf(slot, d);
    state_ = kWaitScene;
}

// Byte 0 holds the speaker kind in its low half and the variant rule in its high half. For 0x21
// with base 500 and a club variant of 6 the id is 506. Kinds 0 and 3 have no cast person, so they
// use the base id, as does rule 0.
int32_t MenuCtrl_EventBase::GetMessageId(const uint8_t* record) {
    const int32_t base = EventScriptU16(record + 2);
    const int32_t low = record[0] & 15;
    const int32_t high = record[0] >> 4;
    if (low == 0 || low == 3 || high == 0) {
        return base;
    }
    const EventCastEntry& c = cast_[slotCast_[SpeakerSlot(low)]];
    switch (high) {
        case 2:
            return base + variables_[8];
        case 3:
            return base + (c.personId == 5 ? 1 : 0);
        // Rule 1 and those above 3 use the variant stored in the speaker's cast entry.
        default:
            return base + c.messageVariant;
    }
}

// Returns true when the message is up and the script has to pause in kMessage; kind 4 shows
// nothing and returns false.
bool MenuCtrl_EventBase::ShowScriptMessage(const uint8_t* record) {
    const int32_t id = GetMessageId(record);
    const int32_t kind = record[0] & 15;
    speakerKind_ = kind;
    int32_t guide = GetMessageGuide();
    const char16_t* name = nullptr;
    if (kind == 4) {
        return false;
    }
    if (kind == 3) {
        name = kInformation;
        // Cleared so that StepMessage plays no talking motion for an information text.
        speakerKind_ = 0;
        guide = 6;
    } else if (kind != 0) {
        const int32_t slot = SpeakerSlot(kind);
        const int32_t row = slotCast_[slot];
        const EventCastEntry& c = cast_[row];
        // The name's source depends on the cast row, not on the person kind. Rows 12, 13 and 20
        // ask the derived class; a row without a case, such as row 0, gets a blank name.
        switch (row) {
            case 1:
                name = SysMsgTable21Current();
                break;
            case 2:
            case 14:
            case 16:
            case 22:
                name = PersonName(c.personId);
                break;
            case 3:
                name = SysMsgTable6Text(c.personId);
                break;
            case 4:
                name = SysMsgTable7Text(c.personId);
                break;
            case 5:
                name = SysMsgTable26Text(0);
                break;
            case 6:
                name = NameText(names_, 15);
                break;
            case 7:
                name = SysMsgTable25Text(0);
                break;
            case 8:
                name = SysMsgTable24Text(0);
                break;
            case 9:
                name = NameText(names_, 10);
                break;
            case 10:
                name = NameText(names_, 12);
                break;
            case 11:
                name = NameText(names_, 13);
                break;
            case 12:
            case 13:
            case 20:
                name = GetSpeakerName(c.personId);
                break;
            case 15:
                name = SysMsgTable21Text(c.personId);
                break;
            case 17:
                name = NameText(names_, 7);
                break;
            case 18:
                name = NameText(names_, 11);
                break;
            case 19:
                name = SysMsgTable27Text(0);
                break;
            case 21:
                name = NameText(names_, 8);
                break;
            default:
                break;
        }
        const int32_t motion = MotionOf(record[1]);
        // Motion code 0 leaves the speaker's motion as it is.
        if (record[1] != 0 && motion >= 0) {
            if (TaskEventHuman* t = People()) {
                t->SetMotionPair(slot, motion);
            }
        }
    }
    lastName_ = name != nullptr ? name : kBlank;
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(lastName_);
    }
    ShowGuide(guide, id);
    EnableInput();
    state_ = kMessage;
    return true;
}

// SetGuide gets the address of lastMessage_, a member, so the reference stays valid after this
// call returns.
void MenuCtrl_EventBase::ShowGuide(int32_t guide, int32_t id) {
    lastMessage_.table = &messages_;
    lastMessage_.messageId = id;
    guideMessage_ = nullptr;
    SetGuide(guide, &lastMessage_, 0);
}
