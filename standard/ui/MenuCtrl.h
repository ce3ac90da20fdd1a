#pragma once
// MenuCtrl: the base of every screen controller of the menus. A controller decides what a menu
// does; its screens (nodes of its owner task, kept only by node id) draw and collect input. The
// menu task drives the controller on top of its stack through the virtual operations below and
// acts on the update result (0 loading, 1 ready, 2 running, 3 finished). The helpers give the
// derived controllers their screens, children, file waits, music, guide and funds.
// Module of the screen framework; it uses the tasks' node lists, the pad input, the file
// layer, the sound system, the season data and the message window. The owner task's node lookup,
// the menu task's slots and pop, and the resident top bar come through hooks the application
// installs.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MessageWindow.h"

class TaskBase;
class TaskNode;
class PadState;
class FileBase;
struct MenuSlot;
class TopBar;
class MenuCtrl;
class MenuCtrl_PlayerCard;
struct PlayerListEntry;

// What a controller needs of its owner task and of the menu task; each entry may be null.
struct MenuCtrlTaskHooks {
    TaskNode* (*findNode)(TaskBase* task, int32_t id) = nullptr;
    void (*releaseNode)(TaskBase* task, int32_t id) = nullptr;
    // Builds a node with the task's next node id on the heap (null: the task's work heap),
    // links it into the task's node list and runs its create entry; the id, or -1.
    int32_t (*addNode)(TaskBase* task, CHeap* heap,
                       TaskNode* (*make)(TaskBase* task, int32_t id, CHeap* heap)) = nullptr;
    int32_t (*openMenuSlot)(TaskBase* task, const char* screenId, uint32_t size,
                            uint32_t alignment) = nullptr;
    MenuSlot* (*getMenuSlot)(TaskBase* task, int32_t slot) = nullptr;
    void (*popScreen)(TaskBase* task) = nullptr;
    // The resident top bar screen, or null.
    TopBar* (*residentTopBar)() = nullptr;
};
void MenuCtrlSetTaskHooks(const MenuCtrlTaskHooks& hooks);
const MenuCtrlTaskHooks& MenuCtrlGetTaskHooks();

// The staff card sub-controllers live in a menu folder the framework cannot link; that folder
// registers how each kind is made (constructed with the heap current) and set up with the
// block {0, 0, photo slot}.
enum StaffCardKind : int32_t { kManagerCardKind = 0, kScoutCardKind = 1, kStaffCardKinds = 2 };
struct StaffCardMaker {
    MenuCtrl* (*make)(TaskBase* owner, CHeap* heap) = nullptr;
    void (*setup)(MenuCtrl* card, const int32_t block[3]) = nullptr;
};
// Registers (or, with an empty maker, forgets) the maker of a kind; a kind outside the table
// is ignored.
void MenuCtrlSetStaffCardMaker(int32_t kind, const StaffCardMaker& maker);

// The full player card (its pages live in a menu folder the framework cannot link) is made
// through the maker that folder registers, constructed with the heap current; without one the
// least card of this module serves. An empty maker forgets the registered one.
struct PlayerCardMaker {
    MenuCtrl_PlayerCard* (*make)(TaskBase* owner, CHeap* heap) = nullptr;
};
void MenuCtrlSetPlayerCardMaker(const PlayerCardMaker& maker);

class MenuCtrl {
  public:
    DECLARE_HEAP_ALLOCATED

    MenuCtrl(TaskBase* owner, CHeap* heap);
    // Unlinks any wait links still listed (Finalize frees them).
    virtual ~MenuCtrl();
    virtual void Init() {}
    virtual void Terminate() {}
    virtual void SetLayer(int32_t /*priority*/) {}
    virtual void CreateScreens() {}
    virtual void Open() {}
    virtual void Suspend(uint32_t /*flags*/) {}
    virtual void ReleaseScreens() {}
    virtual void Start() {}
    virtual int32_t Update() { return 2; }
    virtual int32_t GetTag() { return 0; }
    virtual int32_t IsIdle() { return 0; }

    // A class's set-up with the block its creator gives (`size` bytes).
    using SetupFn = void (*)(MenuCtrl* ctrl, const void* block, uint32_t size);
    // The creation steps after construction, with the controller's heap current: a controller
    // of its own (no parent) is bound to a pad state of its own, a child to its parent's; then
    // Init, the set-up with the block (without one, CreateScreens) and, for a controller of its
    // own only, its music and then its voice.
    static void Prepare(MenuCtrl* ctrl, MenuCtrl* parent, SetupFn setup, const void* block,
                        uint32_t size);

    // The factory path of a controller class: with the slot heap current, constructed with
    // (owner, heap, extra arguments), then prepared as a controller of its own.
    template <class T, class... Args>
    static T* Create(TaskBase* owner, CHeap* heap, Args&&... args) {
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        T* ctrl = new T(owner, heap, std::forward<Args>(args)...);
        if (ctrl == nullptr) {
            return nullptr;
        }
        Prepare(ctrl, nullptr, nullptr, nullptr, 0);
        return ctrl;
    }

