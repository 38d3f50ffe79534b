// The TV USB browser's playing side: the play list handed to the player, the keys while a file
// plays, seeking and time selection, the play bar, and the full-screen picture view.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "gl/pictures/picture_loader.h"
#include "library/disc.h"
#include "library/usb/tv_usb.h"
#include "library/usb/tv_usb_draw.h"
#include "library/usb/usb_file_list.h"
#include "library/usb/vga_usb.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/keys/player_keys.h"
#include "playback/keys/player_seek.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// Hands files from the browser's entries to the player and follows the one that plays. tv_usb_play
// fills g_USB_file_list, sends key 25 and waits for a song length; if none comes, it returns to
// the list view. During play, tv_usb_played_keys passes keys on with SendIR or collects a time for
// seeking, and tv_usb_play_bar draws once for each new played second. Tips, time selection and
// play bar are coupled through tip_show, seek_flag and seek_time in the record, so the order of
// clearing them matters. The picture view stands apart and fills the whole screen.
constexpr uint32_t BAR_TEXT = 0xFF0080C0;
constexpr int NAME_TIP_CHARS = 39, BAR_NAME_CHARS = 25;

// The play bar: whether it is up and the played seconds of its last drawing (main thread).
bool g_bar_up;
// No played second equals -1, so the first drawing after a reset is not skipped as a repeat.
long long g_bar_sec = -1;

void tip(const char* text, int ms) {
    char buf[40];
    snprintf(buf, sizeof buf, "%.*s", (int)sizeof buf - 1, text);  // the tip holds 39 bytes at most
    tv_usb_played_tip(1, buf, ms);
}

bool plays(const STU_USB_DIR* p, int flag) {
    return (flag == USB_DIR_TYPE_VIDEO && p->state[TV_USB_ICON_VIDEO]) ||
           (flag == USB_DIR_TYPE_AUDIO && p->state[TV_USB_ICON_AUDIO]);
}

// "%s/%s" into the next slot of the file list; a path that does not fit is left out.
void add_file(const char* dir, const char* name) {
    if (g_USB_file_count >= USB_FILE_ROWS) return;
    const int n = snprintf(g_USB_file_list[g_USB_file_count], sizeof g_USB_file_list[0], "%s/%s", dir, name);
    // snprintf returns the full length wanted, so a result equal to the slot size is already cut
    // by the terminator. The slot is emptied and the count stays, which lets the next file use it.
    if (n < 0 || n >= (int)sizeof g_USB_file_list[0]) {
        DPRINTF(2, "path too long for the file list, left out: %s/%s", dir, name);
        g_USB_file_list[g_USB_file_count][0] = '\0';
        return;
    }
    g_USB_file_count++;
}

void shuffle(int current) {
    const int count = g_USB_file_count;
    for (int i = 0; i < count; i++) {
        const int j = rand() % count;
        // When the chosen entry is not the first of the list, slot 0 keeps its place so that the
        // choice plays first. With current 0 every slot may move. The count must be above 0 for
        // the remainder, and the caller shuffles only from two files up.
        if (i == j || (current > 0 && (i == 0 || j == 0))) continue;
        char tmp[sizeof g_USB_file_list[0]];
        memcpy(tmp, g_USB_file_list[i], sizeof tmp);
        memcpy(g_USB_file_list[i], g_USB_file_list[j], sizeof tmp);
        memcpy(g_USB_file_list[j], tmp, sizeof tmp);
    }
}

// The playing file's name after the last "/", shortened and converted for display.
void playing_name(int chars, char* out, size_t size) {
    char path[sizeof g_play_path];
    snprintf(path, sizeof path, "%s", g_play_path);
    const char* slash = strrchr(path, '/');
    char name[sizeof g_play_path];
    snprintf(name, sizeof name, "%s", slash != nullptr ? slash + 1 : path);
    char shortened[sizeof g_play_path + 8];
    file_get_path_shot_name(shortened, name, chars);
    char shown[ZAV_CONVERT_BUFFER];
    usb_get_play_path(shortened, shown);
    snprintf(out, size, "%.*s", chars, shown);  // shortened to chars bytes; GBK from UTF-8 is never longer
}

