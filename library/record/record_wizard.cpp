// The recording wizard's frame: its key dispatcher, the opening of the disc source list, the
// choice and fast confirmation pages, the start of the detail input with its song and input
// method keys, the copy run and the summary paging.
#include "library/record/record_wizard.h"

#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_preview.h"
#include "library/disc/disc_reader.h"
#include "library/record/detail_layout.h"
#include "library/record/pinyin_entry.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "library/record/roman_word.h"
#include "library/record/source_gone.h"
#include "library/record_page.h"
#include "platform/host/bkni.h"
#include "playback/next_song.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, RED = 0xFFFF0000, HINT_INK = 0xFF0000FF;
constexpr unsigned char PLAYER_END_ITEM = 25;
constexpr int STATE_CHOICE = 0, STATE_FAST = 1, STATE_DETAIL = 2, STATE_SUMMARY = 3, STATE_REVIEW = 5;

bool english_ui(void) { return g_SetupData.Language == '2'; }
bool chosen(int i) { return COPYDATA[i].LF[0] == 'A'; }
int last_entry(void) { return copy_icount < COPYDATA_ROWS ? copy_icount : COPYDATA_ROWS - 1; }

int chosen_count(void) {
    int n = 0;
    for (int i = 0; i <= last_entry(); i++) n += chosen(i);
    return n;
}

// Number and vocal type of every entry forgotten.
void clear_numbers(void) {
    for (SONGDATA& e : COPYDATA) memset(e.SongNo, 0, sizeof e.SongNo + sizeof e.SongType);
}

void source_name(int x = 188) { tv_menu_literal(x, 55, WHITE, BLACK, record_source_name()); }

void free_space(int x) {
    char text[16];
    snprintf(text, sizeof text, "%8d", copy_disc_now_hd_size);
    tv_menu_literal(x, 363, WHITE, BLACK, text);
}

void start_detail_input(void) {
    COPY_DISC_STATUS = STATE_DETAIL;
    songinfo_page = 0;
    songinfo_tpage = copy_icount + 1;
    USER_INPUT_STATUS = 0;
    INPUTMODE_SELECT_STATUS = english_ui() ? 1 : 0;
    record_all_page = chosen_count();
    record_active_page = 0;
    int first = -1;
    for (int i = 0; i <= last_entry(); i++) {
        if (!chosen(i)) continue;
        if (first < 0) first = i;
        SONGDATA& e = COPYDATA[i];
        memset(e.SongName, 0, sizeof e.SongName);
        e.SongTone = 0;
        record_default_fields(e);
    }
    songinfo_page = first < 0 ? 0 : first;
    MTCopy_DetailRecord_List(1);
}

// The chosen song before (step -1) or after (+1) the one on the page.
void step_song(int step) {
    if (step < 0 && record_active_page <= 0) return;
    if (step > 0 && (record_all_page < 2 || record_active_page >= record_all_page - 1)) return;
    record_detail_take_number();
    if (MTCopy_Check_SongNo_Data() == 0) return;
    int i = songinfo_page + step;
    while (i >= 0 && i <= last_entry() && COPYDATA[i].LF[0] != 'A' && COPYDATA[i].LF[0] != 'B') i += step;
    if (i < 0 || i > last_entry()) return;
    // A letter being tapped belongs to the song left.
    MTCopy_Init_Input_Val();
    record_active_page += step;
    USER_INPUT_STATUS = 0;
    songinfo_page = i;
    MTCopy_DetailRecord_List(0);
}

void next_input_method(void) {
    if (USER_INPUT_STATUS != 2 && USER_INPUT_STATUS != 3) return;
    const int size = USER_INPUT_STATUS == 2 ? 20 : 10;
    if (InputTimer != 0 && INPUTMODE_SELECT_STATUS != 0) {
        InputTimer = 0;
        MTCopy_Show_Cursor(0, 0);
        if ((int)Enter_Count < size) Enter_Count = Enter_Count + 1;
    }
    Record_Detail_Restore_OSD((short)record_x(115), 315, 430, 110);
    MTCopy_Init_Input_Val();
    MTCopy_Show_Cursor(1, 0);
    INPUTMODE_SELECT_STATUS = (INPUTMODE_SELECT_STATUS + 1) % 5;
    tv_menu_text(record_x(115), 385, WHITE, BLACK, RECORD_INPUT[INPUTMODE_SELECT_STATUS]);
    if (INPUTMODE_SELECT_STATUS == 4) {
        symbol_count = 16;
        tv_menu_text(record_x(221), 385, RED, WHITE, Add_Song[22]);
    } else if (INPUTMODE_SELECT_STATUS == 0 && roman_flag == 0) {
        tv_menu_text(record_x(221), 385, 0xFFFFFF00, BLACK, Add_Song[23]);
    }
    Shwo_TVContentOnHDSurface();
}

