#pragma once
// MenuPerson: the event person of a menu: one person of the event-people task (row 4), always
// its person slot 2 (the task's person 0), set up, faded, moved and released for a controller
// that shows him beside its message window. Each user holds its own object, so each keeps its
// own motion flag: StopMotion sends a stop only after its own PlayMotion. Every call does
// nothing while the task does not exist; the queries then answer true.
// Module of the application frame; it uses the event-people task and the season data's own
// club (secretary and scout).
#include <cstdint>

#include "standard/app/TaskEventHuman.h"

class MenuPerson {
  public:
    // Person types of the descriptor's second word.
    enum Type : int32_t { kSecretary = 0, kPlayer = 1, kManager = 2, kScout = 3 };

    // One person from the four descriptor words (scene kind, person type, person id,
    // variant) and the start parameters, in person mode `mode` (0 one person); it replaces the
    // person shown.
    void Setup(const int32_t descriptor[4], const TaskEventHuman::StartParams& start,
               int32_t mode = 0);
    // The start menus' person: {2, person id, 1, 0}, start {2, 1, 1}.
    void Show(int32_t personId);
    void ShowSecretary();                              // {0, 0, secretary, 0}, {0, 1, 0}
    void ShowLeavingPerson(int32_t id, int32_t type);  // {6, type, id, 0}, {0, 1, 0}
    void ShowSecretaryAtDesk();                        // {2, 0, secretary, 0}, {0, 1, 0}
    void ShowScout();                                  // {2, 3, own scout, 1}, {0, 1, 0}
    void ShowSecretaryChoice();                        // {0, 0, secretary, 0}, {0, 1, 1}
    void ShowPlayer(int32_t id);                       // {0, 1, id, 9}, {2, 1, 0}
    void ShowManager(int32_t id);                      // {0, 2, id, 1}, {2, 1, 1}

    // The person's third start parameter (its hidden flag).
    void SetParam3(int32_t value);
    // Motion choice 0..4 (the pair of motions of the person).
    void SetMotion(int32_t value);
    // Animation variant 0..4 (clamped) of the person's two layers.
    void SetAnimVariant(int32_t value);
    void Release();
    void FadeIn();
    void FadeOut();
    void PlayMotion();
    // Only after this object's PlayMotion; the flag is cleared in any case.
    void StopMotion();
    bool IsReady() const;
    bool IsFadeDone() const;
    bool IsMotionPlaying() const { return motion_; }

    // The own club's secretary and scout as the set-ups name them.
    static int32_t CurrentSecretary();
    static int32_t OwnScout();

  private:
    bool motion_ = false;
};
