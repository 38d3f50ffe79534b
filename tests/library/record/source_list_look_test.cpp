// The recording wizard's source list as the operator sees it, on the demo's page pictures: with
// every entry chosen, the disc grid (each of its pages) and the USB column keep their numbers,
// names and marks inside the list's frame, and the two keys under the preview stay inside theirs,
// in each UI language. A picture of each is kept.
#include <cstring>
#include <string>

#include "core/setup.h"
#include "library/record/record_rig.h"
#include "library/record/record_run.h"
#include "library/record/record_wizard.h"
#include "library/record_page.h"
#include "platform/display/plat_png.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/test_pictures.h"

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
}  // namespace
