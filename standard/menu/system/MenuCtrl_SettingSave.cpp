/*
 * Takes one request of type 0 to 9 from a slot list to a finished save, load or erase. Setup reads
 * the request and CreateScreens picks the data buffer and makes the child that drives the task.
 * After Start, Update reads the list (4 to 11, 24 to 29), lets the player choose (15 to 23), asks
 * (30 to 32), runs the operation (33 to 35), reports it (36 to 39, 9) and closes (40, 41). Shared
 * steps return through next_, so whoever enters one must set it. Leave then tells the caller and
 * pops or replaces the menu.
 */
#include "standard/menu/system/MenuCtrl_SettingSave.h"

#include <cstddef>

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuPushController.h"
#include "standard/app/MissionPlayerEdit.h"
#include "standard/app/MissionVersusEdit.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/AccessScreen.h"
#include "standard/menu/system/MenuCtrl_MainMenu.h"
#include "standard/menu/system/MenuCtrl_SaveLoad.h"
#include "standard/menu/system/MenuFileRegistry.h"
#include "standard/menu/system/SaveFinishButtonScreen.h"
#include "standard/menu/system/SaveLoadChoiceScreen.h"
#include "standard/menu/system/SaveRecordListScreen.h"
#include "standard/menu/system/SaveSlotListScreen.h"
#include "standard/menu/system/VsclubMakingFlow.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/sys/sound.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Shared by all instances of the menu. An entry may be null, and Leave tests each before calling
// it.
MenuCtrl_SettingSave::Exits gExits;

// Kind and mode of each request type (0..9).
struct TypeRow {
    int32_t kind, mode;
};
// Mode 0 writes, 1 reads and 2 erases. Kinds 3 and 4 use the record list, the others the slot
// list. Type 3, for example, is kind 3 with mode 2: it erases from the record list. Type 1 starts
// as a read, but the player's choice can turn it into a write.
constexpr TypeRow kTypes[10] = {{2, 1}, {2, 1}, {3, 0}, {3, 2}, {5, 0},
                                {4, 0}, {2, 1}, {5, 1}, {5, 0}, {5, 1}};

template <class T>
int32_t AddTypedScreen(TaskBase* owner, CHeap* heap, int32_t type) {
    // The list screens take their request type before their create entry runs, so they are
    // made here rather than through the generic maker.
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (hooks.addNode == nullptr) {
        return -1;
    }
    // The maker below captures nothing, so the type reaches it through this static. It must be set
    // right before addNode, and the maker must run inside that call, or it could see the type of a
    // later request.
    static int32_t pendingType;
    pendingType = type;
    return hooks.addNode(owner, heap, [](TaskBase* task, int32_t id, CHeap* h) -> TaskNode* {
        T* s = new T(task, id, h);
        if (s != nullptr) {
            s->SetRequestType(pendingType);
        }
        return s;
    });
}

// The versus rule of foreign player slots (rule 1). The versus block keeps no rules yet, so
// the rule reads as giving slots and no team is refused for it.
int32_t ForeignRuleSlots() {
    return 1;
}

TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

void MenuCtrl_SettingSave::SetExits(const Exits& exits) {
    // Replaces the whole set, so an entry left null in the new one drops the earlier handler.
    gExits = exits;
}

MenuCtrl_SettingSave::MenuCtrl_SettingSave(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // Zeroed headers read as empty slots in SlotHolds until the real index has been copied in.
    std::memset(mainHeaders_, 0, sizeof mainHeaders_);
    std::memset(&versusImage_, 0, sizeof versusImage_);
    std::memset(versusHeaders_, 0, sizeof versusHeaders_);
    std::memset(editRecord_, 0, sizeof editRecord_);
    std::memset(&package_, 0, sizeof package_);
}

// Does not free the icon and picture buffers; ReleaseScreens must have run before.
MenuCtrl_SettingSave::~MenuCtrl_SettingSave() = default;

FileBase* MenuCtrl_SettingSave::AcquireFile(int32_t id) {
    return MenuAcquireFile(Owner(), id, Heap());
}

void MenuCtrl_SettingSave::ReleaseFile(FileBase*& file) {
    if (file != nullptr) {
        // The wait is removed first, so the wait list does not keep a file that has been given
        // back.
        RemoveResourceWait(file);
    }
    MenuReleaseFile(Owner(), file);
}

// Prepares everything that depends on the request and ends in CreateScreens, which needs type_.
// The files are only requested here; their contents are copied in Start, once the resource waits
// are over.
void MenuCtrl_SettingSave::Setup(const void* block, uint32_t size) {
    iconFile_ = AcquireFile(kIconFile);
    pictureFile_ = AcquireFile(kPictureFile);
    if (iconFile_ != nullptr) {
        AddResourceWait(iconFile_);
    }
    if (pictureFile_ != nullptr) {
        AddResourceWait(pictureFile_);
    }
    {
        // The buffers come from the root heap and not from the menu's own. ReleaseScreens opens
        // the same scope before it frees them.
        HeapScope scope(MemRootHeap(kHeapMode));
        icon_ = static_cast<uint8_t*>(MemAllocAligned(kIconBytes, 64));
        picture_ = static_cast<uint8_t*>(MemAllocAligned(kPictureBytes, 64));
    }
    if (icon_ != nullptr) {
        std::memset(icon_, 0, kIconBytes);
    }
    if (picture_ != nullptr) {
        std::memset(picture_, 0, kPictureBytes);
    }
    guide_.Acquire(*this, kMessageFile);
    // Cleared first, so a block shorter than the request leaves the missing words 0 and a longer
    // one is cut. A null block therefore gives type 0.
    std::memset(&request_, 0, sizeof request_);
    if (block != nullptr) {
        std::memcpy(&request_, block, size < sizeof request_ ? size : sizeof request_);
    }
    type_ = request_.words[1];
    // For type 2, word 4 is a guest address where the caller expects the result. It is turned into
    // a host pointer here and written in Leave; 0 means that no one waits for it.
    if (type_ == 2 && request_.words[4] != 0) {
        resultFlag_ =
            static_cast<int32_t*>(guest::toHost(static_cast<uint32_t>(request_.words[4])));
    }
    // Types 1, 4 and 5 leave the top bar as it is.
    const bool hideBar = type_ == 0 || type_ == 2 || type_ == 3 || type_ == 6 || type_ == 7 ||
                         type_ == 8 || type_ == 9;
    if (hideBar) {
        if (TopBar* bar = ResidentTopBar()) {
            bar->SetFlags(MenuScreen::kFlagHidden);
        }
    }
    if (type_ == 0 || type_ == 1 || type_ == 4) {
        // Must be set before StartSound below.
        musicId = 8;
    }
    StartSound();
    CreateScreens();
}

