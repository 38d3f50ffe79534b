// The recording wizard's source list as the operator sees it, on the demo's page pictures, in
// each UI language: with every entry chosen, the disc grid (each of its pages) and the USB column
// keep their numbers, names and marks inside the list's frame, and the two keys under the preview
// stay inside theirs; the notices of the list (a disc taken out or unreadable during the preview,
// tracks too small to list) hold their whole text. A picture of each is kept.
#include <cstring>
#include <string>

#include "core/setup.h"
#include "library/disc/disc_preview.h"
#include "library/disc/disc_reader.h"
#include "library/record/record_rig.h"
#include "library/record/record_run.h"
#include "library/record/record_wizard.h"
#include "library/record_page.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/test_pictures.h"
#include "tv_ui/text_convert.h"
#include "platform/nexus_platform.h"

namespace {
// The frames' yellow on the page pictures.
bool frame(uint32_t p) {
    const int r = (int)(p >> 16 & 0xFF), g = (int)(p >> 8 & 0xFF), b = (int)(p & 0xFF);
    return r > 0xE0 && g > 0x90 && g < 0xE0 && b < 0x80;
}

// A panel's frame as the picture has it: its two sides' columns (from the row under the list's
// last line, where nothing is written), and its top and bottom rows.
struct Frame {
    std::vector<int> sides;
    int top = 0, bottom = 0;
};

class SourceListLook : public RecordRig {
protected:
    void SetUp() override {
        RecordRig::SetUp();
        install({});
        fonts_and_pages();
        // The traditional UI draws the GBK texts with the BIG5 fonts, through the code index.
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"), "fnt32cht.txt fnt48cht.txt gbkbig5.ind"));
        Close_FNT();
        Open_FNT();
        OpenGBKToBIG5Index();
        record_disc_first_mode = 0;
        g_paused_flag = true;
        g_song_play_status = 1;
    }
    void TearDown() override {
        memset(USB_LIST, 0, sizeof USB_LIST);
        usb_list_total_count = 0;
        copy_disc_flag = usb_copy_flag = 0;
        COPY_DISC_STATUS = 0;
        g_paused_flag = false;
        g_SetupData.Language = '2';
        Change_Message();
        disc_unlisted_tracks = 0;
        plat_clock_set_sleep_hook(nullptr);
        if (g_GBKToBIG5Index != nullptr) NEXUS_Memory_Free(g_GBKToBIG5Index);
        g_GBKToBIG5Index = nullptr;
        RecordRig::TearDown();
    }
    static void language(char l) {
        g_SetupData.Language = l;
        Change_Message();
    }
    // The frame of the panel whose inside holds (x, y): the frame columns met going left and right
    // from x on row y, and the frame rows met going up and down from y in column x.
    static Frame frame_round(int x, int y) {
        Frame f;
        for (int step : {-1, 1}) {
            int c = x;
            while (c > 0 && c < 719 && !frame(osd(c, y))) c += step;
            while (c > 0 && c < 719 && frame(osd(c, y))) {
                f.sides.push_back(c);
                c += step;
            }
        }
        int r = y;
        while (r > 0 && !frame(osd(x, r))) r--;
        f.top = r;
        r = y;
        while (r < 479 && !frame(osd(x, r))) r++;
        f.bottom = r;
        return f;
    }
    // Pixels of the frame's sides, between its top and bottom rows, that writing covers; and
    // pixels of the frame's top and bottom rows beside the list (x0 to x1) that it covers.
    static int covered(const Frame& f, int x0, int x1) {
        int n = 0;
        for (int x : f.sides)
            for (int y = f.top + 1; y < f.bottom; y++) n += !frame(osd(x, y));
        for (int x = x0; x < x1; x++) n += !frame(osd(x, f.bottom)) + !frame(osd(x, f.bottom + 2));
        return n;
    }
    // A red box's columns on row y, looked for from x on.
    struct Box {
        int x1 = -1, x2 = -1;
    };
    static Box red_box(int y, int from) {
        Box b;
        for (int x = from; x < 720; x++)
            if (osd(x, y) == 0xFFFF0000u) {
                if (b.x1 < 0) b.x1 = x;
                b.x2 = x + 1;
            }
        return b;
    }
    // White writing on rows y0 to y1, right of from, outside the box's columns (with its edge).
    static int written_outside(const Box& b, int y0, int y1, int from) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = from; x < 720; x++)
                n += (x < b.x1 || x >= b.x2) && (osd(x, y) & 0xF8F8F8) == 0xF8F8F8;
        return n;
    }
    static void snapshot(const std::string& name) {
        EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
    }
};

