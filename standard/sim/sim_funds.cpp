#include "standard/sim/sim_funds.h"

#include "standard/sim/sim_state.h"

// The word after the funds keeps the figure before a booking; the 22 words that follow the
// club order place are the month's running totals per category.
void sim_funds_book(int category, int32_t amount) {
    if (category < 0) {
        category = 0;
    } else if (category >= kSimFundsCategories) {
        category = kSimFundsCategories - 1;
    }
    OwnClubBlock& own = sim_state().own;
    own.personnel_words[category] = static_cast<int32_t>(
        static_cast<uint32_t>(own.personnel_words[category]) + static_cast<uint32_t>(amount));
    own.personnel_word = own.funds;
    int64_t funds = static_cast<int64_t>(own.funds) + amount;
    if (funds > kSimFundsLimit) {
        funds = kSimFundsLimit;
    } else if (funds < -kSimFundsLimit) {
        funds = -kSimFundsLimit;
    }
    own.funds = static_cast<int32_t>(funds);
}

int32_t sim_funds_category_total(int category) {
    if (category < 0 || category >= kSimFundsCategories) {
        return 0;
    }
    return sim_state().own.personnel_words[category];
}

int32_t sim_funds_previous() {
    return sim_state().own.personnel_word;
}

void sim_funds_clear_month() {
    OwnClubBlock& own = sim_state().own;
    for (int i = 0; i < kSimFundsCategories; ++i) {
        own.personnel_words[i] = 0;
    }
}