void copy_run(bool detail) {
    if (detail) {
        record_detail_take_number();
        if (MTCopy_Check_SongNo_Data() == 0) return;
        // What is being tapped is already in its field.
        MTCopy_Init_Input_Val();
    }
    const int count = chosen_count();
    if (detail) {
        if (count == 0) {
            // Every chosen song was left without a number: nothing to record, and the page says so.
            record_detail_number_missing();
            return;
        }
        for (int i = 0; i <= last_entry(); i++)
            if (chosen(i) && COPYDATA[i].SongName[0] == '\0') memcpy(COPYDATA[i].SongName, COPYDATA[i].SongNo, 8);
    }
    symbol_count = count - 1;
    MTCopy_Source_File();
    if (COPY_DISC_STATUS == 4) {
        record_run_note = Add_Song[21];
        MTBox(220, 214, 458, 254, RED);
        tv_menu_text(245, 219, WHITE, BLACK, Add_Song[21]);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(1000);
    }
    COPY_DISC_STATUS = STATE_SUMMARY;
    songinfo_page = 0;
    MTCopy_Show_SongInfo(0);
}

// [Back] from the fast or detail page: the numbers given are forgotten.
void back_from_input(bool from_detail) {
    MTCopy_Init_Input_Val();
    if (usb_copy_flag != 0) {
        if (from_detail) clear_numbers();
        MTUSB_Record_Main(1);
        return;
    }
    clear_numbers();
    COPY_DISC_STATUS = STATE_CHOICE;
    record_choice_page(from_detail);
}
}  // namespace

void record_source_keys(void) {
    // The two keys under the preview, inside its light panel (dark letters on it, clear of the
    // panel's lower edge at 381), then the page's key line below the panels.
    const int x = english_ui() ? 410 : 420;
    tv_menu_text(x, 292, HINT_INK, WHITE, Add_Song[12]);
    tv_menu_text(x, 330, HINT_INK, WHITE, Add_Song[13]);
    tv_menu_text(60, 403, WHITE, BLACK, Add_Song[14]);
}

void record_choice_page(bool from_detail) {
    MTShowPictureInTv("/mnt/net1/vod_tolm/record/record_select.pd");
    source_name();
    free_space(english_ui() && usb_copy_flag == 0 && !from_detail ? 274 : 282);
    Shwo_TVContentOnHDSurface();
}

void MTCopy_Check_Message(void) {
    copy_disc_flag = 1;
    COPY_DISC_STATUS = STATE_REVIEW;
    MTCopy_Init_Input_Val();
    for (SONGDATA& e : COPYDATA) {
        e.LF[0] = e.LF[1] = 0;
        memset(e.SongNo, 0, sizeof e.SongNo + sizeof e.SongType);
    }
    MTShowPictureInTv("/mnt/net1/vod_tolm/record/review.pd");
    preview_npage = 0;
    preview_tpage = (copy_icount + 1 + DISC_LIST_PAGE - 1) / DISC_LIST_PAGE;
    if (preview_tpage < 1) preview_tpage = 1;
    Record_Review_Org_Save_OSD(70, 81, 315, 300);
    TV_FillSurface(435, 123, 216, 162, 0);
    record_source_keys();
    // The first page with the cursor on entry 0; the preview starts on it below.
    record_disc_page(1);
    if (CD_Flag == 1 && disc_unlisted_tracks > 0) {
        // Tracks of the disc that the list leaves out are said, not dropped without a word.
        char text[96];
        snprintf(text, sizeof text, disc_unlisted_msg[0], disc_unlisted_tracks);
        record_notice(80, 214, 640, 254, 560, 100, 219, text);
    }
    Get_PreviewData();
    disc_preview_play();
}

