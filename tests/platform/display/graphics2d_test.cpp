/*
 * Checks the 2D engine's fills and blits pixel by pixel against values worked out by hand or by a
 * plain reference formula. A test fills small surfaces with known words, hands them to the engine
 * through a settings structure that starts from the defaults, and reads the output's memory back.
 * The cases cover colour and alpha operations, clipping, scaling, overlapping and in-place work,
 * the vector code, and surfaces with red and blue exchanged. Switches for failing allocations,
 * busy polls and the vector level act on the whole platform and not on one engine, so a test that
 * changes them sets them back or uses them up.
 */
#include <gtest/gtest.h>
#include <vector>

#include "platform/display/nexus_display.h"

namespace {
// A small surface (ARGB unless said) filled from a list of pixel words (row by row).
struct Surface {
    // Owned by this object and destroyed with it, so a surface has to outlive the blits that name
    // its handle.
    NEXUS_SurfaceHandle h = nullptr;
    int w, hgt;
    // The list may be shorter than the surface, and the remaining pixels then stay zero. It must
    // not be longer than width * height, as the copy runs over the whole list. The words are
    // stored as given, so for another pixel format the caller supplies them in that format's
    // order.
    Surface(int width, int height, std::vector<uint32_t> pixels = {},
            NEXUS_PixelFormat format = NEXUS_PixelFormat_eA8_R8_G8_B8)
        : w(width), hgt(height) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.pixelFormat = format;
        cs.width = (uint16_t)width;
        cs.height = (uint16_t)height;
        h = NEXUS_Surface_Create(&cs);
        for (size_t i = 0; i < pixels.size(); i++) mem()[i] = pixels[i];
    }
    ~Surface() { NEXUS_Surface_Destroy(h); }
    // Asks for the address on each call, so a read after a blit looks at the surface's memory
    // itself.
    uint32_t* mem() const {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(h, &m);
        return static_cast<uint32_t*>(m.buffer);
    }
    // Uses the width as the row length, which is right because the pitch is four bytes times the
    // width.
    uint32_t at(int x, int y) const { return mem()[y * w + x]; }
    std::vector<uint32_t> all() const { return std::vector<uint32_t>(mem(), mem() + w * hgt); }
};

// The destructor closes the engine on every way out of a test, also when an ASSERT returns early.
// It is declared before the surfaces, so they are destroyed first.
struct Engine {
    NEXUS_Graphics2DHandle g = NEXUS_Graphics2D_Open(0, nullptr);
    ~Engine() { NEXUS_Graphics2D_Close(g); }
};

// The origin is signed and the size unsigned, so a rectangle can start left of or above its
// surface but cannot have a negative size.
NEXUS_Rect R(int x, int y, int w, int h) { return NEXUS_Rect{(int16_t)x, (int16_t)y, (uint16_t)w, (uint16_t)h}; }

constexpr uint32_t S = 0x80FF4020;  // alpha 128, red 255, green 64, blue 32
constexpr uint32_t D = 0xC0102030;  // alpha 192, red 16, green 32, blue 48
}  // namespace

// The numbers follow from 7 * 4 = 28 bytes a row, 28 * 3 = 84 bytes in all and 21 words.
TEST(Surfaces, AreZeroFilledArgbWithPitchFourTimesWidthAndCreationCanFail) {
    Surface s(7, 3);
    ASSERT_NE(s.h, nullptr);
    NEXUS_SurfaceMemory m;
    ASSERT_EQ(NEXUS_Surface_GetMemory(s.h, &m), NEXUS_SUCCESS);
    EXPECT_EQ(m.pitch, 28u);
    EXPECT_EQ(m.bufferSize, 84u);
    EXPECT_EQ(s.all(), std::vector<uint32_t>(21, 0u));

    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    // One cause of failure at a time: no width, an unknown format, then the two failure switches.
    // Each setting is made valid again before the next is tried, so a null result has a single
    // reason, and the last creation shows that nothing stays behind.
    cs.width = 0;
    cs.height = 4;
    EXPECT_EQ(NEXUS_Surface_Create(&cs), nullptr);
    cs.width = 4;
    cs.pixelFormat = NEXUS_PixelFormat_eUnknown;
    EXPECT_EQ(NEXUS_Surface_Create(&cs), nullptr);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
    plat_surface_set_fail(true);
    EXPECT_EQ(NEXUS_Surface_Create(&cs), nullptr);
    plat_surface_set_fail(false);
    plat_memory_set_fail(true);
    EXPECT_EQ(NEXUS_Surface_Create(&cs), nullptr);
    plat_memory_set_fail(false);
    NEXUS_SurfaceHandle ok = NEXUS_Surface_Create(&cs);
    EXPECT_NE(ok, nullptr);
    NEXUS_Surface_Destroy(ok);
}