// Sets kind and mode from the type, finds the memory the task will fill or write out, and creates
// the child and the screens. An unknown type gets kind 0, mode -1 and no data. Several buffers are
// members of this object, so the child and its task must not outlive it.
void MenuCtrl_SettingSave::CreateScreens() {
    const bool known = type_ >= 0 && type_ <= 9;
    kind_ = known ? kTypes[type_].kind : 0;
    mode_ = known ? kTypes[type_].mode : -1;
    void* data = nullptr;
    switch (type_) {
        case 0:
        case 1:
            data = &sim_state();
            break;
        case 6:
            // Type 6 loads a whole season over the simulation state, volumes included. The present
            // volumes are kept here and put back by ApplyResult.
            keptMusicVolume_ = sim_state().music_volume;
            keptEffectsVolume_ = sim_state().effects_volume;
            data = &sim_state();
            break;
        case 2: {
            // The edit player: member, master record and photo block; the one being made in
            // the player edit while its mission runs, else the own club's.
            if (gPlayerEditRecord != nullptr && gPlayerEditExtra != nullptr) {
                // The record is laid out as the squad member, then the edit player record, then
                // the photo at its offset in EditPlayerPackage. Clearing it first leaves the photo
                // part zero when there is no photo.
                std::memset(editRecord_, 0, sizeof editRecord_);
                std::memcpy(editRecord_, gPlayerEditExtra, sizeof(SquadMember));
                std::memcpy(editRecord_ + sizeof(SquadMember), gPlayerEditRecord,
                            sizeof(EditPlayerRecord));
                if (gPlayerEditPhoto != nullptr) {
                    std::memcpy(editRecord_ + offsetof(EditPlayerPackage, photo), gPlayerEditPhoto,
                                kPlayerEditPhotoSize);
                }
                data = editRecord_;
                break;
            }
            const SquadMember* member = sim_own_member_by_player(0xfffe);
            if (member != nullptr) {
                std::memcpy(editRecord_, member, sizeof(SquadMember));
            }
            std::memcpy(editRecord_ + sizeof(SquadMember), &sim_state().own.edit_player,
                        sizeof(EditPlayerRecord));
            data = editRecord_;
            break;
        }
        case 4:
            // A snapshot made now: later changes to the club do not reach what is saved.
            sim_build_versus_image(versusImage_);
            data = &versusImage_;
            break;
        case 5: {
            // The squad slot is the low byte of word 3, so 0x0102 means slot 2.
            const int32_t slot = request_.words[3] & 0xFF;
            sim_build_edit_player_package(package_, sim_squad_member(sim_state().own.squad, slot),
                                          nullptr);
            data = &package_;
            break;
        }
        case 9: {
            // The team read for the match lands in the own side's image of the versus block
            // when there is one: the image the mission checks and sends to the other side.
            VersusBlock* block = sim_vsmatch_block();
            // The mask keeps the side index at 0 or 1.
            data = block != nullptr ? static_cast<void*>(&block->sides[block->own_side & 1])
                                    : static_cast<void*>(&versusImage_);
            break;
        }
        case 7:
        case 8:
            data = &versusImage_;
            break;
        default:
            break;
    }
    {
        HeapScope scope(Heap());
        saveLoad_ = new MenuCtrl_SaveLoad(Owner(), Heap());
    }
    if (saveLoad_ != nullptr) {
        saveLoad_->Bind(this, GetPadState(), 1);
        saveLoad_->Init();
        // The run begins with mode 1 whatever the type, because the list has to be read first. The
        // real mode is set by SetMode after the list is in, and again in state 33.
        saveLoad_->SetRequest({1, kind_, data});
        AllocChildren(1);
        AddChild(saveLoad_);
    }
    AllocScreenHandles(9);
    TaskBase* task = Owner();
    CHeap* heap = Heap();
    // Screens that this type does not use keep the handle -1.
    choiceScreen_ = slots_ = finish_ = access_ = indicator_ = saveIndicator_ = prompt_ = -1;
    if (type_ == 1) {
        choiceScreen_ = AddSystemScreen<SaveLoadChoiceScreen>(*this);
    }
    if (type_ == 8) {
        finish_ = AddSystemScreen<SaveFinishButtonScreen>(*this);
    }
    // Fixes the class behind slots_. The casts in AnyData and in states 25 and 28 rely on the same
    // test of kind_.
    if (kind_ == 3 || kind_ == 4) {
        slots_ = AddTypedScreen<SaveRecordListScreen>(task, heap, type_);
    } else {
        slots_ = AddTypedScreen<SaveSlotListScreen>(task, heap, type_);
    }
    AddScreenHandle(slots_);
    access_ = AddSystemScreen<AccessScreen>(*this);
    if (mode_ == 2) {
        indicator_ = AddSystemScreen<AccessIndicatorScreen::Erase>(*this);
    } else if (mode_ == 1) {
        indicator_ = AddSystemScreen<AccessIndicatorScreen::Read>(*this);
    } else {
        indicator_ = AddSystemScreen<AccessIndicatorScreen::Write>(*this);
    }
    // Type 1 can load or save, so it needs a second indicator; ModeIndicator picks between the
    // two.
    if (type_ == 1) {
        saveIndicator_ = AddSystemScreen<AccessIndicatorScreen::Write>(*this);
    }
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(heap);
    records_ = nullptr;
    state_ = 0;
}

