// The TV USB browser's mode: entry and exit, its skin and settings, the per-pass handler, the
// text tip, the status indicator and the two-second disk check.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/disc.h"
#include "library/usb/tv_usb.h"
#include "library/usb/tv_usb_draw.h"
#include "library/usb/usb_file_list.h"
#include "library/usb/usb_page_pack.h"
#include "library/usb/vga_usb.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "playback/effects/sound_effects.h"
#include "playback/keys/player_keys.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/vexo_vga.h"

// Switches the TV into and out of the USB browser and keeps it running in between. tv_usb_init
// loads the skin and hooks its functions into tv_ir_ui; tv_usb_proc then does the timed work of
// each pass and hands a key to the handler of the current view; tv_usb_esc saves the settings,
// frees the skin and clears the hooks. The record stu_tv_usb and the work surface tv_surface_tbuf
// are set and released together. Timed work covers the disk check and the end of a tip, and it can
// change the view before the key is handled.
STU_USB_DIR* stu_tv_usb;
NEXUS_SurfaceHandle tv_surface_tbuf;

namespace {
constexpr unsigned DISK_CHECK_MS = 2000;
constexpr uint32_t TIP_COLOUR = 0xFF0000FF, TIP_EDGE = 0xFFFFFFFF;
constexpr int TIP_X = 60, TIP_Y_PLAYING = 32, TIP_Y_LIST = 224;

// The disk check's and the tip timer's clocks (main thread).
bool g_checked_once;
uint64_t g_last_check_ms;
uint64_t g_tip_start_ms;
char g_tip_text[40];  // the tip up now

// A zeroed rectangle has no size and fails this test, which is how tip_pos says that no tip is up.
bool has_rect(const Rect& r) { return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0; }

// Also used for a record that read_skin filled only in part; calloc left its other handles null.
void free_record(STU_USB_DIR* p) {
    usb_page_free(&p->bg_buf);
    usb_page_free(&p->sel_buf);
    for (auto& row : p->icon_buf)
        for (NEXUS_SurfaceHandle& h : row) usb_page_free(&h);
    for (NEXUS_SurfaceHandle& h : p->played_buf) usb_page_free(&h);
    usb_page_free(&p->played_rec);
    free(p);
}

// The 23 lines and the pictures, every rectangle on the TV.
bool read_skin(STU_USB_DIR* p, const char* path) {
    UsbPagePack pack(path, TV_W, TV_H);
    if (!pack.opened()) return false;
    // The reads carry no name or index, so their order alone ties them to the lines and pictures
    // of the file. Moving one shifts those after it.
    pack.rect(&p->bg_pos);
    pack.rect(&p->sel_pos, 0, 0, false);
    // Row and icon lines are relative to the skin and become screen positions here: with the skin
    // at 60,40 a line at 10,20 gives 70,60.
    for (Rect& r : p->icon_pos) pack.rect(&r, p->bg_pos.x, p->bg_pos.y);
    for (Rect& r : p->list_pos) pack.rect(&r, p->bg_pos.x, p->bg_pos.y);
    pack.rect(&p->played_pos[0]);
    pack.rect(&p->played_pos[1], p->played_pos[0].x, p->played_pos[0].y);
    pack.rect(&p->played_pos[2], 0, 0, false);
    // The filled part is kept relative to the bar, as the play bar reads it.
    p->played_pos[1].x -= p->played_pos[0].x;
    p->played_pos[1].y -= p->played_pos[0].y;
    pack.picture(&p->bg_buf, p->bg_pos.w, p->bg_pos.h);
    pack.picture(&p->sel_buf, p->sel_pos.w, p->sel_pos.h);
    for (int i = 0; i < TV_USB_ICONS; i++)
        for (int k = 0; k < 2; k++) pack.picture(&p->icon_buf[k][i], p->icon_pos[i].w, p->icon_pos[i].h);
    for (int i = 0; i < 3; i++) pack.picture(&p->played_buf[i], p->played_pos[i].w, p->played_pos[i].h);
    // Single reads are not tested. This one question at the end decides for the whole run, and the
    // caller frees what was loaded.
    if (pack.good()) return true;
    DPRINTF(1, "Open file ERR:%s", "bad picture file");
    return false;
}

// With coin setting '1', one ordered song still lets the user in and two do not. With '0', a
// single ordered song refuses entry while F9_Flag is 0. Setup state 2 refuses whatever the coin
// setting.
bool refused_at_entry() {
    const char coin = g_basic_setting.Coin_InputerFlag;
    return (coin == '1' && OrderSongCount >= 2) || (coin == '0' && F9_Flag == 0 && OrderSongCount != 0) ||
           g_SetupFlag == 2;
}

// Whether the disk's root (dir names 0 and 1) holds an entry that can be stat'ed.
bool disk_root_present(const STU_USB_DATA& d) {
    if (d.level <= 1) return false;
    char root[USB_DIR_PATH_BYTES];
    snprintf(root, sizeof root, "%s/%s", d.dir[0], d.dir[1]);
    DIR* dir = plat_opendir(root);
    if (dir == nullptr) return false;
    bool present = false;
    while (const dirent* e = plat_readdir(dir)) {
        // Skips "." and "..", which an empty directory has too, along with other dot names. A root
        // holding nothing else therefore counts as absent.
        if (e->d_name[0] == '.') continue;
        char path[USB_DIR_PATH_BYTES + 256];
        snprintf(path, sizeof path, "%s/%s", root, e->d_name);
        struct stat st;
        if (plat_stat(path, &st) == 0) {
            present = true;
            break;
        }
    }
    plat_closedir(dir);
    return present;
}

// The shown directory (and its first entry) can still be reached.
bool shown_dir_present(STU_USB_DATA& d) {
    // An empty disk root has no entry to test, so the disk itself is asked for.
    if (d.level == 2 && d.total == 0) return usb_dir_disk_exist(&d);
    char path[USB_DIR_PATH_BYTES * 2 + 2];
    vga_usb_dir_path(&d, path, USB_DIR_PATH_BYTES);
    if (d.total > 0) {
        const size_t used = strlen(path);
        // Testing the first entry goes further than testing the directory alone. An empty
        // subdirectory is tested by its own path.
        snprintf(path + used, sizeof path - used, "/%s", d.list[0].path);
    }
    struct stat st;
    return plat_stat(path, &st) == 0;
}

// One check; false when the disk has gone.
bool disk_check(STU_USB_DIR* p) {
    STU_USB_DATA& d = p->usb_data;
    if (p->mode == TV_USB_VIEW_PLAY) {
        // While the player reports no time yet, the disk is not examined and counts as present.
        if (g_SongPlaySec == 0 || g_SongTotalSec == 0) {
            DPRINTF(1, "Play Error");
            return true;
        }
        if (disk_root_present(d)) return true;
        // Key 25 goes out with g_USB_Mode at 0, and the value returns to 255 only after a second.
        // The sleep holds up this thread for that time.
        g_USB_Mode = 0;
        SendIR(25);
        BKNI_Sleep(1000);
        g_USB_Mode = 255;
        return false;
    }
    if (d.level > 1) return shown_dir_present(d);
    const bool listed = d.total > 0;
    const bool found = usb_dir_search_local_file(&d);
    // The search has already refreshed the entries. The screen is redrawn only when the list
    // changes between empty and not empty.
    if (found != listed) tv_usb_list_show(0);
    return true;
}

void disk_gone(STU_USB_DIR* p) {
    if (p->mode == TV_USB_VIEW_PLAY) {
        p->tip_show = false;
        if (!g_paused_flag) SendIR(89);
        p->mode = TV_USB_VIEW_LIST;
    }
    // The level has to be 1 before tv_usb_io, which then searches for disks instead of reading a
    // directory that is gone.
    p->usb_data.level = 1;
    tv_usb_io(0);
    DPRINTF(1, "stu_tv_usb->usb_data.total = %d", p->usb_data.total);
    tv_usb_show_bg_icon(0);
    tv_usb_list_show(0);
}

// Keys of the help picture.
void help_keys(STU_USB_DIR* p, char key) {
    DPRINTF(1, "mode = 2");
    if (key != 81 && key != 64) return;
    p->mode = TV_USB_VIEW_LIST;
    tv_usb_copy_to_tv(p->pic_pos);
}

void picture_keys(STU_USB_DIR* p, char key) {
    STU_USB_DATA& d = p->usb_data;
    switch ((unsigned char)key) {
    case 28: case 68: case 23: tv_usb_pic_show(&d, 1); break;
    case 72: case 29: case 20: tv_usb_pic_show(&d, 2); break;
    case 64:
        p->mode = TV_USB_VIEW_LIST;
        // The picture filled the whole screen: outside the skin the video shows again.
        vga_3th_surface_fill(&tv_surface_tbuf, Rect{0, 0, TV_W, TV_H}, 0);
        TV_FillSurface(0, 0, TV_W, TV_H, 0);
        // Reopens the list on the picture shown last, which may differ from the one first chosen:
        // entry 2 * TV_USB_ROWS + 3 gives page 2, row 3, both counted from 0.
        p->cur_page = d.current < 1 ? 0 : d.current / TV_USB_ROWS;
        p->cur_mouse = d.current < 0 ? 0 : d.current % TV_USB_ROWS;
        tv_usb_show_bg_icon(0);
        tv_usb_list_show(0);
        break;
    default: break;
    }
}
}  // namespace

