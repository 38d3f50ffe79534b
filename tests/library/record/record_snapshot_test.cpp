// Pictures of the recording pages for a person to look at: the summary of a run (page 1 of 2),
// the copy status page, and the detail page's pinyin letters with a candidate page open.
#include "core/settings/side_settings.h"
#include "library/record/pinyin_entry.h"
#include "library/record/record_rig.h"
#include "library/record/roman_word.h"
#include "library/record/song_entry.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_fs.h"
#include "support/test_pictures.h"
#include "tv_ui/tv_menu.h"

namespace {
// Adds to the rig a way to write the whole OSD to a picture file. The test sets the recording
// globals by hand instead of running a copy, so each page shows a fixed, repeatable state.
class RecordSnapshot : public RecordRig {
protected:
    void snapshot(const char* name) {
        EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
    }
};

TEST_F(RecordSnapshot, SummaryStatusAndPinyinPages) {
    fonts_and_pages();
    copy_icount = 9;
    for (int i = 0; i < 10; i++) {
        char no[16];
        snprintf(no, sizeof no, "%08d", RECORD_NO_FIRST + i);
        // The number field takes eight digits without a terminator, hence memcpy of 8 and not a
        // string copy.
        memcpy(COPYDATA[i].SongNo, no, 8);
        snprintf(COPYDATA[i].SongName, 20, "Track %02d", i + 1);
        COPYDATA[i].SongTone = "MFGX"[i % 4];
        // Entries 4 and 6 are not marked 'A', which leaves eight that are, matching
        // songinfo_copysong below.
        COPYDATA[i].LF[0] = i == 4 || i == 6 ? 'B' : 'A';
    }
    songinfo_copysong = 8;
    MTCopy_Show_SongInfo(0);
    EXPECT_EQ(songinfo_tpage, 2);
    snapshot("record_summary_page1.png");
    // Six songs entered and two not recorded (the second on page 2), in each UI language.
    COPYDATA[8].LF[0] = COPYDATA[9].LF[0] = 0;
    // With these two unmarked, six entries stay 'A'. Six recorded and two failed again make eight
    // songs to list, so the summary keeps its two pages.
    record_failure[8] = RECORD_DISC_GONE;
    record_failure[9] = RECORD_STICK_GONE;
    songinfo_copysong = 6;
    for (const char language : {'2', '0', '1'}) {
        g_SetupData.Language = language;
        // The texts follow Language only once this has run, so it comes between setting the
        // language and drawing.
        Change_Message();
        MTCopy_Show_SongInfo(0);
        EXPECT_EQ(songinfo_tpage, 2);
        snapshot((std::string("record_summary_not_recorded_") + language + ".png").c_str());
    }
    g_SetupData.Language = '2';
    Change_Message();

    COPY_DISC_STATUS = 2;
    // Counted from one: song 3 goes with COPYDATA[2] in the call below.
    mt_copy_now_song = 3;
    symbol_count = 4;
    copy_disc_now_hd_size = 51200;
    MTCopy_Process_View(reinterpret_cast<unsigned char*>(COPYDATA[2].SongNo));
    snapshot("record_status.png");
    // The counter is shared: a copy run keeps the chosen songs less one in it, while in text entry
    // 16 means no symbol is pending. It is set back before the detail page is used.
    symbol_count = 16;

    const std::string make = std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-dictionary '" + root.dir() + "'";
    ASSERT_EQ(system(make.c_str()), 0);
    g_ROMAN_FILE = plat_fopen("/mnt/vod_tolm/font/dic.txt", "rb");
    ASSERT_NE(g_ROMAN_FILE, nullptr);
    roman_flag = 1;
    copy_disc_flag = 1;
    MTShowPictureInTv("/mnt/net1/vod_tolm/record/detail_input.pd");
    // Saved straight after the picture is drawn and before any text, so later restores bring back
    // the bare page.
    Record_Review_Org_Save_OSD(115, 110, 470, 315);
    songinfo_page = 0;
    USER_INPUT_STATUS = 2;
    INPUTMODE_SELECT_STATUS = 0;
    Enter_Count = 0;
    memset(COPYDATA[0].SongName, 0, 20);
    MTCopy_Init_Input_Val();
    // Repeated presses step through a key's letters: four times 9 is z, twice 4 is h. Neighbouring
    // letters of "zhang" lie on different keys, so no pause is needed to commit them.
    for (char k : std::string("9999" "44" "2" "66" "4")) roman_entry_letter(k);  // z h a n g
    EXPECT_STREQ(eng_input, "zhang");
    EXPECT_EQ(roman_entry_enter(), 0);
    EXPECT_EQ(sel_word, 1);
    // More than eight candidates are needed for the second page shown below.
    EXPECT_GT(roman_word_total, 8);
    snapshot("record_pinyin_candidates.png");
    roman_entry_page_key(20);
    snapshot("record_pinyin_candidates_page2.png");
    // The rig's TearDown does not close the dictionary, so the file and the flags are put back
    // here.
    fclose(g_ROMAN_FILE);
    g_ROMAN_FILE = nullptr;
    roman_flag = 0;
    copy_disc_flag = 0;
}
}  // namespace
