/*
 * Plays the animes of its chain one after another and goes back to the first after the last. Each
 * Update steps just the anime named by playing, through the same phases as BmTalkAnime::Step, but
 * an ended one is rewound and stays linked for the next round. This goes on until an anime is
 * missing, failed or finished, or its End returns 0.
 */
#include "tarn/script/talk/BmTalkAnimeCycle.h"

#include "tarn/script/talk/BmTalkAnimeManager.h"
#include "tarn/script/talk/BmTalkTypes.h"

BmTalkAnimeCycle::BmTalkAnimeCycle() {
    SetTag("TACY");
}

int BmTalkAnimeCycle::Start() {
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    playing = next;
    if (BmTalkAnime* a = m ? m->FindQuiet(playing) : nullptr) {
        savedStartDelay = a->startDelay;
        savedEndDelay = a->endDelay;
    }
    return 1;
}

int BmTalkAnimeCycle::Update() {
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    BmTalkAnime* a = m ? m->FindQuiet(playing) : nullptr;
    if (!a || (a->GetFlags() & (kFailed | kFinished)))
        return 0;
    const float step = BmTalkFrameStepMs();
    if (a->GetFlags() & kWaiting)
        a->StepWaiting(step);
    if (a->GetFlags() & kRunning) {
        a->time += step;
        if (!a->Update()) {
            a->ClearFlags(kRunning);
            a->SetFlags(kEnding);
        }
    }
    if (a->GetFlags() & kEnding) {
        a->endDelay -= step;
        if (a->endDelay < 0.0f) {
            a->ClearFlags(kEnding);
            if (!a->End())
                return 0;
            // The last member has no next, so the cycle's own next leads back to the first; a
            // single anime follows itself.
            const uint8_t following = a->next ? a->next : next;
            // Replaces the whole flag word; kChained stays set so that the anime's own Step keeps
            // passing over it.
            a->SetFlagWord(kChained | kWaiting);
            a->startDelay = savedStartDelay;
            a->endDelay = savedEndDelay;
            a->time = 0.0f;
            if (!m->FindQuiet(following))
                return 0;
            playing = following;
        }
    }
    return 1;
}
