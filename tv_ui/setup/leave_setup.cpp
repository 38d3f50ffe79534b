// The Back key of the setup menu: each page returns to its parent, saving what it edits; the
// main menu leaves the menu, applying everything changed inside it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/top_data.h"
#include "core/log/vexo_debug.h"
#include "core/serial/vexo_rtc.h"
#include "core/settings/side_settings.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_skin.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Main thread only.
signed char g_SetupData_Language_bak = -1;

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";

void back_to_main_menu(void) {
    g_WaitForTouchScreenData = 0;
    Show_TVSetupMainMenu();
}

// The singer edits are dropped: the backup becomes the live file again, the live file kept as
// the "org" copy. copy_file writes a temporary and renames it, so a failed copy leaves the live
// file as it was.
void discard_singer_edits(void) {
    char live[96], backup[96], org[96];
    snprintf(live, sizeof live, "%s/%s", DATA_DIR, "singer_vexo.txt");
    snprintf(backup, sizeof backup, "%s/%s", DATA_DIR, "singer_vexo_backup.txt");
    snprintf(org, sizeof org, "%s/%s", DATA_DIR, "singer_vexo_org.txt");
    if (!plat_exists(backup)) {
        printf("Can't find %s ", backup);
        fflush(stdout);
    } else {
        // The writer logged each failure; the table is read again below from whatever the file holds.
        if (plat_exists(live) && copy_file(org, live) != 0) DPRINTF(1, "%s not kept as %s", live, org);
        if (copy_file(live, backup) != 0) DPRINTF(1, "%s not put back from %s: it stays as it was", live, backup);
        sync();
    }
    Save_File = 0;
    TVSetupReadSingerTxt();
    Show_SingerInfo_Menu();
}

// The basic settings could not be written: a red notice for a second says so, and that the
// changes, in use already, last until the machine restarts (the file keeps its old values).
void unsaved_notice(void) {
    const char* text = setting_unsaved_text();
    const char* until = setting_unsaved_msg[2];
    MTBox(80, 245, 640, 340, SETUP_RED);
    setup_text48(360 - 12 * (int)strlen(text), 245, SETUP_WHITE, SETUP_BLACK, text);
    setup_text32(360 - 8 * (int)strlen(until), 298, SETUP_WHITE, SETUP_BLACK, until);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
}

