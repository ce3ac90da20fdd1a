#pragma once
// GameAfterListScreen: the base of the match result's list screens on "game_after_layout" and
// "game_after_parts" of pack 168: the pack and the screen's other files taken through the owner
// task's registry and waited for, the layouts and the common pack's "team_emblem_form" and
// "position_icon" opened on start.
// Module of the match menus; it uses the list screens of the screen framework.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;

class GameAfterListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 168;
    static constexpr int32_t kMaxFiles = 2;

    // The files besides pack 168 (file ids; packs when `packs` marks them).
    GameAfterListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t file0, int32_t file1,
                        bool file0IsPack = false)
        : MenuListScreen(owner, id, heap), fileIds_{file0, file1}, file0IsPack_(file0IsPack) {}
    ~GameAfterListScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;

  protected:
    bool OpenLayouts();
    virtual void ReleaseParts() {}
    // Loaded data of file k (0 or 1), or null.
    const void* FileData(int32_t k) const;
    const FileBase* File(int32_t k) const { return files_[k]; }

    FileBase* pack_ = nullptr;
    FileBase* files_[kMaxFiles] = {};
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    CommonPackLayout positionIcon_;
    ListPart header_;
    bool headerMade_ = false;

  private:
    int32_t fileIds_[kMaxFiles];
    bool file0IsPack_;
};
