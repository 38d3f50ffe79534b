// Picture files into surfaces: BMP rows and their checks, the picture decoder's JPEG and PNG,
// libjpeg's colour spaces and a corrupt file, and the raw screen dumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gl/pictures/picture_loader.h"
#include "platform/display/plat_png.h"
#include "support/test_root.h"
#include "tools/jpeg_encode.h"

namespace {
// The braces build the string from four chars, so zero bytes stay in it as data and do not end it:
// le32(54) is 36 00 00 00. Negative fields go through uint32_t, so -2 becomes FE FF FF FF.
std::string le32(uint32_t v) { return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)}; }
std::string le16(uint16_t v) { return std::string{(char)v, (char)(v >> 8)}; }

// Colour of pixel (x, y) of the upright picture: distinct in every channel.
uint32_t colour(int x, int y) { return 0xFF000000u | (uint32_t)(x * 40 + 1) << 16 | (uint32_t)(y * 50 + 2) << 8 | (x + y + 3); }

// A BMP of w x h at depth bits (rows bottom-up, 4-byte padded; 32-bit pixels carry alpha 0x80
// + x). size_delta changes bfSize, compression the compression field.
std::string bmp(int w, int h, int bits, int size_delta = 0, uint32_t compression = 0) {
    std::string rows;
    // The row length is rounded up to whole 32-bit words: three 24-bit pixels are 72 bits, so (72
    // + 31) / 32 * 4 gives 12 bytes for 9 bytes of colour.
    const size_t row = ((size_t)w * bits + 31) / 32 * 4;
    for (int r = 0; r < h; r++) {
        std::string line;
        const int y = h - 1 - r;
        for (int x = 0; x < w; x++) {
            uint32_t c = colour(x, y);
            line += std::string{(char)c, (char)(c >> 8), (char)(c >> 16)};
            if (bits == 32) line += (char)(0x80 + x);
            // Three colour bytes went in above, so an 8-bit pixel drops two again and keeps the
            // lowest. At 16 bits nothing is dropped here: the row is cut to its length below, so
            // only its size is that of a 16-bit picture, not its contents.
            if (bits == 8) line.resize(line.size() - 2);
        }
        line.resize(row, '\0');
        rows += line;
    }
    // 54 is the 14-byte file header plus the 40-byte info header. size_delta alters only the
    // stated size; the rows that follow keep their real length.
    const uint32_t size = 54 + (uint32_t)rows.size() + size_delta;
    // The rejection test patches these fields by byte offset: file size at 2, start of the rows at
    // 10, width at 18, height at 22. Changing the order or width of a field here breaks those
    // patches.
    std::string f = "BM" + le32(size) + le32(0) + le32(54) + le32(40) + le32((uint32_t)w) + le32((uint32_t)h) +
                    le16(1) + le16((uint16_t)bits) + le32(compression) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
    return f + rows;
}

// Only for surfaces with 32 bits per pixel. The pitch is in bytes and may exceed the width, so
// rows are stepped by pitch / 4 words and not by the picture's width.
uint32_t at(NEXUS_SurfaceHandle s, int x, int y) {
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(s, &m);
    return static_cast<const uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x];
}
void size_of(NEXUS_SurfaceHandle s, int* w, int* h, NEXUS_PixelFormat* f = nullptr) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(s, &cs);
    *w = cs.width;
    *h = cs.height;
    if (f) *f = cs.pixelFormat;
}

// A JPEG of w x h in the given colour space (quality 100).
std::string jpeg(int w, int h, J_COLOR_SPACE space) {
    const int components = space == JCS_GRAYSCALE ? 1 : 3;
    return jpeg_encode(w, h, components, 100, [&](int, unsigned char* row) { memset(row, 200, (size_t)w * components); },
                       space);
}

// Files are written and loaded under the device's own paths; root.host() gives the real path for
// code that writes directly. Loaders return a surface the test must destroy, or null on refusal.
class Pictures : public ::testing::Test {
protected:
    TestRoot root;
    // Each call overwrites the same file, so one picture is on disk at a time. Stderr is captured
    // on every load and handed out only when log is given.
    NEXUS_SurfaceHandle load_bmp(const std::string& bytes, std::string* log = nullptr) {
        root.write("/mnt/vod_tolm/p.bmp", bytes);
        char name[] = "/mnt/vod_tolm/p.bmp";
        testing::internal::CaptureStderr();
        NEXUS_SurfaceHandle s = bmp_to_surface(name);
        std::string l = testing::internal::GetCapturedStderr();
        if (log) *log = l;
        return s;
    }
};
}  // namespace

