#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/tests/IfGraphicsTestSupport.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/vok/VokTextBox.h"

using namespace iftest;

namespace {

class IfTextPartsTest : public IfTest {};

std::string lineOf(const VokTextBox* t) {
    std::string out;
    for (int c = 0; c < t->columns; ++c) {
        const VokTextCell* cell = t->Cell(0, c);
        if (!cell || cell->code == 0)
            break;
        out += char(cell->code);
    }
    return out;
}

TEST_F(IfTextPartsTest, FontTextEdgesAndStyle) {
    const struct {
        const char* what;
        uint32_t edge;
        int32_t type;
    } cases[] = {
        {"default edge", 0xFF202020u, 5},
        {"alpha 0: no edge", 0x00FFFFFFu, 0},
        {"lowest visible alpha", 0x01000000u, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IfPartsFontText t(1, nullptr, nullptr, nullptr);
        t.SetText("Ready");
        if (c.edge != 0xFF202020u)
            t.SetEdgeColour(c.edge);
        VokTextBox* box = t.GetTextObject();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->decorationType, c.type);
        if (c.type) {
            EXPECT_EQ(box->decorationColour, c.edge);
        }
        EXPECT_NE(box->flags & VokTextBox::kReady, 0u);
        EXPECT_FLOAT_EQ(box->size, 12.0f);  // font scale 0.75 x 16
        EXPECT_EQ(lineOf(box), "Ready");
    }
    IfPartsFontText t(1, nullptr, nullptr, nullptr);
    t.SetText("Go");
    t.SetFontSize(20);
    EXPECT_FLOAT_EQ(t.GetTextObject()->size, 20.0f);
    t.SetTextColour(0xFF00FF00u);
    t.SetText("Stop");
    EXPECT_EQ(lineOf(t.GetTextObject()), "Stop");
    std::unique_ptr<IfParts> copy(t.Clone(5));
    auto* c = dynamic_cast<IfPartsFontText*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetId(), 6);
    EXPECT_FLOAT_EQ(c->GetFontScale(), 20.0f / 16.0f);
    EXPECT_STREQ(c->GetText(), "Stop");
    EXPECT_EQ(lineOf(c->GetTextObject()), "Stop");
}

class IfPrintTextTest : public IfGraphicsTest {};

TEST_F(IfPrintTextTest, PrintTextUsesItsOwnScalesOnly) {
    ASSERT_EQ(SvGetPrintState().ready, 1);
    IfPartsPrintText t(1, nullptr, nullptr, nullptr);
    const SvVector dim{0.5f, 0.5f, 0.5f, 1.0f};
    const int before = SvGetPrintCount();
    t.Draw(&dim, 0.5f);  // no text: nothing
    EXPECT_EQ(SvGetPrintCount(), before);
    t.SetText("HP");
    t.SetColour(0x80FF4020u);  // alpha 0x80, blue 0xFF, green 0x40, red 0x20
    t.SetColourScale(0.5f);
    t.SetAlpha(0.5f);
    t.SetPrintSize(16);
    t.Draw(&dim, 0.5f);
    EXPECT_EQ(SvGetPrintCount(), before + 2);
    EXPECT_EQ(SvGetPrintColor(), 0x407F2010u);
    EXPECT_EQ(SvGetPrintWidth(), 16);
}

}  // namespace
