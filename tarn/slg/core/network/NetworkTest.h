#pragma once
// The network test screens, a debug process in the boot menu: offline it sends the test packets
// of category 1 through the loop-back; with a transport it hosts, searches, joins and runs a
// match and sends test packets on every route.
#include <cstdint>

#include "tarn/framework/Task.h"

class NetworkTest : public Task {
  public:
    static constexpr int32_t kMenu = 0;
    static constexpr int32_t kOffline = 1;
    static constexpr int32_t kOnline = 2;
    static constexpr int32_t kSocketTest = 3;
    static constexpr int32_t kSocketTestC = 4;
    static constexpr int32_t kMatchingParent = 5;
    static constexpr int32_t kMatchingChild = 6;
    static constexpr int32_t kMatched = 7;
    static constexpr int32_t kOnlineError = 8;

    NetworkTest(Task* parent, int32_t first = 0, int32_t second = 0);
    void Phase2Begin() override;
    // One frame with the given newly-pressed and held button words.
    void Step(uint32_t pressed, uint32_t held);

    int32_t GetMode() const { return mode_; }
    int32_t GetSub() const { return sub_; }
    static const char* ModeName(int32_t mode);

  private:
    void stepMenu();
    void stepOffline();
    void stepOnline();
    void stepSocketTest(int32_t* cursor);
    void stepMatchingParent();
    void stepMatchingChild();
    void stepMatched();
    void stepOnlineError();
    void statusLines();
    void drawMembers();
    void cancelMatching();
    bool pressed(uint32_t bit) const { return (pressed_ & bit) != 0; }

    int32_t mode_ = kMenu;
    int32_t sub_ = 0;
    uint32_t pressed_ = 0;
    uint32_t held_ = 0;
};

// The held-button word the variable test packet's handler reads (the last step's).
uint32_t NetworkTestHeldButtons();
