#pragma once
// MenuCtrl_VsClubMakingManager: the manager step of versus club making
// ("VS_CLUB_MAKING_MANAGER"). The club keeps its manager (candidate 0) or takes one of eight
// fixed managers, each without contract years or salary; the candidate under the cursor shows
// on the staff view, and the help button shows it on the manager card. The choice, confirmed
// on the prompt, becomes the manager entry of the club image's squad; then the talk screen
// that leads to the name step follows.
// Module of the start and system menus; it uses the screen controller base, the staff list and
// detail screens and the manager card of the club menus, the yes/no prompt and file 347.
#include <cstdint>

#include "standard/menu/club/StaffOffer.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_VsClubMakingManager : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 347;
    static constexpr int32_t kMaxCandidates = 9;

    MenuCtrl_VsClubMakingManager(TaskBase* owner, CHeap* heap);

    // The factory's set-up: the work area's image.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Start() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    int32_t Update() override;

    // The candidates of a squad's manager entry: the current manager first, then each of the
    // fixed managers that is not him. Their number (8 or 9).
    static int32_t BuildCandidates(const StaffEntry& current, StaffOffer out[kMaxCandidates]);

    int32_t GetState() const { return state_; }
    int32_t CandidateCount() const { return count_; }
    const StaffOffer& Candidate(int32_t i) const { return candidates_[i]; }
    int32_t Chosen() const { return chosen_; }
    int32_t ListHandle() const { return list_; }
    int32_t ViewHandle() const { return view_; }
    int32_t PromptHandle() const { return prompt_; }
    int32_t ViewShown() const { return viewShown_; }

  private:
    void ShowOnView(int32_t i);
    void ShowOnCard(int32_t i);

    int32_t state_ = 0;
    int32_t viewShown_ = -1;
    int32_t cardShown_ = -1;
    int32_t chosen_ = 0;
    int32_t answer_ = -1;
    int32_t layer_ = 0;
    VersusSideImage* record_ = nullptr;
    int32_t list_ = -1;
    int32_t view_ = -1;
    int32_t prompt_ = -1;
    StaffOffer candidates_[kMaxCandidates] = {};
    int32_t count_ = 0;
    MenuGuideFile messages_;
};
