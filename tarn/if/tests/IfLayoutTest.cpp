/*
 * Checks how a binary layout becomes a tree of interface parts. A test describes the parts as text
 * or as a Layout; parseLayout and layoutFile turn that into bytes, and BuildFromLayout turns the
 * bytes into parts through a factory, with the sprite and texture tables at hand. The tests then
 * look the parts up by id and read back what the records set. The fixture holds one product and
 * the two tables, so anything a test puts into a table must be there before it builds. Refused
 * data must leave the tree as it was.
 */
#include <cstring>

#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tools/tarnfixtures/LayoutBuilder.h"

using namespace iftest;
using namespace tarnfix;

namespace {

// Holds the product that is built into and tables with two slots. Only sprite slot 0 is filled,
// with scenes 0 and 1; the texture slots stay null until a test sets one.
class IfLayoutTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        product_ = new RecordingProduct(top_, nullptr, 32);
        // AddScene and AddMotion return the index of what they added, so these checks pin the
        // scene numbers that the layouts below use in scene=.
        ASSERT_EQ(sprite_.AddScene(1), 0);
        ASSERT_EQ(sprite_.AddScene(1), 1);
        ASSERT_EQ(sprite_.AddMotion(0, 0, 10), 0);
        ASSERT_EQ(sprite_.AddMotion(1, 0, 10), 0);
        sprites_[0] = &sprite_;
    }
    // A parse error is only an expectation here, so the build still runs and its result is
    // returned for the caller to judge.
    int buildText(const std::string& text, IfPartsFactory* factory = nullptr) {
        std::string error;
        Layout layout = parseLayout(text, &error);
        EXPECT_EQ(error, "");
        return buildBytes(layoutFile(layout), factory);
    }
    // The default factory lives just for this call. The last argument is the length of both
    // tables, which makes 0 and 1 the usable sprite indices.
    int buildBytes(const Bytes& bytes, IfPartsFactory* factory = nullptr) {
        IfPartsFactory basic;
        return product_->BuildFromLayout(factory ? factory : &basic, bytes.data(),
                                         uint32_t(bytes.size()), sprites_, textures_, 2);
    }
    RecordingProduct* product_ = nullptr;
    SvSprite sprite_;
    SvSprite* sprites_[2] = {nullptr, nullptr};
    SvObject* textures_[2] = {nullptr, nullptr};
    // Outlives the parts, which go with the product in TearDown.
    SvObject texture_{SvObject::Unmanaged{}};
};

