/*
 * Pins the byte positions of fields inside the record structs, and the bytes that a narrow Chinese
 * literal compiles to. A moved field or another execution character set fails here first.
 */
#include <cstddef>
#include <gtest/gtest.h>

#include "core/setup.h"
#include "core/catalogue/song_data.h"
#include "core/vexo_uart.h"

// Field offsets that files and peers rely on (sizes are checked at compile time).
TEST(Records, FieldsSitAtTheirFileOffsets) {
    EXPECT_EQ(offsetof(SONGDATA, SongName), 10u);
    EXPECT_EQ(offsetof(SONGDATA, Reserved), 63u);
    EXPECT_EQ(offsetof(SONGDATA, LF), 66u);
    // The short form places SongName and LF three bytes earlier than SONGDATA does (7 against 10,
    // 63 against 66).
    EXPECT_EQ(offsetof(SONGDATA_5, SongName), 7u);
    EXPECT_EQ(offsetof(SONGDATA_5, LF), 63u);
    EXPECT_EQ(offsetof(SONGDATA_8, Singer), 70u);
    EXPECT_EQ(offsetof(SONGDATA_8, Reserved), 165u);
    EXPECT_EQ(offsetof(SONGDATA_8, OrderCount), 168u);
    EXPECT_EQ(offsetof(SONGDATA_8, LF), 171u);
    EXPECT_EQ(offsetof(SINGERDATA, spare), 14u);
    EXPECT_EQ(offsetof(SYSTME_BASICSETTING, TV_format), 21u);
    EXPECT_EQ(offsetof(SYSTME_BASICSETTING, autoDel), 25u);
    EXPECT_EQ(offsetof(SETUPDATA, VGA_BG), 7u);
    EXPECT_EQ(offsetof(SETUPDATA, Hot_Song_Num), 16u);
    EXPECT_EQ(offsetof(TOPDATA, LF), 17u);
    EXPECT_EQ(offsetof(Kernel_To_User, Box_SN), 7u);
    EXPECT_EQ(offsetof(Kernel_To_User, PIC_Rtc), 49u);
}

TEST(Records, NarrowLiteralsAreGbk) {
    // "启动中..." as the compiler's execution character set gives it.
    const char text[] = "启动中...";
    // GBK gives two bytes to each Chinese character, so three characters make six bytes before the
    // ASCII dots; UTF-8 would give nine.
    EXPECT_STREQ(text, "\xC6\xF4\xB6\xAF\xD6\xD0...");
}
