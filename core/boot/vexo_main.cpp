// Start-up of the machine and the main loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "core/serial/vexo_rtc.h"
#include "core/vexo_uart.h"
#include "gl/gl_3d.h"
#include "library/add_song.h"
#include "library/delete/whole_delete.h"
#include "library/disc.h"
#include "library/record/song_temp.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/relay/wechat.h"
#include "net/tablet/palm.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/setup/update_inst.h"
#include "tv_ui/vexo_proc_ir.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

// Main thread only.
struct timeval system_start;
// Writers and readers: core/vexo_main.h.
std::atomic<uint32_t> Cloud_Song_Library_Version{0};
char KernelVersion[25];

namespace {
void allocate(void** p, size_t bytes) {
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    NEXUS_Memory_Allocate(bytes, &settings, p);
}

void exit_on_failure(int result) {
    if (result == -1) exit(-1);
}

bool classic_skin() { return g_SetupData.VGA_BG != 2; }
}  // namespace

void vexo_startup_skin_check(void) {
    if (g_SetupData.VGA_BG == 0 || vga_skin_usable(g_SetupData.VGA_BG)) return;
    DPRINTF(2, "skin %d cannot be shown: the classic skin starts", g_SetupData.VGA_BG);
    g_SetupData.VGA_BG = 0;
}

void vexo_check_restart_marker(void) {
    if (!plat_exists("/tmp/restart0")) return;
    printf("no hdmi conneted, need restart main .... ");
    fflush(stdout);
    plat_remove("/tmp/restart0");
    exec_command("echo restart > /tmp/restart");
    sync();
    if (plat_exists("/dev/sr0")) exit(0);
    vexo_sleep_unless_shutdown(20000);
}

void vexo_startup_volume(void) {
    g_BBEVolume = Multi_PublicPlayFlag == 1 ? (uint32_t)Multi_PublicPlayVolume : (uint32_t)g_SystemVolume;
    if (g_BBEVolume > 100) g_BBEVolume = 100;
    g_org_volume = g_BBEVolume.load();
}

void vexo_read_song_version(void) {
    char path[] = "/mnt/vod_tolm/song_txt_version_krpo.txt";
    song_txt_version_file_stru version{};
    if (read_song_txt_version_file(path, &version) < 0) {
        version = {};
        if (create_song_txt_version_file(path, &version) != 0) DPRINTF(1, "%s made again at the next start", path);
    }
    Cloud_Song_Library_Version = version.version;
}

