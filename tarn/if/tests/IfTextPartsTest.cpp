#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfPartsTextBox.h"
#include "tarn/if/IfTextSource.h"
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

namespace {

// A text box control that records its two hooks.
class RecordingTextBox : public IfPartsTextBoxBase {
  public:
    using IfPartsTextBoxBase::IfPartsTextBoxBase;
    std::string calls;
    std::vector<int32_t> laidOutAt;

  protected:
    void LayoutText() override {
        calls += 'L';
        laidOutAt.push_back(GetScrollLine());
    }
    void OnTextChanged() override { calls += 'T'; }
};

class IfTextBoxTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        if (HasFatalFailure())
            return;
        product_ = new RecordingProduct(top_, nullptr, 8);
    }
    RecordingProduct* product_ = nullptr;
};

struct FontTextFactory : IfPartsFactory {
    IfParts* CreateText(const IfPartsDesc& d) override {
        return new IfPartsFontText(d.id, d.owner, d.sprite, d.texture);
    }
};

TEST_F(IfTextBoxTest, TextBoxKeepsItsScrollLineWithTheBar) {
    FontTextFactory factory;
    RecordingTextBox box(1, product_, nullptr, nullptr);
    ASSERT_EQ(box.CreateParts(&factory), 1);
    EXPECT_EQ(box.CreateParts(&factory), 0);  // once only
    IfPartsScrollBar* bar = box.GetScrollBar();
    auto* text = dynamic_cast<IfPartsFontText*>(box.GetTextPart());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bar->GetParentParts(), &box);
    EXPECT_EQ(text->GetParentParts(), &box);

    box.SetTextArea(30, 4);
    EXPECT_EQ(text->GetTextObject()->columns, 30);
    EXPECT_EQ(text->GetTextObject()->lines, 4);
    EXPECT_EQ(bar->GetVisible(), 4);
    EXPECT_EQ(bar->GetTotal(), 4);
    EXPECT_EQ(box.GetScrollLine(), 0);

    // The control knows 10 lines: the bar clamps the line.
    bar->SetTotal(10);
    const struct { int32_t asked, line; } cases[] = {{8, 6}, {-3, 0}, {2, 2}, {6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        box.calls.clear();
        box.SetScrollLine(c.asked);
        EXPECT_EQ(box.GetScrollLine(), c.line);
        EXPECT_EQ(bar->GetScrollPosition(), c.line);
        EXPECT_EQ(box.calls, "L");  // relaid out from -1 even for the same line
    }
    // A scrolled bar relays the text once per change and tells the owner.
    const int before = product_->count(8);
    box.calls.clear();
    bar->SetScrollPosition(3);
    bar->SetScrollPosition(3);
    EXPECT_EQ(box.calls, "L");
    EXPECT_EQ(box.laidOutAt.back(), 3);
    EXPECT_EQ(product_->count(8), before + 2);
}

TEST_F(IfTextBoxTest, TextBoxTextIsItsOwnCopy) {
    RecordingTextBox box(1, product_, nullptr, nullptr);
    char source[] = "first";
    box.SetText(source);
    source[0] = 'x';
    EXPECT_STREQ(box.GetText(), "first");
    EXPECT_EQ(box.calls, "TL");
    box.SetText(nullptr);
    EXPECT_EQ(box.GetText(), nullptr);
    // Without a bar the line is only kept.
    box.SetScrollLine(5);
    EXPECT_EQ(box.GetScrollLine(), 5);

    // A text id changes nothing without a text source, and takes its text with one.
    box.SetText("kept");
    box.calls.clear();
    box.SetTextId(7);
    EXPECT_STREQ(box.GetText(), "kept");
    EXPECT_EQ(box.calls, "");
    static const IfTextSource source7{
        nullptr, [](uint32_t id) -> const char* { return id == 7 ? "seven" : nullptr; }, nullptr};
    IfSetTextSource(&source7);
    box.SetTextId(7);
    IfSetTextSource(nullptr);
    EXPECT_STREQ(box.GetText(), "seven");
    EXPECT_EQ(box.calls, "TL");
}

}  // namespace
