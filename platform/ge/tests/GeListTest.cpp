// The walk of display lists: sub-lists by call/return and jump, base and offset addresses,
// stall addresses, signals, raw words mixed with library calls, and faults in a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;
using host::Rgba;
using namespace ge;

namespace {

class GeList : public GeFixture {
  protected:
    // Writes raw words at a guest address; returns the address after them.
    uint32_t write(uint32_t addr, std::initializer_list<uint32_t> words) {
        auto* p = static_cast<uint32_t*>(guest::toHost(addr));
        for (uint32_t w : words)
            *p++ = w;
        return addr + uint32_t(words.size() * 4);
    }
    // A sub-list that draws a sprite of `colour` at x..x+4 and returns.
    uint32_t spriteSubList(uint32_t addr, int x, uint32_t colour, uint8_t last = RET) {
        auto* v = alloc<Vtx2D>(2);
        v[0] = {colour, int16_t(x), 0, 0, 0};
        v[1] = {colour, int16_t(x + 4), 4, 0, 0};
        uint32_t va = guest::toGuest(v);
        return write(
            addr, {word(VTYPE, kVt2D), word(BASE, (va >> 8) & 0xff0000), word(VADDR, va & 0xffffff),
                   word(PRIM, (Sprites << 16) | 2), word(last, 0)});
    }
};

TEST_F(GeList, CallReturnAndJumpBetweenSubLists) {
    constexpr uint32_t a = 0x08B00000, b = 0x08B01000, c = 0x08B02000, d = 0x08B03000;
    spriteSubList(a, 0, rgba(255, 0, 0));
    // b calls a nested sub-list c before drawing its own sprite.
    write(b, {word(BASE, 0x080000), word(CALL, c & 0xffffff)});
    spriteSubList(b + 8, 4, rgba(0, 255, 0));
    spriteSubList(c, 8, rgba(0, 0, 255));
    // d is reached by a jump and ends the list.
    uint32_t end = spriteSubList(d, 12, rgba(9, 9, 9), NOP);
    write(end, {word(FINISH, 0), word(END, 0)});

    begin();
    clear(0);
    sceGuCallList(guest::toHost(a));
    sceGuCallList(guest::toHost(b));
    sceGuSendCommandi(BASE, 0x080000);
    sceGuSendCommandi(JUMP, int(d & 0xffffff));
    sceGuFinish();
    EXPECT_EQ(host::geExecuteList(kListAddr), host::GeRunResult::Finished);
    EXPECT_EQ(pixel(1, 1), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(pixel(5, 1), (Rgba{0, 255, 0, 0}));
    EXPECT_EQ(pixel(9, 1), (Rgba{0, 0, 255, 0}));
    EXPECT_EQ(pixel(13, 1), (Rgba{9, 9, 9, 0}));
}

TEST_F(GeList, OffsetAddressAndOriginAreAddedToTargets) {
    // The sub-list clears the offset for its own vertex address; the return restores it.
    constexpr uint32_t sub = 0x08B00100;
    spriteSubList(write(sub, {word(OFFSETADDR, 0)}), 0, rgba(255, 0, 0));
    // ORIGIN makes the offset the address of the ORIGIN word itself.
    constexpr uint32_t sub2 = 0x08B00200;
    write(sub2, {word(ORIGIN, 0), word(JUMP, 0x10)});  // to sub2 + 0x10
    spriteSubList(write(sub2 + 0x10, {word(OFFSETADDR, 0)}), 4, rgba(0, 255, 0));
    begin();
    clear(0);
    sceGuSendCommandi(OFFSETADDR, int(0x08B00000 >> 8));
    sceGuSendCommandi(BASE, 0);
    sceGuSendCommandi(CALL, 0x100);  // 0x100 + offset 0x08B00000
    sceGuSendCommandi(BASE, 0);      // the sub-list changed it
    sceGuSendCommandi(CALL, 0x200);
    sceGuSendCommandi(OFFSETADDR, 0);
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    EXPECT_EQ(pixel(1, 1), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(pixel(5, 1), (Rgba{0, 255, 0, 0}));
}

TEST_F(GeList, DeepCallsAreAllowedAndRunawayRecursionStopsTheList) {
    // Eight nested calls, each sub-list calling the next.
    constexpr uint32_t base = 0x08B00000;
    for (uint32_t i = 0; i < 8; ++i) {
        uint32_t at = base + i * 0x100;
        if (i < 7)
            write(at, {word(BASE, 0x080000), word(CALL, (at + 0x100) & 0xffffff), word(RET, 0)});
        else
            spriteSubList(at, 0, rgba(1, 2, 3));
    }
    begin();
    clear(0);
    sceGuCallList(guest::toHost(base));
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    EXPECT_EQ(pixel(1, 1), (Rgba{1, 2, 3, 0}));

    // A sub-list that calls itself.
    write(0x08B10000, {word(BASE, 0x080000), word(CALL, 0xB10000)});
    write(0x08B20000, {word(BASE, 0x080000), word(CALL, 0xB10000), word(FINISH, 0), word(END, 0)});
    EXPECT_EQ(host::geExecuteList(0x08B20000), host::GeRunResult::Error);
}

TEST_F(GeList, BadAddressesStopTheListWithoutDrawing) {
    // A jump outside guest memory.
    write(0x08B00000, {word(BASE, 0x7f0000), word(JUMP, 0)});
    EXPECT_EQ(host::geExecuteList(0x08B00000), host::GeRunResult::Error);
    // A vertex array outside guest memory.
    write(0x08B00100, {word(VTYPE, kVt2D), word(BASE, 0x7f0000), word(VADDR, 0),
                       word(PRIM, (Sprites << 16) | 2), word(FINISH, 0), word(END, 0)});
    EXPECT_EQ(host::geExecuteList(0x08B00100), host::GeRunResult::Error);
    // An index array whose indices reach past the end of memory.
    auto* idx = static_cast<uint16_t*>(guest::toHost(0x08B00400));
    idx[0] = 0;
    idx[1] = 0xffff;
    write(0x08B00200, {word(VTYPE, kVt2D | GU_INDEX_16BIT), word(BASE, 0x090000),
                       word(VADDR, 0xfffff0), word(BASE, 0x080000), word(IADDR, 0xB00400),
                       word(PRIM, (Sprites << 16) | 2), word(FINISH, 0), word(END, 0)});
    EXPECT_EQ(host::geExecuteList(0x08B00200), host::GeRunResult::Error);
    // A block transfer reaching past VRAM.
    write(0x08B00300, {word(TRANSFERSRC, 0), word(TRANSFERSRCW, 0x040000 | 512),
                       word(TRANSFERDST, 0), word(TRANSFERDSTW, 0x040000 | 512),
                       word(TRANSFERSRCPOS, 0), word(TRANSFERDSTPOS, 1000 << 10),
                       word(TRANSFERSIZE, (99 << 10) | 99), word(TRANSFERSTART, 1)});
    EXPECT_EQ(host::geExecuteList(0x08B00300), host::GeRunResult::Error);
    // A list that starts on a bad address.
    EXPECT_EQ(host::geExecuteList(0x7f000000), host::GeRunResult::Error);
}

TEST_F(GeList, StallStopsAtTheAddressAndSignalsAreSeen) {
    begin();
    clear(0);
    sceGuSignal(GU_BEHAVIOR_CONTINUE, 0x42);
    uint32_t* stallAt = sceGuGetListPointer();
    sprite2D(0, 0, 4, 4, rgba(255, 255, 255));
    sceGuFinishId(7);
    uint32_t stall = guest::toGuest(stallAt);
    EXPECT_EQ(host::geExecuteList(kListAddr, stall), host::GeRunResult::Stalled);
    EXPECT_EQ(host::geLastSignal(), 0x42);
    EXPECT_EQ(pixel(1, 1).r, 0);  // the sprite lies behind the stall
    EXPECT_EQ(host::geExecuteList(kListAddr), host::GeRunResult::Finished);
    EXPECT_EQ(host::geLastFinish(), 7);
    EXPECT_EQ(pixel(1, 1).r, 255);
}

TEST_F(GeList, ReservedMemoryIsJumpedOverAndRawWordsMix) {
    begin();
    clear(0);
    // Vertices inside the list, reached through the library's reservation.
    auto* v = static_cast<Vtx2D*>(sceGuGetMemory(int(sizeof(Vtx2D) * 2)));
    auto* v2 = sceGuGetMemory(5);
    EXPECT_EQ(static_cast<uint8_t*>(v2) - reinterpret_cast<uint8_t*>(v), 24 + 8);
    v[0] = {rgba(3, 4, 5), 0, 0, 0, 0};
    v[1] = {rgba(3, 4, 5), 4, 4, 0, 0};
    // Raw words through the write pointer.
    uint32_t* p = sceGuGetListPointer();
    uint32_t va = guest::toGuest(v);
    *p++ = word(VTYPE, kVt2D);
    *p++ = word(BASE, (va >> 8) & 0xff0000);
    *p++ = word(VADDR, va & 0xffffff);
    *p++ = word(PRIM, (Sprites << 16) | 2);
    sceGuSetListPointer(p);
    EXPECT_EQ(sceGuCheckList(), int((p - static_cast<uint32_t*>(guest::toHost(kListAddr))) * 4));
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    EXPECT_EQ(pixel(1, 1), (Rgba{3, 4, 5, 0}));
}

TEST_F(GeList, FullListDropsWordsInsteadOfOverrunning) {
    auto* guard = static_cast<uint32_t*>(guest::toHost(kListAddr + 64));
    *guard = 0xdeadbeef;
    sceGuStart(GU_SEND, guest::toHost(kListAddr), 64);
    for (int i = 0; i < 40; ++i)
        sceGuSendCommandi(NOP, i);
    EXPECT_EQ(sceGuCheckList(), 64);
    EXPECT_EQ(*guard, 0xdeadbeefu);
    EXPECT_EQ(sceGuGetMemory(16), nullptr);
}

TEST_F(GeList, MatrixWordsFillTheListToItsEndThenDrop) {
    // A projection matrix takes 17 words, a 4x3 matrix 13: with room they are written whole;
    // with less room, the words that fit are written and the rest dropped.
    ScePspFMatrix4 m{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    auto data = [](uint8_t cmd, float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return (uint32_t(cmd) << 24) | (bits >> 8);
    };
    for (int room : {40, 26, 16}) {
        auto* list = static_cast<uint32_t*>(guest::toHost(kListAddr));
        std::fill(list, list + 48, 0xdeadbeefu);
        sceGuStart(GU_SEND, list, room * 4);
        for (int i = 0; i < 10; ++i)
            sceGuSendCommandi(NOP, i);
        sceGuSetMatrix(GU_PROJECTION, &m);
        sceGuSetMatrix(GU_VIEW, &m);
        std::vector<uint32_t> expect;
        expect.push_back(uint32_t(PROJNUM) << 24);
        for (int i = 0; i < 16; ++i)
            expect.push_back(data(PROJDATA, float(i + 1)));
        expect.push_back(uint32_t(VIEWNUM) << 24);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row)
                expect.push_back(data(VIEWDATA, float(col * 4 + row + 1)));
        const int written = std::min(room - 10, 30);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(list[10 + i], i < written ? expect[size_t(i)] : 0xdeadbeefu)
                << "room " << room << " word " << i;
        EXPECT_EQ(sceGuCheckList(), (10 + written) * 4);
        sceGuFinish();
    }
}

TEST_F(GeList, RegistersAndMatricesAreReadBack) {
    begin();
    sceGuSendCommandi(TEXFUNC, 0x10103);
    ScePspFMatrix4 m{{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}};
    sceGuSetMatrix(GU_VIEW, &m);
    sceGuBoneMatrix(3, &m);
    run();
    EXPECT_EQ(sceGeGetCmd(TEXFUNC), word(TEXFUNC, 0x10103));
    float out[12];
    ASSERT_EQ(sceGeGetMtx(9, out), 0);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[5], 6.0f);
    EXPECT_EQ(out[11], 12.0f);
    ASSERT_EQ(sceGeGetMtx(3, out), 0);
    EXPECT_EQ(out[9], 10.0f);
    PspGeContext saved;
    sceGeSaveContext(&saved);
    host::resetGe();
    EXPECT_NE(sceGeGetCmd(TEXFUNC), word(TEXFUNC, 0x10103));
    sceGeRestoreContext(&saved);
    EXPECT_EQ(sceGeGetCmd(TEXFUNC), word(TEXFUNC, 0x10103));
    sceGeGetMtx(9, out);
    EXPECT_EQ(out[4], 5.0f);
}

// A register the draw setup reads (the scissor), changed between draws whose other registers
// are the same, by a list command, set back to what the draw before had, or by a restored
// context: the next draw uses it.
TEST_F(GeList, DrawsSeeSetupRegistersChangedBetweenThem) {
    const uint32_t red = rgba(255, 0, 0, 0), green = rgba(0, 255, 0, 0), blue = rgba(0, 0, 255, 0);
    begin();
    clear(0);
    sprite2D(0, 0, 8, 1, red);
    sceGuScissor(0, 0, 4, 272);
    sprite2D(0, 1, 8, 2, green);
    sceGuScissor(0, 0, 480, 272);
    sprite2D(0, 2, 8, 3, blue);
    ASSERT_EQ(run(), host::GeRunResult::Finished);
    // The narrow scissor saved, a full-width draw, then the context restored before a list
    // that only draws.
    begin();
    sceGuScissor(0, 0, 4, 272);
    ASSERT_EQ(run(), host::GeRunResult::Finished);
    PspGeContext narrow;
    ASSERT_EQ(sceGeSaveContext(&narrow), 0);
    begin();
    sprite2D(0, 3, 8, 4, red);
    ASSERT_EQ(run(), host::GeRunResult::Finished);
    ASSERT_EQ(sceGeRestoreContext(&narrow), 0);
    sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x100000);
    sprite2D(0, 4, 8, 5, green);
    ASSERT_EQ(run(), host::GeRunResult::Finished);
    const host::Rgba none = host::decodePixel(host::PixelFormat::P8888, 0);
    auto px = [](uint32_t c) { return host::decodePixel(host::PixelFormat::P8888, c); };
    const host::Rgba want[5][2] = {{px(red), px(red)},
                                   {px(green), none},
                                   {px(blue), px(blue)},
                                   {px(red), px(red)},
                                   {px(green), none}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            EXPECT_EQ(pixel(x, y), want[y][x < 4 ? 0 : 1]);
        }
}

// Matrix words in a list land one after another from the index their count command set, words
// past a matrix's end are dropped, counts past the end are clamped to it, and the data command's
// register holds the last word.
TEST_F(GeList, MatrixWordsLoadFromTheirCountAndStopAtTheEnd) {
    auto f = [](uint8_t cmd, float v) { return word(cmd, std::bit_cast<uint32_t>(v) >> 8); };
    std::vector<uint32_t> words = {word(WORLDNUM, 2)};
    for (int i = 1; i <= 12; ++i)
        words.push_back(f(WORLDDATA, float(i)));
    words.insert(words.end(), {word(VIEWNUM, 0), f(VIEWDATA, 20), f(VIEWDATA, 21), f(VIEWDATA, 22),
                               word(PROJNUM, 14), f(PROJDATA, 30), f(PROJDATA, 31), f(PROJDATA, 32),
                               word(TGENNUM, 40), f(TGENDATA, 50), word(BONENUM, 94),
                               f(BONEDATA, 60), f(BONEDATA, 61), f(BONEDATA, 62), word(WORLDNUM, 0),
                               f(WORLDDATA, 70), f(VIEWDATA, 23), f(WORLDDATA, 71), word(END, 0)});
    auto* p = static_cast<uint32_t*>(guest::toHost(kListAddr));
    std::copy(words.begin(), words.end(), p);
    host::geExecuteList(kListAddr);

    float world[12], view[12], proj[16], tgen[12], bone[12];
    ASSERT_EQ(sceGeGetMtx(8, world), 0);
    ASSERT_EQ(sceGeGetMtx(9, view), 0);
    ASSERT_EQ(sceGeGetMtx(10, proj), 0);
    ASSERT_EQ(sceGeGetMtx(11, tgen), 0);
    ASSERT_EQ(sceGeGetMtx(7, bone), 0);
    const float wantWorld[12] = {70, 71, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const float wantView[12] = {20, 21, 22, 23, 1, 0, 0, 0, 1, 0, 0, 0};
    const float wantTgen[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const float wantBone[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 60, 61};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(world[i], wantWorld[i]) << i;
        EXPECT_EQ(view[i], wantView[i]) << i;
        EXPECT_EQ(tgen[i], wantTgen[i]) << i;
        EXPECT_EQ(bone[i], wantBone[i]) << i;
    }
    EXPECT_EQ(proj[0], 1.0f);
    EXPECT_EQ(proj[13], 0.0f);
    EXPECT_EQ(proj[14], 30.0f);
    EXPECT_EQ(proj[15], 31.0f);
    EXPECT_EQ(sceGeGetCmd(WORLDDATA), f(WORLDDATA, 71));
    EXPECT_EQ(sceGeGetCmd(PROJDATA), f(PROJDATA, 32));
    EXPECT_EQ(sceGeGetCmd(BONEDATA), f(BONEDATA, 62));
}

// Runs of register words stop where a word-by-word walk stops: at the stall address, at the
// work limit (one a word) and at the end of main memory.
TEST_F(GeList, RegisterWordsStopAtTheStallTheWorkLimitAndTheEndOfMemory) {
    write(kListAddr, {word(FOG1, 1), word(FOG1, 2), word(FOG1, 3), word(FOG1, 4), word(FINISH, 0),
                      word(END, 0)});
    EXPECT_EQ(host::geExecuteList(kListAddr, kListAddr + 12), host::GeRunResult::Stalled);
    EXPECT_EQ(sceGeGetCmd(FOG1), word(FOG1, 3));
    // A stall address between words is never met.
    EXPECT_EQ(host::geExecuteList(kListAddr, kListAddr + 6), host::GeRunResult::Finished);
    EXPECT_EQ(sceGeGetCmd(FOG1), word(FOG1, 4));

    // Six words and a jump back, run for eleven words: the third word is the last run.
    write(kListAddr,
          {word(FOG1, 1), word(FOG1, 2), word(FOG1, 3), word(FOG1, 4), word(FOG1, 5), word(FOG1, 6),
           word(BASE, (kListAddr >> 8) & 0xff0000), word(JUMP, kListAddr & 0xffffff)});
    host::geSetWorkLimit(11);
    EXPECT_EQ(host::geExecuteList(kListAddr), host::GeRunResult::Error);
    EXPECT_EQ(sceGeGetCmd(FOG1), word(FOG1, 3));
    host::geSetWorkLimit(0);

    // Two words before the end of main memory.
    constexpr uint32_t kLast = 0x0A000000 - 8;
    write(kLast, {word(FOG1, 7), word(FOG1, 8)});
    EXPECT_EQ(host::geExecuteList(kLast), host::GeRunResult::Error);
    EXPECT_EQ(sceGeGetCmd(FOG1), word(FOG1, 8));
}

// Draws taking turns among more register states than the GE keeps setups for, with CLUTs loaded
// between them (one register state with two CLUTs) and a texture the GE overwrites in the list:
// the bytes of the same commands with each draw in a list of its own.
TEST_F(GeList, DrawsTakingTurnsBetweenSetupsDrawAsInListsOfTheirOwn) {
    constexpr uint32_t kTex = 0x08C00000, kPal = 0x08C10000;
    auto* texels = static_cast<uint32_t*>(guest::toHost(kTex));
    auto* index = static_cast<uint8_t*>(guest::toHost(kTex + 0x2000));
    auto* pal = static_cast<uint32_t*>(guest::toHost(kPal));
    auto fill = [&] {
        for (int i = 0; i < 7 * 64; ++i)
            texels[i] = 0xff000000u | uint32_t(i) * 0x9e3779u;
        for (int i = 0; i < 64; ++i)
            index[i] = uint8_t(i * 7);
        for (int i = 0; i < 512; ++i)
            pal[i] = 0xff000000u | uint32_t(i) * 0x3c6ef3u;
    };
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    constexpr int kVt = GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D;
    // State k: textures 0-5 of 8 x 8 texels, blended or written; 6 and 7 the indexed texture
    // with either CLUT; 8 the registers of 6 with the CLUT of 7 still loaded.
    auto state = [&](int k) {
        sceGuScissor(0, 0, 480, 272);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        if (k & 1)
            sceGuEnable(GU_BLEND);
        else
            sceGuDisable(GU_BLEND);
        sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        if (k < 6) {
            sceGuTexMode(GU_PSM_8888, 0, 0, 0);
            sceGuTexImage(0, 8, 8, 8, texels + 64 * k);
            return;
        }
        sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
        if (k < 8)
            sceGuClutLoad(256 * 4 / 32, pal + 256 * (k - 6));
        else
            sceGuSendCommandi(CLUTADDR, int(kPal & 0xffffff));  // 6's address, 7's CLUT
        sceGuTexMode(GU_PSM_T8, 0, 0, 0);
        sceGuTexImage(0, 8, 8, 8, index);
    };
    auto draw = [&](int i) {
        const float x = float(i % 20) * 24, y = float(i / 20) * 24;
        auto* v = alloc<V>(4);
        v[0] = {0, 0, 0xffffffffu, x, y, 0};
        v[1] = {8, 0, 0xc0ffffffu, x + 20, y, 0};
        v[2] = {0, 8, 0x80ffffffu, x, y + 20, 0};
        v[3] = {8, 8, 0xffffffffu, x + 20, y + 20, 0};
        if (i % 3 == 0)
            sceGuDrawArray(GU_SPRITES, kVt, 2, nullptr, v + 1);
        else
            sceGuDrawArray(GU_TRIANGLE_STRIP, kVt, 4, nullptr, v);
    };
    auto render = [&](bool ownLists) {
        SetUp();
        fill();
        Lcg g{11};
        begin();
        clear(0xff102030u);
        for (int i = 0; i < 160; ++i) {
            if (ownLists && i > 0) {
                ASSERT_EQ(run(), host::GeRunResult::Finished);
                sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x100000);
            }
            state(g.range(0, 8));
            draw(i);
            // Texture 2 overwritten by the GE with texture 3's texels.
            if (i == 80)
                sceGuCopyImage(GU_PSM_8888, 0, 0, 8, 8, 8, texels + 3 * 64, 0, 0, 8,
                               texels + 2 * 64);
        }
        ASSERT_EQ(run(), host::GeRunResult::Finished);
    };
    std::vector<host::Rgba> own, one;
    render(true);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 480; ++x)
            own.push_back(pixel(x, y));
    render(false);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 480; ++x)
            one.push_back(pixel(x, y));
    EXPECT_TRUE(own == one);
}

}  // namespace