void vexo_startup(void) {
    // The HTTP library is set up once, before any thread that may use it starts.
    cloud_http_global_init();
    init_command_msg();
    Signal_Initial();
    Vexo_SetBoud(2);
    Vexo_Uart_Init();
    vexo_shutdown_point();
    printf("SN:%s ===================", SN);
    fflush(stdout);
    settings_clear_stale_temps();
    update_inst_recover();  // before anything reads a file an update was installing
    Read_BasicSetting();

    Platform_Initial();
    video_format_switch(g_basic_setting.TV_format);
    Create_Surface();
    Show_BootLogo(0);
    vexo_shutdown_point();

    if (cloud_update_program() == 0) {
        // The new program runs after the restart; only a shutdown request ends the wait. The
        // tablets are answered meanwhile: no order is kept.
        while (vexo_sleep_unless_shutdown(PALM_AT_START_MS)) palm_serve_at_start();
    }
    restart_ahead_lift();  // a package not applied: this start goes on
    vexo_shutdown_point();

    RTC_Startup_Read();
    Set_YSS952_EQ();
    vexo_check_restart_marker();
    vexo_shutdown_point();

    if (unpack_cloud_ad() == 1) Show_BootLogo(0);

    Open_FNT();
    Open_VGA_FNT();
    OpenGBKToBIG5Index();
    OpenBIG5ToGBKIndex();
    VGA_OpenGBKToBIG5Index();
    VGA_bak_OpenGBKToBIG5Index();
    VGA_msg_OpenGBKToBIG5Index();
    InitUCS2Conversion();
    vexo_shutdown_point();

    Open_Setup();
    Change_Message();
    cloud_update_notice_post();
    Show_BootLogo(1);
    Update_SongFile();
    vexo_shutdown_point();

    allocate((void**)&g_SongData, (size_t)SONG_TABLE_ROWS * sizeof(SONGDATA));
    allocate((void**)&g_SongData_For_Top_Or_Other, (size_t)TOP_TABLE_ROWS * sizeof(SONGDATA));
    allocate((void**)&g_SingerData, (size_t)SINGER_TABLE_ROWS * sizeof(SINGERDATA));
    allocate(&Preview_original_OSD, PREVIEW_ORIGINAL_OSD_BYTES);

    songs_delete_recover();  // a deletion a power cut stopped is finished before the lists are read
    Open_Song();
    read_cloud_song_list();
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    vexo_shutdown_point();
    exit_on_failure(Marquee_thread_create());

    Message_Flag = (signed char)Read_Message();
    if (Message_Flag == 1) Show_Message = 1;
    Vexo_SetBoud(1);
    Read_DIR("/mnt/vod_tolm/vexo");
    vexo_startup_skin_check();
    ReadVGACoordinate();
    Get_MountCount(0);
    batch_clear_stale_temps(g_MountCount);  // no copy runs yet: every temporary is a leftover
    songs_delete_room_keep();  // a deletion on a full disk later has room for its lists' copies
    RTC_Boot_Setting_Check();
    vexo_shutdown_point();
    GetKernelVersion(KernelVersion, sizeof KernelVersion);

    Read_HDD_Ver();
    Roman_ReadDic();
    make_pad_NewAddSong_file();
    Read_TopData(0);
    Open_99999();
    Read_PublicSetting();
    Read_BBESetting();
    Read_AudioEffect_Setting();
    Read_SystemVolume();
    vexo_startup_volume();
    vexo_shutdown_point();

    Vexo_Create_Mouse_Surface(0);
    // The player thread mirrors the TV picture onto the touch screen from its first song, and
    // that copy looks at the page surfaces: they exist before it starts.
    Vexo_Create_Tmp_Vga_Surface(0);
    exit_on_failure(vexo_create_thread_player());
    exit_on_failure(vexo_create_thread_player_next_song());
    vexo_read_song_version();
    exit_on_failure(vexo_create_thread_ftp());
    exit_on_failure(vexo_create_thread_read_usbmouse());
    plat_gettimeofday(&system_start);
    vexo_shutdown_point();

    if (!classic_skin()) {
        Vexo_Set_Pip_Position(VGA_Pip_Position[2][0], VGA_Pip_Position[2][1], VGA_Pip_Position[2][2],
                              VGA_Pip_Position[2][3], 0);
    }
    Vexo_Read_Touch_Data();
    if (classic_skin()) Vexo_Create_Vga_Rotation_Surface(0);
    Vexo_Create_Vga_Common_Ico_Surface(0);
    if (classic_skin()) {
        Vexo_1st_ui_furface(0);
        Vexo_Create_Song_List_Surface(0);
    }
    Vexo_Create_Singer_List_Surface(0);
    if (classic_skin()) {
        Vexo_Create_Show_Strings_Surface(0);
        Vexo_Create_Show_Page_Surface(0);
    }
    Vexo_Create_Vga_Handwrite_Surface(0);
    exit_on_failure(vexo_create_thread_vga_msg());
    vexo_shutdown_point();

    if (classic_skin()) Vexo_Create_First(0);
    vga_3th_read_preview_icon(0);
    init_OpenGL_ES20(0);
    if (classic_skin()) {
        Vexo_VGA_Init_Main(0);
    } else {
        vga_3th_init(0);
        g_time_mouse = 1;
    }
    g_vga_msg_start_flag = 1;
    if (classic_skin()) Vexo_Create_Second(0);
    vexo_shutdown_point();

    DPRINTF(4, " ============================================= ");
    Get_MemoryStatus();
    if (Multi_PublicPlayFlag == 1) F9_Flag = 1;
    while ((g_Marquee_Flag == 3 || g_Marquee_Flag == 4 || g_Marquee_Flag == 5) && !vexo_shutdown_requested())
        BKNI_Sleep(1);
    vexo_shutdown_point();
    Get_MemoryStatus();
    DPRINTF(4, "enter main loop =============== ");

    in_single_inpad_service(7779);
    Check_DVDROM();
    Read_BoxT26KeyValue();
    UART_to_PIC(167);
    VGA_3th_Update_Cloud_Downlist_Count(0);
    create_thread_wechat();
    // The notices that work holding the main loop leaves up answer the remote clients too.
    plat_set_long_sleep_turn(vexo_main_held_turn);
    vexo_shutdown_point();
}

void vexo_main_loop_pass(void) {
    vexo_main_loop_pass_begins();
    vexo_shutdown_point();
    TV_DrawLogoAnimation();
    MTCheck_Job();
    playing_notice_check();
    atmosphere_sound_check();
    MTCheck_Timer();
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
    if (vga_setup_flag == 0)
        vexo_proc_ir();
    else
        vexo_uart_drop_keys();  // the touch setup ignores the remote: its keys never act after it
    if (g_WaitForTouchScreenData != 0) Vexo_Modifytouchsreen();
    show_system_time(0);
    if (g_SetupFlag != 0 || g_USB_Mode != 0 || g_DVD_Mode != 0) {
        Disp_tv_vga();
    } else {
        vexo_proc_mouse(0);
    }
    if (g_needed_show_flag != 0 && g_pip_status != 2 && classic_skin()) Vexo_ReShow_Vga_Status();
    RTC_Upadate_Display(1);
    Render_3D_ES20();
    palm();
    wechat_main_drain();
    zav_main_thread_communicate();
    vexo_main_loop_wait();
}