// The init hook doubles as the mark of the mode: tv_usb_init sets it and tv_usb_esc clears it near
// its end.
bool get_current_usbplay_mode(void) { return tv_ir_ui.init == tv_usb_init; }

// Flag 1 frees the skin, and any other value loads it. Loading works on a local record, so a
// failure at any step leaves the one in use untouched.
int tv_usb_read_surface(int flag) {
    if (flag == 1) {
        if (stu_tv_usb != nullptr) free_record(stu_tv_usb);
        stu_tv_usb = nullptr;
        usb_page_free(&tv_surface_tbuf);
        tv_usb_text_free();
        DPRINTF(4, "=====================");
        return 1;
    }
    char path[256];
    if (!usb_dir_get_file_path(TV_USB_FILE_MODE_MAIN, path, sizeof path)) {
        DPRINTF(1, "get error path %s", strerror(errno));
        return 0;
    }
    // The zeroed memory matters: null handles, no tip and no pending seek are the starting state
    // the other functions expect.
    auto* p = static_cast<STU_USB_DIR*>(calloc(1, sizeof(STU_USB_DIR)));
    if (p == nullptr) {
        printf("Malloc fail\n");
        return 0;
    }
    if (!read_skin(p, path)) {
        free_record(p);
        return 0;
    }
    NEXUS_SurfaceHandle work = usb_page_surface(TV_W, TV_H);
    if (work == nullptr) {
        free_record(p);
        return 0;
    }
    // The old skin is released only now that both the new record and its work surface exist.
    if (stu_tv_usb != nullptr) tv_usb_read_surface(1);
    stu_tv_usb = p;
    tv_surface_tbuf = work;
    DPRINTF(4, "===============");
    return 1;
}