// Each blend operation against pixels worked out by hand from the formulas of the header.
TEST(Graphics2D, BlitOperationsGiveTheHandComputedPixels) {
    struct Case {
        const char* name;
        NEXUS_BlitColorOp color;
        NEXUS_BlitAlphaOp alpha;
        // When false, the blit gets no second input at all, which is different from one filled
        // with zeros in a surface.
        bool with_dest;
        uint32_t constant;
        // Read as alpha, red, green, blue: 0xE0883028 is 224, 136, 48, 40, the results of the
        // first sum in the table. For the constant alpha 76, 40, 44 become 4C, 28, 2C.
        uint32_t expected;
    } cases[] = {
        // 255*128+16*127 = 34672 -> 136; 64*128+32*127 = 12256 -> 48; 32*128+48*127 = 10192 -> 40
        // alpha 128 + 192*127/255 (95.6 -> 96) = 224
        {"source over, alpha combined", NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine, true, 0,
         0xE0883028},
        {"source over, dest alpha kept", NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest, true, 0,
         0xC0883028},
        {"plain copy", NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource, true, 0, S},
        {"source colour, dest alpha", NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopyDest, true, 0,
         0xC0FF4020},
        // no second input: D is the constant 0, so the colour is darkened by its own alpha
        {"source alpha without dest", NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopySource, false, 0,
         0x80802010},
        {"combine without dest", NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine, false, 0,
         0x80802010},
        // constant alpha 64: 255*64+16*191 = 19376 -> 76; 4096+6112 -> 40; 2048+9168 -> 44
        {"constant alpha", NEXUS_BlitColorOp_eUseConstantAlpha, NEXUS_BlitAlphaOp_eCopyConstant, true, 0x40000000,
         0x404C282C},
        // the cross-fade's op: colour kept, alpha 0x80 - 0x30; a constant above the source gives 0
        {"alpha less a constant", NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eSubtractConstant, true,
         0x30000000, 0x50FF4020},
        {"alpha less a larger constant", NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eSubtractConstant, false,
         0x90000000, 0x00FF4020},
        {"source over, alpha less a constant", NEXUS_BlitColorOp_eUseSourceAlpha,
         NEXUS_BlitAlphaOp_eSubtractConstant, true, 0x30000000, 0x50883028},
    };
    Engine e;
    for (const Case& c : cases) {
        // The output starts with a value that no case expects, so a blit that reports success
        // without writing is caught. All three surfaces are made anew for each case.
        Surface src(1, 1, {S}), dst(1, 1, {D}), out(1, 1, {0x12345678});
        NEXUS_Graphics2DBlitSettings bs;
        NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
        bs.source.surface = src.h;
        if (c.with_dest) bs.dest.surface = dst.h;
        bs.output.surface = out.h;
        bs.colorOp = c.color;
        bs.alphaOp = c.alpha;
        bs.constantColor = c.constant;
        ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS) << c.name;
        EXPECT_EQ(out.at(0, 0), c.expected) << c.name << std::hex << " got 0x" << out.at(0, 0);
    }
}

// Colour and alpha have separate operations, and ignoring one keeps that part of the old pixel.
// With alpha ignored, 0x00AABBCC over 0xC0102030 keeps C0 and gives 0xC0AABBCC.
TEST(Graphics2D, FillsCopyBlendOrWriteOnlyTheAlpha) {
    struct Case {
        const char* name;
        NEXUS_FillOp color, alpha;
        uint32_t fill, expected;
    } cases[] = {
        {"copy", NEXUS_FillOp_eCopy, NEXUS_FillOp_eCopy, 0x11223344, 0x11223344},
        {"alpha only: a hole through the picture", NEXUS_FillOp_eIgnore, NEXUS_FillOp_eCopy, 0, 0x00102030},
        {"colour only", NEXUS_FillOp_eCopy, NEXUS_FillOp_eIgnore, 0x00AABBCC, 0xC0AABBCC},
        // 255*128+16*127 -> 136; 32*127 -> 16; 48*127 -> 24; 128 + 96 = 224
        {"blend", NEXUS_FillOp_eBlend, NEXUS_FillOp_eBlend, 0x80FF0000, 0xE0881018},
    };
    Engine e;
    for (const Case& c : cases) {
        Surface s(2, 1, {D, D});
        NEXUS_Graphics2DFillSettings fs;
        NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
        fs.surface = s.h;
        // Covers the right pixel of two, so the left one shows whether the fill stays inside its
        // rectangle.
        fs.rect = R(1, 0, 1, 1);
        fs.color = c.fill;
        fs.colorOp = c.color;
        fs.alphaOp = c.alpha;
        ASSERT_EQ(NEXUS_Graphics2D_Fill(e.g, &fs), NEXUS_SUCCESS) << c.name;
        EXPECT_EQ(s.at(0, 0), D) << c.name;
        EXPECT_EQ(s.at(1, 0), c.expected) << c.name << std::hex << " got 0x" << s.at(1, 0);
    }
}