// The order from back to front matters: with p = 10 the list gets 11, the access screen 13, the
// indicator 14 and the type's extra screen 15. The message window stays at 200 and the prompt
// above it at 202. States 25, 28 and 29 later put the list back on layer_ itself.
void MenuCtrl_SettingSave::SetLayer(int32_t p) {
    layer_ = p;
    SetScreensLayer(p);
    SetScreenLayer(messageWindowHandle_, 200);
    SetScreenLayer(slots_, p + 1);
    SetScreenLayer(access_, p + 3);
    SetScreenLayer(indicator_, p + 4);
    SetScreenLayer(prompt_, 202);
    if (type_ == 1) {
        SetScreenLayer(saveIndicator_, p + 5);
    } else if (type_ == 8) {
        SetScreenLayer(finish_, p + 5);
    }
}

void MenuCtrl_SettingSave::Open() {
    OpenScreens();
    switch (state_) {
        case 2:
        case 3:
            state_ = 1;
            break;
        case 17:
        case 20:
        case 23:
        case 26:
        case 29:
        case 32:
        case 35:
        case 38:
        case 41:
            // Each of these is the last state of a group of three, so two back is the group's
            // first: 32, which waits for the prompt to close, becomes 30, which asks the same
            // question again.
            state_ -= 2;
            break;
        default:
            break;
    }
}

void MenuCtrl_SettingSave::ReleaseScreens() {
    // The child goes first, since it holds the addresses of the icon and picture buffers freed
    // below.
    DestroyChildren();
    saveLoad_ = nullptr;
    records_ = nullptr;
    ReleaseScreenHandles();
    guide_.Release(*this);
    ReleaseFile(iconFile_);
    ReleaseFile(pictureFile_);
    HeapScope scope(MemRootHeap(kHeapMode));
    if (icon_ != nullptr) {
        MemFree(icon_);
        icon_ = nullptr;
    }
    if (picture_ != nullptr) {
        MemFree(picture_);
        picture_ = nullptr;
    }
}

