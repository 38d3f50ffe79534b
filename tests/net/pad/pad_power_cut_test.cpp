// A pad's upload under a power cut that loses what was not flushed, at every change it makes to
// the pads' folder: the file holds its old bytes or its new ones, stays its storer's, and once the
// pad was told it was stored, the new bytes stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net/pad/pad_rig.h"
#include "platform/peers/peer_common.h"
#include "support/power_cuts.h"

namespace fs = std::filesystem;

namespace {
using PadPowerCut = PadRig;
const std::string kFile = "pad/song.txt";

// "missing" for a file that is not there.
std::string held(const TestRoot& root, const std::string& path) {
    return root.exists(path) ? root.read(path) : "missing";
}

TEST_F(PadPowerCut, AFileIsOldOrNewAndItsStorersAtEveryCut) {
    const struct Case {
        const char* what;
        const char* old_state;  // "missing": no file before the upload
        int32_t cmd;
        std::string new_state;
    } cases[] = {
        {"a first file", "missing", PAD_CMD_WRITE, "the new song list"},
        {"a file written again", "the old song list", PAD_CMD_WRITE, "the new song list"},
        {"an append", "the old song list", PAD_CMD_APPEND, "the old song list, and more"},
    };
    PeerPad other(root.dir(), PLAT_NET_PAD2_HOST);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string old_state = c.old_state;
        const std::string sent = c.cmd == PAD_CMD_APPEND ? ", and more" : c.new_state;
        PeerPad::StoreResult told = PeerPad::NoAnswer;
        const bool ran = each_power_cut(
            "/mnt/vod_tolm",
            [&] {
                fs::remove_all(root.host(PAD_FOLDER));
                if (old_state != "missing") {
                    start();
                    ASSERT_EQ(tablet.store(PAD_CMD_WRITE, kFile, bytes_of(old_state)), PeerPad::Stored);
                    ASSERT_TRUE(out_single_inpad_service(5000));
                }
            },
            [&] {
                start();
                told = tablet.store(c.cmd, kFile, bytes_of(sent));
                EXPECT_TRUE(out_single_inpad_service(5000));
            },
            [&](const PowerCut& cut) {
                SCOPED_TRACE(std::string(names_said(cut.names)) + ", cut before change " + std::to_string(cut.before_change));
                const std::string now = held(root, DIR + kFile);
                if (cut.after_the_work) {
                    EXPECT_EQ(told, PeerPad::Stored);
                    EXPECT_EQ(now, c.new_state) << "stored, then lost";
                } else {
                    EXPECT_TRUE(now == old_state || now == c.new_state) << now;
                }
                if (now == "missing") return;
                // Whichever file the cut left is the tablet's: another pad cannot write over it.
                start();
                EXPECT_EQ(other.store(PAD_CMD_WRITE, kFile, bytes_of("another pad's")), PeerPad::Refused);
                EXPECT_EQ(held(root, DIR + kFile), now);
                EXPECT_TRUE(out_single_inpad_service(5000));
            });
        EXPECT_TRUE(ran);
    }
    start();  // stopped again by the fixture
}
}  // namespace
