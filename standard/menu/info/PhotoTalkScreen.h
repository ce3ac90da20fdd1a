#pragma once
// PhotoTalkScreen: a staff member's photo beside his talk (pack 252 with the talk texts of file
// 420): his title and name line, the talk's two messages and the picture of the talk's kind.
// PleconPhotoTalkScreen is the variant of the condition report (layout child 2).
// Module of the information and records menus; it uses the screen framework, the message
// arguments, the names of persons and clubs and the system menus' staff titles.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuViewScreen.h"

// The talk as the season's month record keeps it (six words).
struct PhotoTalk {
    int32_t speaker;
    int32_t kind;  // 0..5
    int32_t club;
    int32_t namePerson;  // 0: none
    int32_t table6Text;  // 0: none
    int32_t table7Text;  // 0: none; replaces the table-6 text
};
static_assert(sizeof(PhotoTalk) == 24);

class PhotoTalkScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 252;
    static constexpr int32_t kTextFile = 420;
    static constexpr int32_t kTalkKinds = 6;

    PhotoTalkScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~PhotoTalkScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t ConfirmAnswer(int32_t) override { return 1; }

    void SetTalk(const PhotoTalk& talk, int32_t photoIndex);
    // The animation of part slot 1 for a talk kind; -1 (the slot stays empty) outside 0..5.
    static int32_t KindAnimation(int32_t kind);
    // The talk texts' entry of message box 1 for a talk kind.
    static int32_t KindEntry(int32_t kind);
    // The photo animation of a photo index (0..10; 1 outside).
    static int32_t PhotoAnimation(int32_t index);
    int32_t ShownKindAnimation() const { return kindAnimation_; }
    int32_t ShownKindEntry() const { return kindEntry_; }

  protected:
    // The layout child the parts instance uses.
    virtual int32_t LayoutChild() const { return 1; }

  private:
    void Show();

    ScreenLayoutPack pack_;
    ScreenTextFile texts_;
    PhotoTalk talk_{};
    int32_t photoIndex_ = 0;
    bool talkSet_ = false;
    bool started_ = false;
    int32_t kindAnimation_ = -1;
    int32_t kindEntry_ = -1;
    MessageTable entry5_;
    MessageTable kindTable_;
};

class PleconPhotoTalkScreen : public PhotoTalkScreen {
  public:
    using PhotoTalkScreen::PhotoTalkScreen;

  protected:
    int32_t LayoutChild() const override { return 2; }
};
