#include "standard/sys/SystemServices.h"

void TextureManager::Init() {
    for (void*& b : buckets_) {
        b = nullptr;
    }
    count_ = 0;
}

void TextureManager::Term() {
    Init();
}

void sound_update() {}

void sound_term() {}
