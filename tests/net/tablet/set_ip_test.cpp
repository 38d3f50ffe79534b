// The machine's own address on a simulated interface, its route and name server.
#include <gtest/gtest.h>
#include <net/if.h>
#include <string>

#include "core/log/vexo_debug.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_wifi.h"
#include "support/test_root.h"

namespace {
// The command server is started before the message queue is opened, and both are asserted: if
// either fails, the test body is skipped while TearDown still stops the server.
struct SetIp : ::testing::Test {
    TestRoot root;
    void SetUp() override {
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
    }
    void TearDown() override { plat_cmdserver_stop(); }
};

TEST_F(SetIp, OnlyADottedAddressChangesTheInterface) {
    struct Case {
        const char* name;
        const char* address;
        const char* device;
        int result;
        std::string held, gateway, resolver;
    } cases[] = {
        {"a full address", "192.168.5.77", "eth0", 0, "192.168.5.77", "route add default gw 192.168.5.1",
         "nameserver 192.168.5.1\n"},
        {"three parts", "10.0.0", "eth0", -1, "", "", ""},
        {"a shell line behind it", "1.2.3.4;reboot", "eth0", -1, "", "", ""},
        {"empty", "", "wlan0", -1, "", "", ""},
        {"the dongle's interface while it is out", "192.168.5.77", "wlan0", -1, "", "", ""},
        {"leading zeros read as a name", "010.1.2.3", "eth0", -1, "", "", ""},
        {"the access point's bridge", "10.20.30.40", "br0", 0, "10.20.30.40", "route add default gw 10.20.30.1",
         "nameserver 10.20.30.1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every trace is emptied before the call, so a refused case must leave the address empty
        // and the flags 0, and an accepted one cannot pass on its predecessor's results.
        root.write(PLAT_COMMAND_LOG, "");
        root.write("/etc/resolv.conf", "");
        plat_net_set_address(c.device, "");
        plat_net_set_flags(c.device, 0);
        char device[8];
        snprintf(device, sizeof device, "%s", c.device);
        EXPECT_EQ(SetLocalIp(c.address, device), c.result);
        EXPECT_EQ(plat_net_address(c.device), c.held);
        EXPECT_EQ(plat_net_flags(c.device), c.result == 0 ? (IFF_UP | IFF_BROADCAST | IFF_RUNNING) : 0);
        const std::string log = root.read(PLAT_COMMAND_LOG);
        // An empty gateway marks a refused case, where the log may hold no route command at all.
        if (c.gateway.empty())
            EXPECT_EQ(log.find("route"), std::string::npos) << log;
        else
            EXPECT_NE(log.find(c.gateway + "\n"), std::string::npos) << "[" << log << "]";
        EXPECT_EQ(log.find("reboot"), std::string::npos);
        EXPECT_EQ(root.read("/etc/resolv.conf"), c.resolver);
    }
}
}  // namespace