// Another page's file that could not be written: the same red notice with one line, for a second.
void unsaved_notice(const char* text) {
    MTBox(80, 245, 640, 300, SETUP_RED);
    setup_text32(std::max(84, 360 - 8 * (int)strlen(text)), 256, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
}

void leave_basic_settings(void) {
    if (basic_setting_store() != 0) unsaved_notice();
    if (sub_menu_nowpage == 5) setup_network_apply_access_point();
    if (sub_menu_nowpage == 14) {
        Show_SystemBasicSetting_Menu(4);
    } else if (sub_menu_nowpage == 15) {
        Show_SystemBasicSetting_Menu(3);
    } else {
        g_WaitForTouchScreenData = 0;
        SetupPageFlag = 4;
        Show_TVSetupMainMenu();
    }
}

// 1. The lists changed inside the menu: the catalogue, the charts and the public-play list
// are read again, with the catalogue lock held for the change.
void reload_catalogue(void) {
    if (ReadSongTxtFlag == 0) return;
    const int search_type = g_current_search_type;
    {
        CatalogueEdit edit(g_catalogue_lock);
        Open_Song();
        cloud_catalogue_reread();
        make_pad_NewAddSong_file();
        Open_Singer();
    }
    Read_TopData(1);
    Read_PublicSetting();
    ReadSongTxtFlag = 0;
    g_current_search_type = search_type;
}

void resume_playback(void) {
    DPRINTF(1, "g_Preview_Flag = %d, g_paused_flag = %d, g_song_play_status = %d", (int)g_Preview_Flag,
            (int)g_paused_flag, (int)g_song_play_status);
    if (g_Preview_Flag == 1 || g_song_play_status == 4) {
        g_Preview_Flag = 0;
        if (g_song_play_status == 4) g_song_play_status = 1;
        else SendIR(25);
        SendIR(25);
    } else if (g_paused_flag && !palm_order_waiting()) {
        // Only a paused song is resumed: when it ended while the setup was open (its pause came
        // as it ended, or a setup step stopped it), the pause key would pause the song after it.
        // A guest's order made meanwhile ends it instead, once the setup is left.
        SendIR(89);
    }
    g_paused_flag = false;
}

void rebuild_touch_ui(void) {
    if (vga_close_full_screen_window()) DPRINTF(1, "FULL SCREEN to PIP =============================");
    if (g_SetupData.VGA_BG <= 1) {
        g_SetupData.VGA_BG = 0;
        g_first_show_vga_flag = 0;
        g_pic_name_index = 0;
        g_rotation_main_flag = 0;
        Vexo_Proc_Vga_Skin(0);
        Vexo_1st_ui_furface(1);
        Vexo_1st_ui_furface(0);
        Vexo_Change_Read_Font_Ico();
        Vexo_Create_First(1);
        Vexo_Create_First(0);
        Vexo_VGA_Init_Main(0);
    } else {
        if (VEXO_ESC_PROC != nullptr) VEXO_ESC_PROC(0);
        for (NEXUS_SurfaceHandle* s : {&g_CHARACTERISTIC_surface, &g_CHARACTERISTIC_surface2}) {
            if (*s == nullptr) continue;
            NEXUS_Surface_Destroy(*s);
            *s = nullptr;
            DPRINTF(4, "FREE ====================================");
        }
        vga_3th_init(1);
        vga_3th_init(0);
        VGA_3th_Update_Cloud_Downlist_Count(0);
        Vexo_Set_Pip_Position(0, 0, 1280, 720, 1);
    }
    g_SetupData_Language_bak = -1;
}

void apply_language(void) {
    DPRINTF(1, "g_SetupData_Language_bak = %d, g_SetupData.Language = %d, g_SetupData.VGA_BG = %d",
            (int)g_SetupData_Language_bak, (int)g_SetupData.Language, (int)g_SetupData.VGA_BG);
    if (g_SetupData_Language_bak != -1 && g_SetupData_Language_bak != g_SetupData.Language) {
        rebuild_touch_ui();
    } else if (Cloud_Go_To_Home_Flag && g_SetupData.VGA_BG == 2) {
        DPRINTF(1, "Go to home page");
        vga_3th_init_main(8);
    }
    Cloud_Go_To_Home_Flag = 0;
}

// Stores and sends the system volume: false when its file could not be written.
bool send_volume(void) {
    const bool saved = save_sys_volume() == 0;
    g_org_volume = (uint32_t)g_SystemVolume;
    if (MuteFlag != 0) return saved;
    vexo_pic_pair(129, BBEVolumeTable[g_BBEVolume / 5]);
    return saved;
}

// A guest's song ordered while the setup was open plays first: public play takes over again
// after it (the timed restart would end it).
void restart_public_play(void) {
    const int64_t soon = (int64_t)tv_clock_ms() + 100;
    const bool order = palm_order_waiting();
    if (Multi_PublicPlayFlag == 1 && !order) {
        F9_Flag = 1;
        const MULTI_PUBLICPLAY& entry = MultiPlayList[PublicPlay_Order % PUBLIC_PLAY_ENTRIES];
        if (entry.Multi_SongNo[0] == '\0' || (uint32_t)atoi(entry.Multi_SongNo) != Multi_PublicPlayNo)
            Multi_PublicPlayFlag_timeout = soon;
    }
    if (tmp_Multi_PublicPlayFlag != Multi_PublicPlayFlag) {
        if (Multi_PublicPlayFlag == 1) {
            PublicPlay_Order = public_play_start();
            printf("exit setup and get PublicPlay_Order = %d \n", (int)PublicPlay_Order);
        }
        if (!order) Multi_PublicPlayFlag_timeout = soon;
        first_play = 0;
    }
}
}  // namespace

