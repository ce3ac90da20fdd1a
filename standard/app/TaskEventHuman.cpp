/*
 * Runs one or two animated people in scene slot 4, on a private heap cut from the heap the task
 * was created with. Setup or SetPerson files a descriptor, then StepPerson takes the person
 * through requested, loading and ready, one stage per update. Commands that come too early are
 * queued and replayed in order, and only then is the person drawn. Init must come before Setup,
 * because each descriptor carries the shared archive's address. Term releases the people first,
 * then the archive, then the heap both were loaded into.
 */
#include "standard/app/TaskEventHuman.h"

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/QlvManager.h"

namespace {

constexpr int32_t kSceneSlot = 4;
constexpr uint32_t kHeapId = 0x40000;
constexpr uint32_t kSharedFileFlags = 16;
constexpr int32_t kSecondPersonPlacement = 4;
// The placement of person 0 by person mode 0..6.
constexpr int32_t kPlacements[7] = {0, 3, 1, 2, 1, 5, 6};

}  // namespace

TaskEventHuman::TaskEventHuman(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                               int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument),
      parentHeap_(workHeap) {}

TaskEventHuman::~TaskEventHuman() {
    // Term nulls each pointer it releases, so running it again after a normal Term only resets the
    // people.
    TaskEventHuman::Term();
}

void TaskEventHuman::Init() {
    // The block is taken once and kept if Init runs again. If the allocation fails, memory_ stays
    // null and the archive is not loaded either.
    if (memory_ == nullptr && parentHeap_ != nullptr) {
        HeapScope scope(parentHeap_);
        memory_ = MemAllocAligned(kHeapSize, 16);
        if (memory_ != nullptr) {
            heap_.Init(parentHeap_, "EVHUMAN", kHeapId, memory_, kHeapSize, 16);
        }
    }
    if (memory_ != nullptr && !FileBase::IsLoaded(shared_) && shared_ == nullptr) {
        // Kept open as an archive: its members are the people's body sets, read one by one.
        shared_ = QlvManager::LoadArchive(nullptr, kSharedFile, &heap_, kSharedFileFlags);
    }
}

void TaskEventHuman::Term() {
    ReleaseAll();
    if (shared_ != nullptr) {
        FileRelease(shared_);
        shared_ = nullptr;
    }
    if (memory_ != nullptr) {
        heap_.Term();
        MemFree(memory_);
        memory_ = nullptr;
    }
}

// Maps an outside person number to a slot: 0 and 2 both give slot 0, 1 gives slot 1 in mode 1
// only, and the rest give -1, which the callers treat as nothing to do.
int32_t TaskEventHuman::PersonOf(int32_t person) const {
    if (person == 0 || person == 2) {
        return 0;
    }
    return person == 1 && mode_ == 1 ? 1 : -1;
}

void TaskEventHuman::Request(int32_t p, const EventHumanDescriptor& descriptor) {
    descriptors_[p] = descriptor;
    // The descriptor's own value is replaced by the archive's guest address, or by 0 without an
    // archive.
    descriptors_[p].sharedFile =
        shared_ != nullptr ? static_cast<int32_t>(guest::toGuest(shared_)) : 0;
    states_[p] = kRequested;
    requested_[p] = 1;
}

void TaskEventHuman::Setup(const SetupBlock* block) {
    if (block == nullptr) {
        return;
    }
    // Set before any request, since PersonOf and StepPerson go by the mode.
    mode_ = block->mode;
    Request(0, block->people[0]);
    if (mode_ == 1) {
        Request(1, block->people[1]);
    }
}

// firstMotion and facing are read once, when loading ends. They must be given after SetPerson,
// which resets them, and before the person is ready.
void TaskEventHuman::SetStartParams(int32_t person, const StartParams& params) {
    const int32_t p = PersonOf(person);
    if (p >= 0) {
        params_[p] = params;
    }
}

void TaskEventHuman::SetParam3(int32_t person, int32_t value) {
    const int32_t p = PersonOf(person);
    if (p >= 0) {
        // Read at every draw, so unlike the start motion it can change at any time.
        params_[p].hidden = value;
    }
}

void TaskEventHuman::Run(int32_t p, int32_t command, int32_t argument) {
    // Commands 7 and 8 are dropped outside mode 1, the only mode that uses a second person.
    if ((command == 7 || command == 8) && mode_ != 1) {
        return;
    }
    EventHuman& h = people_[p];
    switch (command) {
        case 1:
            h.SetMotionPair(argument);
            break;
        case 2:
            h.SetMotionA(argument);
            break;
        case 3:
            h.SetMotionB(argument);
            break;
        case 4:
            h.StartMotionPair(argument);
            break;
        case 5:
            h.StartMotionA(argument);
            break;
        case 6:
            h.StartMotionB(argument);
            break;
        case 7:
            if (argument == 0) {
                h.SetGesture0();
            } else if (argument == 1) {
                h.SetGesture1();
            }
            break;
        case 8:
            if (argument == 0) {
                h.FaceFront();
            } else if (argument == 1) {
                h.FacePartner();
            }
            break;
        case 9:
            h.PlayMotion();
            break;
        case 10:
            h.StopMotion();
            break;
        case 11:
            h.FadeIn(argument);
            break;
        case 12:
            h.FadeOut(argument);
            break;
        default:
            break;
    }
}

