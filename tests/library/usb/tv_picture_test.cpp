// The TV picture viewers: JPEGs made here with libjpeg at chosen sizes and samplings, BMPs
// written here, and where each lands on the TV or in the 3-D skin's advertisement frame.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <vector>

#include "library/usb/tv_jpeg.h"
#include "library/usb/tv_picture_fit.h"
#include "library/usb/usb_rig.h"
#include "platform/display/nexus_graphics2d.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"

namespace {
// S422 halves the chroma across, S420 across and down. Results depend on it: a large 4:2:0 picture
// is refused where the same size in 4:2:2 is shown.
enum Sampling { S444, S422, S420, GRAY };

// A JPEG of w x h, a grey ramp, with the sampling given, at a machine path.
void write_jpeg(const TestRoot& root, const std::string& path, int w, int h, Sampling s) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = s == GRAY ? 1 : 3;
    c.in_color_space = s == GRAY ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the colour space and component count set above, and they write the
    // sampling factors themselves, so the test's own factors must follow. A luma factor of 2
    // across against 1 for chroma makes 4:2:2; 2 both ways makes 4:2:0.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 50, TRUE);
    if (s != GRAY) {
        c.comp_info[0].h_samp_factor = s == S444 ? 1 : 2;
        c.comp_info[0].v_samp_factor = s == S420 ? 2 : 1;
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row((size_t)w * c.input_components);
    // Neighbouring bytes differ by at most 1 at the widths used here, so the three of a pixel make
    // a near grey. At 640 wide there are 1920 bytes, and byte 60 is 60 * 255 / 1920 = 7.
    for (int x = 0; x < w * c.input_components; x++) row[x] = (unsigned char)(x * 255 / (w * c.input_components));
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    root.write(path, std::string(reinterpret_cast<char*>(mem), size));
    jpeg_destroy_compress(&c);
    // libjpeg allocated this buffer for the memory destination and leaves freeing it to the
    // caller.
    free(mem);
}

// A BMP with the header fields given and rows of the right size for them (not for a bad one).
struct BmpShape {
    // The tables fill this by position, so the order of the fields matters. The sizes are signed
    // because a negative height is how a BMP says its rows run top-down.
    int32_t w, h;
    uint16_t bits = 24;
    uint32_t compression = 0;
    int32_t offset = 54;
    long cut = 0;  // bytes taken off the end (the size field follows)
};
std::string bmp_bytes(const BmpShape& b) {
    // Rows are padded to whole 4-byte words: 101 pixels of 24 bits are 303 bytes, stored as 304,
    // the length the "101 wide" case looks for in the log.
    const long row = ((long)std::abs(b.w) * b.bits + 31) / 32 * 4;
    const long rows = std::min<long>(std::abs(b.h), 4000);
    // Never under 54 bytes, so the header fields written below stay inside the string however much
    // cut takes off.
    std::string f((size_t)std::max<long>(54, 54 + row * rows - b.cut), '\0');
    auto put = [&](int at, uint32_t v, int n) { for (int i = 0; i < n; i++) f[at + i] = (char)(v >> (8 * i)); };
    f[0] = 'B';
    f[1] = 'M';
    put(2, (uint32_t)f.size(), 4);
    put(10, (uint32_t)b.offset, 4);
    put(14, 40, 4);
    put(18, (uint32_t)b.w, 4);
    put(22, (uint32_t)b.h, 4);
    put(26, 1, 2);
    put(28, b.bits, 2);
    put(30, b.compression, 4);
    for (size_t i = 54; i < f.size(); i++) f[i] = (char)0x80;
    return f;
}

class TvPicture : public UsbRig {
public:
    void SetUp() override {
        UsbRig::SetUp();
        // Mode 2 and background 1 send pictures to the TV surface; the 3-D skin's test changes
        // both.
        g_USB_Mode = 2;
        g_SetupData.VGA_BG = 1;
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        g_SetupData.VGA_BG = 1;
        UsbRig::TearDown();
    }
    // The rectangle the picture was blitted to on out, and the picture's size (the source).
    static bool picture_blit(NEXUS_SurfaceHandle out, NEXUS_Rect* to, NEXUS_Rect* from) {
        // Takes the first blit onto out, passing over those that copy the TV surface itself. With
        // none found, to and from are left as they were.
        for (const auto& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == out && r.source != g_surface_TV) {
                *to = r.output_rect;
                *from = r.source_rect;
                return true;
            }
        return false;
    }
    int show(int (*viewer)(char*), const std::string& path) {
        // Starts a fresh record for this picture. The loops depend on it: a refused picture must
        // find no blit, though the case before it made one.
        plat_graphics2d_record(true);
        std::string p = path;
        return viewer(p.data());
    }
};

TEST_F(TvPicture, JpegsAreReducedByTheDecoderAndPlacedByWholeSteps) {
    // The decoder's reductions show in from: 4000 wide at 1/8 gives 500, 1920 at 1/4 gives 480,
    // 1024 at 1/2 gives 512. Spare lines are split above and below, so a picture 404 lines high
    // starts at (480 - 404) / 2 = 38. The 1001 wide one is decoded at full size, its width rounded
    // up to an even 1002.
    const struct {
        int w, h;
        Sampling s;
        int result;
        NEXUS_Rect from, to;
    } cases[] = {
        {4000, 3000, S422, 1, {0, 0, 500, 375}, {0, 0, 719, 480}},
        {4000, 3000, S420, 0, {}, {}},
        {1920, 1080, S444, 1, {0, 0, 480, 270}, {0, 38, 719, 404}},
        {1920, 1080, S422, 1, {0, 0, 480, 270}, {0, 38, 719, 404}},
        {1920, 1080, S420, 0, {}, {}},
        {1024, 768, GRAY, 1, {0, 0, 512, 384}, {0, 0, 719, 480}},
        {1001, 600, S420, 1, {0, 0, 1002, 600}, {0, 24, 720, 431}},  // fitted directly: no finer scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " sampling " + std::to_string(c.s));
        write_jpeg(root, "/mnt/net3/p.jpg", c.w, c.h, c.s);
        EXPECT_EQ(show(TVShow_JPEG, "/mnt/net3/p.jpg"), c.result);
        NEXUS_Rect to{}, from{};
        EXPECT_EQ(picture_blit(g_surface_TV, &to, &from), c.result == 1);
        if (c.result == 0) continue;
        EXPECT_EQ(std::vector<int>({from.width, from.height}), std::vector<int>({c.from.width, c.from.height}));
        EXPECT_EQ(std::vector<int>({to.x, to.y, to.width, to.height}),
                  std::vector<int>({c.to.x, c.to.y, c.to.width, c.to.height}));
        if (c.to.y > 0) { EXPECT_EQ(osd(360, c.to.y - 1), 0xFF000000u); }  // black around the picture
    }
}

TEST_F(TvPicture, AYCbCrPictureShowsItsColoursThroughTheBlitter) {
    write_jpeg(root, "/mnt/net3/p.jpg", 640, 480, S422);
    ASSERT_EQ(show(TVShow_JPEG, "/mnt/net3/p.jpg"), 1);
    // The ramp: dark grey on the left, light on the right, a grey (r = g = b give or take).
    const uint32_t left = osd(20, 240), right = osd(700, 240);
    for (uint32_t p : {left, right}) {
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        EXPECT_LE(std::abs(r - g) + std::abs(g - b), 12) << std::hex << p;
    }
    // The ramp is near 20 * 255 / 720 = 7 on the left and 700 * 255 / 720 = 247 on the right; the
    // limits leave room for compression and scaling.
    EXPECT_LT(left & 0xFF, 60u);
    EXPECT_GT(right & 0xFF, 190u);
}

TEST_F(TvPicture, WhatIsNoJpegFailsThroughTheErrorExitWithTheFileClosed) {
    root.write("/mnt/net3/x.jpg", "this is not a picture");
    // Reading the directory opens a descriptor of its own, in both counts alike, so a difference
    // means the error path left the file open.
    const int before = (int)std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    CaptureFd err(2);
    EXPECT_EQ(show(TVShow_JPEG, "/mnt/net3/x.jpg"), 0);
    EXPECT_NE(err.finish().find("signaled an error ! file :/mnt/net3/x.jpg"), std::string::npos);
    EXPECT_EQ((int)std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}), before);
    EXPECT_EQ(show(TVShow_JPEG, "/mnt/net3/missing.jpg"), 0);
}