TEST_F(IfLayoutTest, RootRecordSetsPositionFlagsAndSceneButNotStateMotion) {
    IfParts* root = product_->GetRoot();
    // Set before the build, with a value other than the record's 9, so that a record overwriting
    // the state motions would show.
    root->SetStateMotion(1, 3);
    ASSERT_EQ(buildText("main 0\n"
                        "part kind=2 id=0 x=5 y=6 z=7 flags=0x2000 scene=1 state=9,9,9,9,9,9,9\n"),
              1);
    EXPECT_FLOAT_EQ(root->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(root->GetPosition().z, 7.0f);
    EXPECT_TRUE(root->HasFlag(0x2000 | kIfDirty | kIfHidden));
    EXPECT_EQ(root->GetStateMotion(1), 3);  // kept
    EXPECT_EQ(root->GetStateMotion(0), 0);
    EXPECT_EQ(product_->GetMain(), root);
}

// Part 1 names part 2 as its parent although part 2 stands later in the table, so parents can be
// resolved only once the parts exist. Parent -1 means the product's root, while -5 ends up under
// the server's root.
TEST_F(IfLayoutTest, PartsAttachInTheSecondPass) {
    ASSERT_EQ(buildText("main 2\n"
                        "part kind=3 id=1 parent=2 locator=0x44 x=1 y=2 a=30 b=40 "
                        "colour=0x11223344 state=0,4,0,0,0,0,0\n"
                        "part kind=3 id=2 parent=-1 sprite=0 scene=1\n"
                        "part kind=8 id=3 parent=-5\n"
                        "part kind=9 id=4 parent=-1\n"),
              1);
    IfParts* child = product_->GetParts(1);
    IfParts* parent = product_->GetParts(2);
    IfParts* loose = product_->GetParts(3);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(loose, nullptr);
    // A kind that makes no part does not fail the build, which still returned 1.
    EXPECT_EQ(product_->GetParts(4), nullptr);  // kind 9 makes nothing
    EXPECT_EQ(child->GetParent(), parent);      // its parent came later in the table
    EXPECT_EQ(child->GetLocatorKey(), 0x44);
    EXPECT_EQ(parent->GetParent(), product_->GetRoot());
    EXPECT_EQ(loose->GetParent(), server_->GetServerRoot());
    EXPECT_EQ(product_->GetMain(), parent);
    EXPECT_FLOAT_EQ(child->GetWidth(), 30.0f);
    EXPECT_FLOAT_EQ(child->GetHeight(), 40.0f);
    EXPECT_EQ(child->GetColour(), 0x11223344u);  // read back in the game's byte order
    EXPECT_EQ(child->GetStateMotion(1), 4);
    EXPECT_EQ(parent->GetAnimation(), 1);
    EXPECT_EQ(child->GetAnimation(), -1);  // no sprite
}

TEST_F(IfLayoutTest, ChildCodesRunInBlocksOf26) {
    ASSERT_EQ(buildText("main -1\n"
                        "part kind=6 id=1 children=30 first=100 b=12\n"
                        "part kind=4 id=2 children=3 first=7 scene=1 a=9\n"),
              1);
    auto* list = dynamic_cast<IfPartsRowList*>(product_->GetParts(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRowCount(), 30);
    EXPECT_EQ(list->GetRowStep(), 12);
    struct Case {
        int32_t row, code;
    };
    // The code is first + 256 for each full block of 26 rows + the place within the block. Row 25
    // is the last of the first block: 100 + 25 = 125. Row 26 opens the second: 100 + 256 + 0 =
    // 356, and row 29 gives 100 + 256 + 3 = 359.
    const Case cases[] = {{0, 100}, {25, 125}, {26, 356}, {29, 359}};
    for (const Case& c : cases)
        EXPECT_EQ(list->GetRowKey(c.row), c.code) << c.row;
    auto* number = dynamic_cast<IfPartsNumber*>(product_->GetParts(2));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetDigitCount(), 3);
    // This 9 is a child code, first 7 + digit 2. The width of 9 checked below comes from a=9
    // instead.
    EXPECT_EQ(number->GetDigitEntry(2), 9);
    // The record names none of these five values, so they are what a number part has when the
    // layout says nothing.
    const int32_t format[5] = {5, 0, 99999, 6, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(number->GetFormat(i), format[i]) << i;
    EXPECT_FLOAT_EQ(number->GetWidth(), 9.0f);
}

TEST_F(IfLayoutTest, TextsAndScrollLists) {
    ASSERT_EQ(buildText("main -1\n"
                        "part kind=5 id=1 text=\"A line\"\n"
                        "part kind=5 id=2 textid=55\n"
                        "part kind=14 id=3 children=4 first=1 b=20 barscene=1 thumb=2 track1=5 "
                        "track2=6 flags=0x2000\n"
                        "part kind=8 id=4 parent=3\n"),
              1);
    auto* text = dynamic_cast<IfPartsTextBase*>(product_->GetParts(1));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "A line");
    auto* byId = dynamic_cast<IfPartsTextBase*>(product_->GetParts(2));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->GetTextId(), 55u);
    EXPECT_EQ(byId->GetText(), nullptr);  // no text pack loaded
    auto* scroll = dynamic_cast<IfPartsScrollList*>(product_->GetParts(3));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->GetList(), nullptr);
    ASSERT_NE(scroll->GetScrollBar(), nullptr);
    // The row height is the record's b. Four rows of 20 also give the bar its length of 80 below,
    // and the last row key is first 1 + 3 = 4.
    EXPECT_EQ(scroll->GetRowHeight(), 20);
    EXPECT_EQ(scroll->GetList()->GetRowCount(), 4);
    EXPECT_EQ(scroll->GetList()->GetRowKey(3), 4);
    // The flags of the scroll list's record reach the inner list as well.
    EXPECT_TRUE(scroll->GetList()->HasFlag(0x2000));
    IfPartsScrollBar* bar = scroll->GetScrollBar();
    EXPECT_EQ(bar->GetVisible(), 4);
    EXPECT_EQ(bar->GetTotal(), 8);
    EXPECT_EQ(bar->GetThumbScene(), 2);
    EXPECT_EQ(bar->GetTrackNode(1), 6);
    EXPECT_EQ(bar->GetLength(), 80);
    EXPECT_FLOAT_EQ(bar->GetPosition().x, 190.0f);
    EXPECT_EQ(bar->GetStep(0), 5);
    // A child of the scroll list goes into its list.
    EXPECT_EQ(product_->GetParts(4)->GetParent(), scroll->GetList());
}