// Clipping one rectangle has to move the other by the same amount. An output starting at -1 loses
// its first column, so column 0 shows the source's second column, B over Dd. A source starting at
// -1 has nothing for output column 0, which stays untouched, and A lands in column 1.
TEST(Graphics2D, RectanglesAreClippedToTheirOwnSurfaces) {
    Engine e;
    const uint32_t A = 0xFF0000AA, B = 0xFF0000BB, C = 0xFF0000CC, Dd = 0xFF0000DD;
    struct Case {
        const char* name;
        NEXUS_Rect src, out;
        std::vector<uint32_t> expected;  // 4x2 output, 0 = untouched
    } cases[] = {
        {"output runs off the right and bottom", R(0, 0, 2, 2), R(3, 1, 2, 2), {0, 0, 0, 0, 0, 0, 0, A}},
        {"output starts left of the surface", R(0, 0, 2, 2), R(-1, 0, 2, 2), {B, 0, 0, 0, Dd, 0, 0, 0}},
        {"source starts left of its surface", R(-1, 0, 2, 1), R(0, 0, 2, 1), {0, A, 0, 0, 0, 0, 0, 0}},
        {"source runs off its bottom", R(1, 1, 1, 2), R(2, 0, 1, 2), {0, 0, Dd, 0, 0, 0, 0, 0}},
        {"zero size is the whole surface", R(0, 0, 0, 0), R(2, 0, 2, 2), {0, 0, A, B, 0, 0, C, Dd}},
    };
    for (const Case& c : cases) {
        // The output starts at zero and the four source colours are non-zero, so a 0 in the
        // expected list proves that the pixel was not written.
        Surface src(2, 2, {A, B, C, Dd}), out(4, 2);
        NEXUS_Graphics2DBlitSettings bs;
        NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
        // No operation is set here, so these blits depend on the default being a plain copy.
        bs.source = {src.h, c.src};
        bs.output = {out.h, c.out};
        ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS) << c.name;
        EXPECT_EQ(out.all(), c.expected) << c.name;
    }
    Surface s(4, 4);
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = s.h;
    // Covers columns -2 to 1 and rows -1 to 1, of which columns 0 and 1 of rows 0 and 1 are on the
    // surface.
    fs.rect = R(-2, -1, 4, 3);
    fs.color = A;
    NEXUS_Graphics2D_Fill(e.g, &fs);
    EXPECT_EQ(s.all(), (std::vector<uint32_t>{A, A, 0, 0, A, A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Output column x takes source column (2x + 1) * in / (2 * out), rounded down, which is the source
// pixel under the output pixel's centre. Rows follow the same rule. Colours are picked and not
// mixed, so the results hold the source's exact words.
TEST(Graphics2D, ScaledBlitsSamplePixelCentres) {
    Engine e;
    const uint32_t A = 0xFF0000AA, B = 0xFF0000BB, C = 0xFF0000CC, Dd = 0xFF0000DD;
    Surface src(4, 2, {A, B, C, Dd, Dd, C, B, A});
    {
        // 2x2 of the source grown to 4x4: each source pixel covers 2x2
        Surface out(4, 4);
        NEXUS_Graphics2DBlitSettings bs;
        NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
        // For 2 pixels grown to 4 the columns taken are 1*2/8, 3*2/8, 5*2/8 and 7*2/8, which is 0,
        // 0, 1, 1.
        bs.source = {src.h, R(0, 0, 2, 2)};
        bs.output = {out.h, R(0, 0, 4, 4)};
        NEXUS_Graphics2D_Blit(e.g, &bs);
        EXPECT_EQ(out.all(), (std::vector<uint32_t>{A, A, B, B, A, A, B, B, Dd, Dd, C, C, Dd, Dd, C, C}));
    }
    {
        // 4 columns shrunk to 2 take columns (1*4)/4 = 1 and (3*4)/4 = 3
        Surface out(2, 1);
        NEXUS_Graphics2DBlitSettings bs;
        NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
        bs.source = {src.h, R(0, 0, 4, 1)};
        bs.output = {out.h, R(0, 0, 2, 1)};
        NEXUS_Graphics2D_Blit(e.g, &bs);
        EXPECT_EQ(out.all(), (std::vector<uint32_t>{B, Dd}));
    }
    {
        // 720 -> 1280 columns: output 1279 takes (2559*720)/2560 = 719, output 9 takes 5
        Surface wide_src(720, 1), wide_out(1280, 1);
        // Each source pixel carries its own column number, so an output pixel tells which column
        // it was taken from.
        for (int x = 0; x < 720; x++) wide_src.mem()[x] = 0xFF000000u | (uint32_t)x;
        NEXUS_Graphics2DBlitSettings bs;
        NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
        bs.source.surface = wide_src.h;
        bs.output.surface = wide_out.h;
        NEXUS_Graphics2D_Blit(e.g, &bs);
        EXPECT_EQ(wide_out.at(1279, 0), 0xFF000000u | 719u);
        EXPECT_EQ(wide_out.at(9, 0), 0xFF000000u | 5u);
        EXPECT_EQ(wide_out.at(0, 0), 0xFF000000u);
    }
}

// Source and output overlap by two pixels. A simple copy from left to right would read pixels it
// had just written and give 1, 1, 1, 1 in place of 1, 1, 2, 3.
TEST(Graphics2D, CopyWithinOneSurfaceReadsTheSourceAsItWas) {
    Engine e;
    Surface s(4, 1, {1, 2, 3, 4});
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source = {s.h, R(0, 0, 3, 1)};
    bs.output = {s.h, R(1, 0, 3, 1)};
    NEXUS_Graphics2D_Blit(e.g, &bs);
    EXPECT_EQ(s.all(), (std::vector<uint32_t>{1, 1, 2, 3}));

    // In-place blend: dest and output are the same rectangle.
    Surface pic(1, 1, {D}), over(1, 1, {S});
    // The rectangles of the copy above are still in bs, so they are replaced by zero sizes, which
    // mean the whole surface.
    bs.source = {over.h, R(0, 0, 0, 0)};
    bs.dest = {pic.h, R(0, 0, 0, 0)};
    bs.output = bs.dest;
    bs.colorOp = NEXUS_BlitColorOp_eUseSourceAlpha;
    bs.alphaOp = NEXUS_BlitAlphaOp_eCombine;
    NEXUS_Graphics2D_Blit(e.g, &bs);
    EXPECT_EQ(pic.at(0, 0), 0xE0883028u);
}

// In polling mode a checkpoint answers at once, busy or done, and the caller has to ask again. The
// simulated engine is told to be busy for two polls, so the third succeeds and the count is used
// up.
TEST(Graphics2D, PollingCheckpointReportsBusyUntilDoneAndBadCallsAreRefused) {
    Engine e;
    NEXUS_Graphics2DSettings st;
    NEXUS_Graphics2D_GetSettings(e.g, &st);
    st.pollingCheckpoint = true;
    NEXUS_Graphics2D_SetSettings(e.g, &st);
    plat_graphics2d_set_busy_polls(2);
    EXPECT_EQ(NEXUS_Graphics2D_Checkpoint(e.g, nullptr), NEXUS_GRAPHICS2D_BUSY);
    EXPECT_EQ(NEXUS_Graphics2D_Checkpoint(e.g, nullptr), NEXUS_GRAPHICS2D_BUSY);
    EXPECT_EQ(NEXUS_Graphics2D_Checkpoint(e.g, nullptr), NEXUS_SUCCESS);

    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    // The defaults name no surfaces, and a blit without them must return an error.
    EXPECT_NE(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS);  // no surfaces
    Surface s(1, 1);
    bs.source.surface = bs.output.surface = s.h;
    // Both surfaces are valid now, so the refusal can come from the operation alone.
    bs.colorOp = (NEXUS_BlitColorOp)7;
    EXPECT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_NOT_SUPPORTED);
}

// The vector code of the blends gives the pixels of the formulas, for every row length.
TEST(Graphics2D, WideBlendsMatchTheFormulasWithEveryVectorWidth) {
    // Divides by 255 and rounds to the nearest whole number. For 34672 it is (69344 + 255) / 510 =
    // 136, where a plain division would cut 135.97 to 135. The largest input is 255 * 255 = 65025,
    // far from overflowing 32 bits.
    auto div255 = [](uint32_t x) { return (2 * x + 255) / 510; };
    // The blend written out one channel at a time, as the reference for the vector code. The three
    // colour channels are always blended by the source's alpha; op chooses just the resulting
    // alpha.
    auto expected = [&](uint32_t s, uint32_t d, NEXUS_BlitAlphaOp op, uint32_t k) {
        uint32_t sa = s >> 24, da = d >> 24, out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
            out |= div255(sc * sa + dc * (255 - sa)) << shift;
        }
        // The last branch is the combined alpha. It cannot pass 255, since the second term is at
        // most 255 - sa, so the shift into the top byte loses nothing.
        uint32_t a = op == NEXUS_BlitAlphaOp_eCopySource  ? sa
                     : op == NEXUS_BlitAlphaOp_eCopyDest  ? da
                     : op == NEXUS_BlitAlphaOp_eCopyConstant ? k >> 24
                                                             : sa + div255(da * (255 - sa));
        return out | (a << 24);
    };
    Engine e;
    // 37 is four vectors of 8, one of 4 and a single pixel left over, so each of the loops a row
    // can be split into has work.
    const int n = 37;  // whole vectors of 8 and of 4, and a tail
    std::vector<uint32_t> sp(n), dp(n);
    for (int i = 0; i < n; i++) {
        // The products wrap around in 32 bits, which is defined for unsigned numbers. They give
        // varied pixels that are the same on every run.
        sp[i] = 0x9E3779B9u * (uint32_t)(i + 1);
        dp[i] = 0x85EBCA6Bu * (uint32_t)(i + 7);
    }
    // Pixels 0 and 1 put an opaque and a clear pixel side by side in one vector, where no shortcut
    // for a uniform vector may be taken.
    sp[0] |= 0xFF000000u;  // opaque
    sp[1] &= 0x00FFFFFFu;  // clear
    // Pixels 8 to 15 and 16 to 23 line up with vectors of 8 and of 4 counted from the row's start,
    // so a whole vector is of one kind.
    for (int i = 8; i < 16; i++) sp[i] &= 0x00FFFFFFu;   // a whole vector clear
    for (int i = 16; i < 24; i++) sp[i] |= 0xFF000000u;  // and one opaque
    for (int level = 2; level >= 0; level--) {
        // The level holds for the whole process, hence the return to 2 after the loop.
        plat_graphics2d_set_simd(level);
        for (NEXUS_BlitAlphaOp op : {NEXUS_BlitAlphaOp_eCopySource, NEXUS_BlitAlphaOp_eCopyDest,
                                     NEXUS_BlitAlphaOp_eCopyConstant, NEXUS_BlitAlphaOp_eCombine}) {
            // Made anew for each operation, because the blend writes over its second input and the
            // reference needs the original dp.
            Surface src(n, 1, sp), pic(n, 1, dp);
            NEXUS_Graphics2DBlitSettings bs;
            NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
            bs.source.surface = src.h;
            bs.dest.surface = bs.output.surface = pic.h;
            bs.colorOp = NEXUS_BlitColorOp_eUseSourceAlpha;
            bs.alphaOp = op;
            // Its alpha of 0x5A counts for the constant-alpha operation, and the other three must
            // ignore it.
            bs.constantColor = 0x5A000000;
            NEXUS_Graphics2D_Blit(e.g, &bs);
            for (int i = 0; i < n; i++)
                ASSERT_EQ(pic.at(i, 0), expected(sp[i], dp[i], op, bs.constantColor))
                    << "level " << level << " op " << op << " pixel " << i;
        }
    }
    plat_graphics2d_set_simd(2);
}

// A picture whose bytes are R, G, B, A in memory (ABGR words) meets ARGB surfaces through the
// engine: copies and blends convert the inputs to the output's order, fills store the colour in it.
TEST(Graphics2D, ABGRSurfacesAreConvertedByBlitsAndFills) {
    Engine e;
    constexpr NEXUS_PixelFormat kAbgr = NEXUS_PixelFormat_eA8_B8_G8_R8;
    Surface abgr(2, 1, {0xFF332211, 0x80302010}, kAbgr);  // bytes 11 22 33 FF: red 0x11, blue 0x33
    Surface argb(2, 1);
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source.surface = abgr.h;
    bs.output.surface = argb.h;
    ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS);
    EXPECT_EQ(argb.all(), (std::vector<uint32_t>{0xFF112233, 0x80102030}));
    // And back: an ARGB source written into the ABGR picture.
    Surface back(2, 1, {}, kAbgr);
    bs.source.surface = argb.h;
    bs.output.surface = back.h;
    ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS);
    EXPECT_EQ(back.all(), abgr.all());
    // A blend with the ABGR picture as the second input.
    Surface top(2, 1, {0x00000000, 0x00000000});
    // A fully clear source leaves the second input's colour as it is, and its alpha is kept too,
    // so the output has to be the converted ABGR picture.
    bs.source.surface = top.h;
    bs.dest.surface = abgr.h;
    bs.output.surface = argb.h;
    bs.colorOp = NEXUS_BlitColorOp_eUseSourceAlpha;
    bs.alphaOp = NEXUS_BlitAlphaOp_eCopyDest;
    ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS);
    EXPECT_EQ(argb.all(), (std::vector<uint32_t>{0xFF112233, 0x80102030}));
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = back.h;
    // The fill colour is given as ARGB whatever the surface's format, so the ABGR surface stores
    // 0xFFCCBBAA.
    fs.color = 0xFFAABBCC;
    ASSERT_EQ(NEXUS_Graphics2D_Fill(e.g, &fs), NEXUS_SUCCESS);
    EXPECT_EQ(back.at(0, 0), 0xFFCCBBAAu);
}

