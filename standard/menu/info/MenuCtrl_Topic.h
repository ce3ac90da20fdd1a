#pragma once
// MenuCtrl_Topic ("TOPIC", menu 42): the secretary's digest of the topic board. She greets the
// manager, then the list shows one row per topic (the leave row first); the row under the
// cursor shows its full text in the guide, and deciding the leave row ends the menu. It reads
// the board and changes no season data; the week hub ages the board afterwards.
// Module of the information and records menus; it uses the event person, the message window,
// the topic rows and the list screen of pack 255.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/info/TopicRows.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class TopicListScreen;

class MenuCtrl_Topic : public MenuCtrl {
  public:
    static constexpr int32_t kResourceSet = 295;
    static constexpr int32_t kPack = 255;
    static constexpr int32_t kHeadlineFile = 409;
    static constexpr int32_t kSecretaryFile = 410;
    static constexpr int32_t kBodyFile = 411;
    static constexpr int32_t kGreeting = 100;

    MenuCtrl_Topic(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_Topic() override;

    // Whether the week hub opens the menu (see TopicsToShowNow).
    static bool HasTopicsToShow();
    // Appends the rows of one topic while there is room.
    static void AddTopicRows(const TopicRecord& topic, TopicEntry rows[kTopicRows], int32_t& count);

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // Sets the placeholders of the row's body text and shows it in the guide; nothing for a
    // row outside the list or the row already shown.
    void ShowTopic(int32_t row);

    int32_t State() const { return state_; }
    int32_t RowCount() const { return count_; }
    const TopicEntry& Row(int32_t i) const { return rows_[i]; }
    int32_t ListHandle() const { return list_; }
    int32_t LastShown() const { return shown_; }
    TopicListScreen* List() const;

  private:
    void UpdateTalkMotion();

    int32_t layer_ = 0;
    int32_t state_ = 0;
    int32_t list_ = -1;
    int32_t shown_ = -1;
    int32_t decided_ = -1;
    TopicEntry rows_[kTopicRows] = {};
    int32_t count_ = 0;
    FileBase* bodies_ = nullptr;
    FileBase* lines_ = nullptr;
    MessageTable bodyTable_;
    MessageTable lineTable_;
    MessageWindow::Message greeting_;
    MessageWindow::Message body_;
    MenuPerson secretary_;
};
