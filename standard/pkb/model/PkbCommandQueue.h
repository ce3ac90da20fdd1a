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