void MenuCtrl_SettingSave::Start() {
    // The icon and picture are copied at most into their buffers; a larger file is cut and
    // said so, never written past the buffer.
    auto copy = [](uint8_t* buffer, uint32_t capacity, const FileBase* file, const char* what) {
        // With a size of 0 the child does not pass images to the task, so a missing file means a
        // save without them.
        if (buffer == nullptr || file == nullptr || file->GetData() == nullptr) {
            return 0u;
        }
        // A negative file size counts as 0, so the conversion cannot turn it into a huge one.
        uint32_t size = file->GetSize() > 0 ? static_cast<uint32_t>(file->GetSize()) : 0u;
        if (size > capacity) {
            std::fprintf(stderr, "save menu: the %s image of %u bytes is cut to %u\n", what, size,
                         capacity);
            size = capacity;
        }
        std::memcpy(buffer, file->GetData(), size);
        return size;
    };
    iconSize_ = copy(icon_, kIconBytes, iconFile_, "icon");
    pictureSize_ = copy(picture_, kPictureBytes, pictureFile_, "picture");
    if (saveLoad_ != nullptr) {
        // The task does not exist yet; the child stores the addresses and hands them over when
        // state 6 polls for the list.
        saveLoad_->SetIconData(icon_, picture_, static_cast<int32_t>(iconSize_),
                               static_cast<int32_t>(pictureSize_));
    }
    for (int32_t h : {choiceScreen_, finish_, slots_, prompt_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    for (int32_t h : {choiceScreen_, finish_, slots_, access_, indicator_, saveIndicator_, prompt_,
                      messageWindowHandle_}) {
        // Everything is hidden and then the access screen alone is shown, as there is no list to
        // display until the task has read it.
        Hide(h);
    }
    Show(access_);
    // State 35 uses choice_ to tell a load from the rest. Only type 1 changes it later, in state
    // 16.
    choice_ = mode_;
    state_ = 4;
    next_ = 18;
}

void MenuCtrl_SettingSave::ShowAll() {
    ClearScreensFlags(MenuScreen::kFlagHidden);
}

void MenuCtrl_SettingSave::HideAll() {
    SetScreensFlags(MenuScreen::kFlagHidden);
}

void MenuCtrl_SettingSave::Notice(int32_t page) {
    lastNotice_ = page;
    if (!guide_.ShowTimed(*this, page, 1)) {
        MenuPlaySe(8);
    }
}

// Sets the question before the prompt opens and remembers it, so state 30 can put the same one
// after the menu was covered. The answer is read in state 31, or 13 for the failed match load, so
// the caller must move there.
void MenuCtrl_SettingSave::Ask(int32_t prompt) {
    lastPrompt_ = prompt;
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        p->SetMessageId(prompt);
    }
    Activate(prompt_);
    Show(prompt_);
    OpenScreen(prompt_);
}

// The error is latched: errorSeen_ stays 1 even when the child no longer reports one. ErrorRestart
// clears it, and so does state 35 when the task shows no error.
bool MenuCtrl_SettingSave::ErrorCheck() {
    if (saveLoad_ != nullptr && saveLoad_->HasError()) {
        errorSeen_ = 1;
    }
    return errorSeen_ != 0;
}

int32_t MenuCtrl_SettingSave::ModeIndicator() const {
    // The choice matters just for type 1; the other types have one indicator, made for their own
    // mode.
    return type_ == 1 && choice_ == 0 ? saveIndicator_ : indicator_;
}

// The mode to give back to the task after a list pass. Type 1 answers 1 even if the player chose
// to save, so state 33 sets its mode from choice_ instead.
int32_t MenuCtrl_SettingSave::ModeOfType() const {
    if (type_ == 1) {
        return 1;
    }
    return type_ >= 0 && type_ <= 9 ? kTypes[type_].mode : 0;
}

// Tells whether slot n is in use, from the data of the last list pass. An index out of range or an
// image not read yet counts as empty, so a load from it is refused.
bool MenuCtrl_SettingSave::SlotHolds(int32_t n) const {
    if (kind_ == 3 || kind_ == 4) {
        const uint8_t* image = kind_ == 3 ? editImage_ : versusPlayerImage_;
        if (image == nullptr || n < 0 || n >= 50) {
            return false;
        }
        int32_t id = 0;
        // The player id is the first four bytes of entry n, which lies at n times the stride of
        // its kind. It is copied out because the entry need not be aligned for an int32_t.
        std::memcpy(&id,
                    image + static_cast<size_t>(n) *
                                (kind_ == 3 ? kSaveEditEntryStride : kSaveVersusPlayerEntryStride),
                    4);
        return SaveRecordListScreen::IsValidPlayer(id);
    }
    if (n < 0 || n >= kSaveSlots) {
        return false;
    }
    return kind_ == 5 ? versusHeaders_[n].used != 0 : mainHeaders_[n].used != 0;
}

bool MenuCtrl_SettingSave::AnyData() const {
    if (kind_ == 3 || kind_ == 4) {
        return records_ != nullptr && records_->HasAnyData();
    }
    // Valid for the slot list alone, since kinds 3 and 4 have returned above.
    auto* list = static_cast<SaveSlotListScreen*>(GetScreen(slots_));
    return list != nullptr && list->HasAnyData();
}

void MenuCtrl_SettingSave::ErrorRestart() {
    if (saveLoad_ != nullptr) {
        // Set before the restart, since the child starts the new run with its stored mode: after a
        // failed write the list has to be read again first.
        saveLoad_->SetMode(1);
        saveLoad_->RestartTask();
    }
    errorSeen_ = 0;
    Show(access_);
    OpenScreen(access_);
    CloseScreen(slots_);
    Hide(slots_);
    CloseScreen(prompt_);
    Hide(prompt_);
    Hide(indicator_);
    if (type_ == 1) {
        Hide(saveIndicator_);
        CloseScreen(choiceScreen_);
        Hide(choiceScreen_);
    }
    if (type_ == 8) {
        CloseScreen(finish_);
        Hide(finish_);
    }
    Hide(messageWindowHandle_);
    // Makes states 25 and 28 fetch the data address again; the one they hold came from the task
    // that was just deleted.
    listRead_ = 0;
}

// Starts a list pass: 27 to 29 for the record list, 24 to 26 for the slot list. The pass ends in
// next_, which the caller must set.
void MenuCtrl_SettingSave::ToList() {
    state_ = kind_ == 3 || kind_ == 4 ? 27 : 24;
}

void MenuCtrl_SettingSave::ApplyResult() {
    // The season in memory has been replaced, so whatever mirrors it must be brought up to date:
    // the top bar, the tutorial trigger and the sound volume.
    if (type_ == 0 || type_ == 1) {
        const SeasonState& s = sim_state();
        if (TopBar* bar = ResidentTopBar()) {
            bar->SetFunds(s.own.funds, 0, 1);
            bar->SetColours(s.own.club_record.kit1_colours[0], s.own.club_record.kit2_colours[0]);
            bar->SetDate(s.date.year_index, s.date.month, s.date.week, s.date.half);
        }
        if (gTutorialTrigger != nullptr) {
            gTutorialTrigger->UpdateByDate(s.date.year_index, s.date.month, s.date.week,
                                           s.date.half);
        }
        // The main menu's visit-seen table (not part of the save) starts afresh for the loaded
        // season; the topic board came with the save.
        MenuCtrl_MainMenu::ClearVisitSeenFlags();
        // The music now playing follows the loaded music volume.
        const int32_t bgm = sound_find_playing_bgm();
        // A result outside 0 to 99 is left alone.
        if (bgm >= 0 && bgm <= 99) {
            sound_set_bgm_volume(bgm, sound_level_volume(s.music_volume));
        }
    } else if (type_ == 6) {
        // Loading someone's season to take its club must not change the player's sound settings.
        sim_state().music_volume = keptMusicVolume_;
        sim_state().effects_volume = keptEffectsVolume_;
    }
}

// Opens the screen in this menu's place: its own menu slot, the controller from the factory,
// pushed with the background kept and this entry released and replaced.
bool MenuCtrl_SettingSave::OpenInPlace(const char* screenId, uint32_t heapBytes,
                                       const char* className) {
    MenuPushRequest r{screenId, heapBytes, className};
    r.flags = TaskMenu::kCoverRelease | TaskMenu::kCoverReplace;
    return MenuPushController(*this, "save menu", r);
}

// Reports the result and gives up the menu's place. exit_ becomes 2 when another menu took over
// and 1 when this one was popped; a replacement that cannot be opened falls through to the pop, so
// the menu leaves either way. State 3 keeps a later Update from running this again.
int32_t MenuCtrl_SettingSave::Leave() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    auto pop = [&] {
        exit_ = 1;
        if (menu != nullptr) {
            menu->PopScreen();
        } else {
            // Used when the owner is not a menu task and there is no stack to pop.
            PopAndCloseScreens();
        }
    };
    auto prepare = [] {
        if (gExits.prepareStepMatch != nullptr) {
            gExits.prepareStepMatch();
            return;
        }
        // A static, so the line is printed once per program run and not once per menu.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "save menu: the loaded step's match is not prepared here\n");
        }
    };
    switch (type_) {
        case 0:
            if (gExits.loadResult != nullptr) {
                // The caller hears the result before the match is prepared and before the menu
                // goes.
                gExits.loadResult(errorSeen_, loaded_);
            } else {
                std::fprintf(stderr, "save menu: no load mission hears the result (%d, %d)\n",
                             static_cast<int>(errorSeen_), static_cast<int>(loaded_));
            }
            if (cancelRequested_ == 0 && loaded_ != 0) {
                prepare();
            }
            pop();
            break;
        case 1:
            // After a load (and never after an error) "AFTER_LOAD" takes the menu's place.
            if (choiceCancelled_ == 0 && errorSeen_ == 0 && loaded_ != 0) {
                prepare();
                if (OpenInPlace("AFTER_LOAD", 524288, "MenuCtrl_AfterLoad")) {
                    exit_ = 2;
                    break;
                }
                std::fprintf(stderr, "save menu: AFTER_LOAD cannot be opened; the menu pops\n");
            }
            pop();
            break;
        case 2:
            // Writes 1 when an error was seen, nothing was saved and the player did not cancel. A
            // list that failed to load in state 6 gives 1; a finished save or a confirmed cancel
            // gives 0.
            if (resultFlag_ != nullptr) {
                *resultFlag_ = errorSeen_ != 0 && saved_ == 0 && cancelRequested_ == 0 ? 1 : 0;
            }
            pop();
            break;
        case 5: {
            // Whatever happened, the player directory comes back in the menu's place: as a
            // parameter entry, made at the commit once this menu and its slot are gone.
            const uint8_t params[4] = {};
            if (menu != nullptr &&
                menu->PushParams(10, params, sizeof params, TaskMenu::kKeepImage, 0)) {
                exit_ = 2;
                break;
            }
            std::fprintf(stderr,
                         "save menu: the player directory cannot be opened; the menu pops\n");
            pop();
            break;
        }
        case 6:
        case 7:
            if (loaded_ != 0) {
                // Type 7 has read straight into versusImage_. Type 6 has read a season into the
                // simulation state, so the image is first built from that, and then the year and
                // month of the season are set to 0.
                if (type_ == 6) {
                    // The club of the loaded season becomes the versus side image.
                    sim_build_versus_image(versusImage_);
                    sim_state().date.year_index = 0;
                    sim_state().date.month = 0;
                }
                if (MissionVersusEdit* mission = VsclubMission()) {
                    // The mission gets the image before the making screen opens, since that screen
                    // replaces this menu.
                    mission->SetSideImage(&versusImage_);
                } else {
                    std::fprintf(stderr,
                                 "save menu: no versus club making mission takes the side "
                                 "image\n");
                }
                if (OpenInPlace("EV_VSCLUB_MAKING", 1048576, "MenuCtrl_EvVsclubMakingToBase")) {
                    exit_ = 2;
                    break;
                }
            }
            pop();
            break;
        default:
            pop();
            break;
    }
    state_ = 3;
    return 3;
}

