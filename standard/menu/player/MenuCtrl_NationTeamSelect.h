#pragma once
// MenuCtrl_NationTeamSelect: the country step of the nation select: the countries of one area
// with their flags (at most 50 kept, the list shows 32); area 10 lists countries 24..29 first.
// A row writes the country to the result word, sets the done flag and closes; cancel closes
// and leaves both as they were.
// Module of the player management menus; it uses the season's country lists.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

struct NationTeamSelectParams {
    int32_t* done;
    int32_t unused;
    int32_t* result;
    int32_t messageFile;  // 0: 337
    int32_t messageId;
    int32_t area;
};

class MenuCtrl_NationTeamSelect : public MenuCtrl {
  public:
    static constexpr int32_t kMaxCountries = 50;
    static constexpr int32_t kLeadArea = 10;

    MenuCtrl_NationTeamSelect(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t ListHandle() const { return list_; }
    int32_t CountryCount() const { return count_; }
    int32_t CountryAt(int32_t i) const { return i >= 0 && i < count_ ? countries_[i] : 0; }

  private:
    void CollectCountries();

    int32_t area_ = 0;
    int32_t* done_ = nullptr;
    int32_t* result_ = nullptr;
    int32_t messageFile_ = 337;
    int32_t messageId_ = 0;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t countries_[kMaxCountries] = {};
    int32_t count_ = 0;
    int32_t row_ = -1;
    int32_t layer_ = 0;
    int32_t list_ = -1;
    int32_t state_ = 0;
};
