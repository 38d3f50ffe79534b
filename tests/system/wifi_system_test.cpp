// The operator joins a Wi-Fi network from the TV setup menu of the running demo machine: the
// dongle is plugged and a WPA network "Home" is around; the remote opens the basic settings'
// network sub-page, lists the networks, chooses "Home", types its password and connects. The
// next start reconnects by itself.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_wifi.h"
#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/wifi_world.h"

namespace {
void keep(TvShots& tv, const std::string& name) {
    std::error_code ec;
    std::filesystem::copy_file(tv.take(), test_picture_path(name), std::filesystem::copy_options::overwrite_existing, ec);
}

bool grep(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(KvodWifi, TheOperatorJoinsAWpaNetworkAndTheNextStartReconnects) {
    TvDemo m(true, "fnt32chs.txt fnt48chs.txt", wifi_world);
    ASSERT_TRUE(m.idle());
    // The dongle watch tried the stored network at start: there is none.
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("open /mnt/vod_tolm/wpa_supplicant.conf fail!"); }, 30000))
        << m.kvod.err();
    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();
    for (int i = 0; i < 3; i++) ASSERT_TRUE(press(m.peer, m.kvod, "down", 29));
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    // Previous page: sub-page 5 with its address item; up to the Wi-Fi item, OK lists.
    ASSERT_TRUE(press(m.peer, m.kvod, "page-", 23));
    ASSERT_TRUE(press(m.peer, m.kvod, "up", 68));
    keep(m.tv, "kvod_wifi_subpage.png");
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/mnt/wifi/essidlist.txt").find("Home\non\n") != std::string::npos; }, 15000));
    ASSERT_TRUE(press(m.peer, m.kvod, "down", 29));
    keep(m.tv, "kvod_wifi_list.png");
    // "Home" has no stored password: the keyboard; the digits, then left twice to the connect key.
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    for (char digit : std::string("86421357")) ASSERT_TRUE(press(m.peer, m.kvod, std::string(1, digit), digit));
    for (int i = 0; i < 2; i++) ASSERT_TRUE(press(m.peer, m.kvod, "left", 28));
    keep(m.tv, "kvod_wifi_keyboard.png");
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/mnt/vod_tolm/wpa_supplicant.conf").rfind("#1", 0) == 0; }, 20000))
        << m.kvod.err();
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/netpasswd"), std::string("Home\0\n86421357\0          \0\n", 27));
    EXPECT_EQ(m.root.read("/sys/class/net/wlan0/operstate"), "up\n");
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/mnt/prog_tolm/palmip.txt") == "192.168.8.20"; }, 10000));
    keep(m.tv, "kvod_wifi_linked.png");
    EXPECT_FALSE(grep(m.kvod.err(), "86421357")) << "the password is never logged";
    for (int i = 0; i < 2; i++) ASSERT_TRUE(press(m.peer, m.kvod, "back", 64));
    EXPECT_EQ(m.stop(), 0);

    // The next start links to "Home" again, and the sub-page says so.
    const size_t before = m.root.read(PLAT_COMMAND_LOG).size();
    KvodProcess again({"--root", m.root.dir(), "--snapshot-dir", "snaps"});
    TvShots tv(again);
    ASSERT_TRUE(again.wait_for_log(kTvIdle, 60000)) << again.err();
    ASSERT_TRUE(peer_wait_until([&] { return grep(again.err(), "essid_buf = Home"); }, 30000)) << again.err();
    ASSERT_TRUE(peer_wait_until(
        [&] { return grep(m.root.read(PLAT_COMMAND_LOG).substr(before), "udhcpc -n -i wlan0"); }, 30000));
    ASSERT_TRUE(open_setup(m.peer, again)) << again.err();
    for (int i = 0; i < 3; i++) ASSERT_TRUE(press(m.peer, again, "down", 29));
    ASSERT_TRUE(press(m.peer, again, "ok", 81));
    ASSERT_TRUE(press(m.peer, again, "page-", 23));
    ASSERT_TRUE(press(m.peer, again, "up", 68));
    keep(tv, "kvod_wifi_reconnected.png");
    EXPECT_EQ(m.root.read("/sys/class/net/wlan0/operstate"), "up\n");
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0);
}
}  // namespace