void hide_bar_post(STU_USB_DIR* p, unsigned char key) {
    // Ending the tip can call tv_usb_play_bar(1) itself, so the full removal with mode 2 comes
    // after it and the key last.
    if (p->tip_show) tv_usb_played_tip(0, nullptr, 0);
    tv_usb_play_bar(2);
    SendIR(key);
}

void back_to_list(STU_USB_DIR* p) {
    // The mode is set first because a tip shown afterwards takes its height on screen from it.
    p->mode = TV_USB_VIEW_LIST;
    tv_usb_show_bg_icon(0);
    tv_usb_list_show(0);
}

void volume_key(unsigned char key) {
    if (g_muted_flag || g_paused_flag) return;
    DPRINTF(3, "volume up or down..\n");
    // Steps of 5 within 0 to 100: 95 still rises to 100 but 96 stays, and 5 still falls to 0 but 4
    // stays. The key is passed on even at a limit.
    if (key == 2 && g_BBEVolume < 96) g_BBEVolume += 5;
    if (key == 3 && g_BBEVolume > 4) g_BBEVolume -= 5;
    g_ir_key_received = key;
}

void audio_key() {
    if (audio_track_count < 2) {
        tip(tv_usb_words("No More Tracks", "没有其他音轨可用"), 2000);
        return;
    }
    SendIR(24);
    char text[40];
    snprintf(text, sizeof text, tv_usb_words("Audio Track:%d", "音轨:%d"), (int)current_track_no);
    tip(text, 2000);
}

void ok_key(STU_USB_DIR* p) {
    // OK has three meanings in turn: finish a time selection, show the file name, or remove the
    // tip that is up.
    if (p->seek_flag) {
        if (p->seek_time != 0) tv_usb_play_seek_times((int)p->seek_time);
        tv_usb_played_tip(0, nullptr, 0);
    } else if (!p->tip_show) {
        char name[NAME_TIP_CHARS * 4 + 8];
        playing_name(NAME_TIP_CHARS, name, sizeof name);
        tip(name, 5000);
        // While this is set, the play bar stays up for video too and goes down with the tip.
        p->tip_show = true;
    } else {
        tv_usb_played_tip(0, nullptr, 0);
    }
}

// Zero counts as one digit, which tv_usb_seek_text relies on for files shorter than a minute.
int digits(unsigned n) {
    int d = 1;
    while (n >= 10) n /= 10, d++;
    return d;
}

void hms(long long sec, char* out, size_t size) {
    // 3725 seconds give 01:02:05. Hours are not wrapped at 24.
    snprintf(out, size, "%02d:%02d:%02d", (int)(sec / 3600), (int)(sec / 60 % 60), (int)(sec % 60));
}

bool picture_at(const STU_USB_DATA* d, int i) { return d->list[i].flag == USB_DIR_TYPE_PIC; }

// The picture to show by mode, or current when there is none other.
int find_picture(const STU_USB_DATA* d, int mode) {
    const int cur = d->current, total = d->total;
    if (mode == 1) {
        // Mode 1 walks back from the current entry and then from the end. With pictures at 1 and
        // 4, entry 4 leads to 1 and entry 1 leads round to 4.
        for (int i = cur - 1; i >= 0; i--)
            if (picture_at(d, i)) return i;
        for (int i = total - 1; i > cur; i--)
            if (picture_at(d, i)) return i;
        return cur;
    }
    // Mode 2 starts behind the current entry, while mode 0 tests that entry first, so opening a
    // picture from its row shows that very one.
    for (int i = mode == 2 ? cur + 1 : cur; i < total; i++)
        if (picture_at(d, i)) return i;
    for (int i = 0; i < cur; i++)
        if (picture_at(d, i)) return i;
    return cur;
}

