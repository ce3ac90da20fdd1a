/*
 * Drives one dialog at a time through five states: 0 waiting, 1 opening, 2 open, 3 closing, 4
 * closed. Update copies the request into kind_, which then stays fixed until the dialog has
 * closed, and each state branches on it. Kinds 1 and 2 advance a pair of layout animations, while
 * kind 3 follows the status of the question screen made in Init. Panels are built from the loaded
 * pack when a request arrives and stay until the next build, a question or Term.
 */
#include "standard/app/TaskSystemDialog.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/SystemDialogQuestionStandIn.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

// By kind 0..3: the panel's item of the parts layout, and the frame part it follows.
constexpr int32_t kPanelItem[4] = {0, 0, 2, 4};
// Kind 1 shows item 0 and follows part 1; kind 2 shows item 2 and follows part 2. Panels are built
// for these two kinds only.
constexpr int32_t kAnchorPart[4] = {1, 1, 2, 3};
constexpr int32_t kAnimLoop = 0x10001;
constexpr int32_t kAnimOpen = 0x10002;
constexpr int32_t kAnimClose = 0x10003;
constexpr uint32_t kItemSize = 28;

TaskSystemDialog::QuestionMaker gQuestionMaker = nullptr;

MenuScreen* MakeStandIn(TaskBase* owner, int32_t id, CHeap* heap) {
    return new SystemDialogQuestionStandIn(owner, id, heap);
}

// The item at `index` of a layout resource's item table, or null.
const uint8_t* LayoutItem(const QlvResource* resource, int32_t index) {
    if (resource == nullptr || resource->layout == nullptr) {
        return nullptr;
    }
    uint32_t items;
    uint32_t count;
    // The layout begins with the guest address of its item table, followed by the item count.
    // Index 2 lands 2 * 28 = 56 bytes into the table.
    std::memcpy(&items, resource->layout, 4);
    std::memcpy(&count, resource->layout + 4, 4);
    if (items == 0 || index < 0 || static_cast<uint32_t>(index) >= count) {
        return nullptr;
    }
    return static_cast<const uint8_t*>(guest::toHost(items)) + kItemSize * index;
}

}  // namespace

void TaskSystemDialog::SetQuestionMaker(QuestionMaker maker) {
    gQuestionMaker = maker;
}

TaskSystemDialog::TaskSystemDialog(int32_t row, int32_t argument, int32_t priorityList,
                                   CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {}

TaskSystemDialog::~TaskSystemDialog() {
    // Term clears what it releases, so an earlier Term followed by this one frees nothing twice.
    Term();
}

void TaskSystemDialog::Init() {
    HeapScope scope(workHeap);
    pack_ = QlvManager::LoadPack(nullptr, kPack, workHeap, 0);
    if (gInputManager != nullptr) {
        pad_ = gInputManager->CreatePadState(workHeap);
    }
    const int32_t id = nextNodeId;
    MenuScreen* screen =
        (gQuestionMaker != nullptr ? gQuestionMaker : &MakeStandIn)(this, id, workHeap);
    if (screen != nullptr) {
        // The id is used up only when a screen was really made; otherwise questionId_ stays -1 and
        // Question returns null.
        ++nextNodeId;
        nodes.Append(&screen->link, screen);
        screen->Create();
        screen->Input()->Attach(pad_);
        questionId_ = id;
    }
    state_ = displayed_ = 0;
}

void TaskSystemDialog::Term() {
    // The question goes before the pad state, because its input was attached to that pad in Init.
    if (questionId_ != -1) {
        DestroyNode(questionId_);
        questionId_ = -1;
    }
    if (pad_ != nullptr && gInputManager != nullptr) {
        gInputManager->DestroyPadState(pad_);
    }
    pad_ = nullptr;
    DestroyPanels();
    // The panels are built from this pack's resources, so they are destroyed before it is
    // released.
    if (pack_ != nullptr) {
        FileRelease(pack_);
        pack_ = nullptr;
    }
}

MenuScreen* TaskSystemDialog::Question() const {
    return questionId_ != -1 ? static_cast<MenuScreen*>(FindNode(questionId_)) : nullptr;
}

// Maps states 2, 3 and 4 to phases 1, 2 and 3. Update saves displayed_ before it changes the
// state, so the update that moves from 1 to 2 still leaves phase 0 to be read, and the next one
// gives 1.
int32_t TaskSystemDialog::GetPhase() const {
    switch (displayed_) {
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return 0;
    }
}

void TaskSystemDialog::Close() {
    if (kind_ == 3) {
        // Closing a question from outside counts as the first choice. Panels keep the result they
        // had.
        result_ = 1;
        if (MenuScreen* q = Question()) {
            q->Close();
        }
    } else {
        StartPanels(kAnimClose);
    }
    state_ = 3;
}

// Readies the question for use and tells whether it can open. Status 0 gives false, so Update asks
// again next time; status 1 starts the screen; a later status means it was used before, so its old
// decision is cleared.
bool TaskSystemDialog::PollQuestion(MenuScreen* screen) {
    if (screen == nullptr) {
        return false;
    }
    const int32_t status = screen->GetStatus();
    if (status == 1) {
        screen->Start();
    } else if (status != 0) {
        screen->ResetDecision();
    }
    if (gInputManager != nullptr && pad_ != nullptr) {
        gInputManager->MakeActive(pad_);
    }
    return status != 0;
}

void TaskSystemDialog::DestroyPanels() {
    // The draw objects go first, since they were created on the layouts destroyed below.
    DrawObjectQlvBase::Destroy(frame_);
    DrawObjectQlvBase::Destroy(panel_);
    frame_ = panel_ = nullptr;
    if (frameLayout_ != nullptr) {
        QlvTextureSet::Destroy(frameLayout_);
    }
    if (partsLayout_ != nullptr) {
        QlvTextureSet::Destroy(partsLayout_);
    }
    frameLayout_ = partsLayout_ = nullptr;
}

// Replaces the current panels with those for kind_ and starts their opening animation. It returns
// true even when nothing could be built: both objects are then null, StepPanels reports them as
// ended, and the dialog passes through its states unseen instead of blocking its caller.
bool TaskSystemDialog::BuildPanels() {
    DestroyPanels();
    const auto* frame = dynamic_cast<const QlvResource*>(FileFindResource(pack_, "QLV", "layout"));
    const auto* parts = dynamic_cast<const QlvResource*>(FileFindResource(pack_, "QLV", "parts"));
    const uint8_t* frameItem = LayoutItem(frame, 0);
    const uint8_t* panelItem = LayoutItem(parts, kPanelItem[kind_]);
    if (frameItem == nullptr || panelItem == nullptr) {
        // The dialog still runs its phases, without pictures.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "system dialog: pack %d has no panel layouts\n", kPack);
        }
        return true;
    }
    HeapScope scope(workHeap);
    frameLayout_ = QlvManager::Instantiate(frame, workHeap);
    partsLayout_ = QlvManager::Instantiate(parts, workHeap);
    if (frameLayout_ != nullptr) {
        frame_ = QlvManager::CreateDrawObject(frameItem, frameLayout_, workHeap);
    }
    if (partsLayout_ != nullptr) {
        panel_ = QlvManager::CreateDrawObject(panelItem, partsLayout_, workHeap);
    }
    if (frame_ == nullptr || panel_ == nullptr) {
        DestroyPanels();
        return true;
    }
    StartPanels(kAnimOpen);
    panel_->Update();
    return true;
}

