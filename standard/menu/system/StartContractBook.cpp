/*
 * Keeps the entries in parallel arrays sharing one index, with the budget held net of the chosen
 * costs. Toggle alone moves money after construction, so a release gives back exactly what
 * choosing took.
 */
#include "standard/menu/system/StartContractBook.h"

bool StartContractBook::Add(int32_t playerId, int32_t cost) {
    if (count_ >= kEntries) {
        return false;
    }
    players_[count_] = playerId;
    costs_[count_] = cost;
    chosen_[count_] = false;
    ++count_;
    return true;
}

// Add does not look for duplicates, so the first matching entry wins.
int32_t StartContractBook::Find(int32_t playerId) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (players_[i] == playerId) {
            return i;
        }
    }
    return -1;
}

StartContractBook::Result StartContractBook::Toggle(int32_t entry) {
    if (entry < 0 || entry >= count_) {
        return kNoEntry;
    }
    if (chosen_[entry]) {
        chosen_[entry] = false;
        budget_ += costs_[entry];
        return kReleased;
    }
    // With 500 left, a cost of 500 passes and leaves 0; 501 is refused and nothing changes.
    if (costs_[entry] > budget_) {
        return kTooDear;
    }
    chosen_[entry] = true;
    budget_ -= costs_[entry];
    return kChosen;
}

int32_t StartContractBook::CountChosen() const {
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i) {
        n += chosen_[i] ? 1 : 0;
    }
    return n;
}

int32_t StartContractBook::FinishNotice() const {
    const int32_t n = CountChosen();
    if (n < kFewest) {
        return kNoticeTooFew;
    }
    return n > kMost ? kNoticeTooMany : 0;
}
