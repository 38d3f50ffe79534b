// The machine's dictionary image as linked into the program, and what the recogniser makes of
// writing with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "handwrite/HSEngine.h"
#include "handwrite/HSRecog.h"
#include "handwrite/handwrite_data.h"
#include "hand_lists.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"

namespace {
// In hex this is 0x11E7. The group test below clears bit 0x20 to lose the level-1 hanzi, and finds
// that bits 0x1000 and 0x100 alone give no answers.
constexpr int kCallerFlags = 4583;

// Copying the bytes avoids any alignment demand on p. The value is read in the machine's own byte
// order.
int32_t at32(const uint8_t* p) {
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

TEST(HandDictionary, LayoutOfTheImage) {
    const uint8_t* img = g_hand_lib_buffer;
    ASSERT_NE(img, nullptr);
    EXPECT_EQ((uintptr_t)img % 4, 0u);
    // The image opens with five 32-bit sizes, 20 bytes in all, and the blocks follow back to back
    // in that order. Each block's start is therefore the sum of the sizes before it, and 20 plus
    // all five gives 890856.
    const int32_t sizes[5] = {21672, 43344, 65536, 427072, 333212};
    const uint8_t* block[5];
    const uint8_t* at = img + 20;
    int32_t total = 20;
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(at32(img + 4 * k), sizes[k]) << k;
        block[k] = at;
        at += sizes[k];
        total += sizes[k];
    }
    EXPECT_EQ(total, 890856);
    // The structure set's head counts its records: one for every trained class, a second for
    // some common ones, each class's together.
    int records = 0, classes = 0;
    // Records start at byte 256: a two-byte class, low byte first, a point count, then three bytes
    // for every two points. Eight points make 3 + 12 = 15 bytes. Class 0xFFFF ends the list.
    for (int at_record = 256, last = -1;; records++) {
        const int cls = block[3][at_record] | block[3][at_record + 1] << 8, points = block[3][at_record + 2];
        if (cls == 0xFFFF) break;
        if (cls != last) {
            // Index entries are offsets from byte 256. If a class's records were split up, its
            // second run would fail here, because the entry can match only one start.
            EXPECT_EQ(at32(block[1] + 4 * cls), at_record - 256) << "the index points at a class's first record";
            classes++;
        }
        last = cls;
        at_record += 3 + 3 * points / 2;
        // Stops the walk before the next record's head would be read beyond the block, as a wrong
        // point count could otherwise cause.
        ASSERT_LE(at_record + 3, sizes[3]);
    }
    EXPECT_EQ(at32(block[3] + 64), records);
    EXPECT_EQ(classes, 9513);
    EXPECT_GT(records, classes);
    const uint8_t* pattern = block[4];
    const int32_t head[] = {9513, 27646, 32, 1024, 32};
    for (int k = 0; k < 5; k++) EXPECT_EQ(at32(pattern + 64 + 4 * k), head[k]) << k;
    const int32_t counts[7] = {10, 26, 26, 31, 3755, 3008, 2657};
    // Every entry takes 35 bytes, for instance 3755 * 35 = 131425, and the seven counts add up to
    // the 9513 classes in the head.
    const int32_t bytes[7] = {350, 910, 910, 1085, 131425, 105280, 92995};
    for (int g = 0; g < 7; g++) {
        EXPECT_EQ(at32(pattern + 160 + 4 * g), counts[g]) << g;
        EXPECT_EQ(at32(pattern + 188 + 4 * g), bytes[g]) << g;
    }
    int none = 0;
    // The index has a slot for each of the 10836 classes, with -1 where a class has no record:
    // 10836 - 9513 = 1323.
    for (int c = 0; c < 10836; c++) none += at32(block[1] + 4 * c) == -1;
    EXPECT_EQ(none, 1323);

    // Codes: the full-width digits, the first level-1 and level-2 hanzi, the last class.
    ASSERT_EQ(HSStartCharRecogEngine(img, 1), 1);
    // Codes carry the GBK lead byte in the low half, so 0xB0A3 stands for the bytes A3 B0.
    EXPECT_EQ(HSIndexTransformCode(203), 0xB0A3);
    EXPECT_EQ(HSIndexTransformCode(212), 0xB9A3);
    EXPECT_EQ(HSIndexTransformCode(1410), 0xA1B0);  // 啊
    // A GBK row holds 94 characters, so 40 rows on from lead byte B0 comes D8.
    EXPECT_EQ(HSIndexTransformCode(1410 + 40 * 94), 0xA1D8);
    EXPECT_NE(HSIndexTransformCode(10835), 0);
    EXPECT_EQ(HSEndCharRecogEngine(), 1);
}

// Both skins' pads recognise through this hook, as they call it: start, recognise, end.
TEST(HandDictionary, PadsReachTheEngine) {
    std::vector<int16_t> one = hand_list({hand_line(100, 200, 340, 204)});
    uint16_t codes[21] = {};
    int32_t scores[11] = {};
    ASSERT_EQ(g_handwrite_recogniser.start(g_hand_lib_buffer, 1), 1);
    const int n = g_handwrite_recogniser.recognize(one.data(), codes, scores, kCallerFlags);
    g_handwrite_recogniser.end();
    EXPECT_EQ(n, 10);
    const uint16_t* one_at = std::find(codes, codes + 3, 0xBBD2);  // 一 in the first three
    EXPECT_NE(one_at, codes + 3);
    // After end() the same call has to report no candidates.
    EXPECT_EQ(g_handwrite_recogniser.recognize(one.data(), codes, scores, kCallerFlags), 0) << "ended";
}

class HandWriting : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(HSStartCharRecogEngine(g_hand_lib_buffer, 1), 1); }
    void TearDown() override { HSEndCharRecogEngine(); }
    std::vector<uint16_t> recognise(std::vector<int16_t> list, int flags = kCallerFlags) {
        // Room for ten candidates and the zero that closes the list.
        uint16_t codes[11];
        int32_t scores[11];
        const int n = HSCharRecognize(list.data(), codes, scores, flags);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 10);
        EXPECT_EQ(codes[n], 0);
        for (int k = 1; k < n; k++) EXPECT_GE(scores[k - 1], scores[k]);
        for (int v = 0; v < 32; v++) {
            // The features are global and belong to the latest recognition, so they are checked
            // right after the call.
            const int32_t f = reinterpret_cast<int32_t*>(g_pFeature)[v];
            EXPECT_TRUE(f >= 255 && f <= 510) << f;
        }
        return std::vector<uint16_t>(codes, codes + n);
    }
    // Counts from 0 for the best candidate; -1 means absent, so callers must test for r >= 0
    // before comparing with an upper limit.
    static int rank(const std::vector<uint16_t>& codes, uint16_t code) {
        for (size_t k = 0; k < codes.size(); k++)
            if (codes[k] == code) return (int)k;
        return -1;
    }
};

