// The name renderer over the bitmap font files: glyph places in the file, pixel colours, the
// 10-byte limit, blanks and clipping.
#include "gl/objects/objects_fixture.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace {
// Writes small font files in which chosen cells hold one byte value, draws text with
// Show_Str_On_Surface, and reads the target's pixels back. Filling a single cell makes a wrong
// file offset show up as missing columns, and a uniform value makes each expected colour a single
// number. The last test leaves fonts aside and checks the screen dump files byte by byte. The
// constants here are cell sizes and the offset where two-byte glyphs begin.
constexpr long kAscii32 = 512, kGbk32 = 1024, kBase32 = 0xC000;
// A cell has one byte per pixel: 48 x 48 = 2304, and 32 x 32 = 1024 above. The two-byte part
// follows 96 half-width cells: 96 x 512 = 0xC000 and 96 x 1152 = 0x1B000.
constexpr long kGbk48 = 2304, kBase48 = 0x1B000;

class NameText : public PageObjects {
protected:
    // A font file of the given size whose cells at the offsets hold every byte v (the rest 0).
    void font(int size, std::initializer_list<std::pair<long, long>> cells, unsigned char v) {
        // Room for four two-byte cells after the one-byte part is enough for 0x8140 and 0x8141.
        std::string bytes((size_t)(size == 32 ? kBase32 + 4 * kGbk32 : kBase48 + 4 * kGbk48), '\0');
        for (const auto& [offset, length] : cells) bytes.replace((size_t)offset, (size_t)length, (size_t)length, (char)v);
        root.write("/mnt/vod_tolm/font/fnt" + std::to_string(size) + "chs.txt", bytes);
    }
    // Columns of row y that are painted.
    static int painted(NEXUS_SurfaceHandle s, int y, int width) {
        int n = 0;
        for (int x = 0; x < width; x++) n += pixel_at(s, x, y) != 0;
        return n;
    }
    static void draw(const char* text, int size, NEXUS_SurfaceHandle target, int x = 0, int y = 0,
                     uint32_t word = 0xFFFFFFFF, uint32_t edge = 0xFF0000FF) {
        // The renderer takes a writable char pointer, so the literal is copied first.
        std::string copy(text);
        Show_Str_On_Surface((unsigned short)x, (unsigned short)y, word, edge, copy.data(), (char)size, target);
    }
};

TEST_F(NameText, GlyphsComeFromTheirPlaceInTheFile) {
    struct Case {
        const char* text;
        int size;
        // One-byte cells count from the blank, 0x20, so 'A' (0x41) is cell 33. Two-byte cells
        // count from 0x8140, and 0x8141 lies one cell further on.
        long offset, length;
        int width;  // painted columns
    } const cases[] = {
        {"A", 32, 33 * kAscii32, kAscii32, 16},
        {"\x81\x40", 32, kBase32, kGbk32, 32},
        {"\x81\x40", 48, kBase48, kGbk48, 48},
        {"\x81\x41", 32, kBase32 + kGbk32, kGbk32, 32},
    };
    for (const Case& c : cases) {
        font(c.size, {{c.offset, c.length}}, 64);
        NEXUS_SurfaceHandle target = surface(128, 64, 0);
        draw(c.text, c.size, target);
        // The glyph's last row is full and the row below is empty, so the height is exactly the
        // size.
        EXPECT_EQ(painted(target, c.size - 1, 128), c.width) << c.text << " " << c.size;
        EXPECT_EQ(painted(target, c.size, 128), 0);
    }
}

TEST_F(NameText, BodyBlendsWordOverEdgeAndOutlineTakesTheEdgeColour) {
    struct Case {
        // Values below 0x80 mix the two colours with a weight of 2v in 256: for 64, white gives
        // 255 x 128 / 256 = 0x7F. Values above 0x80 give the edge colour an alpha of 2 x (v -
        // 0x80): 0xC0 becomes 0x80 and 0xFF becomes 0xFE.
        unsigned char v;
        uint32_t word, edge, pixel;
    } const cases[] = {
        {64, 0xFFFFFFFF, 0xFF0000FF, 0xFF7F7FFD},
        {0xC0, 0xFFFFFFFF, 0xFF0000FF, 0x800000FF},
        {0xFF, 0xFFFFFF00, 0xFF000000, 0xFE000000},
        {127, 0xFFFFFF00, 0xFF000000, 0xFFFDFD00},
        {0x80, 0xFFFFFFFF, 0xFF0000FF, 0x11223344},  // left as it was
    };
    for (const Case& c : cases) {
        font(32, {{33 * kAscii32, kAscii32}}, c.v);
        // The odd background shows that painted pixels are replaced, not blended with what was
        // there; only 0x80 leaves it visible.
        NEXUS_SurfaceHandle target = surface(16, 32, 0x11223344);
        draw("A", 32, target, 0, 0, c.word, c.edge);
        EXPECT_EQ(pixel_at(target, 5, 5), c.pixel) << (int)c.v;
    }
}