NEXUS_SurfaceHandle decode_picture(char* path) {
    const size_t n = strlen(path);
    char suffix[5] = {};
    // Takes the last four characters in lower case, so "A.JPG" matches while "a.jpeg" gives "jpeg"
    // and is not decoded. A shorter path yields a shorter suffix that fits none.
    for (size_t i = n >= 4 ? n - 4 : 0, k = 0; i < n; i++) suffix[k++] = (char)tolower((unsigned char)path[i]);
    if (strcmp(suffix, ".jpg") == 0) {
        DPRINTF(3, "JPG");
        return jpg_to_surface(path);
    }
    if (strcmp(suffix, ".bmp") == 0) {
        DPRINTF(3, "BMP");
        return bmp_to_surface(path);
    }
    if (strcmp(suffix, ".png") == 0) {
        DPRINTF(3, "PNG");
        return png_to_surface(path);
    }
    return nullptr;
}
}  // namespace

void tv_usb_play_bar_reset(void) {
    g_bar_up = false;
    g_bar_sec = -1;
}

int tv_usb_play(int current) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return 0;
    const STU_USB_DATA& d = p->usb_data;
    // The old file list goes before any test, so it is empty when nothing matches.
    g_USB_file_count = 0;
    file_index = 0;
    memset(g_USB_file_list, 0, sizeof g_USB_file_list);
    char dir[USB_DIR_PATH_BYTES];
    vga_usb_dir_path(&d, dir, sizeof dir);
    if (current < 0 || current >= d.total) current = 0;
    if (p->state[TV_USB_ICON_PLAY_ONE]) {
        // An empty directory gets the null type without reading the list. Single-file play looks
        // at the type alone, not at the video and audio filters.
        const int flag = d.total > 0 ? d.list[current].flag : USB_DIR_TYPE_NULL;
        if (flag == USB_DIR_TYPE_VIDEO || flag == USB_DIR_TYPE_AUDIO) add_file(dir, d.list[current].path);
    } else {
        for (int k = 0; k < d.total; k++) {
            // Starts at the chosen entry and wraps round: with 5 entries and current 3 the order
            // is 3, 4, 0, 1, 2.
            const int e = (current + k) % d.total;
            if (plays(p, d.list[e].flag)) add_file(dir, d.list[e].path);
        }
    }
    if (p->state[TV_USB_ICON_PLAY_RAMDOM] && g_USB_file_count > 1) shuffle(current);
    const int count = g_USB_file_count;
    if (count == 0) {
        tip(tv_usb_words("No match song", "没有匹配的歌曲"), 1000);
        DPRINTF(3, "get song count:[%d]", count);
        return 0;
    }
    tv_usb_played_tip(0, nullptr, 0);
    SendIR(25);
    p->mode = TV_USB_VIEW_PLAY;
    p->tip_flag = 0;
    p->seek_flag = false;
    const Rect& b = p->bg_pos;
    TV_FillSurface(b.x, b.y, b.w, b.h, 0xFF000000);
    BKNI_Sleep(300);
    const uint64_t until = plat_clock_ms() + TV_USB_PLAY_WAIT_MS;
    // Ends when a length is known, when the time is up or when the program shuts down. In the last
    // two cases the length can still be 0, which the test below picks up.
    while (g_SongTotalSec == 0 && plat_clock_ms() < until && vexo_sleep_unless_shutdown(10)) {
    }
    TV_FillSurface(b.x, b.y, b.w, b.h, 0);
    if (g_SongTotalSec == 0) {
        // The player never reported the file: back to the list rather than a blank screen.
        DPRINTF(1, "the player did not start the file within %u ms", TV_USB_PLAY_WAIT_MS);
        back_to_list(p);
        tip(tv_usb_words("Please Check Play Status", "请确认正在播放"), 2000);
        return count;
    }
    // Takes over the TV as it is during play, without the list. Tips and the bar are wiped from
    // this copy later.
    tv_usb_copy_from_tv(Rect{0, 0, TV_W, TV_H});
    tv_usb_play_bar_reset();
    tv_usb_status_tip_show();
    DPRINTF(3, "get song count:[%d]", count);
    return count;
}