    // A child of class T on this controller's heap, reading this controller's pad state, set up
    // with the block (its Setup(const void*, uint32_t) when it has one) and added to the
    // children; no sound is started. Null (logged) when the child array is full.
    template <class T>
    T* CreateChild(const void* block = nullptr, uint32_t size = 0) {
        static_assert(std::is_base_of_v<MenuCtrl, T>, "a menu controller class");
        if (!HasChildRoom()) {
            return nullptr;
        }
        SetupFn setup = nullptr;
        if constexpr (requires(T & t, const void* b, uint32_t n) { t.Setup(b, n); }) {
            setup = [](MenuCtrl* ctrl, const void* b, uint32_t n) {
                static_cast<T*>(ctrl)->Setup(b, n);
            };
        }
        T* child = nullptr;
        {
            HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
            child = new T(owner_, heap_);
            if (child == nullptr) {
                return nullptr;
            }
            Prepare(child, this, setup, block, size);
        }
        if (!AddChild(child)) {
            Destroy(child);
            return nullptr;
        }
        return child;
    }

    // Creation and destruction.
    void Bind(MenuCtrl* parent, PadState* padState, int32_t childFlag);
    void Finalize();
    static void Destroy(MenuCtrl* ctrl);

    // Children; an addition past the capacity is refused and logged.
    void AllocChildren(int32_t n);
    bool AddChild(MenuCtrl* child);
    MenuCtrl* GetChild(int32_t i) const;
    void RunChild(int32_t i, int32_t recreate);
    MenuCtrl* GetActiveChild() const { return activeChild_; }
    void ClearActiveChild() { activeChild_ = nullptr; }
    void DestroyChildren();
    int32_t ChildCount() const { return childCount_; }

    // Files the controller waits for.
    void AddResourceWait(FileBase* file);
    void RemoveResourceWait(FileBase* file);
    bool AreResourcesLoaded() const;

    // A menu slot of the menu task named by the screen id; null (slot -1) when none is free.
    MenuSlot* OpenMenuSlot(int32_t* outSlot, const char* screenId, uint32_t size,
                           uint32_t alignment);

    // Screens by handle: a handle that resolves to nothing, or a hidden screen (flag 1), is
    // never an error (status tests true, reads -1, commands nothing).
    void AllocScreenHandles(int32_t n);
    bool AddScreenHandle(int32_t handle);
    int32_t ScreenHandleCount() const { return screenCount_; }
    MenuScreen* GetScreen(int32_t handle) const;
    void StartScreens();
    bool IsScreenStatus(int32_t handle, int32_t status) const;
    bool AreScreensStatus(int32_t status) const;
    void OpenScreen(int32_t handle);
    void OpenScreens();
    void CloseScreen(int32_t handle);
    void CloseScreens();
    void ReleaseScreenHandles();
    void SetScreensLayer(int32_t priority);
    void SetScreenLayer(int32_t handle, int32_t priority);
    // The message window at 200 and the help window at 201, over every screen of the menu.
    void SetWindowLayers() {
        SetScreenLayer(messageWindowHandle_, 200);
        SetScreenLayer(helpWindowHandle_, 201);
    }
    void SetScreensDrawLayer(int32_t layer);
    // The scene slot whose pass draws the screen (0 under the 3D views, 6 over them).
    void SetScreenDrawLayer(int32_t handle, int32_t layer);
    void SetScreenInput(int32_t handle, PadState* state);
    void SetScreenFlags(int32_t handle, uint32_t flags);
    void SetScreensFlags(uint32_t flags);
    void ClearScreenFlags(int32_t handle, uint32_t flags);
    void ClearScreensFlags(uint32_t flags);
    uint32_t GetScreenFlags(int32_t handle) const;
    bool TestScreenFlags(int32_t handle, uint32_t flags) const;
    void SetScreenCursor(int32_t handle, int32_t index);
    int32_t GetScreenDecision(int32_t handle) const;
    int32_t GetScreenCursor(int32_t handle) const;
    int32_t GetScreenLastCursor(int32_t handle) const;
    void GetScreenCursorPos(int32_t handle, float out[2]) const;
    void SetScreenAnchor(int32_t handle, const float point[2]);
    bool IsScreenReady(int32_t handle) const;

    // Clears the consumed mark of the controller's pad state.
    void EnableInput();
    static bool AlwaysTrue() { return true; }