void TaskEventHuman::Command(int32_t person, int32_t command, int32_t argument) {
    const int32_t p = PersonOf(person);
    if (p < 0) {
        return;
    }
    if (states_[p] == kReady) {
        Run(p, command, argument);
        return;
    }
    Queue& q = queues_[p];
    q.commands[q.count] = command;
    q.arguments[q.count] = argument;
    if (q.count < kKeptCommands) {
        ++q.count;
    }
}

void TaskEventHuman::StepPerson(int32_t p) {
    switch (states_[p]) {
        case kRequested:
            people_[p].Load(&heap_, &descriptors_[p]);
            states_[p] = kLoading;
            break;
        case kLoading: {
            if (!people_[p].IsLoaded()) {
                break;
            }
            // The placement table covers modes 0 to 6. In another mode person 0 stays in loading,
            // and IsReady stays false.
            if (p == 0 && (mode_ < 0 || mode_ > 6)) {
                break;
            }
            people_[p].SetPlacement(p == 0 ? kPlacements[mode_] : kSecondPersonPlacement);
            states_[p] = kReady;
            // The start motion and facing run now, the queued commands at the next update, so a
            // queued command comes after them and can replace them.
            Run(p, 4, params_[p].firstMotion);
            if (mode_ == 1) {
                Run(p, 8, params_[p].facing);
            }
            break;
        }
        case kReady: {
            // Lets Draw show the person from this update on, so nobody appears before the kept
            // commands have run.
            replayed_[p] = 1;
            Queue& q = queues_[p];
            for (int32_t i = 0; i < q.count; ++i) {
                Run(p, q.commands[i], q.arguments[i]);
            }
            q.count = 0;
            break;
        }
        default:
            break;
    }
}

void TaskEventHuman::Update() {
    // The slot's lights and camera are written again at each update: one enabled light, and a
    // camera looking straight along z, with x and y 0 for both eye and target.
    if (gLightSetTable != nullptr) {
        LightSet lights;
        LightRecord& r = lights.records[0];
        r.enabled = 1;
        for (int32_t k = 0; k < 3; ++k) {
            r.direction[k] = -1.0f;
            r.diffuse[k] = 1.0f;
            r.specular[k] = 1.0f;
        }
        gLightSetTable->SetLights(kSceneSlot, &lights);
    }
    if (gCameraSet != nullptr) {
        Camera3D camera;
        camera.SetEye(0.0f, 0.0f, 23.9f);
        camera.SetTarget(0.0f, 0.0f, 0.3715f);
        camera.SetFov(5461);
        gCameraSet->SetCamera(kSceneSlot, camera);
    }
    for (int32_t p = 0; p < kPeople; ++p) {
        StepPerson(p);
    }
    // Stepped after the replay above, so a motion started by a queued command is stepped in the
    // same update.
    for (EventHuman& h : people_) {
        h.Step();
    }
}

void TaskEventHuman::Draw(int /*slot*/) {
    for (int32_t p = 0; p < kPeople; ++p) {
        // The hidden flag stops only the drawing; loading, commands and motion go on.
        if (states_[p] == kReady && params_[p].hidden == 0 && replayed_[p] != 0) {
            people_[p].Draw();
        }
    }
}

void TaskEventHuman::SetPerson(int32_t person, const EventHumanDescriptor& descriptor) {
    const int32_t p = PersonOf(person);
    if (p < 0) {
        return;
    }
    // This also drops the start parameters and queued commands, which must be given again for the
    // new person.
    ReleasePerson(p);
    Request(p, descriptor);
}

void TaskEventHuman::Release(int32_t person) {
    const int32_t p = PersonOf(person);
    if (p >= 0) {
        ReleasePerson(p);
    }
}

void TaskEventHuman::ReleasePerson(int32_t p) {
    people_[p].Release();
    params_[p] = StartParams{};
    descriptors_[p] = EventHumanDescriptor{};
    states_[p] = kNone;
    queues_[p].count = 0;
    requested_[p] = 0;
    replayed_[p] = 0;
}

void TaskEventHuman::ReleaseAll() {
    for (int32_t p = 0; p < kPeople; ++p) {
        ReleasePerson(p);
    }
}

bool TaskEventHuman::IsReady() const {
    for (int32_t p = 0; p < kPeople; ++p) {
        // A slot without a request is passed over, so with nothing requested the answer is true.
        if (requested_[p] != 0 && states_[p] < kReady) {
            return false;
        }
    }
    return true;
}

bool TaskEventHuman::IsFadeDone() const {
    // The second person's fade counts in mode 1 only; a mode outside 0 to 6 never reports a
    // finished fade.
    if (mode_ == 1) {
        return people_[0].IsFadeDone() && people_[1].IsFadeDone();
    }
    if (mode_ == 0 || (mode_ >= 2 && mode_ <= 6)) {
        return people_[0].IsFadeDone();
    }
    return false;
}
