/*
 * Checks how text parts keep a string, lay it out and pass it on for drawing: font text through a
 * VokTextBox, print text through the debug printer, a text box with its scroll bar, and talk text
 * through a hook table. The text box tests replace the control's two hooks with ones that log a
 * letter each, so the number and order of calls can be compared as a string. Talk text follows a
 * fixed path: a change of text, a transform pass that settles it, and then the draw. The hook
 * table and text source are shared settings, taken out again after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tarn/if/IfManager.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfPartsTextBox.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfGraphicsTestSupport.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/vok/VokTextBox.h"

using namespace iftest;

namespace {

class IfTextPartsTest : public IfTest {};

// Reads the first row up to the first missing or empty cell, since the row may be wider than its
// text. Each code is narrowed to a char, so this suits single-byte text.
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
    // The alpha byte alone decides whether there is an edge: white with alpha 0 has none, while
    // black with alpha 1 has one.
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
        // The first case skips the setter, so it checks the colour a new part starts with.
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
    // A size in pixels is kept as a scale of 16, so 20 becomes 1.25. The clone below is checked
    // for that same scale.
    t.SetFontSize(20);
    EXPECT_FLOAT_EQ(t.GetTextObject()->size, 20.0f);
    t.SetTextColour(0xFF00FF00u);
    t.SetText("Stop");
    EXPECT_EQ(lineOf(t.GetTextObject()), "Stop");
    // Clone adds its argument to the id, 1 + 5 = 6. The unique_ptr owns the copy, and the cast
    // pointer after it is just a view of it.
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
    // The print count runs on, so the test compares it with its value beforehand. The two
    // characters of "HP" raise it by 2.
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
    // Each byte is halved once by the part's own scales: 0x80 to 0x40, 0xFF to 0x7F, 0x40 to 0x20
    // and 0x20 to 0x10. Had the vector and alpha passed to Draw counted too, alpha would be 0x20
    // and the colours about half as large again.
    EXPECT_EQ(SvGetPrintColor(), 0x407F2010u);
    EXPECT_EQ(SvGetPrintWidth(), 16);
}

}  // namespace

namespace {

// A text box control that records its two hooks.
class RecordingTextBox : public IfPartsTextBoxBase {
  public:
    using IfPartsTextBoxBase::IfPartsTextBoxBase;
    // One string for both hooks, so their order shows as well as their number: "TL" is a text
    // change followed by a layout.
    std::string calls;
    std::vector<int32_t> laidOutAt;

  protected:
    // Does not call the base, so these tests see when a layout is asked for and at which line, not
    // its result.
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
        // A failed ASSERT in the base set-up returns from that function only; without this check
        // the product would be built on a missing parent.
        if (HasFatalFailure())
            return;
        product_ = new RecordingProduct(top_, nullptr, 8);
    }
    RecordingProduct* product_ = nullptr;
};

// Makes the text part an IfPartsFontText, whose text object lets the test read back columns and
// lines.
struct FontTextFactory : IfPartsFactory {
    IfParts* CreateText(const IfPartsDesc& d) override {
        return new IfPartsFontText(d.id, d.owner, d.sprite, d.texture);
    }
};

TEST_F(IfTextBoxTest, TextBoxKeepsItsScrollLineWithTheBar) {
    FontTextFactory factory;
    // The box lives on the stack and names the product as its owner, so it is gone before TearDown
    // deletes the task tree.
    RecordingTextBox box(1, product_, nullptr, nullptr);
    ASSERT_EQ(box.CreateParts(&factory), 1);
    EXPECT_EQ(box.CreateParts(&factory), 0);  // once only
    IfPartsScrollBar* bar = box.GetScrollBar();
    auto* text = dynamic_cast<IfPartsFontText*>(box.GetTextPart());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bar->GetParentParts(), &box);
    EXPECT_EQ(text->GetParentParts(), &box);

    // The area's line count becomes both the visible and the total count of the bar, so at first
    // there is nothing to scroll.
    box.SetTextArea(30, 4);
    EXPECT_EQ(text->GetTextObject()->columns, 30);
    EXPECT_EQ(text->GetTextObject()->lines, 4);
    EXPECT_EQ(bar->GetVisible(), 4);
    EXPECT_EQ(bar->GetTotal(), 4);
    EXPECT_EQ(box.GetScrollLine(), 0);

    // The control knows 10 lines: the bar clamps the line.
    bar->SetTotal(10);
    // The last line that can be on top is total minus visible, 10 - 4 = 6. So 8 is cut to 6 and -3
    // is raised to 0.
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
    // The second, equal call causes no new layout, yet it still sends message 8 to the product.
    // That is why one L stands against a count raised by 2.
    bar->SetScrollPosition(3);
    bar->SetScrollPosition(3);
    EXPECT_EQ(box.calls, "L");
    EXPECT_EQ(box.laidOutAt.back(), 3);
    EXPECT_EQ(product_->count(8), before + 2);
}

TEST_F(IfTextBoxTest, TextBoxTextIsItsOwnCopy) {
    RecordingTextBox box(1, product_, nullptr, nullptr);
    // A writable array, changed after SetText: a box that kept the pointer would now answer
    // "xirst".
    char source[] = "first";
    box.SetText(source);
    source[0] = 'x';
    EXPECT_STREQ(box.GetText(), "first");
    EXPECT_EQ(box.calls, "TL");
    // Null removes the text, and GetText then answers null rather than an empty string.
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
    // The same id as before, and this time the text is fetched, so an id that found nothing must
    // not be skipped as already set. The source is removed right after, and the box still has its
    // text.
    box.SetTextId(7);
    IfSetTextSource(nullptr);
    EXPECT_STREQ(box.GetText(), "seven");
    EXPECT_EQ(box.calls, "TL");
}

}  // namespace

namespace {

// A vertex text that records what the part asks of it; its extent is 8 per character by 16.
struct FakeVertexText {
    // The four set-up arguments joined by spaces, with the floats cut to whole numbers, so one
    // comparison covers them all.
    std::string built;
    std::string text;
    uint32_t colour = 0;
    int batch = -1;
    SvMatrix matrix{};
    int draws = 0;
};
// Raised by the create hook and lowered by the delete hook; 0 at the end shows that the part
// released its text.
int g_liveVertexTexts = 0;
// The entries are, in order, create, delete, set up, set text, width, height, set colour and draw.
// The width follows the text's length, which lets the test work out the centring by hand.
const IfTalkTextHooks kFakeTextHooks = {
    []() -> void* {
        ++g_liveVertexTexts;
        return new FakeVertexText;
    },
    [](void* t) {
        --g_liveVertexTexts;
        delete static_cast<FakeVertexText*>(t);
    },
    [](void* t, int32_t font, float size, float x, float y) {
        static_cast<FakeVertexText*>(t)->built =
            std::to_string(font) + " " + std::to_string(int(size)) + " " + std::to_string(int(x)) +
            " " + std::to_string(int(y));
    },
    [](void* t, const char* s) { static_cast<FakeVertexText*>(t)->text = s ? s : "<null>"; },
    [](const void* t) { return 8.0f * float(static_cast<const FakeVertexText*>(t)->text.size()); },
    [](const void*) { return 16.0f; },
    [](void* t, uint32_t c) { static_cast<FakeVertexText*>(t)->colour = c; },
    [](void* t, int batch, const SvMatrix* m) {
        auto* f = static_cast<FakeVertexText*>(t);
        f->batch = batch;
        f->matrix = *m;
        ++f->draws;
    },
};

TEST_F(IfTextPartsTest, TalkTextShowsFromTheFrameAfterAChange) {
    IfPartsTalkText::SetHooks(nullptr);
    {
        // With no hooks there is no vertex text: set-up answers 0, and a new text does not put the
        // part into its changing state.
        IfPartsTalkText bare(1, nullptr, nullptr, nullptr);
        EXPECT_EQ(bare.SetupTalkText(0, 14, 0, 0), 0);
        bare.SetText("none");
        EXPECT_EQ(bare.GetState(), 0);
    }
    IfPartsTalkText::SetHooks(&kFakeTextHooks);
    IfParts top(0, nullptr, 13);
    auto* part = new IfPartsTalkText(1, nullptr, nullptr, nullptr);
    ASSERT_EQ(g_liveVertexTexts, 1);
    auto* text = static_cast<FakeVertexText*>(part->GetVertexText());
    EXPECT_EQ(part->SetupTalkText(2, 14, 3, 4), 1);
    EXPECT_EQ(text->built, "2 14 3 4");
    part->SetPosition(100, 60, 0);
    // Alpha 0 here would hide the text if it were used. Draw puts the passed alpha in its place,
    // so 0.5 gives 0x7F.
    part->SetColour(0x00405060u);
    part->Attach(&top, int32_t(0x34000000), 0);  // centred on its place
    part->SetText("Hello");
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(part->GetState(), 1);
    EXPECT_TRUE(part->HasFlag(kIfPlaying));
    part->Draw(nullptr, 1.0f);  // still changing: nothing
    EXPECT_EQ(text->draws, 0);

    IfTransformPass place({0, 0, 0, 1}, 0);
    // The pass both ends the changing state and applies the centring, so a text is not drawn at a
    // place worked out for the one before it.
    top.Accept(&place);
    EXPECT_EQ(part->GetState(), 0);
    // 40 x 16 centred on (100, 60).
    EXPECT_EQ(part->GetWorldPosition().x, 80.0f);
    EXPECT_EQ(part->GetWorldPosition().y, 52.0f);
    struct Case {
        int battle;
        float alpha;
        uint32_t colour;
    } const cases[] = {{0, 0.5f, 0x7F405060u}, {1, 1.0f, 0xFF405060u}};
    for (const Case& c : cases) {
        IfManager::SetSlgActive(c.battle);
        part->Draw(nullptr, c.alpha);
        EXPECT_EQ(text->colour, c.colour);
        EXPECT_EQ(text->batch, c.battle);
        EXPECT_EQ(text->matrix.m[3][0], 80.0f);
        EXPECT_EQ(text->matrix.m[3][1], 52.0f);
    }
    IfManager::SetSlgActive(0);
    // A shorter text moves the anchor by the change only.
    part->SetText("Hi");
    // "Hi" is 16 wide, so its left edge is 100 - 8 = 92. Seen as a change, that is 80 plus half of
    // the 24 lost. Centring again from the already moved position would give another number.
    top.Accept(&place);
    EXPECT_EQ(part->GetWorldPosition().x, 92.0f);
    // The top is a local that would delete its attached parts, so the part is detached before it
    // is deleted by hand.
    part->Detach();
    // A part made with the hooks keeps them for its end.
    IfPartsTalkText::SetHooks(nullptr);
    delete part;
    EXPECT_EQ(g_liveVertexTexts, 0);
}

}  // namespace
