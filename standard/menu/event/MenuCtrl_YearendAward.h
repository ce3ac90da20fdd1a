#pragma once
// MenuCtrl_YearendAward ("YEAREND_AWARD"): the award ceremony of one league. An announcer
// narrates (table 0 of the award pack, file 415); each winner shows on a name plate beside his
// figure and speaks his comment (table 1); the best eleven is presented player by player on
// the pitch, its most valuable player gets a plate of his own, and a member of the own club's
// staff closes with the club's honours and, when due, the best eleven of league kind 7
// (table 2). The award announcement opens it with the league kind.
// MenuCtrl_AwardNamePlate: the plate of one winner (a child of the ceremony) with the winner's
// figure; its status word tells the ceremony when it is shown (2), closing (3) and gone (4).
// Module of the event and report menus; it uses the award screens, the event person and the
// award record.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/event/YearEndAwardLeague.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

// One winner as the ceremony shows him.
struct AwardPlateRecord {
    int32_t club = 0;
    SquadMember member = {};
    int32_t messageId = 0;
    uint8_t record[5] = {};
    bool comment = false;  // false: his master record gives no comment variant
};

class MenuCtrl_AwardNamePlate : public MenuCtrl {
  public:
    struct Params {
        int32_t leagueKind;
        int32_t plateKind;
        const SquadMember* member;
        int32_t club;
        const uint8_t* record;
    };

    MenuCtrl_AwardNamePlate(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_AwardNamePlate() override;

    // The block is a Params.
    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override { SetScreensLayer(layer); }
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 6 ? 1 : 0; }

    // Called by the ceremony while the plate is shown.
    void Close();
    bool IsLoaded() const { return IsScreenStatus(screen_, 1); }
    int32_t StatusWord() const { return status_; }
    int32_t State() const { return state_; }
    int32_t PlateKind() const { return params_.plateKind; }
    // The figure's pose: 3, 4 and 2 for the plate kinds 0..2; the MVP's by league kind.
    static int32_t Pose(int32_t plateKind, int32_t leagueKind);

  private:
    Params params_{};
    int32_t state_ = 0;
    int32_t status_ = 0;
    int32_t screen_ = -1;
    MenuPerson person_;
};

class MenuCtrl_YearendAward : public MenuCtrl {
  public:
    static constexpr int32_t kPack = 415;
    static constexpr int32_t kPlates = 5;
    static constexpr int32_t kLogSize = 96;

    MenuCtrl_YearendAward(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_YearendAward() override;

    // The block is the league kind (int32).
    void Setup(const void* block, uint32_t size);
    void SetParams(int32_t leagueKind);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The own club's honour: 4 the MVP, 3 the first division's third award, 1 and 2 the first
    // and second, 0 none.
    int32_t OwnHonour() const;
    // Whether the best eleven of league kind 7 is shown at the close.
    bool SecondElevenDue() const;

    int32_t State() const { return state_; }
    int32_t LeagueKind() const { return kind_; }
    const AwardPlateRecord& Plate(int32_t i) const {
        return plates_[i < 0 || i >= kPlates ? 0 : i];
    }
    MenuCtrl_AwardNamePlate* PlateCtrl(int32_t i) const;
    int32_t ElevenHandle(int32_t i) const { return eleven_[i == 0 ? 0 : 1]; }
    const BestElevenBlock& Eleven() const { return block_; }
    int32_t RevealIndex() const { return reveal_; }
    // The messages shown, in order: table * 1000 + id.
    int32_t ShownCount() const { return shownCount_; }
    int32_t Shown(int32_t i) const { return i >= 0 && i < shownCount_ ? shown_[i] : -1; }
    const MenuPerson& Person() const { return person_; }

  private:
    void Show(int32_t table, int32_t id);
    void NextNarration();
    void Jump(int32_t state, int32_t id);
    void Speaker(int32_t kind, int32_t value);
    void WinnerArgs(int32_t record);
    void ElevenArgs(const BestElevenSlot& slot);
    void ShowPerson();
    void HidePerson();
    void Play();
    void StopWhileOpen();
    void LoadPlayer(int32_t player, int32_t pose);
    void LoadOwnStaff(int32_t pose);
    // The comment of record n; false (nothing shown) when he has none.
    bool Comment(int32_t n);
    void FillPlate(int32_t n, const AwardWinner& winner);
    bool PlateShown(int32_t n) const;
    void ClosePlate(int32_t n);

    int32_t state_ = 0;
    int32_t layer_ = 0;
    int32_t eleven_[2] = {-1, -1};
    FileBase* pack_ = nullptr;
    MessageTable tables_[3];
    MessageWindow::Message message_;
    int32_t narration_ = -1;
    int32_t speaker_ = 0;
    int32_t kind_ = 1;
    AwardPlateRecord plates_[kPlates];
    BestElevenBlock block_ = {};
    BestElevenBlock block7_ = {};
    int32_t reveal_ = 0;
    bool nextPlayer_ = false;
    MenuPerson person_;
    int32_t shown_[kLogSize] = {};
    int32_t shownCount_ = 0;
};
