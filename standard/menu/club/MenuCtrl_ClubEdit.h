#pragma once
// MenuCtrl_ClubEdit: the club editor of a new game ("CLUB_EDIT"). On its base menu the player
// types the two name parts (the text input), picks the home town (region, prefecture and town
// over the map of Japan), builds the combined name from a nickname and a place word, and opens
// the emblem designer ("EMBLEM_EDIT"); on the final yes the set-up record takes the club, the
// two rival clubs are made and the club set-up event takes the editor's place. Nothing reaches
// the set-up record before that yes. MenuCtrl_ClubReEdit is the editor of a club taken over:
// only its name parts change.
#include <cstdint>

#include "standard/menu/club/ClubEditRules.h"
#include "standard/menu/club/EditorSteps.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class ClubEditBaseScreen;
class ClubNameEditScreen;
class ClubPlacePickList;
class JapanMapScreen;

class MenuCtrl_ClubEdit : public MenuCtrl {
  public:
    static constexpr int32_t kTextFile = 417;
    static constexpr int32_t kMessageEntry = 5;
    static constexpr int32_t kConfirmMessage = 2266;
    static constexpr int32_t kEditPreviewRow = 12;
    // Screens in creation order.
    enum Screen : int32_t {
        kPrompt = 0,
        kBase = 1,
        kNameEdit = 2,
        kNameMenu = 3,
        kMap = 4,
        kRegions = 5,
        kPrefectures = 6,
        kTowns = 7,
        kScreens = 8,
    };
    enum TextMode : int32_t { kPart1 = 0, kPart2 = 1, kNickname = 2 };

    MenuCtrl_ClubEdit(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ClubEdit() override;

    void Setup(const void* block, uint32_t size);
    void CreateScreens() override;
    void SetLayer(int32_t layer) override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The colours a kit block gives: home 1 and 2, away 1 and 2 (a second colour equal to the
    // first takes the kit's next slot).
    static void DeriveKitColours(const uint8_t* kitBlock, int32_t out[4]);
    // Copies the save state's manager name into the new-game mission's, then opens
    // "EVENT_CLIB_EDIT_END" in place of `from` (push flags 5): the variant that returns
    // to the club set-up menu once that menu was shown, else the one that goes on with the
    // set-up; with background mode 1, or keeping the background of the entry below. False,
    // logged, with nothing left open, when it cannot be made or pushed.
    static bool OpenClubEvent(MenuCtrl& from, bool backgroundMode1);

    int32_t GetState() const { return state_; }
    int32_t Handle(int32_t screen) const {
        return screen >= 0 && screen < kScreens ? handles_[screen] : -1;
    }
    int32_t GuideShown() const { return guide_.Shown(); }
    int32_t NoticeShown() const { return notice_; }
    bool ReEdit() const { return reEdit_ != 0; }
    const char16_t* NamePart1() const { return part1_; }
    const char16_t* NamePart2() const { return part2_; }
    const char16_t* Nickname() const { return nickname_; }
    int32_t HomeTown() const { return homeTown_; }
    int32_t Prefecture() const { return prefecture_; }
    int32_t CandidateIndex() const { return candidate_; }
    int32_t TextInputMaximum() const { return maxLength_; }

  protected:
    int32_t reEdit_ = 0;

  private:
    void SwitchTo(int32_t state);
    void Return();
    void ReEnter() { entered_ = 1; }
    int32_t Answer(int32_t screen) const;
    void Show(int32_t screen);
    void Guide(int32_t n);
    void Notice(int32_t n);
    ClubEditBaseScreen* Base() const;
    ClubNameEditScreen* NameEdit() const;
    JapanMapScreen* Map() const;
    ClubPlacePickList* List(int32_t screen) const;
    void ShowCandidate();
    void StepBase();
    void StepRegion();
    void StepPrefecture();
    void StepTown();
    void StepNameMenu();
    void StepCandidates();
    void StepWordList();
    void StepTextInput();
    void StepConfirm();
    bool OpenTextInput();
    bool OpenEmblemEditor();
    bool OpenKitEditor();
    void DeleteEditPreview();
    void Commit();
    void MakeRivals();

    int32_t handles_[kScreens];
    int32_t layer_ = 0;
    int32_t state_ = 0;
    int32_t stack_[10] = {};
    int32_t depth_ = 0;
    int32_t entered_ = 0;
    int32_t firstFrame_ = 0;
    EditorGuide guide_;
    int32_t notice_ = -1;
    int32_t textResult_ = 0;
    int32_t textMode_ = 0;
    int32_t maxLength_ = 0;
    int32_t handOver_ = 0;
    char16_t part1_[9] = {};
    char16_t part2_[9] = {};
    char16_t nickname_[16] = {};
    char16_t savedNickname_[16] = {};
    int32_t homeTown_ = 0;
    int32_t prefecture_ = 0;
    int32_t chosenPrefecture_ = 0;
    int32_t describedTown_ = 0;
    int32_t nicknameSet_ = 0;
    int32_t candidateChosen_ = 0;
    int32_t candidate_ = 0;
    int32_t subEditorRow_ = -1;
    int32_t baseCursor_ = -1;
    FileBase* texts_ = nullptr;
    MessageTable table_;
    MessageWindow::Message noticeMessage_;
};

class MenuCtrl_ClubReEdit : public MenuCtrl_ClubEdit {
  public:
    MenuCtrl_ClubReEdit(TaskBase* owner, CHeap* heap);
};
