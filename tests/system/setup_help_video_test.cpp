// The TV setup's add-song help video on the demo machine: [Start] on the add and delete songs page
// plays it from the song drive, as the operator's guide says.
#include <gtest/gtest.h>
#include <string>

#include "system/remote_press.h"
#include "system/tv_picture.h"

TEST(KvodSetupHelpVideo, StartOnTheAddSongsPagePlaysTheDemosHelpVideo) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt");
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "down ok")) << m.kvod.err();  // the add and delete songs page
    const size_t from = m.kvod.err().size();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "pause")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log(" SetupPageFlag = 0x02 ***", 15000)) << m.kvod.err().substr(from);
    EXPECT_EQ(m.kvod.err().find("99997.mpg not found", from), std::string::npos) << m.kvod.err().substr(from);
    EXPECT_EQ(m.kvod.err().find("33101009 not found", from), std::string::npos) << m.kvod.err().substr(from);
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}
