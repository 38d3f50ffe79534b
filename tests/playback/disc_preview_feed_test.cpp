// The disc feeder while the recording preview plays a video CD track: at the track's end the
// feed goes back to the track's own first sector (the preview repeats it) instead of running on
// into the next track, with the playpump flushed; the first data after the repeat is that
// sector's MPEG payload.
#include <fcntl.h>

#include "library/disc/disc_reader.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "playback/player_rig.h"
#include "support/disc_images.h"

namespace {
constexpr uint32_t TRACK_SECTORS = 4513;  // over a minute: shorter tracks are a disc's menus

struct DiscPreviewFeed : PlayerRig {
    DiscImages images;

    void SetUp() override {
        PlayerRig::SetUp();
        plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
        plat_mkdir(CDROM_MOUNT_POINT, 0777);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        // Two MPEG tracks after the data track.
        images.put("two-fs", "VCD/INFO.VCD", "VIDEO_CD");
        const std::string iso = images.iso("two-fs", "two.iso");
        ASSERT_FALSE(iso.empty());
        PlatCdromState s;
        s.disc = images.vcd(iso, {TRACK_SECTORS, TRACK_SECTORS}, "two");
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
        ASSERT_EQ(open_disc(), 0);
        ASSERT_EQ(CellCount, 2u);
        CD_Flag = 1;
        copy_disc_flag = 1;
        g_DVD_Mode = 0;
        copy_icount = 1;
        cdpos[0] = 0;
        cdpos[1] = 1;
        inneroffset = 0;
        BKNI_CreateEvent(&event);
        playpump = NEXUS_Playpump_Open(0, nullptr);
        ASSERT_NE(playpump, nullptr);
        ASSERT_EQ(NEXUS_Playpump_Start(playpump), NEXUS_SUCCESS);
        plat_media_trace_record(true);
    }
    void TearDown() override {
        NEXUS_Playpump_Close(playpump);
        playpump = nullptr;
        BKNI_DestroyEvent(event);
        event = nullptr;
        close_disc();
        copy_disc_flag = 0;
        CD_Flag = 0;
        CellCount = 0;
        g_Preview_Flag = 0;
        PlayerRig::TearDown();
    }
    // One pass of the feeder; the bytes it put into the playpump.
    static std::string feed() {
        void* at = nullptr;
        size_t room = 0;
        EXPECT_EQ(NEXUS_Playpump_GetBuffer(playpump, &at, &room), NEXUS_SUCCESS);
        NEXUS_PlaypumpStatus before;
        NEXUS_Playpump_GetStatus(playpump, &before);
        FillDataForPlaypump();
        NEXUS_PlaypumpStatus after;
        NEXUS_Playpump_GetStatus(playpump, &after);
        // Taken plus waiting only grows with what was fed; a flush drops what waited.
        const int64_t fed = (int64_t)(after.bytesPlayed + after.fifoDepth) - (int64_t)(before.bytesPlayed + before.fifoDepth);
        return fed > 0 ? std::string(static_cast<const char*>(at), (size_t)fed) : std::string();
    }
    // The MPEG payload of the sector at lba, as the image carries it (from byte 24).
    static std::string payload(uint32_t lba) {
        std::string p(VCD_PAYLOAD, '\0');
        for (size_t i = 0; i < VCD_PAYLOAD; i++) p[i] = (char)DiscImages::pattern(lba, i + VCD_PAYLOAD_OFFSET);
        return p;
    }
    static size_t flushes() {
        const std::vector<std::string> t = plat_media_trace();
        return (size_t)std::count(t.begin(), t.end(), std::string("Playpump_Flush pump0"));
    }
};

TEST_F(DiscPreviewFeed, ThePreviewedTrackRepeatsFromItsOwnFirstSector) {
    for (int cursor : {1, 0}) {  // the last entry, then the first
        SCOPED_TRACE(cursor);
        OSDSongCursorIndex = cursor;
        inneroffset = 0;
        Get_PreviewData();
        const uint32_t first = CellSector[cursor][0], last = CellSector[cursor][1];
        ASSERT_EQ(CurrentCell, (unsigned)cursor);
        EXPECT_TRUE(feed().substr(0, VCD_PAYLOAD) == payload(first)) << "the preview starts at the track";

        // Near the track's end: its last sector is fed, then the feed goes back to its start.
        CurrentSector = last;
        inneroffset = 0;
        const size_t flushed = flushes();
        std::string tail;
        for (int pass = 0; pass < 4 && flushes() == flushed; pass++) tail += feed();
        // (The pass that reaches the end drops what it read: the repeat flushes the feed.)
        EXPECT_LE(tail.size(), (size_t)VCD_PAYLOAD);
        EXPECT_TRUE(payload(last).compare(0, tail.size(), tail) == 0) << "nothing of the next track is fed";
        EXPECT_EQ(flushes(), flushed + 1) << "the playpump is flushed for the repeat";
        EXPECT_EQ(CurrentCell, (unsigned)cursor);
        EXPECT_EQ(CurrentSector, first);
        EXPECT_EQ(read_byte, 0u);
        const std::string again = feed();
        ASSERT_GE(again.size(), (size_t)VCD_PAYLOAD);
        EXPECT_TRUE(again.substr(0, VCD_PAYLOAD) == payload(first)) << "the repeat plays the track's first sector";
        EXPECT_TRUE(again.substr(VCD_PAYLOAD, 16) == payload(first + 1).substr(0, 16));
    }
}
}  // namespace
