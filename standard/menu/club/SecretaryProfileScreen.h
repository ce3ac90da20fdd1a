#pragma once
// SecretaryProfileScreen: the profile of one secretary on the secretary selection (pack 194,
// "hisho_select"): eight texts of her table of "TXT_RESUME_HISYO_DATA" (file 429) and three
// pictures, each a part playing her animation.
// Module of the club management menus; it uses the screen framework and the message tables.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class SecretaryProfileScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 194;
    static constexpr int32_t kProfileFile = 429;
    static constexpr int32_t kTexts = 8;
    static constexpr int32_t kPictures = 3;

    SecretaryProfileScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~SecretaryProfileScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Secretary k (0..5; others are refused): her profile table and her three animations.
    void ShowSecretary(int32_t k);
    int32_t Shown() const { return shown_; }
    // The profile table of secretary k (-1 outside 0..5).
    static int32_t TableOf(int32_t k);
    int32_t PictureAnimation(int32_t i) const {
        return i >= 0 && i < kPictures ? animations_[i] : -1;
    }
    const char16_t* Text(int32_t i) const { return i >= 0 && i < kTexts ? texts_[i] : nullptr; }
    bool IsBuilt() const { return built_; }

  private:
    FileBase* pack_ = nullptr;
    FileBase* profiles_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    int32_t shown_ = -1;
    int32_t animations_[kPictures] = {-1, -1, -1};
    const char16_t* texts_[kTexts] = {};
    bool built_ = false;
};