void tv_usb_setting_get(void) {
    STU_USB_DIR* p = stu_tv_usb;
    USB_SETTING s{};
    if (!usb_dir_setting_get(&s)) usb_dir_setting_get_default(&s);
    p->state[TV_USB_ICON_VIDEO] = s.video != 0;
    p->state[TV_USB_ICON_AUDIO] = s.audio != 0;
    p->state[TV_USB_ICON_PIC] = s.pic != 0;
    p->state[TV_USB_ICON_DIR_ALL] = s.dir != 0;
    p->state[TV_USB_ICON_DIR_LOCAL] = s.dir == 0;
    p->state[TV_USB_ICON_PLAY_RAMDOM] = s.playmode == 1;
    p->state[TV_USB_ICON_PLAY_ONE] = s.playmode == 2;
    // Any value other than 1 or 2 counts as playing in sequence, so exactly one of the three play
    // icons is set.
    p->state[TV_USB_ICON_PLAY_SEQ] = s.playmode != 1 && s.playmode != 2;
}

void tv_usb_setting_set(void) {
    const STU_USB_DIR* p = stu_tv_usb;
    USB_SETTING s{};
    s.video = p->state[TV_USB_ICON_VIDEO] ? 1 : 0;
    s.audio = p->state[TV_USB_ICON_AUDIO] ? 1 : 0;
    s.pic = p->state[TV_USB_ICON_PIC] ? 1 : 0;
    s.dir = p->state[TV_USB_ICON_DIR_ALL] ? 1 : 0;
    // Mirrors tv_usb_setting_get: 0 for sequence, 1 for random and 2 for a single file.
    s.playmode = p->state[TV_USB_ICON_PLAY_SEQ] ? 0 : p->state[TV_USB_ICON_PLAY_RAMDOM] ? 1 : 2;
    usb_dir_setting_set(&s);
}

