#pragma once
// The base of the battle cards that load their own picture files (the mission confirmation,
// 34, and the game complete picture, 42): the phase-1 set-up creates and enables the files,
// waits while any loads, builds the parts, hands the root over (15) and takes the exclusive
// input (25); one frame later the card is set up and its root counts as opened. A file that
// fails ends the set-up through `failed`, which closes the card the way its normal end does,
// so the battle never waits on it. The files are released with the card.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfCardScreen : public SlgIfScreen {
  public:
    static constexpr uint32_t kLoadFailed = 0x40000000u;
    static constexpr int32_t kMaxFiles = 3;

    struct File {
        int32_t type;
        const char* folder;
        const char* name;
    };

    SlgIfCardScreen(SlgInterfaceManager* manager, int32_t screenId, const File* files,
                    int32_t count);
    ~SlgIfCardScreen() override;

    void Phase1Begin() override;
    void Phase2Begin() override;

    int32_t GetStep() const { return step_; }
    int HasFailed() const { return (GetStatus() & kLoadFailed) ? 1 : 0; }
    uint64_t GetFileId(int32_t i) const { return i >= 0 && i < count_ ? ids_[i] : 0; }

  protected:
    // A file could not be loaded; nothing was built.
    virtual void failed() = 0;
    // The root was handed over and the input taken.
    virtual void built() {}
    // The frame after: the root has opened.
    virtual void opened() {}
    // Asks the owner to close this screen (16 with its id).
    void requestClose();

  private:
    const File* files_;
    int32_t count_;
    int32_t step_ = 0;
    bool opened_ = false;
    uint64_t ids_[kMaxFiles] = {};
};