int tv_usb_played_keys(char IR_KEY) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return 0;
    const unsigned char key = (unsigned char)IR_KEY;
    DPRINTF(3, "ir key=%x", key);
    const unsigned total_min = g_SongTotalSec / 60;
    switch (key) {
    case 2: case 3: volume_key(key); break;
    case 24: audio_key(); break;
    case 25: case 27:
        hide_bar_post(p, key);
        tv_usb_status_tip_show();
        break;
    case 29: hide_bar_post(p, 25); break;
    case 68:
        // Steps back by two before key 25 goes out: with 5 files, index 3 becomes 1 and index 1
        // becomes 4. Adding the count first keeps the value from going below zero.
        if (p->state[TV_USB_ICON_PLAY_SEQ] && g_USB_file_count > 2)
            file_index = (g_USB_file_count + file_index - 2) % g_USB_file_count;
        hide_bar_post(p, 25);
        break;
    case 28: tv_usb_rewind_down(); break;
    case 72: tv_usb_fast_forward(); break;
    case 92:
        if (!p->seek_flag) {
            p->seek_flag = true;
            p->seek_time = 0;
            tv_usb_played_seek_show();
        } else {
            // Cleared before the tip is removed, because tv_usb_played_tip would otherwise carry
            // out the typed time.
            p->seek_flag = false;
            tv_usb_played_tip(0, nullptr, 0);
        }
        break;
    case 85:
        if (p->seek_flag) {
            // Deletes the last digit: 12 becomes 1, and 1 becomes 0, which counts as nothing
            // typed.
            p->seek_time /= 10;
            tv_usb_played_seek_show();
        }
        break;
    case 81: ok_key(p); break;
    case 64:
        // An open time selection takes this key for itself; only the next press leaves the play
        // view.
        if (p->seek_flag) {
            tv_usb_played_tip(0, nullptr, 0);
        } else {
            p->tip_show = false;
            if (!g_paused_flag) SendIR(89);
            back_to_list(p);
        }
        break;
    case 89: case 98:
        SendIR(key);
        tv_usb_status_tip_show();
        break;
    default:
        if (key >= '0' && key <= '9' && p->seek_flag) {
            // The wide type keeps the multiplication from overflowing before the limit is applied.
            // In a file of 95 minutes, 9 followed by 7 gives 97 and is stored as 95.
            unsigned long long t = (unsigned long long)p->seek_time * 10 + (key - '0');
            if (t > total_min) t = total_min;
            p->seek_time = (unsigned)t;
            tv_usb_played_seek_show();
        }
        break;
    }
    DPRINTF(1, "ret = %d", 0);
    return 0;
}

void tv_usb_seek_text(unsigned typed, unsigned total_min, char* out, int size) {
    // Pads the entry to as many places as the total has digits. With 120 minutes, nothing typed
    // shows "___", 5 shows "__5" and 12 shows "_12". The last place is added separately below, as
    // a digit or a blank.
    int blanks = digits(total_min) - 1;
    if (typed != 0) blanks -= digits(typed) - 1;
    char entry[16] = {};
    int at = 0;
    for (int i = 0; i < blanks && at < (int)sizeof entry - 1; i++) entry[at++] = '_';
    if (typed != 0)
        snprintf(entry + at, sizeof entry - (size_t)at, "%u", typed);
    else if (at < (int)sizeof entry - 1)
        entry[at] = '_';
    char all[32];
    snprintf(all, sizeof all, tv_usb_words("/All %d min", "/共 %d 分钟"), (int)total_min);
    snprintf(out, (size_t)size, "%s%s%s", tv_usb_words("Time selection:", "选时播放:"), entry, all);
}

