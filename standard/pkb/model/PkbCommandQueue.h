#pragma once
// The command queue the ball and the player bodies keep in their records: `count` commands of
// W words in an array of N, emptied slots filled with the owner's empty command.
#include <cstddef>
#include <cstdint>
#include <cstring>

template <size_t N, size_t W>
bool PkbQueuePush(int32_t (&commands)[N][W], int32_t& count, const int32_t* cmd) {
    if (count < 0 || count >= static_cast<int32_t>(N))
        return false;
    std::memcpy(commands[count++], cmd, sizeof commands[0]);
    return true;
}

template <size_t N, size_t W>
void PkbQueueRemove(int32_t (&commands)[N][W], int32_t& count, int32_t i, const int32_t* empty) {
    if (i < 0 || i >= count || count > static_cast<int32_t>(N))
        return;
    for (int32_t k = i; k + 1 < count; ++k)
        std::memcpy(commands[k], commands[k + 1], sizeof commands[k]);
    std::memcpy(commands[count - 1], empty, sizeof commands[0]);
    --count;
}

template <size_t N, size_t W>
void PkbQueueClear(int32_t (&commands)[N][W], int32_t& count, const int32_t* empty) {
    count = 0;
    for (auto& command : commands)
        std::memcpy(command, empty, sizeof command);
}

// A float carried in a command word, and back.
inline float PkbWordFloat(const int32_t* word) {
    float f;
    std::memcpy(&f, word, sizeof f);
    return f;
}
inline int32_t PkbFloatWord(float f) {
    int32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// Posts a timed command (word 0 its time, word 4 its kind) through its owner: refused when a
// queued command is later; a replacing kind first removes the queued commands of that kind.
template <class Owner, size_t N, size_t W>
void PkbQueuePost(Owner& owner, const int32_t (&commands)[N][W], int32_t count, const int32_t* cmd,
                  bool replaces) {
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(N); ++i) {
        if (commands[i][0] > cmd[0])
            return;
    }
    if (replaces) {
        for (int32_t i = count - 1; i >= 0; --i) {
            if (i < static_cast<int32_t>(N) && commands[i][4] == cmd[4])
                owner.RemoveCommand(i);
        }
    }
    owner.PushCommand(cmd);
}
