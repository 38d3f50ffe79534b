// What the TV says of a guest's order stands its whole time while public play changes songs
// under it: a tablet orders a number the machine does not have during the demo's public play
// (its songs change every two seconds or so), and the strip's word stays, pixel for pixel, for
// its time across the song starts, whose status line would paint the same strip.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/host/plat_clock.h"
#include "platform/peers/peer_tablet.h"
#include "system/tv_picture.h"

namespace {
const std::string kItemEnded = "(item_end): exit player loop";

size_t count_of(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) n++;
    return n;
}

// The strip's inside: the word's white on its blue, clear of the edges the scaling blurs.
std::vector<uint32_t> strip(const TvPicture& page) {
    std::vector<uint32_t> px;
    for (int y = 33; y < 62; y++)
        for (int x = 64; x < 616; x++) px.push_back(page.at(x, y));
    return px;
}
bool strip_blue(const TvPicture& page) { return is_blue(page.at(62, 31)) && is_blue(page.at(618, 63)); }

TEST(KvodOrderWord, TheWordOfAnOrderStandsItsTimeOverPublicPlaysSongStarts) {
    TvDemo m(false);
    ASSERT_TRUE(m.idle());
    PeerTablet tablet(m.root.dir(), 3);
    ASSERT_TRUE(tablet.ok());
    // Public play is changing songs.
    ASSERT_TRUE(peer_wait_until([&] { return count_of(m.kvod.err(), kItemEnded) >= 1; }, 20000)) << m.kvod.err();

    using Bytes = PeerTablet::Bytes;
    const std::string unknown = "09999999";
    Bytes order{1};
    order.insert(order.end(), unknown.begin(), unknown.end());
    EXPECT_EQ(tablet.request(242, order, 3000), (Bytes{0x07, 0x00, 0x8B, 0xF7, 0x01, 0x00, 0x01})) << m.kvod.err();
    std::vector<uint32_t> word;
    ASSERT_TRUE(m.tv.shows([&](const TvPicture& page) {
        if (!strip_blue(page)) return false;
        word = strip(page);
        return true;
    })) << m.kvod.err();
    const uint64_t shown_ms = plat_real_ms();
    const size_t ends_before = count_of(m.kvod.err(), kItemEnded);

    // Four seconds of its five: every picture shows the same word.
    int pictures = 0;
    while (plat_real_ms() - shown_ms < 4000) {
        const TvPicture page(m.tv.take());
        ASSERT_TRUE(strip_blue(page) && strip(page) == word)
            << "the word went or was painted over after " << plat_real_ms() - shown_ms << " ms";
        pictures++;
    }
    EXPECT_GE(pictures, 4);
    EXPECT_GE(count_of(m.kvod.err(), kItemEnded), ends_before + 1) << "no song started under the word";
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