void tv_usb_played_seek_show(void) {
    STU_USB_DIR* p = stu_tv_usb;
    const unsigned total_min = g_SongTotalSec / 60;
    if (p == nullptr || !p->seek_flag || p->seek_time > total_min) return;
    char text[40];
    tv_usb_seek_text(p->seek_time, total_min, text, sizeof text);
    // Each digit puts the tip up again and so restarts its five seconds. When they run out,
    // tv_usb_played_tip seeks to the typed minute.
    tip(text, 5000);
}

void tv_usb_play_seek_mode(int mode, int times) {
    DPRINTF(1, "play times mode:%d, times:%d", mode, times);
    const int at = player_seek_request(mode, times);
    const long long total = g_SongTotalSec;
    char text[30];
    // A result of 0 or more is the target second and negative ones are refusals. A target without
    // a known length is reported as not playing.
    if (at >= 0 && total != 0) {
        snprintf(text, sizeof text, "%02d:%02d:%02d/%02d:%02d:%02d", at / 3600, at / 60 % 60, at % 60,
                 (int)(total / 3600), (int)(total / 60 % 60), (int)(total % 60));
        tip(text, 1000);
    } else if (at == PLAYER_SEEK_UNSUPPORTED) {
        snprintf(text, sizeof text, "%s", tv_usb_words("Not Support Format", "格式不支持跳转"));
        tip(text, 2000);
    } else {
        snprintf(text, sizeof text, "%s", tv_usb_words("Please Check Play Status", "请确认正在播放"));
        tip(text, 2000);
    }
}

void tv_usb_rewind_down(void) { tv_usb_play_seek_mode(PLAYER_SEEK_REWIND, 0); }
void tv_usb_fast_forward(void) { tv_usb_play_seek_mode(PLAYER_SEEK_FORWARD, 0); }
// The selection is in minutes and the request in seconds, so 3 becomes 180.
void tv_usb_play_seek_times(int times) { tv_usb_play_seek_mode(PLAYER_SEEK_TO, times * 60); }

// Mode 0 is the call of each pass, mode 1 follows the end of a tip and mode 2 takes the bar down
// for any file. Types 4 and 5 keep their bar throughout; others show it for the first five seconds
// and while tip_show is set.
void tv_usb_play_bar(int mode) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return;
    const Rect& bar = p->played_pos[0];
    const bool music = g_video_type == 4 || g_video_type == 5;
    const long long played = g_SongPlaySec, total = g_SongTotalSec;
    if (!music || mode == 2) {
        if (mode == 1 || mode == 2 || (g_bar_up && !p->tip_show)) {
            TV_FillSurface(bar.x, bar.y, bar.w, bar.h, 0);
            // The cleared strip is copied back to the work surface as well. Otherwise wiping a tip
            // there would bring parts of the old bar onto the TV.
            tv_usb_copy_from_tv(bar);
            g_bar_up = false;
            return;
        }
        if (!p->tip_show && played > 5) return;
    }
    // Draws at most once per played second. The test for 0 also protects the division below.
    if (total == 0 || played == g_bar_sec) return;
    g_bar_sec = played;
    g_bar_up = true;
    NEXUS_SurfaceHandle back = p->played_buf[0];
    // A fresh bar picture goes down first, so the previous fill, knob and text do not show through
    // the new ones.
    vga_copy(&back, 0, 0, &tv_surface_tbuf, bar.x, bar.y, bar.w, bar.h);
    const Rect fill{bar.x + p->played_pos[1].x, bar.y + p->played_pos[1].y, p->played_pos[1].w, p->played_pos[1].h};
    // A fill 400 wide at 30 of 120 seconds gives 100. Played time is capped at the total, so the
    // fill cannot pass its end.
    const int filled = (int)(fill.w * (played < total ? played : total) / total);
    // Source and target have the same width, so the fill picture is uncovered from the left and
    // not stretched.
    if (filled > 0) tv_usb_blend(p->played_buf[1], filled, fill.h, Rect{fill.x, fill.y, filled, fill.h});
    const Rect& knob = p->played_pos[2];
    tv_usb_blend(p->played_buf[2], knob.w, knob.h,
                 Rect{fill.x + filled - knob.w / 2, fill.y + fill.h / 2 - knob.h / 2, knob.w, knob.h});
    char name[BAR_NAME_CHARS * 4 + 8], a[16], b[16], text[160];
    playing_name(BAR_NAME_CHARS, name, sizeof name);
    hms(played, a, sizeof a);
    hms(total, b, sizeof b);
    snprintf(text, sizeof text, "%s/%s [%s]", a, b, name);
    const int w = tv_usb_render_text(text, BAR_TEXT, BAR_TEXT);
    // The text is narrowed to three quarters, 400 to 300, and then held to the width of the fill
    // above it.
    int shown = w * 3 / 4;
    if (shown > fill.w) shown = fill.w;
    if (shown > 0) tv_usb_blend_text(w, Rect{fill.x, fill.y + fill.h, shown, 32});
    tv_show_updisp(bar.x, bar.y, bar.w, bar.h);
    if (played >= 1 && played <= 5 && !p->tip_show) {
        // The blank tip works as a timer: at second 2 it lasts 4000 ms, so it ends about second 6.
        // Its removal then takes a video's bar down.
        tip(" ", (int)(6000 - 1000 * played));
        p->tip_show = true;
    }
}

