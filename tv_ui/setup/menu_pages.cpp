// The pages that only lead to others: the main menu (0), add and delete songs (2) and song
// data maintenance (3), their cursor and their OK key.
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/disc.h"
#include "playback/effects/sound_effects.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
unsigned int TmpSongCount;

namespace {
SetupList main_list(void) { return {Main_Setup_Menu, 4, 140, 0}; }
// Rows count from 1, so a last value of 1 greys out the first row when g_N_Cdrom is set, and 0
// disables none.
SetupList add_del_list(void) { return {Add_Del_SongMenu, 5, 150, g_N_Cdrom ? 1 : 0}; }
SetupList maintain_list(void) { return {SongInformationMenu, 5, 140, 0}; }

// Batch tools and USB recording need a USB disk besides the internal drive.
bool usb_disk_present(void) {
    Get_MountCount(0);
    // The internal drive counts as one mount, so a USB disk shows as a count of at least two.
    if (g_MountCount > 1) return true;
    Show_NoUSB_Msg();
    // Redraws the page after the message. SetupPageFlag is 2 here, so a cursor above 1 stays on
    // its row: row 4 comes back as row 4.
    Show_AddDelSong_Menu();
    return false;
}

// Tries both sources in turn. A missing USB disk shows its message but does not stop the disc from
// being tried after it.
void batch_from_lists(void (*usb)(void), void (*disc)(void)) {
    if (usb_disk_present()) usb();
    if (!g_N_Cdrom && GetCdromDevice_Status() == 2) disc();
}

void add_del_enter(void) {
    switch (SetupIChoiceCount) {
        case 1:
            // OK on the disabled first row does nothing, though setup_menu_page_enter still
            // reports the key as used.
            if (g_N_Cdrom) return;
            if (MTShow_Record_Disc_Main(1) <= 0) {
                DPRINTF(1, "*******************");
                MTCopy_Exit_Process();
            }
            break;
        case 2: batch_from_lists(Proc_USBAddSong, Proc_DVDAddSong); break;
        case 3:
            // The cursor variable is shared between pages, so it is reset before the deletion page
            // opens. Show_AddDelSong_Menu pays no heed to a cursor of 1 and takes the row from the
            // page number instead.
            SetupIChoiceCount = 1;
            MTDelete_Show_Menu();
            break;
        case 4: batch_from_lists(Proc_USBDelSong, Proc_DVDDelSong); break;
        case 5:
            if (usb_disk_present()) MTUSB_Record_Main(0);
            break;
    }
}

void maintain_enter(void) {
    switch (SetupIChoiceCount) {
        case 1: Show_SongVolumeAdj_Menu(); break;
        case 2:
            TVSetupReadSingerTxt();
            Show_SingerInfo_Menu();
            break;
        case 3: Show_SongInfo_Menu(); break;
        case 4: Backup_SongTxt(); break;
        case 5: Resume_SongTxt(); break;
    }
}
}  // namespace

void Show_TVSetupMainMenu(void) {
    // The page being left gives the row: coming back from page 3 puts the cursor on row 3, and a
    // page outside 1 to 4 on row 1. It must be read before SetupPageFlag is cleared below.
    const int chosen = SetupPageFlag >= 1 && SetupPageFlag <= 4 ? SetupPageFlag : 1;
    SetupIChoiceCount = chosen;
    SetupPageFlag = 0;
    TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
    setup_panel();
    setup_title(call_msg[0]);
    setup_list_draw(main_list(), chosen);
    SetupCount = 1;
    IPass_Count = 0;
    New_PassWordLength1 = New_PassWordLength2 = 0;
    Need_ReadBasicSettingFlag = 0;
    Shwo_TVContentOnHDSurface();
}

void Show_AddDelSong_Menu(void) {
    g_delete_marks_live = false;  // the deletion tool, if it was open, is left
    const int page = SetupPageFlag;
    // Pages above 32 stand for the rows of this menu: page 36 with the cursor at 1 gives row 4. A
    // cursor above 1 wins over that, except from the main menu (page 0), where it is the main
    // menu's own row 2 and must not carry over.
    int chosen = page > 32 ? page - 32 : 0;
    if (page != 0 && SetupIChoiceCount > 1) chosen = SetupIChoiceCount;
    const SetupList list = add_del_list();
    if (chosen == 0 || chosen > list.count) chosen = 1;
    // Comes after the range check, since that check may itself have picked the disabled row 1.
    if (chosen == list.disabled) chosen = 2;
    SetupIChoiceCount = chosen;
    SetupPageFlag = 2;
    setup_panel();
    setup_title(Main_Setup_Menu[1]);
    setup_list_draw(list, chosen);
    copy_del_keyflag = 0;
    const unsigned int count = (unsigned int)g_local_song_cnt;
    // Zero means no count has been remembered yet: the current one is taken without asking for a
    // reread. Later, a count that differs from the remembered one sets ReadSongTxtFlag.
    if (TmpSongCount == 0) TmpSongCount = count;
    if (TmpSongCount != count) {
        ReadSongTxtFlag = 1;
        TmpSongCount = count;
    }
    setup_hint(Add_Song_Viedo_Message[0]);
    Shwo_TVContentOnHDSurface();
}

void Show_SongDataMaintain_Menu(void) {
    const int page = SetupPageFlag;
    // Pages 49 to 53 stand for rows 1 to 5, so returning from page 51 selects row 3. Other pages
    // give row 1.
    int chosen = page >= 49 && page <= 53 ? page - 48 : 1;
    setup_panel();
    setup_title(Main_Setup_Menu[2]);
    setup_list_draw(maintain_list(), chosen);
    SetupIChoiceCount = chosen;
    SetupPageFlag = 3;
    Shwo_TVContentOnHDSurface();
}

bool setup_menu_page_up_down(char key) {
    switch (SetupPageFlag) {
        case 0: SetupIChoiceCount = setup_list_move(main_list(), SetupIChoiceCount, key); return true;
        case 2: SetupIChoiceCount = setup_list_move(add_del_list(), SetupIChoiceCount, key); return true;
        case 3: SetupIChoiceCount = setup_list_move(maintain_list(), SetupIChoiceCount, key); return true;
        default: return false;
    }
}

// The outer switch picks the page and the inner one its row. False means that the current page is
// none of these three.
bool setup_menu_page_enter(void) {
    switch (SetupPageFlag) {
        case 0:
            switch (SetupIChoiceCount) {
                case 1: Show_PasswordSetting_Menu(); break;
                case 2: Show_AddDelSong_Menu(); break;
                case 3: Show_SongDataMaintain_Menu(); break;
                case 4: Show_SystemBasicSetting_Menu(1); break;
            }
            return true;
        case 2: add_del_enter(); return true;
        case 3: maintain_enter(); return true;
        default: return false;
    }
}
