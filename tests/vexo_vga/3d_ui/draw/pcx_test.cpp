// 24-bit PCX pictures in memory into 32-bit pixels, and what a hostile file cannot do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"

namespace {
constexpr unsigned char KEEP = 0xEE;

// A header of w x h with the given planes and bytes per plane line, then the coded bytes.
std::vector<unsigned char> pcx(int w, int h, int planes, int per_plane, const std::vector<unsigned char>& data,
                               int version = 5, int maker = 10) {
    std::vector<unsigned char> f(128, 0);
    f[0] = (unsigned char)maker;
    f[1] = (unsigned char)version;
    f[8] = (unsigned char)(w - 1);
    f[10] = (unsigned char)(h - 1);
    f[65] = (unsigned char)planes;
    f[66] = (unsigned char)per_plane;
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

struct Decoded {
    std::vector<unsigned char> out;
    std::string log;
};
Decoded decode(std::vector<unsigned char> file, size_t pixels, unsigned char* alpha = nullptr) {
    Decoded d{std::vector<unsigned char>(pixels * 4 + 8, KEEP), ""};
    testing::internal::CaptureStderr();
    pcx_to_buf(d.out.data(), file.data(), alpha, file.size(), pixels);
    d.log = testing::internal::GetCapturedStderr();
    return d;
}
bool untouched(const Decoded& d) {
    for (unsigned char b : d.out)
        if (b != KEEP) return false;
    return true;
}
}  // namespace

TEST(PcxToBuf, WrongHeadersWriteNothing) {
    const std::vector<unsigned char> line = {1, 2, 3, 4, 5, 6};
    struct Case {
        std::vector<unsigned char> file;
        const char* message;
    } cases[] = {
        {pcx(2, 1, 3, 2, line, 5, 11), "*********not pcx file**************"},
        {pcx(2, 1, 3, 2, line, 3), "*********not 24bit pcx file**************"},
        {pcx(2, 1, 1, 2, line), nullptr},  // one plane: nothing, without a word
    };
    for (const Case& c : cases) {
        Decoded d = decode(c.file, 2);
        EXPECT_TRUE(untouched(d));
        if (c.message)
            EXPECT_NE(d.log.find(c.message), std::string::npos) << d.log;
        else
            EXPECT_EQ(d.log.find("pcx"), std::string::npos) << d.log;
    }
}

TEST(PcxToBuf, RunsLiteralsAndPlaneOrder) {
    // One line of 3 pixels, B = 3: red plane by a run 0xC3 0x41, green as literals with the
    // literal 0xC0, blue as a run of one.
    Decoded d = decode(pcx(3, 1, 3, 3, {0xC3, 0x41, 0x10, 0xC0, 0x12, 0xC3, 0x99}), 3);
    const unsigned char want[] = {0x99, 0x10, 0x41, KEEP, 0x99, 0xC0, 0x41, KEEP, 0x99, 0x12, 0x41, KEEP};
    EXPECT_EQ(0, memcmp(d.out.data(), want, sizeof want));
    EXPECT_EQ(d.out[12], KEEP);
    // With an alpha plane the fourth bytes come from it, one per pixel.
    unsigned char alpha[3] = {0x11, 0x22, 0x33};
    d = decode(pcx(3, 1, 3, 3, {0xC3, 0x41, 0x10, 0xC0, 0x12, 0xC3, 0x99}), 3, alpha);
    EXPECT_EQ(d.out[3], 0x11);
    EXPECT_EQ(d.out[7], 0x22);
    EXPECT_EQ(d.out[11], 0x33);
}

TEST(PcxToBuf, HostileSizesStayInsideTheirBuffers) {
    // A picture larger than the output decodes nothing.
    EXPECT_TRUE(untouched(decode(pcx(4, 4, 3, 4, std::vector<unsigned char>(48, 1)), 15)));
    // A run longer than its line stops at the line's end; the next line starts afresh.
    Decoded d = decode(pcx(2, 2, 3, 2, {0xFF, 0x07, 0xC6, 0x05}), 4);
    EXPECT_EQ(d.out[2], 0x07);   // row 0 red from the long run
    EXPECT_EQ(d.out[10], 0x05);  // row 1 red from its own run
    // A source that ends early leaves the rest 0; a run byte at the very end reads nothing.
    d = decode(pcx(2, 1, 3, 2, {0x33, 0xC5}), 2);
    EXPECT_EQ(d.out[2], 0x33);
    EXPECT_EQ(d.out[6], 0x00);
    // Header only, or less than a header.
    EXPECT_TRUE(untouched(decode(std::vector<unsigned char>(20, 10), 2)));
}
