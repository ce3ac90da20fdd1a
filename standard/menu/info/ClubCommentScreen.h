#pragma once
// ClubCommentScreen: the comment view of the clubs with a comment: the club's name and its
// comment (file 405: 101 for club 37, 102 for club 38, 100 otherwise) over parts item 78 of
// pack 254.
// Module of the information and records menus; it uses the screen framework, the club names
// and the message file 405.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuViewScreen.h"

class ClubCommentScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 254;
    static constexpr int32_t kTextFile = 405;

    ClubCommentScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~ClubCommentScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t ConfirmAnswer(int32_t) override { return 1; }

    void SetClub(int32_t club);
    int32_t Club() const { return club_; }
    // The comment message of a club.
    static int32_t CommentOf(int32_t club);
    int32_t ShownMessage() const { return club_ != 0 ? CommentOf(club_) : -1; }

  private:
    ScreenLayoutPack pack_;
    ScreenTextFile texts_;
    MessageTable table_;
    int32_t club_ = 0;
    bool started_ = false;
};
