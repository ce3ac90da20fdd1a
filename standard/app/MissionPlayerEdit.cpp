/*
 * Owns the three zeroed work buffers of the player edit and publishes them through global pointers
 * from construction to destruction. Init and Term set up and take down the scenes and the resident
 * menu task around the menu. The globals do not own the memory, and they are null before the first
 * such mission exists.
 */
#include "standard/app/MissionPlayerEdit.h"

#include <cstring>

#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/sound.h"

uint8_t* gPlayerEditRecord = nullptr;
uint8_t* gPlayerEditExtra = nullptr;
uint8_t* gPlayerEditPhoto = nullptr;

namespace {

constexpr int32_t kScenes[] = {0, 6, 1};

}  // namespace

MissionPlayerEdit::MissionPlayerEdit() {
    record = new uint8_t[kPlayerEditRecordSize];
    extra = new uint8_t[kPlayerEditExtraSize];
    photo = new uint8_t[kPlayerEditPhotoSize];
    if (record != nullptr) {
        std::memset(record, 0, kPlayerEditRecordSize);
    }
    if (extra != nullptr) {
        std::memset(extra, 0, kPlayerEditExtraSize);
    }
    if (photo != nullptr) {
        std::memset(photo, 0, kPlayerEditPhotoSize);
    }
    gPlayerEditRecord = record;
    gPlayerEditExtra = extra;
    gPlayerEditPhoto = photo;
}

MissionPlayerEdit::~MissionPlayerEdit() {
    // Each global is withdrawn before its buffer is freed, and only if it still points to this
    // mission's buffer, so pointers published by another mission survive.
    if (gPlayerEditRecord == record) {
        gPlayerEditRecord = nullptr;
    }
    if (gPlayerEditExtra == extra) {
        gPlayerEditExtra = nullptr;
    }
    if (gPlayerEditPhoto == photo) {
        gPlayerEditPhoto = nullptr;
    }
    delete[] record;
    delete[] extra;
    delete[] photo;
}

void MissionPlayerEdit::Init() {
    step = 0;
    for (int32_t scene : kScenes) {
        gSceneManager->CreateScene(scene);
    }
    MissionResidentCreate(0, false);
    sound_play_bgm(5, 0, -1, 0);
}

void MissionPlayerEdit::Term() {
    for (int32_t scene : kScenes) {
        gSceneManager->DestroyScene(scene);
    }
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
}
