#pragma once
// The text task, process "BmTxtServer" (boot level 100): loads the game's 16-pixel font
// ("tarn_font_16.bf1" under "./data/resource/font") into the text manager, owns the shared text
// batch that text parts fill during the frame and draws it once a frame in environment 2 on top
// of the picture, and draws single text objects for interface parts and talk items.
#include <cstdint>

#include "tarn/framework/Task.h"

class VokText;
class VokTextBox;
class VokTextPart;
struct SvMatrix;

class BmTxtServer : public Task {
  public:
    static constexpr uint32_t kStatusLoaded = 0x80000000u;
    static constexpr float kDrawDepth = -10.0f;

    BmTxtServer(Task* parent, int32_t first, int32_t second);
    ~BmTxtServer() override;
    BmTxtServer(const BmTxtServer&) = delete;
    BmTxtServer& operator=(const BmTxtServer&) = delete;

    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);
    static BmTxtServer* GetInstance();

    // Draws one text object now (nothing until the font has loaded): flag sets bit 0x8 of its
    // flags, `batch` draws it into the open primitive batch, `transform` (or the current matrix).
    static void DrawText(VokTextBox* text, int flag, int batch, const SvMatrix* transform);
    // 4.0, 2.0 or 0.0 by option word 7 (0, 1, other).
    static float GetTypingValue();

    void Phase1Begin() override;
    void DrawBegin() override;
    void DrawEnd() override;

    bool IsLoaded() const { return (GetStatus() & kStatusReady) != 0; }
    int32_t LoadState() const { return state_; }
    VokTextPart* Batch() const { return batch_; }
    VokText* Text() const { return text_; }

  private:
    int32_t state_ = 0;
    uint64_t font_ = 0;
    VokText* text_ = nullptr;
    VokTextPart* batch_ = nullptr;
};

void BmTxtServerLink();
