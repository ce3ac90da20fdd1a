#pragma once
// TaskSystemDialog (task row 25): the in-game dialog of the save and boot flows. It shows one
// of two animated message panels of layout pack 137, or a yes/no question screen, one at a
// time; callers set a request and poll the phase and the answer. The question screen is a
// screen of the start and system menus, made through the maker they register (without one, a
// plain question that answers to the pad stands in).
#include <cstdint>

#include "standard/app/TaskBase.h"

class DrawObjectQlvBase;
class FileBase;
class MenuScreen;
class PadState;
class QlvTextureSet;

class TaskSystemDialog : public TaskBase {
  public:
    static constexpr int32_t kPack = 137;
    // Makes the question screen node (constructed with owner, node id and heap).
    using QuestionMaker = MenuScreen* (*)(TaskBase* owner, int32_t id, CHeap* heap);
    static void SetQuestionMaker(QuestionMaker maker);

    TaskSystemDialog(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                     int32_t creatorRow, int32_t creatorArgument);
    ~TaskSystemDialog() override;

    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;

    // 0 none, 1 and 2 the message panels, 3 the question.
    void SetRequest(int32_t kind) { requested_ = kind; }
    // 0 idle or opening, 1 open, 2 closing, 3 closed; one update behind the state.
    int32_t GetPhase() const;
    // -1 none, 0 a panel acknowledged, 1 yes (first choice), 2 no.
    int32_t GetResult() const { return result_; }
    void Close();

    int32_t State() const { return state_; }
    int32_t CurrentKind() const { return kind_; }
    FileBase* PackFile() const { return pack_; }
    PadState* DialogPadState() const { return pad_; }
    MenuScreen* Question() const;
    DrawObjectQlvBase* PanelObject() const { return panel_; }

  private:
    bool PollQuestion(MenuScreen* screen);
    void DestroyPanels();
    bool BuildPanels();
    // True when both panel animations have ended.
    bool StepPanels();
    void StartPanels(int32_t animation);

    int32_t displayed_ = 0;
    int32_t state_ = 0;
    FileBase* pack_ = nullptr;
    QlvTextureSet* frameLayout_ = nullptr;
    QlvTextureSet* partsLayout_ = nullptr;
    DrawObjectQlvBase* frame_ = nullptr;
    DrawObjectQlvBase* panel_ = nullptr;
    int32_t questionId_ = -1;
    int32_t kind_ = 0;
    int32_t requested_ = 0;
    PadState* pad_ = nullptr;
    int32_t result_ = -1;
};