// A model's sprite textures are texture objects, not surfaces: every part kind keeps the
// object it is given, in its copies and in the inner parts it builds.
TEST_F(IfLayoutTest, PartsKeepATextureObjectInCopiesAndInnerParts) {
    // Copies the four characters without a terminating zero.
    std::memcpy(texture_.tag, "HTEX", 4);
    // The table must be filled before the build. In the records below sprite=0 picks slot 0 of
    // both tables, so the part gets this texture along with the sprite.
    textures_[0] = &texture_;
    ASSERT_EQ(buildText("main -1\n"
                        "part kind=3 id=1 sprite=0\n"
                        "part kind=4 id=2 sprite=0\n"
                        "part kind=6 id=3 sprite=0\n"
                        "part kind=8 id=4 sprite=0\n"
                        "part kind=14 id=5 sprite=0 children=2 b=20\n"),
              1);
    for (int16_t id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        IfParts* p = product_->GetParts(id);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->GetSprite(), nullptr);
        EXPECT_EQ(p->GetSprite()->texture, &texture_);
        // The copy is not part of the layout, so the test deletes it itself.
        IfParts* copy = p->CreateSameKind(40);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->GetSprite(), nullptr);
        EXPECT_EQ(copy->GetSprite()->texture, &texture_);
        delete copy;
    }
    auto* scroll = dynamic_cast<IfPartsScrollList*>(product_->GetParts(5));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->GetList(), nullptr);
    ASSERT_NE(scroll->GetScrollBar(), nullptr);
    EXPECT_EQ(scroll->GetList()->GetSprite()->texture, &texture_);
    EXPECT_EQ(scroll->GetScrollBar()->GetSprite()->texture, &texture_);
    // The kinds that draw a surface's own picture see none in a texture object.
    EXPECT_EQ(IfTextureSurfaceOf(&texture_), nullptr);
    EXPECT_EQ(IfTextureSurfaceOf(nullptr), nullptr);
}

// An unknown parent id is not an error for the build: it returns 1, logs both ids and hangs the
// part under the server's root.
TEST_F(IfLayoutTest, MissingParentIsLogged) {
    std::string log =
        capture([&] { EXPECT_EQ(buildText("main -1\npart kind=8 id=1 parent=9\n"), 1); });
    EXPECT_EQ(count(log, "PartsId:1, ParentId:9"), 1);
    EXPECT_EQ(product_->GetParts(1)->GetParent(), server_->GetServerRoot());
}