void TaskSystemDialog::StartPanels(int32_t animation) {
    DrawObjectQlvBase::PlayAnimation(frame_, animation);
    DrawObjectQlvBase::PlayAnimation(panel_, animation);
}

bool TaskSystemDialog::StepPanels() {
    if (frame_ == nullptr || panel_ == nullptr) {
        return true;
    }
    // The order matters: the frame advances first, then its anchor part sets the transform under
    // which the panel advances, so the panel moves with the frame. Both results are stored before
    // they are combined, so neither object misses a step.
    ScreenDraw2D().ResetTransform();
    const int32_t frameEnded = frame_->Advance();
    frame_->ApplyPartTransformById(kAnchorPart[kind_], 255);
    const int32_t panelEnded = panel_->Advance();
    return frameEnded != 0 && panelEnded != 0;
}

void TaskSystemDialog::Update() {
    MenuScreen* question = Question();
    const int32_t status = question != nullptr ? question->GetStatus() : -1;
    displayed_ = state_;
    switch (state_) {
        case 0: {
            // The pack may still be loading after Init, so a request waits here until it is ready.
            if (requested_ == 0 || !FileBase::IsLoaded(pack_)) {
                break;
            }
            kind_ = requested_;
            bool opened = false;
            if (kind_ == 3) {
                opened = PollQuestion(question);
                if (opened) {
                    DestroyPanels();
                }
            } else if (kind_ == 1 || kind_ == 2) {
                opened = BuildPanels();
            }
            if (opened) {
                if (pad_ != nullptr) {
                    pad_->active = 0;
                }
                result_ = -1;
                state_ = 1;
            }
            break;
        }
        case 1:
            if (kind_ == 3) {
                if (status == 3) {
                    state_ = 2;
                }
            } else if (StepPanels()) {
                StartPanels(kAnimLoop);
                state_ = 2;
            }
            break;
        case 2:
            if (kind_ == 3) {
                if (status == 4) {
                    const int32_t index = question->GetDecidedIndex();
                    if (index < 0) {
                        question->ResetDecision();
                    } else {
                        // Index 0 gives result 1 and index 1 gives 2. A negative index carries no
                        // choice, so the decision is cleared and the question stays open.
                        result_ = index != 0 ? 2 : 1;
                        question->Close();
                        state_ = 3;
                    }
                }
                break;
            }
            // When both animations have ended they are rewound together, which keeps them in step
            // while the dialog is open.
            if (StepPanels() && frame_ != nullptr) {
                frame_->SetTime(0);
                panel_->SetTime(0);
            }
            // Kind 1 stays up until the caller changes the request. Kind 2 ignores such a change
            // and waits for the enter button, which sets result 0.
            if ((kind_ == 1 && requested_ != kind_) ||
                (kind_ == 2 && pad_ != nullptr && pad_->IsEnterPressed())) {
                if (kind_ == 2) {
                    result_ = 0;
                }
                StartPanels(kAnimClose);
                state_ = 3;
            }
            break;
        case 3:
            if (kind_ == 3) {
                if (status == 6) {
                    state_ = 4;
                }
            } else if (StepPanels()) {
                state_ = 4;
            }
            break;
        case 4:
            // A dialog that has closed is not shown again while its request stands. To show the
            // same kind twice, the caller must set another value and let an update see it first.
            if (requested_ != kind_) {
                state_ = 0;
            }
            break;
        default:
            break;
    }
}

void TaskSystemDialog::Draw(int sceneSlot) {
    // Only the panel is added to the scene; the frame serves here to place it.
    if (sceneSlot == 6 && displayed_ >= 1 && displayed_ <= 3 && panel_ != nullptr) {
        DrawObjectQlvBase::AddToScene(panel_);
    }
}