TEST_F(Pictures, Bmp24EveryWidthUprightOpaque) {
    // These widths cover every padding length: 1 and 5 pixels leave one byte, 2 leaves two, 3
    // leaves three and 8 leaves none. They also fall below, beside and on a multiple of four
    // pixels.
    for (int w : {1, 2, 3, 5, 8}) {
        NEXUS_SurfaceHandle s = load_bmp(bmp(w, 3, 24));
        ASSERT_NE(s, nullptr) << w;
        int sw, sh;
        size_of(s, &sw, &sh);
        EXPECT_EQ(sw, w);
        EXPECT_EQ(sh, 3);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < w; x++) ASSERT_EQ(at(s, x, y), colour(x, y)) << w << ": " << x << "," << y;
        NEXUS_Surface_Destroy(s);
    }
    // The byte-wise form gives the same pixels as the four-at-a-time one.
    for (int w : {1, 5, 7}) {
        std::string f = bmp(w, 2, 24);
        BITMAPHEADER bi;
        // The header is filled straight from the file's bytes, so the layout of BITMAPHEADER has
        // to match those 54 bytes with no gaps between fields.
        memcpy(&bi, f.data(), 54);
        // The extra last element is a guard: 7 has a zero alpha byte, so an opaque pixel written
        // one place too far cannot be mistaken for it.
        std::vector<uint32_t> fast(w * 2 + 1, 7), bytes(w * 2 + 1, 7);
        bmp_buf_to_pixel24(reinterpret_cast<char*>(fast.data()), f.data() + 54, &bi);
        bmp_buf_to_pixel25(reinterpret_cast<char*>(bytes.data()), f.data() + 54, &bi);
        EXPECT_EQ(fast, bytes) << w;
        EXPECT_EQ(fast.back(), 7u);  // nothing past the picture
    }
}

TEST_F(Pictures, BmpDepthsAndRejections) {
    NEXUS_SurfaceHandle s = load_bmp(bmp(3, 2, 32));
    ASSERT_NE(s, nullptr);
    // bmp() gives column 2 the alpha 0x80 + 2, so the expected pixel is 0x82510205, where a 24-bit
    // file would yield 0xFF510205.
    EXPECT_EQ(at(s, 2, 0), (colour(2, 0) & 0x00FFFFFF) | 0x82000000u);  // alpha kept
    NEXUS_Surface_Destroy(s);

    std::string log;
    EXPECT_EQ(load_bmp(bmp(4, 2, 8), &log), nullptr);
    EXPECT_NE(log.find("Color depth is not supported"), std::string::npos) << log;
    EXPECT_NE(log.find("bmp_buf_to_pixel ERR:"), std::string::npos) << log;
    EXPECT_EQ(load_bmp(bmp(4, 2, 16), &log), nullptr);
    EXPECT_NE(log.find("bmp_buf_to_pixel ERR:"), std::string::npos) << log;
    // Depth and size are valid here, so the compression field alone causes the refusal.
    EXPECT_EQ(load_bmp(bmp(4, 2, 24, 0, 1), &log), nullptr);
    EXPECT_NE(log.find("Compressed image format is not supported"), std::string::npos) << log;

    // Headers that do not cover their rows, sides out of range, top-down rows, a short header.
    std::string top_down = bmp(2, 2, 24);
    top_down.replace(22, 4, le32((uint32_t)-2));
    std::string huge = bmp(2, 2, 24);
    huge.replace(18, 4, le32(70000));
    std::string tiny_size = bmp(2, 2, 24);
    // A stated size of 40 is less than the 54 bytes of headers.
    tiny_size.replace(2, 4, le32(40));
    std::string far_rows = bmp(2, 2, 24);
    // The rows take 16 bytes and the file has 70. Starting them at 60 leaves only 10, so the last
    // row would run past the end.
    far_rows.replace(10, 4, le32(60));
    for (const std::string& f : {bmp(2, 2, 24, -1), top_down, huge, tiny_size, far_rows, std::string("BM12")}) {
        EXPECT_EQ(load_bmp(f), nullptr) << f.size();
    }
    char missing[] = "/mnt/vod_tolm/none.bmp";
    testing::internal::CaptureStderr();
    EXPECT_EQ(bmp_to_surface(missing), nullptr);
    // A file that cannot be opened gives null silently, unlike an unsupported depth, which is
    // logged.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bitlen_to_pixel(4), NEXUS_PixelFormat_ePalette4);
    EXPECT_EQ(bitlen_to_pixel(12), NEXUS_PixelFormat_eUnknown);
}