TEST_F(SourceListLook, EveryMarkStaysInsideTheListFrame) {
    for (const char l : {'0', '1', '2'}) {
        SCOPED_TRACE(l);
        language(l);
        // The disc grid: 40 entries (three pages), every one chosen.
        copy_disc_flag = 1;
        usb_copy_flag = 0;
        copy_icount = 39;
        MTCopy_Check_Message();
        for (int i = 0; i <= copy_icount; i++) COPYDATA[i].LF[0] = 'A';
        for (int page = 0; page < 3; page++) {
            SCOPED_TRACE(page);
            preview_npage = page;
            MTCopy_Preview_Page(1);
            snapshot(std::string("record_source_disc_chosen_") + l + "_" + std::to_string(page) + ".png");
            const Frame list = frame_round(330, 378);
            ASSERT_GE(list.sides.size(), 4u) << "the list's frame, both sides";
            EXPECT_EQ(covered(list, 60, 380), 0) << "writing over the list's frame";
            const Frame keys = frame_round(520, 378);
            ASSERT_GE(keys.sides.size(), 4u);
            EXPECT_EQ(covered(keys, 400, 640), 0) << "writing over the keys' frame";
        }
        // The USB column: two folders and six files, every file chosen, on both of its pages.
        copy_disc_flag = 0;
        usb_copy_flag = 1;
        CD_Flag = 0;
        memset(USB_LIST, 0, sizeof USB_LIST);
        for (int i = 0; i < 8; i++) {
            snprintf(USB_LIST[i].file_name, sizeof USB_LIST[i].file_name, "clip%d", i);
            snprintf(USB_LIST[i].file_path, sizeof USB_LIST[i].file_path, "/mnt/net2/clip%d.mpg", i);
            USB_LIST[i].dir_flag = i < 2;
        }
        usb_list_total_count = 8;
        copy_icount = 7;
        preview_tpage = 2;
        MTUSB_Record_Main(1);
        for (int i = 2; i < 8; i++) USB_LIST[i].record_select = 1;
        for (int page = 0; page < 2; page++) {
            SCOPED_TRACE(page);
            MTUSB_Show_List(page);
            snapshot(std::string("record_source_usb_chosen_") + l + "_" + std::to_string(page) + ".png");
            const Frame list = frame_round(330, 378);
            ASSERT_GE(list.sides.size(), 4u);
            EXPECT_EQ(covered(list, 60, 380), 0) << "writing over the list's frame";
            const Frame keys = frame_round(520, 378);
            ASSERT_GE(keys.sides.size(), 4u);
            EXPECT_EQ(covered(keys, 400, 640), 0) << "writing over the keys' frame";
        }
        CD_Flag = 1;
    }
}

// The TV at the one-second notice of the list's opening.
std::vector<uint32_t> notice_shot;
void take_notice(uint64_t us) {
    if (us < 1000000) return;
    const uint32_t* tv = static_cast<const uint32_t*>(g_TV_surface_addr);
    notice_shot.assign(tv, tv + 720 * 480);
}

TEST_F(SourceListLook, TheListsNoticesHoldTheirWholeText) {
    for (const char l : {'0', '1', '2'}) {
        SCOPED_TRACE(l);
        language(l);
        copy_disc_flag = 1;
        usb_copy_flag = 0;
        CD_Flag = 1;
        copy_icount = 1;
        disc_unlisted_tracks = 2;
        notice_shot.clear();
        plat_clock_set_sleep_hook(take_notice);
        MTCopy_Check_Message();
        plat_clock_set_sleep_hook(nullptr);
        ASSERT_FALSE(notice_shot.empty()) << "the unlisted tracks are said";
        EXPECT_EQ(plat_png_write(test_picture_path(std::string("record_source_unlisted_") + l + ".png").c_str(),
                                 notice_shot.data(), 720, 480),
                  0);
        {
            // The unlisted tracks' notice at its second: its text inside its red box.
            const std::vector<uint32_t> page(static_cast<uint32_t*>(g_TV_surface_addr),
                                             static_cast<uint32_t*>(g_TV_surface_addr) + 720 * 480);
            std::copy(notice_shot.begin(), notice_shot.end(), static_cast<uint32_t*>(g_TV_surface_addr));
            const Box box = red_box(216, 0);
            EXPECT_GT(box.x2 - box.x1, 400);
            EXPECT_EQ(written_outside(box, 214, 254, 0), 0) << "the notice's text leaves its box";
            std::copy(page.begin(), page.end(), static_cast<uint32_t*>(g_TV_surface_addr));
        }
        // The disc taken out during the preview: the reason in the preview's place.
        {
            const int why = RECORD_DISC_GONE;
            SCOPED_TRACE(why);
            PlatCdromState drive = plat_cdrom_state();
            const PlatCdromState before = drive;
            drive.disc.clear();
            plat_cdrom_set_state(drive);
            disc_preview_read_failed();
            plat_cdrom_set_state(before);
            record_preview_say_lost();
            snapshot(std::string("record_source_lost_") + std::to_string(why) + "_" + l + ".png");
            const Box box = red_box(185, 400);
            EXPECT_GT(box.x2 - box.x1, 100);
            EXPECT_EQ(written_outside(box, 183, 225, 400), 0) << "the reason's text leaves its box";
            EXPECT_EQ(covered(frame_round(520, 378), 400, 640), 0) << "the box crosses the preview's frame";
        }
    }
}
}  // namespace
