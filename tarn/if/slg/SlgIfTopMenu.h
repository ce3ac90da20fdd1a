#pragma once
// The battle's command menus (screens 30-33): the top menu of phase commands (variant 0), the
// order menu (1), the command-point negotiation (2) and the live camera choice (3). Each is a
// list of at most 8 visible rows; a decided entry opens a screen, asks a question first or
// sends a command to the battle. While a menu is open the area selection is held.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfPartsGroup;
struct BmOrderEntry;

class SlgIfTopMenu : public SlgIfScreen {
  public:
    static constexpr int32_t kRows = 8;
    static constexpr int32_t kMaxEntries = 40;
    static constexpr uint32_t kPadCancel = 0x10;
    static constexpr uint32_t kPadDecide = 0x20;
    static constexpr uint32_t kGrey = 0xff969696u;

    SlgIfTopMenu(SlgInterfaceManager* manager, int32_t screenId);
    ~SlgIfTopMenu() override;

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;

    // The ids of the entries in list order (commands 7..17, order numbers + 7, members + 7).
    int32_t GetEntryCount() const { return count_; }
    int32_t GetEntryId(int32_t i) const { return i >= 0 && i < count_ ? ids_[i] : -1; }
    int32_t GetSelectedCommand() const;
    void Select(int32_t row);
    bool HasScrollBar() const { return scrollBar_; }
    int32_t GetChosenOrder() const { return chosenOrder_; }
    // The negotiation's number of member m and the sum of all.
    int32_t GetNumber(int32_t member) const {
        return member >= 0 && member < 4 ? numbers_[member] : 0;
    }
    int32_t GetSum() const;
    bool IsMemberGreyed(int32_t member) const {
        return member >= 0 && member < 4 && greyed_[member];
    }
    int32_t GetPendingQuestion() const { return question_; }

    // One frame of the pad (pressed and repeat words).
    int HandlePad(uint32_t pressed, uint32_t repeat);
    int _execCommand();

  private:
    void addEntry(int32_t id);
    void buildEntries();
    bool offered(int32_t command) const;
    void startExit(bool decide);
    void finishExit(bool decided);
    void reenter();
    void close();
    void exclusive(bool take);
    void openScreen(int32_t id);
    void sendSum();
    void showInstruction();
    int execTop(int32_t id);
    int execOrder(int32_t id);
    int execNegotiate();
    int execLiveCamera(int32_t id);
    void answer(int32_t value);
    void orderTarget(IfMessage* message);
    void timer(IfParts* sender);
    void ask(uint32_t text, int32_t command);

    int32_t state_ = 0;
    int32_t chosenOrder_ = -1;
    int32_t question_ = -1;
    int32_t ids_[kMaxEntries] = {};
    int32_t count_ = 0;
    int32_t numbers_[4] = {};
    bool greyed_[4] = {};
    bool scrollBar_ = false;
    bool stopped_ = false;
    IfPartsGroup* list_ = nullptr;
    IfParts* frame_ = nullptr;
    IfParts* highlight_ = nullptr;
};
