#pragma once
// State of the GE command-list library shared by its source files.
// Module of the host layer's GE.
#include <cstdint>

#include "platform/ge/Gu.h"

namespace gu {

constexpr int kMaxSubLists = 16;
constexpr int kMaxObjects = 8;

struct ListState {
    uint32_t* start = nullptr;
    uint32_t* current = nullptr;
    uint32_t* end = nullptr;  // first word past the list's room
    bool overrun = false;
};

struct Context {
    ListState list;
    ListState parents[kMaxSubLists];
    int listDepth = 0;
    int kind = GU_DIRECT;
    int directId = -1;
    int lastListId = -1;
    int geCallbackId = -1;
    GuCallback signalCallback = nullptr;
    GuCallback finishCallback = nullptr;
    uint32_t states = 0;
    int scissor[4] = {0, 0, 479, 271};
    uint32_t clearColor = 0, clearDepth = 0, clearStencil = 0;
    uint32_t texFunc = 0, texMapMode = 0, texProjMode = 0;
    int depthNear = 0, depthFar = 65535, depthOffset = 0;
    int psm = 3;
    uint32_t drawBuffer = 0, dispBuffer = 0, depthBuffer = 0;
    bool dispBufferSet = false;
    int frameWidth = 512, depthWidth = 512;
    int drawWidth = 480, drawHeight = 272;
    int dispWidth = 480, dispHeight = 272, dispStride = 512;
    bool displayOn = false;
    // The conditional jumps of open sceGuBeginObject calls, filled in by sceGuEndObject
    // (null where the list had no room for one).
    uint32_t* objectJumps[kMaxObjects] = {};
    int objectDepth = 0;
};

Context& ctx();
void put(uint32_t word);
void putWords(const uint32_t* words, int n);
}  // namespace gu
using gu::put;
namespace gu {
void stallUpdate();
uint32_t vramOffset(const void* p);

}  // namespace gu
