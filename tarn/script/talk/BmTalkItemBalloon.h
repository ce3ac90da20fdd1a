#pragma once
// A speech balloon of a talk scene: a balloon frame around a text, with an optional voice that
// starts with it; the confirm and cancel buttons show the whole text at once.
#include <cstdint>

#include "tarn/script/talk/BmTalkItem.h"

class BmTalkBalloonFrame;

class BmTalkItemBalloon : public BmTalkItem {
  public:
    BmTalkItemBalloon();
    ~BmTalkItemBalloon() override;

    int Setup(uint64_t frameTexture, int32_t kind, const char* text, int32_t voice);
    int IsBusy() const;
    void ShowAllText();
    void Dim();
    void SetPageCursor(int on) { cursor_ = on ? 1 : 0; }
    int Update() override;
    int Draw() override;
    float GetWidth() override;
    float GetHeight() override;
    void SetColor(uint32_t colour) override;

    BmTalkBalloonFrame* GetFrame() const { return frame_; }
    int32_t GetVoice() const { return voice_; }
    int32_t IsVoicePending() const { return voicePending_; }

  private:
    bool voiceIsOurs() const;

    int32_t voice_ = 0;
    int32_t voicePending_ = 0;
    int32_t cursor_ = 0;
    BmTalkBalloonFrame* frame_;
};