TEST_F(Pictures, DecoderTakesJpegAndPngButNotGif) {
    std::vector<uint32_t> argb = {0xFF112233, 0x80445566, 0xFF778899, 0x00000000};
    // The PNG is written straight to the host path, not through root.write(), so its directory has
    // to exist first.
    std::filesystem::create_directories(root.host("/mnt/sda1"));
    ASSERT_EQ(plat_png_write(root.host("/mnt/sda1/p.png").c_str(), argb.data(), 2, 2), 0);
    char png[] = "/mnt/sda1/p.png";
    NEXUS_SurfaceHandle s = png_to_surface(png);
    ASSERT_NE(s, nullptr);
    // The second array element is pixel (1, 0). Its half-transparent value must come back
    // unchanged, with alpha neither forced to opaque nor multiplied into the colours.
    EXPECT_EQ(at(s, 1, 0), 0x80445566u);
    NEXUS_Surface_Destroy(s);

    root.write("/mnt/sda1/p.jpg", jpeg(6, 4, JCS_YCbCr));
    char jpg[] = "/mnt/sda1/p.jpg";
    s = picture_to_surface(jpg, PICTURE_FORMAT_JPEG);
    ASSERT_NE(s, nullptr);
    int w, h;
    size_of(s, &w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(at(s, 3, 2) >> 24, 0xFFu);
    NEXUS_Surface_Destroy(s);

    testing::internal::CaptureStderr();
    // This same file decoded as a JPEG just above, so only the requested format can make it fail.
    EXPECT_EQ(picture_to_surface(jpg, PICTURE_FORMAT_GIF), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("decoding failed"), std::string::npos);
    char missing[] = "/mnt/sda1/none.png";
    EXPECT_EQ(png_to_surface(missing), nullptr);
}

TEST_F(Pictures, LibjpegColourSpacesScalingAndCorruptFiles) {
    // Each row holds the source size, the largest size allowed, then the expected format and size.
    // A width of 64 against a limit of 16 scales both sides by a quarter, so the height drops from
    // 32 to 8 although it was within its own limit. Odd widths round up: 7 to 8, 5 to 6.
    struct Case {
        J_COLOR_SPACE space;
        int w, h, max_w, max_h;
        NEXUS_PixelFormat format;
        int sw, sh;
    } cases[] = {
        {JCS_YCbCr, 7, 4, 1280, 720, NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8, 8, 4},  // width made even
        {JCS_GRAYSCALE, 64, 32, 16, 720, NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8, 16, 8},  // quartered
        {JCS_RGB, 5, 3, 1280, 720, NEXUS_PixelFormat_eA8_R8_G8_B8, 6, 3},
    };
    for (const Case& c : cases) {
        root.write("/mnt/sda1/c.jpg", jpeg(c.w, c.h, c.space));
        char name[] = "/mnt/sda1/c.jpg";
        NEXUS_SurfaceHandle s = jpeg_to_surface(name, (unsigned)c.max_w, (unsigned)c.max_h);
        ASSERT_NE(s, nullptr) << c.space;
        int w, h;
        NEXUS_PixelFormat f;
        size_of(s, &w, &h, &f);
        EXPECT_EQ(f, c.format) << c.space;
        EXPECT_EQ(w, c.sw) << c.space;
        EXPECT_EQ(h, c.sh) << c.space;
        if (c.space == JCS_GRAYSCALE) {
            NEXUS_SurfaceMemory m;
            NEXUS_Surface_GetMemory(s, &m);
            // One 32-bit word holds two pixels: first luma in the top byte, then Cb, second luma
            // and Cr. The mask 0x00FF00FF therefore picks out the two chroma bytes, and at() would
            // not give a single pixel here.
            const uint32_t pair = static_cast<const uint32_t*>(m.buffer)[0];
            EXPECT_EQ(pair & 0x00FF00FFu, 0x00800080u);  // Cb = Cr = 128
            EXPECT_NEAR((int)(pair >> 24), 200, 3);
        }
        if (c.space == JCS_RGB) {
            EXPECT_EQ(at(s, 4, 2) >> 24, 0xFFu);
        }
        NEXUS_Surface_Destroy(s);
    }
    // A corrupt file comes back as null, the process goes on.
    std::string broken = jpeg(16, 16, JCS_YCbCr);
    broken.resize(broken.size() / 3);
    // The modulo keeps the index inside the shortened file if it has fewer than 200 bytes; XOR
    // with a non-zero value is certain to change the byte.
    broken[200 % broken.size()] ^= 0x55;
    root.write("/mnt/sda1/bad.jpg", broken);
    char bad[] = "/mnt/sda1/bad.jpg";
    EXPECT_EQ(jpeg_to_surface(bad, 1280, 720), nullptr);
    root.write("/mnt/sda1/junk.jpg", "not a picture at all");
    char junk[] = "/mnt/sda1/junk.jpg";
    // This loader's notice goes to stdout, whereas the messages of the other loaders are looked
    // for on stderr.
    testing::internal::CaptureStdout();
    EXPECT_EQ(jpg_to_surface(junk), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Old function"), std::string::npos);
}

TEST_F(Pictures, RawDumpsTakeTheirSizeLine) {
    // A dump is a "width,height" text line followed by four bytes per pixel, here 24 bytes for 2 x
    // 3. With all bytes equal, the check does not depend on channel order.
    std::string pixels(2 * 3 * 4, '\x11');
    root.write("/mnt/vod_tolm/d.pcx", "2,3\n" + pixels);
    char name[] = "/mnt/vod_tolm/d.pcx";
    NEXUS_SurfaceHandle s = pcx_to_surface(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(at(s, 1, 2), 0x11111111u);
    NEXUS_Surface_Destroy(s);
    // A zero side, a width of 2001 and a line without numbers are each refused.
    for (const char* line : {"0,5\n", "2001,5\n", "5,0\n", "x\n"}) {
        root.write("/mnt/vod_tolm/d.pcx", std::string(line) + pixels);
        EXPECT_EQ(pcx_to_surface(name), nullptr) << line;
    }
}
