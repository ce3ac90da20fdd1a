#pragma once
// MenuPerson: one person of the event-people task (row 4) shown on a menu screen, always its
// person slot 2 (the task's person 0). Every call does nothing while the task does not exist;
// the queries then answer true.
// Module of the start and system menus.
#include <cstdint>

struct MenuPerson {
    // One person: descriptor {2, person id, 1, 0}, start parameters {2, 1, 1}.
    static void Show(int32_t personId);
    // The person's third start parameter (its hidden flag).
    static void SetParam(int32_t value);
    static void Release();
    static void FadeIn();
    static void FadeOut();
    static void PlayMotion();
    // Only after PlayMotion (one flag for the module).
    static void StopMotion();
    static bool IsReady();
    static bool IsFadeDone();
    static bool IsMotionPlaying();
};