// A start order for the public list: the milliseconds of now times rand(), the product taken
// as a 32-bit signed value (computed unsigned: the same bits without the overflow), its
// remainder by 100 kept in a byte.
unsigned char public_play_start(void) {
    struct timeval now;
    plat_gettimeofday(&now);
    const uint32_t product = (uint32_t)(now.tv_usec / 1000) * (uint32_t)rand();
    unsigned char order = (unsigned char)((int32_t)product % 100);
    while (order > 99) order %= 100;
    return order;
}

void setup_menu_leave(void) {
    if (g_window_VGA != nullptr) {
        NEXUS_VideoWindowSettings touch;
        NEXUS_VideoWindow_GetSettings(g_window_VGA, &touch);
        if (touch.visible) {
            touch.visible = false;
            NEXUS_VideoWindow_SetSettings(g_window_VGA, &touch);
        }
    }
    TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
    MTBox(80, 175, 640, 225, SETUP_RED);
    const char* saving = SaveAllSettingInfoMsg[0];
    setup_text48(330 - 12 * (int)strlen(saving), 175, SETUP_WHITE, SETUP_BLACK, saving);
    Shwo_TVContentOnHDSurface();
    reload_catalogue();
    resume_playback();
    apply_language();
    SONG_LIMIT = g_basic_setting.Coin_InputerFlag == '1' ? 24 : 200;
    g_SetupFlag = 0;
    JOBFlag1 = 0;
    JOBStep1 = 0;
    const bool volume_saved = send_volume();
    Enter_Count = 0;
    MainMenu_Flag = 0;
    TV_FillSurface(0, 0, 720, 480, 0);
    if (Save_Setup(0) != 0 || !volume_saved) {
        // The settings are in use until the restart: said for a second, then the box goes.
        unsaved_notice();
        TV_FillSurface(80, 245, 560, 95, 0);
    }
    restart_public_play();
    g_WaitForTouchScreenData = 0;
    marquee_restart_in_mode();
    palm_order_start();
}

void Proc_TVSetup_Return(void) {
    const int page = SetupPageFlag;
    DPRINTF(1, "SetupPageFlag = %d", page);
    switch (page) {
        case 0: setup_menu_leave(); return;
        case 1: case 3: back_to_main_menu(); return;
        case 2:
            if (copy_del_keyflag != 1) Show_TVSetupMainMenu();
            return;
        case 4: leave_basic_settings(); return;
        case 35:
            SetupIChoiceCount = 0;
            Show_AddDelSong_Menu();
            return;
        case 84:
            if (Boot_RTC_Set == 1) {
                rtc_show_restart_notice();
                rtc_show_setting_hint();
            } else if (RTCModify == 1) {
                RTCModify = 0;
                TVSetup_ShowRTCTime();
            }
            return;
        case 241: discard_singer_edits(); return;
    }
    // A page with an open entry (or its own first step) takes Back itself.
    const SetupPageKeys* keys = setup_page_keys(page);
    if (keys != nullptr && keys->back != nullptr && keys->back()) return;
    switch (page) {
        case 49: case 50: case 51: case 52: Show_SongDataMaintain_Menu(); return;
        case 565:
            SetupIChoiceCount = 0;
            MTDelete_Show_Menu();
            return;
        case 560: Show_NumDelSong(); return;
        case 816: Show_SongInfo_Menu(); return;
        case 67:
            // A list its file did not take is not kept in use: a later save of the list (the
            // next-song thread's) would store it behind the notice's words.
            if (Save_PublicSetting(1) != 0) {
                Read_PublicSetting();
                unsaved_notice(setting_unsaved_text());
            }
            Show_SystemBasicSetting_Menu(1);
            return;
        case 68:
            if (Save_PersonalizedFile() != 0) unsaved_notice(setting_unsaved_text());
            Show_SystemBasicSetting_Menu(1);
            return;
        case 74: Show_SystemBasicSetting_Menu(1); return;
        case 76: Show_SystemBasicSetting_Menu(4); return;
    }
}
