#pragma once
// TaskEventHuman (task row 4): one or two 3D people of the event and report scenes. Controllers
// describe who is shown (Setup) and send motion, facing and fade commands; the task loads the
// people on a heap of its own ("EVHUMAN", 1 MiB of the work heap), places them by the person
// mode, replays the commands that came while a person loaded (at most 19 a person) and draws
// the ready, visible ones in scene slot 4 under its own light and camera.
// Module of the application frame; the people are the 3D presentation's EventHuman.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/core/CHeap.h"
#include "standard/human3d/EventHuman.h"

class FileBase;

class TaskEventHuman : public TaskBase {
  public:
    static constexpr int32_t kPeople = 2;
    static constexpr int32_t kQueue = 20;
    static constexpr int32_t kKeptCommands = 19;
    static constexpr int32_t kSharedFile = 34;
    static constexpr uint32_t kHeapSize = 1048576;
    enum PersonState : int32_t { kNone = 0, kRequested = 1, kLoading = 2, kReady = 3 };

    struct StartParams {
        int32_t firstMotion;
        int32_t facing;
        int32_t hidden;
    };
    struct SetupBlock {
        int32_t mode;
        EventHumanDescriptor people[kPeople];
    };

    TaskEventHuman(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                   int32_t creatorRow, int32_t creatorArgument);
    ~TaskEventHuman() override;

    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int slot) override;

    void Setup(const SetupBlock* block);
    // Replaces one person (slot 1 only in two-person mode) and starts loading it.
    void SetPerson(int32_t person, const EventHumanDescriptor& descriptor);
    void SetStartParams(int32_t person, const StartParams& params);
    void SetParam3(int32_t person, int32_t value);
    void SetMotionPair(int32_t person, int32_t n) { Command(person, 1, n); }
    // Animation variant 0..4 of the person's two layers (clamped), queued while it loads.
    void SetAnimVariant(int32_t person, int32_t v) {
        Command(person, 1, v < 0 ? 0 : v > 4 ? 4 : v);
    }
    void SetMotionA(int32_t person, int32_t n) { Command(person, 2, n); }
    void SetMotionB(int32_t person, int32_t n) { Command(person, 3, n); }
    void StartMotionPair(int32_t person, int32_t n) { Command(person, 4, n); }
    void StartMotionA(int32_t person, int32_t n) { Command(person, 5, n); }
    void StartMotionB(int32_t person, int32_t n) { Command(person, 6, n); }
    void SetGesture(int32_t person, int32_t n) { Command(person, 7, n); }
    void SetFacing(int32_t person, int32_t n) { Command(person, 8, n); }
    void PlayMotion(int32_t person) { Command(person, 9, 0); }
    void StopMotion(int32_t person) { Command(person, 10, 0); }
    void FadeIn(int32_t person, int32_t mode) { Command(person, 11, mode); }
    void FadeOut(int32_t person, int32_t mode) { Command(person, 12, mode); }
    // Releases one person (model, descriptor, start parameters, queued commands) / both.
    void Release(int32_t person);
    void ReleaseAll();
    bool IsReady() const;
    bool IsFadeDone() const;

    int32_t GetMode() const { return mode_; }
    int32_t GetPersonState(int32_t p) const { return states_[p]; }
    int32_t QueuedCount(int32_t p) const { return queues_[p].count; }
    const EventHuman& Person(int32_t p) const { return people_[p]; }
    const StartParams& GetStartParams(int32_t p) const { return params_[p]; }
    CHeap* PeopleHeap() { return &heap_; }

  private:
    struct Queue {
        int32_t count = 0;
        int32_t commands[kQueue] = {};
        int32_t arguments[kQueue] = {};
    };
    // The person a number stands for (2 is person 0; person 1 only in mode 1); -1 for none.
    int32_t PersonOf(int32_t person) const;
    void Command(int32_t person, int32_t command, int32_t argument);
    void Run(int32_t p, int32_t command, int32_t argument);
    void Request(int32_t p, const EventHumanDescriptor& descriptor);
    void ReleasePerson(int32_t p);
    void StepPerson(int32_t p);

    CHeap* parentHeap_;
    void* memory_ = nullptr;
    CHeap heap_;
    int32_t states_[kPeople] = {};
    int32_t mode_ = 0;
    EventHumanDescriptor descriptors_[kPeople] = {};
    StartParams params_[kPeople] = {};
    EventHuman people_[kPeople];
    Queue queues_[kPeople];
    int32_t requested_[kPeople] = {};
    int32_t replayed_[kPeople] = {};
    FileBase* shared_ = nullptr;
};