// Refusal is all or nothing: the build returns 0, logs once and attaches no part. That is why the
// cases can share one product, and why the full layout at the end can still be built into it.
TEST_F(IfLayoutTest, LayoutsOutsideTheTablesAreRefused) {
    // Starts from a layout with one plain part of kind 8 and applies a single change, so the
    // change is the sole reason for a refusal.
    auto with = [](const std::function<void(Layout&)>& change) {
        Layout l;
        l.mainId = 0;
        LayoutPart p;
        p.kind = 8;
        p.id = 1;
        l.parts.push_back(p);
        change(l);
        return layoutFile(l);
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes many = with([](Layout& l) { l.parts.resize(257, l.parts[0]); });
    Bytes cut = with([](Layout&) {});
    // Four bytes less leave the last record incomplete.
    cut.resize(cut.size() - 4);
    const Case cases[] = {
        {"id 255", with([](Layout& l) { l.parts[0].id = 255; })},
        {"id -1", with([](Layout& l) { l.parts[0].id = -1; })},
        {"257 records", many},
        {"negative count", with([](Layout& l) { l.countOverride = 0x7FFFFFFF; })},
        {"records past the end", cut},
        {"sprite index 2", with([](Layout& l) { l.parts[0].sprite = 2; })},
        {"sprite index -2", with([](Layout& l) { l.parts[0].sprite = -2; })},
        {"child count", with([](Layout& l) { l.parts[0].children = 257; })},
        {"text offset", with([](Layout& l) {
             l.parts[0].kind = 5;
             l.parts[0].rawTextOffset = 0;  // no string area at all
         })},
        {"text without end", Bytes()},
        {"header only", Bytes{1, 0, 0}},
    };
    Bytes open = with([](Layout& l) {
        l.parts[0].kind = 5;
        l.parts[0].text = "abc";
    });
    // The string area comes last in the file, so the final byte is the zero that ends "abc".
    open.pop_back();  // the terminator
    for (const Case& c : cases) {
        // This case has empty bytes in the table and gets its data from open. It is found by its
        // name, so the two spellings must stay the same.
        const Bytes& b = std::string(c.what) == "text without end" ? open : c.bytes;
        std::string log = capture([&] { EXPECT_EQ(buildBytes(b), 0) << c.what; });
        EXPECT_EQ(count(log, "Interface-Create: layout refused"), 1) << c.what;
        EXPECT_EQ(product_->GetRoot()->GetChildren().GetCount(), 0) << c.what;
        EXPECT_EQ(server_->GetServerRoot()->GetChildren().GetCount(), 1) << c.what;  // the root
    }
    // Exactly 256 records and id 254 fit.
    Bytes full = with([](Layout& l) {
        // Copies of the first part fill the table, so 255 records share id 1; repeated ids are no
        // reason to refuse.
        l.parts.resize(256, l.parts[0]);
        l.parts[255].id = 254;
    });
    EXPECT_EQ(buildBytes(full), 1);
}

TEST_F(IfLayoutTest, TextFormMatchesTheDescribedRecords) {
    Layout l;
    l.mainId = 3;
    LayoutPart p;
    p.kind = 5;
    p.id = 3;
    p.parent = -1;
    p.x = -4;
    p.colour = 0xAABBCCDDu;
    p.stateMotion[6] = 2;
    p.text = "hi there";
    l.parts.push_back(p);
    std::string error;
    const Layout parsed = parseLayout(
        "# one text part\n"
        "main 3\n"
        "part kind=5 id=3 parent=-1 x=-4 colour=0xAABBCCDD state=0,0,0,0,0,0,2 text=\"hi there\"\n",
        &error);
    EXPECT_EQ(error, "");
    const Bytes bytes = layoutFile(l);
    EXPECT_EQ(layoutFile(parsed), bytes);
    // An 8 byte header, one record of 112 bytes, and the text's 8 characters with their
    // terminating zero.
    ASSERT_EQ(bytes.size(), 8u + 112u + 9u);
    // The header is the record count followed by the main part's id.
    EXPECT_EQ(getU32(bytes, 0), 1u);
    EXPECT_EQ(getU32(bytes, 4), 3u);
    EXPECT_EQ(getU32(bytes, 8 + 48), 0xDDCCBBAAu);  // colour bytes reversed
    // The last of the seven state motions. The text offset follows it and fills the record up to
    // its 112 bytes.
    EXPECT_EQ(getU32(bytes, 8 + 104), 2u);
    EXPECT_EQ(getU32(bytes, 8 + 108), 0u);  // the first text of the string area
    // 120 is 8 + 112, where the string area begins; comparing 9 bytes takes in the terminating
    // zero.
    EXPECT_EQ(std::memcmp(bytes.data() + 120, "hi there", 9), 0);
    // A misspelt key must be reported by name, not skipped, or a typing error in a test's layout
    // would go unnoticed.
    parseLayout("part kind=5 colur=1\n", &error);
    EXPECT_NE(error.find("unknown key colur"), std::string::npos);
}

}  // namespace