TEST_F(NameText, AtMostTenBytesAndALoneLeadByteIsAHalfBlank) {
    font(32, {{33 * kAscii32, kAscii32}, {kBase32 + kGbk32, kGbk32}}, 64);  // 'A' and 0x8141
    NEXUS_SurfaceHandle target = surface(400, 32, 0);
    draw("AAAAAAAAAAA", 32, target);
    // Eleven letters are given and ten drawn: 10 x 16 = 160 columns.
    EXPECT_EQ(painted(target, 0, 400), 160);
    NEXUS_SurfaceHandle lead = surface(400, 32, 0);
    // The literal is split because "\x81A" would be read as one longer hex escape. Nine letters
    // paint 9 x 16 = 144; reading the 11th byte would add the filled cell of 0x8141.
    draw("AAAAAAAAA\x81" "A", 32, lead);  // the trail byte is the 11th: the lead stands alone
    EXPECT_EQ(painted(lead, 0, 400), 144);
    NEXUS_SurfaceHandle blank = surface(400, 32, 0);
    draw(" A", 32, blank);  // a blank moves the pen half the size
    EXPECT_EQ(pixel_at(blank, 15, 0), 0u);
    EXPECT_NE(pixel_at(blank, 16, 0), 0u);
}

TEST_F(NameText, GlyphsAreClippedToTheTarget) {
    font(48, {{kBase48, kGbk48}}, 64);
    NEXUS_SurfaceHandle target = surface(20, 20, 0);
    // Of the first glyph only columns and rows 10 to 19 fit; the second starts at x 58, wholly
    // outside.
    draw("\x81\x40\x81\x40", 48, target, 10, 10);
    EXPECT_EQ(painted(target, 19, 20), 10);
    EXPECT_EQ(painted(target, 9, 20), 0);
}

TEST_F(NameText, MissingFontIsLoggedAndDrawsNothing) {
    NEXUS_SurfaceHandle target = surface(64, 64, 0);
    testing::internal::CaptureStderr();
    draw("A", 32, target);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[/mnt/vod_tolm/font/fnt32chs.txt] open fail !!!"), std::string::npos);
    EXPECT_EQ(painted(target, 31, 64), 0);
}

TEST_F(NameText, ScreenDumpsAreNumberedPortablePixmaps) {
    // Writing a file here creates the directory the dumps go into.
    root.write("/mnt/nfs/BCM7231/.keep", "");
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(g_surface_VGA, &m);
    static_cast<uint32_t*>(m.buffer)[0] = 0xFF102030;
    // The last pixel of the last row; the pitch is in bytes, hence the division by 4.
    static_cast<uint32_t*>(m.buffer)[(size_t)719 * (m.pitch / 4) + 1279] = 0xFFA0B0C0;
    testing::internal::CaptureStdout();
    save_VGA_screen();
    save_VGA_screen();
    const std::string out = testing::internal::GetCapturedStdout();
    // A 16-byte header plus 1280 x 720 x 3 = 2764800 bytes of pixels.
    EXPECT_NE(out.find("write ok all = 2764816"), std::string::npos);
    // Numbered over the machine's life in two digits at least: two numbers that follow.
    std::set<int> numbers;
    for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/nfs/BCM7231"))) {
        int n = -1;
        if (sscanf(e.path().filename().c_str(), "VGA_%d.pnm", &n) == 1) numbers.insert(n);
    }
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(*numbers.rbegin(), *numbers.begin() + 1);
    for (int n : numbers) {
        char name[40];
        snprintf(name, sizeof name, "/mnt/nfs/BCM7231/VGA_%02d.pnm", n);
        const std::string pnm = root.read(name);
        ASSERT_EQ(pnm.size(), 16u + 1280u * 720u * 3u) << name;
        EXPECT_EQ(pnm.substr(0, 16), "P6\n1280 720\n255\n");
        // Three bytes per pixel, red first; the alpha 0xFF is dropped.
        EXPECT_EQ(pnm.substr(16, 3), "\x10\x20\x30");
        EXPECT_EQ(pnm.substr(pnm.size() - 3), "\xA0\xB0\xC0");
    }
}
}  // namespace
