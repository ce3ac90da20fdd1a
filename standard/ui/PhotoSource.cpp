/*
 * Keeps one unowned pointer, null until SetPhotoSource, which each call overwrites.
 */
#include "standard/ui/PhotoSource.h"

namespace {

PhotoSource* gPhotoSource = nullptr;

}  // namespace

PhotoSource* GetPhotoSource() {
    return gPhotoSource;
}

void SetPhotoSource(PhotoSource* source) {
    gPhotoSource = source;
}