void tv_usb_init(int /*entry*/) {
    if (refused_at_entry()) {
        if (!(Show_Message || Show_BBE_SetupMenu_Flag || g_SetupFlag == 2)) TVShow_Playing_Message();
        return;
    }
    // The hooks are set only after a successful load, so a missing or bad skin leaves the TV in
    // its former mode.
    if (tv_usb_read_surface(0) == 0) return;
    tv_ir_ui.init = tv_usb_init;
    tv_ir_ui.esc = tv_usb_esc;
    tv_ir_ui.proc = tv_usb_proc;
    tv_ir_ui.flag = true;
    // The work surface starts as a copy of the TV. Areas outside the skin then hold the real
    // screen when a tip there is later wiped from it.
    tv_usb_copy_from_tv(Rect{0, 0, TV_W, TV_H});
    // Sent only when not yet paused, so that a player already paused does not get key 89 a second
    // time.
    if (!g_paused_flag) SendIR(89);
    Stop_Marquee();
    g_USB_Mode = 255;
    STU_USB_DIR* p = stu_tv_usb;
    p->mode = TV_USB_VIEW_LIST;
    p->cur_page = 0;
    p->cur_mouse = 0;
    memset(p->state, 0, sizeof p->state);
    tv_usb_setting_get();
    tv_usb_play_bar_reset();
    g_checked_once = false;  // the first pass checks at once
    g_tip_text[0] = '\0';
    if (usb_dir_search_local_file(&p->usb_data)) {
        tv_usb_show_bg_icon(0);
        tv_usb_list_show(0);
        return;
    }
    // Mode 1 copies the skin to the TV at once, because no tv_usb_list_show follows on this path.
    tv_usb_show_bg_icon(1);
    DPRINTF(1, "not usbdisk find");
    char tip[40];
    snprintf(tip, sizeof tip, "%s", tv_usb_words("U disk not netected", "未检测到U盘"));
    tv_usb_played_tip(1, tip, 5000);
}

void tv_usb_esc(int /*entry*/) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p != nullptr) {
        // The settings are read from the record, so they must be saved before it is freed below. p
        // is not used after that.
        tv_usb_setting_set();
        TV_FillSurface(p->bg_pos.x, p->bg_pos.y, p->bg_pos.w, p->bg_pos.h, 0);
    }
    tv_usb_read_surface(1);
    TV_FillSurface(0, 0, TV_W, TV_H, 0);
    Show_Message = 0;
    if (ForService_Flag) {
        TV_FillSurface(470, 110, 124, 38, 0xFF00FE00);
        show_str32(475, 113, 0xFFFFFFFF, 0xFF000000, Tvset_service[0]);
    }
    Start_Marquee();
    g_USB_Mode = 1;
    if (g_USB_file_count > 0) {
        file_index = 0;
        g_USB_file_count = 0;
        memset(g_USB_file_list, 0, sizeof g_USB_file_list);
    }
    // Key 25 goes out while g_USB_Mode is 1 and after the file list was emptied. The value drops
    // to 0 only afterwards.
    SendIR(25);
    g_USB_Mode = 0;
    // Out of the USB mode the public play's label comes back.
    if (F9_Flag == 1 || Multi_PublicPlayFlag) MTShow_Public();
    number_entry_clear();
    tv_usb_status_tip_show();
    tv_ir_ui.init = nullptr;
    tv_ir_ui.esc = nullptr;
    tv_ir_ui.proc = nullptr;
    tv_ir_ui.flag = false;
}

