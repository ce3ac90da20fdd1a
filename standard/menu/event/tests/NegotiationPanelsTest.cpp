// The offer panels' values and the texts their refresh builds.
#include <gtest/gtest.h>

#include <string>

#include "standard/menu/event/NegotiationPanels.h"

namespace {

std::u16string TextOf(const NegotiationPanel& p, int32_t box) {
    const char16_t* t = p.Text(box);
    return t != nullptr ? std::u16string(t) : std::u16string(u"<null>");
}

// A negative value is an empty text; the contract panel's fee is 3000 until changed.
TEST(NegotiationPanels, ContractOfferTexts) {
    ContractOfferPanel p(nullptr, 0, nullptr);
    EXPECT_EQ(p.Value(ContractOfferPanel::kFee), 3000);
    for (const int32_t v : {ContractOfferPanel::kYears, ContractOfferPanel::kSalary,
                            ContractOfferPanel::kTotalSalary, ContractOfferPanel::kTotal}) {
        EXPECT_EQ(p.Value(v), -1);
    }
    p.Refresh();
    EXPECT_EQ(TextOf(p, 0), u"");
    EXPECT_EQ(TextOf(p, 1), u"");
    EXPECT_EQ(TextOf(p, 2).substr(0, 4), u"3000");
    p.SetValue(ContractOfferPanel::kYears, 3);
    p.SetValue(ContractOfferPanel::kSalary, 0);
    p.SetValue(ContractOfferPanel::kTotal, -5);
    p.Refresh();
    EXPECT_EQ(TextOf(p, 0).substr(0, 1), u"3");
    EXPECT_NE(TextOf(p, 1), u"");  // 0 shows the "none" word
    EXPECT_EQ(TextOf(p, 4), u"");
}

// The fee panel: counts and fees, the trade player's name only for a valid id, the second-talk
// line only with its flag and its text file.
TEST(NegotiationPanels, FeeOfferTexts) {
    FeeOfferPanel p(nullptr, 0, nullptr);
    const int32_t initial[7] = {3, 1000, 1000, 2, 1000, 0, 0};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(p.Value(i), initial[i]) << i;
    }
    p.Refresh();
    EXPECT_EQ(TextOf(p, 0).substr(0, 1), u"3");
    EXPECT_EQ(TextOf(p, 1).substr(0, 4), u"1000");
    EXPECT_EQ(TextOf(p, 2), u"");
    EXPECT_EQ(TextOf(p, 3), u"");
    EXPECT_EQ(TextOf(p, 5).substr(0, 1), u"2");
    p.SetValue(FeeOfferPanel::kTradePlayer, 14320);  // not a player id
    p.SetValue(FeeOfferPanel::kSecondTalk, 1);       // no text file loaded
    p.SetValue(FeeOfferPanel::kFeePerInstalment, -1);
    p.Refresh();
    EXPECT_EQ(TextOf(p, 2), u"");
    EXPECT_EQ(TextOf(p, 3), u"");
    EXPECT_EQ(TextOf(p, 4), u"");
    EXPECT_EQ(TextOf(p, 7), u"<null>");
}

}  // namespace