// Runs one state per call and answers 1 when the menu is ready to start, 2 while it works and 3
// when it is done. A state that changes state_ takes effect at the next call, so opening, closing
// and polling are spread over several updates.
int32_t MenuCtrl_SettingSave::Update() {
    PadState* pad = GetPadState();
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 4:
            // The task starts after the access screen has reached status 4, so the screen is up
            // while the list is read.
            if (IsScreenStatus(access_, 4)) {
                if (saveLoad_ != nullptr) {
                    saveLoad_->StartTask();
                }
                state_ = 6;
            }
            break;
        case 6:
            if (saveLoad_ == nullptr || !saveLoad_->IsListReady()) {
                break;
            }
            if (saveLoad_->HasError()) {
                // A list that could not be read is a failure the caller hears of.
                errorSeen_ = 1;
                if (type_ == 9) {
                    CloseScreen(access_);
                }
                state_ = 2;
                break;
            }
            // For these types, a dialog that the task has already shown ends the menu without a
            // list. Type 9 asks prompt 21 first, in state 12, and can try again.
            if ((type_ == 0 || type_ == 6 || type_ == 7 || type_ == 9) &&
                saveLoad_->HasReportedError()) {
                if (type_ == 9) {
                    CloseScreen(access_);
                    state_ = 12;
                } else {
                    state_ = 2;
                }
                break;
            }
            if (type_ == 1) {
                if (auto* c = static_cast<SaveLoadChoiceScreen*>(GetScreen(choiceScreen_))) {
                    c->SetTexts();
                }
            }
            CloseScreen(access_);
            state_ = 8;
            break;
        case 8:
            if (IsClosed(access_)) {
                Hide(access_);
                Show(messageWindowHandle_);
                state_ = 11;
            }
            break;
        case 11:
            HideAll();
            // From here the child is the active one. It stays so until FinishTask in state 40, and
            // state 41 waits for it to end.
            RunChild(0, 0);
            Hide(indicator_);
            ToList();
            // The first list pass ends in state 1, which opens the menu proper; later passes come
            // back to 15 or 18.
            next_ = 1;
            break;
        case 24:
        case 27:
            if (saveLoad_ != nullptr) {
                // The list is taken in read mode; state 26 or 29 then returns the task to the mode
                // of the type.
                saveLoad_->SetMode(1);
            }
            // Everything is hidden for the first pass only. A pass after a save keeps the screens
            // as they are.
            if (listRead_ == 0) {
                HideAll();
            }
            state_ = state_ + 1;
            break;
        case 25: {
            // The address is fetched once per task run. The headers are still copied on each pass,
            // so what the task changed in place since then reaches the list.
            if (listRead_ == 0 && saveLoad_ != nullptr) {
                const void* data = saveLoad_->GetReadData();
                if (kind_ == 5) {
                    versusIndex_ = static_cast<const VersusSlotHeader*>(data);
                } else {
                    mainIndex_ = static_cast<const MainSlotHeader*>(data);
                }
            }
            auto* list = static_cast<SaveSlotListScreen*>(GetScreen(slots_));
            if (kind_ == 5) {
                if (versusIndex_ != nullptr) {
                    std::memcpy(versusHeaders_, versusIndex_, sizeof versusHeaders_);
                }
                if (list != nullptr) {
                    list->SetVersusHeaders(versusHeaders_);
                }
            } else {
                if (mainIndex_ != nullptr) {
                    std::memcpy(mainHeaders_, mainIndex_, sizeof mainHeaders_);
                }
                if (list != nullptr) {
                    list->SetMainHeaders(mainHeaders_);
                }
            }
            SetScreenLayer(slots_, layer_);
            state_ = 26;
            break;
        }
        case 26:
            listRead_ = 1;
            state_ = next_;
            if (saveLoad_ != nullptr) {
                saveLoad_->SetMode(ModeOfType());
            }
            break;
        case 28:
            if (listRead_ == 0 && saveLoad_ != nullptr) {
                const auto* image = static_cast<const uint8_t*>(saveLoad_->GetReadData());
                if (kind_ == 3) {
                    editImage_ = image;
                } else {
                    versusPlayerImage_ = image;
                }
            }
            // The cast holds because ToList sends just kinds 3 and 4 here, and for them slots_ is
            // a record list.
            records_ = static_cast<SaveRecordListScreen*>(GetScreen(slots_));
            SetScreenLayer(slots_, layer_);
            if (records_ != nullptr) {
                if (kind_ == 3) {
                    records_->SetEditPlayers(editImage_);
                } else {
                    records_->SetVersusPlayers(versusPlayerImage_);
                }
            }
            state_ = 29;
            break;
        case 29:
            // BuildRows is called once per update until it answers true, so building the rows may
            // take several updates. A missing screen counts as built.
            if (records_ == nullptr || records_->BuildRows()) {
                SetScreenLayer(slots_, layer_);
                if (listRead_ == 0) {
                    ShowAll();
                    Hide(prompt_);
                    listRead_ = 1;
                }
                state_ = next_;
                if (saveLoad_ != nullptr) {
                    saveLoad_->SetMode(ModeOfType());
                }
            }
            break;
        case 1:
            ShowAll();
            if (type_ == 1) {
                Hide(saveIndicator_);
            }
            Hide(access_);
            Hide(indicator_);
            Hide(prompt_);
            Dim(slots_);
            OpenScreen(slots_);
            if (type_ == 8) {
                Dim(finish_);
                OpenScreen(finish_);
            }
            // Type 1 has its own page 10; the others use 5000 plus the type, so type 8 shows 5008.
            guide_.Show(*this, type_ == 1 ? 10 : 5000 + type_);
            OpenMessageWindow(0);
            // Type 1 first asks whether to load or save; the others go straight to the slots.
            if (type_ == 1) {
                state_ = 15;
            } else if (type_ >= 0 && type_ <= 9) {
                state_ = 18;
            }
            break;
        case 15:
            // State 20 sends a cancelled list here for all types. Type 1 goes back to its load or
            // save choice, and for the others there is nothing before the list, so they leave.
            if (type_ != 1) {
                state_ = 39;
                break;
            }
            Activate(choiceScreen_);
            OpenScreen(choiceScreen_);
            Show(slots_);
            // Set in state 7 after an error, because ErrorRestart closed the list.
            if (reopenList_ != 0) {
                OpenScreen(slots_);
                reopenList_ = 0;
            }
            Dim(slots_);
            Activate(messageWindowHandle_);
            state_ = 16;
            break;
        case 16: {
            if (ErrorCheck()) {
                state_ = 5;
                break;
            }
            const int32_t cursor = GetScreenCursor(choiceScreen_);
            guide_.Show(*this, 100 + (cursor == 1 ? 1 : 0));
            const int32_t d = GetScreenDecision(choiceScreen_);
            if (d == 0 || d == 1) {
                choice_ = d;
                // mode_ follows the choice, as the slot checks and prompts in states 18 to 20 go
                // by mode_ and not by choice_.
                mode_ = d == 1 ? 1 : 0;
                state_ = 17;
            } else if (d == kCancelled) {
                // Keeps Leave from opening AFTER_LOAD.
                choiceCancelled_ = 1;
                state_ = 39;
            }
            break;
        }
        case 17:
            Mute(choiceScreen_);
            state_ = 18;
            break;
        case 18: {
            const int32_t ind = ModeIndicator();
            // Asked again on each update until the indicator of the last run has closed; just then
            // is the list shown.
            CloseScreen(ind);
            if (!IsClosed(ind)) {
                break;
            }
            ShowAll();
            Hide(access_);
            Hide(indicator_);
            Hide(saveIndicator_);
            Hide(prompt_);
            Activate(slots_);
            // Read before the list is opened again and then put back, so the player stays on the
            // same row.
            const int32_t cursor = GetScreenCursor(slots_);
            OpenScreen(slots_);
            if (cursor >= 0) {
                SetScreenCursor(slots_, cursor);
            }
            if (type_ == 8) {
                Dim(finish_);
                OpenScreen(finish_);
            }
            // Returning to the list withdraws an earlier wish to leave.
            cancelRequested_ = 0;
            // A load or an erase with nothing stored gets a notice, but the list opens all the
            // same and the player can cancel it.
            if ((mode_ == 1 || mode_ == 2) && !AnyData()) {
                Notice(9001);
            }
            state_ = 19;
            break;
        }
        case 19: {
            if (ErrorCheck()) {
                state_ = 5;
                break;
            }
            // The guide line is refreshed on each update, but not while the window is in style 1,
            // so that text is not overwritten.
            if (!IsMessageWindowStyle1()) {
                guide_.Show(*this, type_ == 1 ? 100 + mode_ : 5000 + type_);
            }
            const int32_t d = GetScreenDecision(slots_);
            chosen_ = d;
            if (d < 0) {
                const int32_t cursor = GetScreenCursor(slots_);
                // The last two slots form the bottom row: with ten slots, cursors 8 and 9.
                // Pressing down there moves on to the finish button of type 8.
                const bool lastPair = cursor >= SlotCount() - 2;
                if (type_ == 8 && lastPair && pad != nullptr &&
                    (pad->IsPressed(kPadDown) || pad->IsRepeat(kPadDown))) {
                    MenuPlaySe(1);
                    state_ = 21;
                }
                break;
            }
            if (d == kCancelled) {
                if (type_ == 2 || type_ == 9) {
                    // Leaving has to be confirmed for these types. In state 31 answer 0 goes to
                    // 39, while another answer clears the flag and returns to the list.
                    cancelRequested_ = 1;
                    state_ = 30;
                    next_ = 20;
                    Ask(type_ == 2 ? 19 : 21);
                    state_ = 31;
                } else if (type_ == 8) {
                    // A cancel in the list of type 8 does not leave; it moves to the finish
                    // button.
                    state_ = 21;
                } else {
                    state_ = 20;
                }
                break;
            }
            if (mode_ == 0) {
                // When writing, a used slot is allowed but changes the question to prompt 18. When
                // reading or erasing, an empty slot is refused below.
                overwrite_ = SlotHolds(d) ? 1 : 0;
            } else {
                bool ok = SlotHolds(d);
                if (ok && type_ == 9) {
                    ok = ForeignRuleSlots() != 0 || versusHeaders_[d].lastValue != 0;
                    if (!ok) {
                        Notice(9010);
                        OpenScreen(slots_);
                        break;
                    }
                }
                if (!ok) {
                    Notice(9000);
                    // The state stays 19, so the list is opened again for another choice.
                    OpenScreen(slots_);
                    break;
                }
            }
            state_ = 20;
            break;
        }
        case 20:
            // A cancel value lies outside the slot range and takes the other branch, which goes
            // back through state 15.
            if (chosen_ >= 0 && chosen_ < SlotCount()) {
                Mute(slots_);
                int32_t prompt = 14;
                if (mode_ == 0) {
                    // Writing asks 18 for a used slot, 16 for an empty one of type 2 and 14 for
                    // other empty ones. Erasing asks 17 and loading 15.
                    prompt = overwrite_ != 0 ? 18 : (type_ == 2 ? 16 : 14);
                } else if (mode_ == 2) {
                    prompt = 17;
                } else {
                    prompt = 15;
                }
                Ask(prompt);
                state_ = 31;
            } else {
                Dim(slots_);
                state_ = 15;
            }
            break;
        case 21: {
            Dim(slots_);
            Activate(finish_);
            // Cursor and decision are read before the list is opened again. After a cancel the
            // cursor goes to the last slot, next to the button: index 9 of ten.
            const int32_t cursor = GetScreenCursor(slots_);
            const int32_t d = GetScreenDecision(slots_);
            OpenScreen(slots_);
            SetScreenCursor(slots_, d == kCancelled ? SlotCount() - 1 : cursor);
            OpenScreen(finish_);
            state_ = 22;
            break;
        }
        case 22: {
            if (ErrorCheck()) {
                state_ = 5;
                break;
            }
            const int32_t d = GetScreenDecision(finish_);
            if (d < 0) {
                if (pad != nullptr && pad->IsHeld(kPadUp)) {
                    MenuPlaySe(1);
                    Dim(finish_);
                    // A value of -1 tells state 23 to go back to the list and not to ask about
                    // finishing.
                    sideDecision_ = -1;
                    state_ = 23;
                }
                break;
            }
            // A cancel on the button does nothing but open it again; type 8 ends through the
            // button's own decision.
            if (d == kCancelled) {
                OpenScreen(finish_);
                break;
            }
            sideDecision_ = d;
            state_ = 23;
            break;
        }
        case 23:
            if (sideDecision_ < 0) {
                Activate(slots_);
                Dim(finish_);
                state_ = 19;
            } else {
                Mute(finish_);
                finishRequested_ = 1;
                next_ = 39;
                // The question depends on whether something was saved in this menu: 20 if so, 19
                // if not. finishRequested_ makes answer 0 lead to the exit and not to a save.
                Ask(saved_ != 0 ? 20 : 19);
                state_ = 31;
            }
            break;
        case 30:
            // Reached from Open, when the menu was covered while the prompt was closing.
            Ask(lastPrompt_);
            state_ = 31;
            break;
        case 31: {
            if (ErrorCheck()) {
                state_ = 5;
                next_ = 18;
                break;
            }
            const int32_t a = GetScreenDecision(prompt_);
            if (a < 0) {
                break;
            }
            // Answer 0 agrees and another one declines. Declining drops the pending wish and
            // returns to where the question came from: the finish button (22) or the list (18).
            if (a != 0) {
                cancelRequested_ = 0;
                overwrite_ = 0;
                if (type_ == 8 && finishRequested_ != 0) {
                    finishRequested_ = 0;
                    OpenScreen(finish_);
                    ClearScreenFlags(finish_, MenuScreen::kFlagInputOff);
                    next_ = 22;
                } else {
                    next_ = 18;
                }
            } else {
                overwrite_ = 0;
                // The same prompt serves leaving and running, so the two flags decide: with either
                // set the menu leaves by 39, otherwise 33 starts the operation.
                next_ = cancelRequested_ != 0 || finishRequested_ != 0 ? 39 : 33;
            }
            CloseScreen(prompt_);
            state_ = 32;
            break;
        }
        case 32:
            if (IsClosed(prompt_)) {
                Hide(prompt_);
                // The next step waits until the prompt has closed; next_ was settled in state 31.
                state_ = next_;
            }
            break;
        case 33:
            if (saveLoad_ != nullptr) {
                // The real operation is set here, before a slot is given to the task. ModeOfType
                // would make a type 1 save a read, so that type uses choice_.
                saveLoad_->SetMode(type_ == 1 ? (choice_ == 1 ? 1 : 0) : ModeOfType());
            }
            HideAll();
            Show(access_);
            OpenScreen(access_);
            state_ = 34;
            break;
        case 34:
            if (ErrorCheck()) {
                state_ = 35;
                break;
            }
            if (saveLoad_ != nullptr && saveLoad_->IsListReady()) {
                Hide(access_);
                HideAll();
                Show(ModeIndicator());
                OpenScreen(ModeIndicator());
                // The list is hidden by now but still holds the player's decision. Giving the slot
                // to the task is what starts the work, so the indicator is opened first.
                saveLoad_->SelectSlot(GetScreenDecision(slots_));
                state_ = 35;
            }
            break;
        case 35: {
            if (saveLoad_ == nullptr) {
                break;
            }
            // Polls the running operation. An error is noted, but the state is not left until the
            // task waits again, so the restart in state 5 does not cut it off.
            if (saveLoad_->HasError()) {
                CloseScreen(indicator_);
                CloseScreen(saveIndicator_);
                errorSeen_ = 1;
            } else if (saveLoad_->IsFreeingSpace()) {
                const int32_t fade = gScreenFade != nullptr ? gScreenFade->GetState() : 0;
                if (fade != 1 && fade != 3) {
                    CloseScreen(indicator_);
                    CloseScreen(saveIndicator_);
                }
                break;
            } else {
                // Drops an error noted earlier if the task no longer reports one, so a run that
                // recovered counts as done.
                errorSeen_ = 0;
            }
            if (!saveLoad_->IsWaiting()) {
                break;
            }
            ErrorCheck();
            CloseScreen(ModeIndicator());
            if (errorSeen_ != 0) {
                state_ = 5;
                next_ = 18;
                break;
            }
            // Just a load has choice_ 1, so an erase is counted as saved_ too. Types 2 and 5 are
            // over after one save; the others show a message and return to the list for more.
            if (choice_ == 1) {
                loaded_ = 1;
                state_ = 39;
            } else {
                saved_ = 1;
                state_ = type_ == 2 || type_ == 5 ? 39 : 36;
            }
            break;
        }
        case 36:
            if (IsClosed(ModeIndicator())) {
                Hide(ModeIndicator());
                Show(messageWindowHandle_);
                Activate(messageWindowHandle_);
                OpenMessageWindow(2);
                // The page is 7000 plus the type: an erase of type 3 shows 7003.
                guide_.Show(*this, 7000 + type_);
                state_ = 37;
            }
            break;
        case 37:
            if (IsClosed(ModeIndicator())) {
                Hide(ModeIndicator());
            }
            if (IsMessageAcknowledged()) {
                Hide(messageWindowHandle_);
                state_ = 38;
            }
            break;
        case 38:
            OpenMessageWindow(0);
            // The list is built again after the save or erase, and the player then chooses from it
            // in state 18.
            ToList();
            next_ = 18;
            break;
        case 39:
            // The close is asked for again on each update until the indicator is gone, and the
            // message comes after that.
            if (!IsClosed(ModeIndicator())) {
                CloseScreen(ModeIndicator());
                break;
            }
            Hide(ModeIndicator());
            // A load, or a finished save of type 2 or 5, is applied and reported before leaving.
            // In the other cases, such as a cancel, the screens close at once; saves of the other
            // types have had their message in state 36.
            if (loaded_ != 0 || ((type_ == 2 || type_ == 5) && cancelRequested_ == 0 && saved_)) {
                ApplyResult();
                Show(messageWindowHandle_);
                OpenMessageWindow(2);
                guide_.Show(*this, type_ == 0 || type_ == 1 ? 7000 : 7000 + type_);
                SetScreenFlags(messageWindowHandle_, IsMessageWindowStyle1() ? 2u : 0u);
                state_ = 9;
            } else {
                CloseScreens();
                state_ = 40;
            }
            break;
        case 9:
            if (!IsMessageWindowStyle1()) {
                ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagNoDraw);
            }
            if (IsMessageAcknowledged()) {
                CloseScreens();
                state_ = 40;
            }
            break;
        case 40:
            if (AreScreensStatus(6)) {
                HideAll();
                if (saveLoad_ != nullptr) {
                    // Called after the screens have closed. It cancels the task and lets the child
                    // end, which state 41 waits for.
                    saveLoad_->FinishTask();
                }
                state_ = 41;
            }
            break;
        case 41:
            if (GetActiveChild() == nullptr) {
                // A last look, so an error that came up while the task was ending still reaches
                // Leave.
                ErrorCheck();
                state_ = 2;
            }
            break;
        case 2:
            return Leave();
        case 3:
            return 3;
        case 5:
            // An error during the choice or the run does not end the menu: the task is restarted
            // and state 7 waits for its new list.
            ErrorRestart();
            state_ = 7;
            break;
        case 7:
            if (saveLoad_ != nullptr && saveLoad_->IsListReady()) {
                CloseScreen(access_);
                ToList();
                if (type_ == 1) {
                    // Type 1 goes back to its load or save choice, with the list opened again
                    // behind it; the others return to the slots.
                    next_ = 15;
                    reopenList_ = 1;
                } else {
                    next_ = 18;
                }
            }
            break;
        case 12:
            if (IsClosed(access_)) {
                Hide(access_);
                Ask(21);
                state_ = 13;
            }
            break;
        case 13: {
            const int32_t a = GetScreenDecision(prompt_);
            if (a < 0) {
                break;
            }
            // Answer 0 leaves without a team. Another answer restarts the task right away, so the
            // menu goes on in state 6 and not in 4, which would start it a second time.
            if (a == 0) {
                next_ = 2;
            } else {
                ErrorRestart();
                next_ = 6;
            }
            CloseScreen(prompt_);
            state_ = 14;
            break;
        }
        case 14:
            if (IsClosed(prompt_)) {
                state_ = next_;
            }
            break;
        default:
            break;
    }
    return 2;
}