// A8_B8_G8_R8 surfaces hold bytes R, G, B, A; the engine works on them as on ARGB ones, as
// source, second input, output and fill target, also in place.
TEST(Graphics2D, RedGreenBlueAlphaSurfacesConvertOnEveryRoad) {
    // Exchanges red and blue and keeps alpha and green: S = 0x80FF4020 becomes 0x802040FF. Applied
    // twice it gives the first value, so it serves for both directions.
    auto swap = [](uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); };
    Engine e;
    // One vector of 8, one of 4 and one pixel left over.
    const int w = 13;  // vector widths and a tail
    const NEXUS_PixelFormat rgba = NEXUS_PixelFormat_eA8_B8_G8_R8;
    Surface gl(w, 1, std::vector<uint32_t>(w, swap(S)), rgba), gl_out(w, 1, {}, rgba);  // S as GL writes it
    Surface argb(w, 1, std::vector<uint32_t>(w, D)), out(w, 1), src(w, 1, std::vector<uint32_t>(w, S));
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    // Source in one order, second input and output in the other. The result must equal the blend
    // of S over D between ARGB surfaces, alpha 224 included.
    bs.source.surface = gl.h;
    bs.dest.surface = argb.h;
    bs.output.surface = out.h;
    bs.colorOp = NEXUS_BlitColorOp_eUseSourceAlpha;
    bs.alphaOp = NEXUS_BlitAlphaOp_eCombine;
    ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS);
    for (int i = 0; i < w; i++) EXPECT_EQ(out.at(i, 0), 0xE0883028u) << i;
    // ARGB copied into a GL surface, then blended there in place over itself.
    bs.source.surface = src.h;
    // The second input of the blend before is taken away, so the copy depends on its source alone.
    bs.dest.surface = nullptr;
    bs.output.surface = gl_out.h;
    bs.colorOp = NEXUS_BlitColorOp_eCopySource;
    bs.alphaOp = NEXUS_BlitAlphaOp_eCopySource;
    ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS);
    for (int i = 0; i < w; i++) EXPECT_EQ(gl_out.at(i, 0), swap(S)) << i;
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = gl_out.h;
    // Replaces the copied S by D, stored with red and blue exchanged, as the ground for the blend
    // that follows.
    fs.color = D;
    ASSERT_EQ(NEXUS_Graphics2D_Fill(e.g, &fs), NEXUS_SUCCESS);
    bs.source.surface = gl.h;
    // The output is still gl_out from the copy, so second input and output are the same surface.
    // Both inputs are in GL order here, and the expected word is the exchanged one, 0xE0283088.
    bs.dest.surface = gl_out.h;
    bs.colorOp = NEXUS_BlitColorOp_eUseSourceAlpha;
    bs.alphaOp = NEXUS_BlitAlphaOp_eCombine;
    ASSERT_EQ(NEXUS_Graphics2D_Blit(e.g, &bs), NEXUS_SUCCESS);
    for (int i = 0; i < w; i++) EXPECT_EQ(gl_out.at(i, 0), swap(0xE0883028u)) << i;
}
