// The tablets that gave the right setup password are kept on the disk: after a restart the
// operator's tablet is still let in while strangers' guesses keep every other check shut.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/setup.h"
#include "net/tablet/palm.h"
#include "support/manual_clock.h"
#include "support/test_root.h"

namespace {
class PalmTrust : public ::testing::Test {
protected:
    void SetUp() override {
        snprintf(SN, sizeof SN, "%s", "123456789");
        root.write("/mnt/vod_tolm/password123456789.dat", "314159");
        palm_pairing_reset();
    }
    void TearDown() override { palm_pairing_reset(); }

    static int check(const char* password, uint32_t host_order) {
        char typed[7];
        memcpy(typed, password, 7);
        return palm_check_password(typed, htonl(host_order));
    }
    // Ten strangers' wrong passwords within a minute: every stranger's check is shut for a minute.
    static void strangers_guess(uint32_t& next) {
        for (int i = 0; i < 10; i++) EXPECT_EQ(check("000000", next++), 0);
        EXPECT_EQ(check("314159", next++), 0) << "the strangers' checks are shut";
    }
    // The names of the data directory that are temporaries of the trusted tablets' file.
    std::string temporaries() const {
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/vod_tolm")))
            if (e.path().filename().string().rfind("palm_trusted.txt.", 0) == 0) found += e.path().filename().string() + " ";
        return found;
    }

    TestRoot root;
    ManualClock clock{1000};
};

TEST_F(PalmTrust, TheOperatorsTabletKeepsItsWayInAcrossARestart) {
    uint32_t stranger = 0x7F00F000;
    EXPECT_EQ(check("314159", 0x7F000002), 1);
    EXPECT_EQ(root.read(PALM_TRUSTED_FILE), "127.0.0.2\n");
    EXPECT_EQ(temporaries(), "");
    palm_pairing_reset();  // the machine starts again
    strangers_guess(stranger);
    EXPECT_EQ(check("314159", 0x7F000002), 1) << "the operator's tablet is a stranger again";
    EXPECT_EQ(check("314159", 0x7F000003), 0) << "a tablet never trusted is not let in";
}

// The file as the disk keeps it: the most recent sixteen addresses taken, lines that are no
// address passed over; a newly trusted tablet makes the oldest give way, on the disk too.
TEST_F(PalmTrust, TheSixteenMostRecentAreKept) {
    std::string kept = "not an address\n\n300.1.2.3\n";
    for (int i = 1; i <= 20; i++) kept += "127.0.1." + std::to_string(i) + "\n";
    root.write(PALM_TRUSTED_FILE, kept + "127.0.1");  // the last line cut short
    uint32_t stranger = 0x7F00F000;
    strangers_guess(stranger);
    EXPECT_EQ(check("314159", 0x7F000104), 0) << "the fourth is older than the sixteen";
    EXPECT_EQ(check("314159", 0x7F000105), 1);
    EXPECT_EQ(check("314159", 0x7F000114), 1);
    EXPECT_EQ(check("314159", 0x7F000200), 0) << "still shut for strangers";
    plat_sleep_us(61u * 1000 * 1000);
    EXPECT_EQ(check("314159", 0x7F000200), 1) << "a new tablet trusted once the pause is over";
    std::string expected;
    for (int i = 7; i <= 19; i++) expected += "127.0.1." + std::to_string(i) + "\n";
    EXPECT_EQ(root.read(PALM_TRUSTED_FILE), expected + "127.0.1.5\n127.0.1.20\n127.0.2.0\n");
    palm_pairing_reset();
    strangers_guess(stranger);
    EXPECT_EQ(check("314159", 0x7F000105), 1) << "kept as a recent one";
    EXPECT_EQ(check("314159", 0x7F000200), 1);
    EXPECT_EQ(check("314159", 0x7F000107), 1) << "the oldest kept";
    EXPECT_EQ(check("314159", 0x7F000106), 0) << "gave way to the new one";
    EXPECT_EQ(temporaries(), "");
}
}  // namespace
