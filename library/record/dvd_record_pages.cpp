// The DVD variant of the fast confirmation and detail input pages: the same pages and the same
// recording list as every source's, drawn 45 pixels further left and with the rules of
// DVD_RECORD_LAYOUT; the detail page keeps its picture area in a buffer of its own.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/record/detail_layout.h"
#include "library/record/dvd_record_pages.h"
#include "library/record/record_list.h"
#include "library/record/record_wizard.h"
#include "platform/host/bkni.h"
#include "platform/nexus_platform.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// left, page no / count / size centre, fast count / small count / free / source, short numbers,
// notice ms, language first / last, area last, category last, area skips, side page keys,
// numbering notice, own save.
const RecordDetailLayout RECORD_LAYOUT{0,    120, 210, 379, 344, 360, 282, 188, false,
                                       1000, 1,   12,  9,   9,   true, true, false, false};
const RecordDetailLayout DVD_RECORD_LAYOUT{45,   110, 180, 340,   314,   330,  242, 164, true,
                                           2000, 0,   11,  7,   8,  false, false, true, true};
const RecordDetailLayout* record_layout = &RECORD_LAYOUT;
uint32_t* dvd_detail_save;

void dvd_detail_save_free(void) {
    if (dvd_detail_save == nullptr) return;
    NEXUS_Memory_Free(dvd_detail_save);
    dvd_detail_save = nullptr;
}

void record_numbering_notice(void) {
    constexpr int X = 140, Y = 213, W = 399, H = 37;
    TV_save_OSD(X, Y, W, H);
    MTBox(X, Y, X + W, Y + H, 0xFFFF0000);
    tv_menu_text(150, 215, 0xFFFFFFFF, 0xFF000000, Add_Song[28]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
    MTCopy_Get_SongNo();
    TV_restore_OSD(X, Y, W, H);
    Shwo_TVContentOnHDSurface();
}

int MTCopy_DVD_Mode1_Message(void) {
    RecordLayoutScope dvd(DVD_RECORD_LAYOUT);
    dvd_detail_save_free();
    MTCopy_FastRecord_Message();
    return 0;
}

int MTCopy_DVD_Mode2_List(int first_in) {
    RecordLayoutScope dvd(DVD_RECORD_LAYOUT);
    if (first_in != 0 && dvd_detail_save == nullptr) {
        void* memory = nullptr;
        if (NEXUS_Memory_Allocate((size_t)DVD_SAVE_W * DVD_SAVE_H * 4, nullptr, &memory) != NEXUS_SUCCESS)
            DPRINTF(2, "no memory for the page's picture area: its fields are redrawn over what shows");
        dvd_detail_save = static_cast<uint32_t*>(memory);
    }
    MTCopy_DetailRecord_List(first_in);
    return 0;
}

int MTCopy_DVD_Mode2_Show_Input_Message(void) {
    RecordLayoutScope dvd(DVD_RECORD_LAYOUT);
    MTCopy_DetailRecord_Show_Input_Message();
    return 0;
}

int MTCopy_DVD_Mode2_Input(char IR_KEY) {
    RecordLayoutScope dvd(DVD_RECORD_LAYOUT);
    const unsigned char key = (unsigned char)IR_KEY;
    // [Back] and [Start] leave the page (the wizard takes them).
    if (key == RECORD_KEY_BACK || key == RECORD_KEY_START) {
        dvd_detail_save_free();
        return 0;
    }
    Proc_DetailRecord_IR(key);
    return 0;
}

int MTCopy_DVD_Mode2_Show_Input(int active_item) {
    RecordLayoutScope dvd(DVD_RECORD_LAYOUT);
    Proc_DetailRecord_Show_Input(active_item);
    return 0;
}

int MTCopy_DVD_Mode2_Chinese_Input(char IR_KEY) {
    RecordLayoutScope dvd(DVD_RECORD_LAYOUT);
    return Proc_DetailRecord_Chinese_Input((unsigned char)IR_KEY);
}