TEST_F(HandWriting, OneStrokeAndOneBar) {
    const std::vector<uint16_t> one = recognise(hand_list({hand_line(100, 200, 340, 204)}));
    const int r = rank(one, 0xBBD2);  // 一
    EXPECT_TRUE(r >= 0 && r < 3) << r;
    EXPECT_GE(rank(recognise(hand_list({hand_line(200, 80, 202, 330)})), 0xB1A3), 0);  // １
}

TEST_F(HandWriting, GroupBitsLimitTheAnswers) {
    // A few level-1 hanzi and a digit, written plainly.
    const std::vector<int16_t> writings[] = {
        hand_list({hand_line(100, 200, 340, 204)}),
        hand_list({hand_line(100, 100, 300, 100), hand_line(200, 40, 200, 320)}),
        hand_list({hand_line(120, 80, 120, 300), hand_line(120, 80, 300, 80), hand_line(300, 80, 300, 300),
                   hand_line(120, 300, 300, 300)}),
    };
    for (const std::vector<int16_t>& w : writings) {
        // Without bit 0x20 even the plain horizontal stroke may not return 一, whose lead byte D2
        // lies inside the level-1 range.
        for (uint16_t code : recognise(w, kCallerFlags & ~0x20)) {
            // Level 1 is B0A1-D7FE; a further character may share the lead byte (C0A0).
            const int lead = code & 0xFF, trail = code >> 8;
            EXPECT_FALSE(lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1) << std::hex << code;
        }
        EXPECT_TRUE(recognise(w, 0).empty());
        EXPECT_TRUE(recognise(w, 0x1000 | 0x100).empty());
    }
    // A single tap has no segments: the pattern alone answers.
    EXPECT_FALSE(recognise(hand_list({{{200, 200}}})).empty());
    // The list holds nothing but its end mark, yet candidates are still expected.
    EXPECT_FALSE(recognise({-1, -1}).empty());
}
}  // namespace