TEST_F(TvPicture, BmpsAreReducedWhileReadAndRefusedWhenTheirHeadersLie) {
    // 1600 x 1200 is read at every third pixel and row, 1600 / 3 = 533 and 1200 / 3 = 400. An
    // empty to skips the placement check. In the last two cases the pixels would lie past the end:
    // 9270 bytes less 100, and an offset of 1048576.
    const struct {
        const char* what;
        BmpShape shape;
        int result;
        NEXUS_Rect from, to;
    } cases[] = {
        {"640x480 24 bits", {640, 480}, 1, {0, 0, 640, 480}, {0, 0, 719, 480}},
        {"32 bits", {640, 480, 32}, 1, {0, 0, 640, 480}, {0, 0, 719, 480}},
        {"1600x1200 in steps of 3", {1600, 1200}, 1, {0, 0, 533, 400}, {0, 0, 719, 480}},
        {"101 wide", {101, 50}, 1, {0, 0, 101, 50}, {}},
        {"16 bits", {640, 480, 16}, 0, {}, {}},
        {"width 0", {0, 480}, 0, {}, {}},
        {"top-down rows", {640, -480}, 0, {}, {}},
        {"too wide", {70000, 1}, 0, {}, {}},
        {"compressed", {64, 48, 24, 1}, 0, {}, {}},
        {"rows past the end", {64, 48, 24, 0, 54, 100}, 0, {}, {}},
        {"offset past the end", {64, 48, 24, 0, 1 << 20}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        file("/mnt/net3/p.bmp", bmp_bytes(c.shape));
        CaptureFd out(1);
        EXPECT_EQ(show(TVShow_BMP, "/mnt/net3/p.bmp"), c.result);
        const std::string log = out.finish();
        NEXUS_Rect to{}, from{};
        EXPECT_EQ(picture_blit(g_surface_TV, &to, &from), c.result == 1);
        if (c.shape.bits == 16) { EXPECT_NE(log.find("bits err = 16"), std::string::npos); }
        if (std::string(c.what) == "101 wide") { EXPECT_NE(log.find("len = 304,"), std::string::npos) << log; }
        if (c.result == 0 || c.to.width == 0) continue;
        EXPECT_EQ(std::vector<int>({from.width, from.height}), std::vector<int>({c.from.width, c.from.height}));
        EXPECT_EQ(std::vector<int>({to.x, to.y, to.width, to.height}),
                  std::vector<int>({c.to.x, c.to.y, c.to.width, c.to.height}));
    }
}

TEST_F(TvPicture, OnThe3dSkinOutsideTheModeTheFrameTakesThePicture) {
    g_USB_Mode = 0;
    g_SetupData.VGA_BG = 2;
    // Pictures are centred in a 960 x 540 frame at (130, 75). 800 x 450 fits as it is, 1920 is
    // halved to 960, and 1600 x 1600 goes down to a quarter, as half would need 800 lines where
    // the frame has 540.
    const struct {
        int w, h;
        NEXUS_Rect to;
    } cases[] = {
        {800, 450, {210, 120, 800, 450}},
        {1920, 1080, {130, 75, 960, 540}},
        {1600, 1600, {410, 145, 400, 400}},
        {1000, 600, {130, 75, 959, 540}},  // 4:2:0, not reduced: stepped into the frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        write_jpeg(root, "/mnt/net3/p.jpg", c.w, c.h, c.w == 1000 ? S420 : S444);
        EXPECT_EQ(show(TVShow_JPEG, "/mnt/net3/p.jpg"), 1);
        NEXUS_Rect to{}, from{};
        ASSERT_TRUE(picture_blit(g_surface_tbuf, &to, &from));
        EXPECT_EQ(std::vector<int>({to.x, to.y, to.width, to.height}),
                  std::vector<int>({c.to.x, c.to.y, c.to.width, c.to.height}));
    }
}
}  // namespace