int tv_usb_proc(char IR_KEY) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return 0;
    // The help and picture views do no timed work, so a removed disk is noticed only after the
    // return to the list.
    if (p->mode == TV_USB_VIEW_LIST || p->mode == TV_USB_VIEW_PLAY) {
        tv_usb_time_fun();
        // Tested again because tv_usb_time_fun may just have moved from play to the list.
        if (p->mode == TV_USB_VIEW_PLAY) tv_usb_play_bar(0);
    }
    Shwo_TVContentOnHDSurface();
    if (IR_KEY == 0) return 0;
    DPRINTF(3, "IR_KEY=0x%02x", (unsigned char)IR_KEY);
    switch (p->mode) {
    case TV_USB_VIEW_LIST: tv_usb_operate_keys(IR_KEY); break;
    case TV_USB_VIEW_PLAY: tv_usb_played_keys(IR_KEY); break;
    case TV_USB_VIEW_HELP: help_keys(p, IR_KEY); break;
    case TV_USB_VIEW_PIC: picture_keys(p, IR_KEY); break;
    default: break;
    }
    return 0;
}

void tv_usb_time_fun(void) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return;
    const uint64_t now = plat_clock_ms();
    if (!g_checked_once || now - g_last_check_ms > DISK_CHECK_MS) {
        g_checked_once = true;
        g_last_check_ms = now;
        if (!disk_check(p)) disk_gone(p);
    }
    // The tip goes through three states: 1 is freshly drawn, 2 is being timed, 0 is off. Timing
    // starts on the first pass after drawing, so a slow caller does not shorten the display.
    if (p->tip_flag == 1) {
        g_tip_start_ms = plat_clock_ms();
        p->tip_flag = 2;
    } else if (p->tip_flag == 2 && plat_clock_ms() - g_tip_start_ms > p->tip_time) {
        tv_usb_played_tip(0, nullptr, 0);
    }
}

void tv_usb_played_tip(int mode, char* str, int times) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return;
    if (mode == 1) {
        char text[40];
        snprintf(text, sizeof text, "%s", str != nullptr ? str : "");
        int x = TIP_X, y = TIP_Y_PLAYING;
        // An earlier tip is wiped from the work surface and its place is used again. Without this
        // a shorter text would leave the end of the longer one standing.
        if (has_rect(p->tip_pos)) {
            tv_usb_copy_to_tv(p->tip_pos);
            x = p->tip_pos.x;
            y = p->tip_pos.y;
        }
        if (p->mode == TV_USB_VIEW_LIST) y = TIP_Y_LIST;
        // Each byte counts as 16 pixels, so "abcd" covers 64, as do two GBK characters of two
        // bytes each.
        p->tip_pos = Rect{x, y, 16 * (int)strlen(text), 32};
        show_str32((uint16_t)x, (uint16_t)y, TIP_COLOUR, TIP_EDGE, text);
        memcpy(g_tip_text, text, sizeof g_tip_text);
        p->tip_flag = 1;
        p->tip_time = (unsigned long)(times > 0 ? times : 0);
        return;
    }
    // A typed time is carried out when its tip runs out. This needs seek_flag still set, so a
    // caller that clears it beforehand drops the time.
    if (p->mode == TV_USB_VIEW_PLAY && p->seek_flag && p->seek_time != 0) tv_usb_play_seek_times((int)p->seek_time);
    if (!has_rect(p->tip_pos)) {
        DPRINTF(1, "error pos");
    } else {
        tv_usb_copy_to_tv(p->tip_pos);
        p->tip_pos = Rect{};
    }
    g_tip_text[0] = '\0';
    p->seek_time = 0;
    p->seek_flag = false;
    p->tip_flag = 0;
    // Such a tip also held the play bar on screen. The flag is cleared first, and the call then
    // takes down the bar of anything but types 4 and 5.
    if (p->tip_show) {
        p->tip_show = false;
        tv_usb_play_bar(1);
    }
}

const char* tv_usb_tip_text(void) { return stu_tv_usb != nullptr ? g_tip_text : ""; }

void tv_usb_status_tip_show(void) {
    DPRINTF(1, "tv_usb_status_tip_show");
    // Pause comes before mute, so with both set only the pause sign is shown.
    if (g_paused_flag)
        MTShow_Pause();
    else if (g_muted_flag)
        MTShow_Mute();
    else
        MTBox(100, 250, 244, 298, 0);
}
