#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "support/test_root.h"
#include "system/kvod_process.h"

namespace {
// A raw 1280 x 720 picture of one colour.
std::string picture(uint32_t argb) {
    std::string raw;
    raw.reserve(1280 * 720 * 4);
    for (int i = 0; i < 1280 * 720; i++) raw.append((const char*)&argb, 4);
    return raw;
}
}  // namespace

// A package the cloud thread downloaded is unpacked at the next start: its pictures and videos
// replace the old ones, the videos get their suffix, and the package goes.
TEST(KvodAdvertisements, StartUpUnpacksTheDownloadedPackage) {
    TestRoot root;
    const int32_t tip_rect[4] = {440, 300, 400, 120};
    std::string tip((const char*)tip_rect, sizeof tip_rect);
    const uint32_t tip_colour = 0xFF2E7D32u;
    for (int i = 0; i < 400 * 120; i++) tip.append((const char*)&tip_colour, 4);
    root.write("/mnt/vod_tolm/vexo/img_new/update_tip.pcx", tip);
    root.write("/mnt/vod_tolm/cloud_ad_krpo/adv_pic1", "old");
    root.write("/pkg/adv_pic0", picture(0xFF1565C0u));
    root.write("/pkg/adv_video0", "video");
    const std::string command = "tar -cjf " + root.host("/mnt/vod_tolm/cloud_ad_krpo.tar.bz2") + " -C " +
                                root.host("/pkg") + " adv_pic0 adv_video0";
    ASSERT_EQ(std::system(command.c_str()), 0);

    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 60000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_EQ(root.read("/mnt/vod_tolm/cloud_ad_krpo/adv_pic0").size(), 1280u * 720 * 4);
    EXPECT_TRUE(root.exists("/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi"));
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/cloud_ad_krpo/adv_pic1"));
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/cloud_ad_krpo.tar.bz2"));
    EXPECT_EQ(kvod.err().find("refused; the old advertisements stay"), std::string::npos);
}