    // The controller's message window, a node of the owner task on the given heap (else the
    // controller heap, else the task's work heap), listed with the screen handles. Without a
    // window the calls below do nothing (queries answer false); a window open still records
    // the guide index and drives the help window.
    int32_t CreateMessageWindow(CHeap* heap);
    MessageWindow* GetMessageWindow() const;
    void OpenMessageWindow(int32_t style);
    void CloseMessageWindow();
    // Shows pages `page`..`lastPage` of the message.
    void SetMessage(const MessageWindow::Message* message, int32_t page, int32_t lastPage);
    void SetMessagePage(int32_t page);
    // A text of the caller's in the message window.
    void SetMessageText(const char16_t* text);
    bool IsMessageAcknowledged() const;
    bool IsMessageWindowOpen() const;
    bool IsMessageWindowClosed() const;
    bool IsMessageWindowStyle1() const;
    void SetMessageMarkerHidden(int32_t flag);
    // A notice for 60 frames, then the window returns to what it showed; sound effect 8.
    void ShowTimedMessage(const MessageWindow::Message* message, int32_t page, int32_t style);

    // The help panel, a node of the owner task like the message window, listed with the
    // screen handles; SetHelp gives it its two help entries (-1 none), nothing without it.
    int32_t CreateHelpWindow(CHeap* heap);
    HelpScreen* GetHelpWindow() const;
    void SetHelp(int32_t first, int32_t second);

    // The player card sub-controller, a child of this controller reading its pad state, built
    // with the controller heap current and set up with {b, a, c, 0, 0, 0}; null (logged) when
    // the child array is full.
    MenuCtrl_PlayerCard* CreatePlayerCard(int32_t a, int32_t b, int32_t c);
    // The manager and scout cards: made on this controller's heap through their registered
    // maker, bound to this controller's pad state as a child, initialised, set up with
    // {0, 0, photo slot} and added to the children. Null (logged) without a maker or when the
    // child array is full.
    MenuCtrl* CreateManagerCard(int32_t photoSlot);
    MenuCtrl* CreateScoutCard(int32_t photoSlot);

    // The guide line: sends the window only what changed.
    void SetGuide(int32_t index, const MessageWindow::Message* message, int32_t page);
    void ResetGuide();
    void SuspendGuide();
    void ResumeGuide();

    // Music and voice; the voice is the controller's switchable sound-effect bank (0..12), ready
    // once bound.
    void StartSound();
    bool IsSoundReady() const;
    // The music id of the menu music setting (2, 3 or 4); -1 for a setting outside the table.
    static int32_t GetMenuBgm();

    // Menu task and top bar.
    void PopAndCloseScreens();
    // The top bar's status is 4 (a missing top bar reports 7).
    bool IsTopBarStatus4() const;
    // The top bar takes the club funds (change 0: at once; else it counts over from the
    // figure it shows, showing the difference when asked), or the figure it shows plus amount.
    void ShowFundsOnTopBar(int32_t change, int32_t showDifference);
    void AddToTopBarFunds(int32_t amount, int32_t change, int32_t showDifference);

    // Books an amount under a funds category (22 or more books under 21).
    static void AddFunds(uint32_t category, int32_t amount);

    // Regroups at most 50 player list entries by the line of their position (keepers,
    // defenders, midfielders, attackers, each in input order) into `out`, dropping entries
    // without a valid player id; `out` and `in` are the same array or do not overlap. The
    // number written.
    static int32_t SortPlayersByPosition(PlayerListEntry* out, const PlayerListEntry* in,
                                         int32_t count);

    TaskBase* Owner() const { return owner_; }
    MenuCtrl* Parent() const { return parent_; }
    PadState* GetPadState() const { return padState_; }
    PadState* OwnPadState() const { return ownPadState_; }
    int32_t ChildFlag() const { return childFlag_; }
    CHeap* Heap() const { return heap_; }
    int32_t GuideIndex() const { return guideIndex_; }
    int32_t GuidePage() const { return guidePage_; }
    int32_t GuideSuspended() const { return guideSuspended_; }
    int32_t SavedGuideIndex() const { return savedGuideIndex_; }

    int32_t musicId = -1;
    int32_t voiceId = -1;

  protected:
    int32_t messageWindowHandle_ = -1;
    int32_t helpWindowHandle_ = -1;
    int32_t guideIndex_ = 0;
    const MessageWindow::Message* guideMessage_ = nullptr;
    int32_t guidePage_ = -1;
    int32_t guideSuspended_ = 0;
    int32_t savedGuideIndex_ = 0;

  private:
    // Room for one more child; logged when the array is full.
    bool HasChildRoom() const;

    struct WaitLink {
        DECLARE_HEAP_ALLOCATED
        FileBase* file = nullptr;
        ListLink link;
    };

    MenuScreen* Visible(int32_t handle) const;
    MenuCtrl* CreateStaffCard(int32_t kind, int32_t photoSlot);

    TaskBase* owner_;
    MenuCtrl* parent_ = nullptr;
    PadState* padState_ = nullptr;
    PadState* ownPadState_ = nullptr;
    MenuCtrl** children_ = nullptr;
    int32_t childCount_ = 0;
    int32_t childCapacity_ = 0;
    int32_t childFlag_ = 0;
    MenuCtrl* activeChild_ = nullptr;
    int32_t* screens_ = nullptr;
    int32_t screenCount_ = 0;
    int32_t screenCapacity_ = 0;
    IntrusiveList waits_;
    CHeap* heap_;
};
