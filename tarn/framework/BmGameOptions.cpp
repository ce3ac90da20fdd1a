#include "tarn/framework/BmGameOptions.h"

namespace {
BmGameOptions g_options = {};
}

BmGameOptions* BmGameOptionsGet() {
    return &g_options;
}

int32_t BmGameOptionsGetWord(int32_t index) {
    return index >= 0 && index < kBmGameOptionWords ? g_options.words[index] : 0;
}