void tv_usb_pic_show(STU_USB_DATA* usb_data, int mode) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr || usb_data == nullptr) return;
    // Brings current into range before it is used. An empty list gives -1 here, which the next
    // line turns into 0.
    if (usb_data->current >= usb_data->total) usb_data->current = usb_data->total - 1;
    if (usb_data->current < 0) usb_data->current = 0;
    if (usb_data->total > 0) usb_data->current = find_picture(usb_data, mode);
    char dir[USB_DIR_PATH_BYTES], path[USB_DIR_PATH_BYTES * 2 + 2];
    vga_usb_dir_path(usb_data, dir, sizeof dir);
    snprintf(path, sizeof path, "%s/%s", dir, usb_data->total > 0 ? usb_data->list[usb_data->current].path : "");
    DPRINTF(3, "path[%s]", path);
    NEXUS_SurfaceHandle picture = usb_data->total > 0 ? decode_picture(path) : nullptr;
    if (picture == nullptr) {
        // Nothing is drawn in this case, so the copy at the end shows the work surface as it was.
        DPRINTF(3, "Not get surface");
    } else {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(picture, &cs);
        const int w = cs.width, h = cs.height;
        DPRINTF(3, "get surface");
        DPRINTF(3, "create.w = %d, create_h=%d", w, h);
        int sw = w, sh = h;
        if (w > TV_W || h > TV_H) {
            // Only pictures larger than the screen are scaled, with their proportions kept. 1440 x
            // 480 is limited by its width and becomes 720 x 240; 1000 x 1000 is limited by its
            // height and becomes 480 x 480.
            if (h < (long long)w * TV_H / TV_W) {
                sw = TV_W;
                sh = (int)((long long)h * TV_W / w);
            } else {
                sw = (int)((long long)w * TV_H / h);
                sh = TV_H;
            }
        }
        // Opaque black under the picture covers the skin and leaves black borders where the
        // picture does not reach.
        vga_3th_surface_fill(&tv_surface_tbuf, Rect{0, 0, TV_W, TV_H}, 0xFF000000);
        tv_usb_blend(picture, w, h, Rect{TV_W / 2 - sw / 2, TV_H / 2 - sh / 2, sw, sh});
        // The decoded surface belongs to this function and is no longer needed once blended.
        NEXUS_Surface_Destroy(picture);
    }
    // The whole screen, whatever the skin's size.
    tv_usb_copy_to_tv(Rect{0, 0, TV_W, TV_H});
}
