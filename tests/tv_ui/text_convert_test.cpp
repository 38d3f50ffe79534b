/*
 * Checks the GBK/Big5 lookup tables and the conversions between GBK and UTF-8. The table tests
 * write small index files into a fresh root, load them into the two global tables and look codes
 * up there, so the files must exist before the open calls. The UTF-8 tests need no files but call
 * InitUCS2Conversion first, then compare text, lengths and the point where long or broken input is
 * cut.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "platform/nexus_platform.h"
#include "support/test_root.h"
#include "tv_ui/text_convert.h"

namespace {
struct IndexTables : ::testing::Test {
    TestRoot root;
    void TearDown() override {
        // The tables are globals that outlive the fixture. Nulling them lets the next test start
        // with nothing loaded, which both table tests rely on.
        for (uint8_t** t : {&g_GBKToBIG5Index, &g_BIG5ToGBKIndex}) {
            NEXUS_Memory_Free(*t);
            *t = nullptr;
        }
    }
    // An index file with one entry: code -> result.
    void write_index(const char* name, unsigned code, unsigned result, size_t bytes = CODE_INDEX_BYTES) {
        // Zero bytes mean "no counterpart", so codes other than the one written look up as 0.
        std::string index(bytes, '\0');
        size_t at = (code - 0x8000) * 2;
        // An entry past a shortened file is left out: 0xFFFE would sit at byte 65532, far beyond a
        // file of 1000. Entries are stored high byte first.
        if (at + 1 < bytes) {
            index[at] = (char)(result >> 8);
            index[at + 1] = (char)(result & 0xFF);
        }
        root.write(std::string("/mnt/vod_tolm/font/") + name, index);
    }
};
}  // namespace

TEST_F(IndexTables, LookUpTheEntryOfTheCode) {
    EXPECT_EQ(GBKToBIG5(0xD6, 0xD0), 0u);  // nothing loaded yet
    write_index("gbkbig5.ind", 0xD6D0, 0xA4A4);
    write_index("big5gbk.ind", 0xA4A4, 0xD6D0);
    OpenGBKToBIG5Index();
    OpenBIG5ToGBKIndex();
    ASSERT_NE(g_GBKToBIG5Index, nullptr);
    EXPECT_EQ(g_GBKToBIG5Index[44448], 0xA4);  // (0xD6D0 - 0x8000) * 2
    EXPECT_EQ(g_GBKToBIG5Index[44449], 0xA4);
    struct Case {
        unsigned (*convert)(uint8_t, uint8_t);
        uint8_t cd1, cd2;
        unsigned result;
    };
    // The zero results cover a pair below 0x8000, which has no place in the table, the empty
    // neighbour of the filled entry, and the codes 0xFFFF and 0x8000.
    const Case cases[] = {
        {GBKToBIG5, 0xD6, 0xD0, 0xA4A4}, {BIG5ToGBK, 0xA4, 0xA4, 0xD6D0}, {GBKToBIG5, 0x41, 0x42, 0},
        {GBKToBIG5, 0xD6, 0xD1, 0},       {GBKToBIG5, 0xFF, 0xFF, 0},      {BIG5ToGBK, 0x80, 0x00, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.convert(c.cd1, c.cd2), c.result) << std::hex << c.cd1 * 256 + c.cd2;
}

TEST_F(IndexTables, AMissingFileIsLoggedAndAReloadReplacesTheTable) {
    CaptureFd err(2);
    OpenGBKToBIG5Index();
    EXPECT_NE(err.finish().find("Open /mnt/vod_tolm/font/gbkbig5.ind fail"), std::string::npos);
    EXPECT_EQ(g_GBKToBIG5Index, nullptr);
    EXPECT_EQ(GBKToBIG5(0xD6, 0xD0), 0u);

    write_index("gbkbig5.ind", 0xD6D0, 0xA4A4);
    OpenGBKToBIG5Index();
    // Only the low byte differs from the first file, so 0xA4A5 below can come only from the second
    // load.
    write_index("gbkbig5.ind", 0xD6D0, 0xA4A5);
    OpenGBKToBIG5Index();
    EXPECT_EQ(GBKToBIG5(0xD6, 0xD0), 0xA4A5u);
    // A short file leaves the codes past its end unmapped.
    write_index("gbkbig5.ind", 0xFFFE, 0xA4A4, 1000);
    OpenGBKToBIG5Index();
    EXPECT_EQ(GBKToBIG5(0xFF, 0xFE), 0u);
}

TEST(Utf8Conversion, ConvertsBothWays) {
    InitUCS2Conversion();
    char out[ZAV_CONVERT_BUFFER];
    struct Case {
        const char* gbk;
        const char* utf8;
    };
    // The plain literals are the GBK side, so this source must be built with GBK as the execution
    // character set.
    const Case cases[] = {
        {"中文", reinterpret_cast<const char*>(u8"中文")},
        {"Mute 12", "Mute 12"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zav_gbk_to_utf8(c.gbk, out), 0);
        EXPECT_STREQ(out, c.utf8);
        EXPECT_EQ(zav_utf8_to_gbk(c.utf8, out), 0);
        EXPECT_STREQ(out, c.gbk);
    }
    zav_gbk_to_utf8("中文", out);
    EXPECT_EQ(strlen(out), 6u);
    // An invalid sequence ends the text there.
    zav_utf8_to_gbk("ab\xFF" "cd", out);
    // The literal above is split because \xFFcd would be read as one hex escape.
    EXPECT_STREQ(out, "ab");
}

TEST(Utf8Conversion, LongTextIsCutNeverOverrun) {
    InitUCS2Conversion();
    // 6000 bytes of ASCII: only the first 4095 are taken.
    std::string ascii(6000, 'a');
    // The filler exposes a missing terminator: strlen would then run to the string's own end and
    // give ZAV_CONVERT_BUFFER.
    std::string out(ZAV_CONVERT_BUFFER, '\x7F');
    zav_gbk_to_utf8(ascii.c_str(), out.data());
    EXPECT_EQ(strlen(out.c_str()), ZAV_CONVERT_BUFFER - 1);
    // 2000 Chinese characters grow from 4000 GBK bytes to 6000 UTF-8 bytes: cut at a whole
    // character inside the output buffer.
    std::string gbk;
    for (int i = 0; i < 2000; i++) gbk += "中";
    std::fill(out.begin(), out.end(), '\x7F');
    zav_gbk_to_utf8(gbk.c_str(), out.data());
    size_t n = strlen(out.c_str());
    EXPECT_LE(n, ZAV_CONVERT_BUFFER - 1);
    // With a 4096-byte buffer these three checks leave only 4095, which is 1365 whole characters.
    EXPECT_EQ(n % 3, 0u);
    EXPECT_GT(n, ZAV_CONVERT_BUFFER - 4);
    // Input cut inside a double-byte character: the half character is dropped.
    std::string odd = std::string(4094, 'a') + "中";
    // The input is 4096 bytes, so the limit of 4095 keeps the lead byte of the last character and
    // loses its second byte.
    zav_gbk_to_utf8(odd.c_str(), out.data());
    EXPECT_EQ(strlen(out.c_str()), 4094u);
}
