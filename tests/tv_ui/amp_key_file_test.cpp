// The learned amplifier codes read at start-up from their 32-byte file.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "support/test_root.h"
#include "tv_ui/tv_menu.h"

namespace {
// Each row holds four bytes, so row 7 is bytes 28 to 31, the last of the 32. A 30-byte file
// therefore fills only its first two.
TEST(AmpKeyFile, StartUpReadsTheThirtyTwoBytesAndNothingMore) {
    struct Case {
        const char* what;
        std::string file;  // empty: no file
        unsigned char row7[4];
    } const cases[] = {
        {"no file: no code", "", {0, 0, 0, 0}},
        {"a whole file", std::string(28, '\x01') + "\x11\x22\x33\x44", {0x11, 0x22, 0x33, 0x44}},
        {"a longer file", std::string(28, '\x01') + "\x55\x66\x77\x08" + "extra", {0x55, 0x66, 0x77, 0x08}},
        {"a short file leaves the rest empty", std::string(30, '\x01'), {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRoot root;
        if (!c.file.empty()) root.write("/mnt/vod_tolm/BoxT26_KeyValue.dat", c.file);
        // The table is global: without clearing it, bytes from the previous case could pass for
        // ones read now.
        memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
        Read_BoxT26KeyValue();
        EXPECT_EQ(memcmp(BoxT26_KeyValue[7], c.row7, 4), 0);
        // The first byte shows that the file was read from its start.
        EXPECT_EQ(BoxT26_KeyValue[0][0], c.file.empty() ? 0 : 1);
    }
    // Leaves no learned codes behind for other tests.
    memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
}
}  // namespace