void MTCopy_FastRecord_Message(void) {
    MTShowPictureInTv("/mnt/net1/vod_tolm/record/fast_record.pd");
    const int count = chosen_count();
    char text[16];
    snprintf(text, sizeof text, "%d", count);
    const RecordDetailLayout& l = *record_layout;
    tv_menu_literal(count >= 10 ? l.fast_count_x : l.fast_count_small_x, 164, WHITE, BLACK, text);
    free_space(l.fast_free_x);
    source_name(l.fast_source_x);
    songinfo_page = songinfo_tpage = songinfo_copysong = 0;
    if (l.numbering_notice)
        record_numbering_notice();
    else
        MTCopy_Get_SongNo();
    for (int i = 0; i <= last_entry(); i++) {
        SONGDATA& e = COPYDATA[i];
        memcpy(e.SongName, e.SongNo, sizeof e.SongNo);
        memset(e.SongName + sizeof e.SongNo, 0, sizeof e.SongName - sizeof e.SongNo);
        e.SongTone = 'O';
        record_default_fields(e);
    }
    Shwo_TVContentOnHDSurface();
}

namespace {
// The keys that move the wizard on toward the copy: [Start] on the source list, the way of
// recording on the choice page, [Start] on the fast and the detail page.
bool goes_on(unsigned char key) {
    switch (COPY_DISC_STATUS) {
        case STATE_REVIEW: return key == RECORD_KEY_START && record_disc_first_mode != 1;
        case STATE_CHOICE: return key == '1' || key == '2';
        case STATE_FAST:
        case STATE_DETAIL: return key == RECORD_KEY_START;
        default: return false;
    }
}

// The medium the songs come from: the disc (null), or the USB disk of the listed files.
const char* source_path(void) {
    if (usb_copy_flag == 0) return nullptr;
    return usb_list_total_count > 0 ? USB_LIST[0].file_path : "";
}

// The wizard goes on only while its source is there: a disc or a USB disk taken out is said for
// a second, and the page stays for [Back].
bool source_there(void) {
    const RecordFailure gone = source_medium_gone(source_path());
    if (gone == RECORD_KEPT) return true;
    DPRINTF(record_failure_level(gone), "the recording does not go on: %s", record_failure_logged(gone));
    const char* text = record_failure_msg[gone];
    const int w = Get_String_Length(0, text) + 40;
    const int x1 = 360 - w / 2 > 80 ? 360 - w / 2 : 80, x2 = x1 + w < 640 ? x1 + w : 640;
    record_notice(x1, 214, x2, 254, x2 - x1, x1 + 20, 219, text);
    return false;
}
}  // namespace

void Proc_AddDelSong_IR(unsigned char key) {
    DPRINTF(1, "COPY_DISC_STATUS = %d, record_disc_first_mode = %d", COPY_DISC_STATUS, record_disc_first_mode);
    if (goes_on(key) && !source_there()) return;
    switch (COPY_DISC_STATUS) {
        case STATE_CHOICE:
            if (key == '1') {
                COPY_DISC_STATUS = STATE_FAST;
                MTCopy_FastRecord_Message();
            } else if (key == '2') {
                start_detail_input();
            } else if (key == RECORD_KEY_BACK) {
                if (usb_copy_flag != 0)
                    MTUSB_Record_Main(1);
                else
                    MTCopy_Check_Message();
            }
            break;
        case STATE_FAST:
            if (key == RECORD_KEY_BACK)
                back_from_input(false);
            else if (key == RECORD_KEY_START)
                copy_run(false);
            break;
        case STATE_DETAIL:
            if (key == RECORD_KEY_BACK) {
                back_from_input(true);
            } else if ((key == RECORD_KEY_PAGE_UP || key == RECORD_KEY_PAGE_DOWN) && sel_word == 0 && select_word == 0) {
                step_song(key == RECORD_KEY_PAGE_UP ? -1 : 1);
            } else if (key == RECORD_KEY_START) {
                copy_run(true);
            } else if (key == RECORD_KEY_INPUT_METHOD) {
                next_input_method();
            } else {
                Proc_DetailRecord_IR(key);
            }
            break;
        case STATE_SUMMARY:
            if (key == RECORD_KEY_BACK) {
                if (usb_copy_flag != 0)
                    MTUSB_Exit_Process();
                else
                    MTCopy_Exit_Process();
            } else if (key == RECORD_KEY_PAGE_UP && songinfo_page > 0) {
                MTCopy_Show_SongInfo(--songinfo_page);
            } else if (key == RECORD_KEY_PAGE_DOWN && songinfo_tpage > 0 && songinfo_page < songinfo_tpage - 1) {
                MTCopy_Show_SongInfo(++songinfo_page);
            }
            break;
        case STATE_REVIEW: Proc_Preview_Input(key); break;
        default: break;  // a cancelled run is ending
    }
}
