// The advertisement screen: the skin's window over the 3-D page, the slide show of the package's
// pictures, and its videos on the preview player with the skin's background video stopped
// without a visible change and started again afterwards.
#include "vexo_vga/setup/adv_screen.h"

#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/setup/cloud_ad_package.h"
#include "vexo_vga/setup/setup_screen.h"
#include "vexo_vga/vga_pages.h"

// Set by the screen's entry from its skin (main thread) before it asks the player for a video.
int adv_window_w = 1280, adv_window_h = 720;
unsigned g_adv_wait_ms = 2000;

namespace {
constexpr int kScreenW = 1280, kScreenH = 720;

// The screen stack passes the address of the record pointer, not the record, so it takes one more
// step to reach it. The result can be null, and callers test for that.
adv_stru* context(void* para) { return *static_cast<adv_stru**>(para); }
uint32_t now_ms() { return (uint32_t)plat_clock_ms(); }

// The pattern takes one integer: "adv_pic%d" with index 3 gives adv_pic3 inside the package
// directory. The name must fit 31 characters.
void media_path(char* out, size_t n, const char* pattern, int index) {
    char name[32];
    snprintf(name, sizeof name, pattern, index);
    snprintf(out, n, "%s/%s", CLOUD_AD_DIR, name);
}

void show_tip(adv_stru* s, const char* text) {
    set_label_text(&s->tip_label, const_cast<char*>(text));
    disable_label(&s->tip_label);
    enable_label(&s->tip_label);
}

const char* decoder_busy_text() {
    // An index outside 0 to 2 falls back to column 0, so a language value of 5 cannot read past
    // the three columns.
    const int column = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
    return g_VGA_String_Tip[67][column];
}

// Waits while the preview flag keeps the value the request wrote; on expiry the request is
// taken back (when the player has still not taken it) so that nothing waits on it. True when
// the player answered.
bool await_preview_answer(int request, unsigned step_us, const char* what) {
    // The flag is the mailbox between this thread and the player: a request is written into it,
    // and any other value counts as the answer. The wait gives up after g_adv_wait_ms.
    if (vga_wait_player([request] { return g_vga_preview_flag == request; }, step_us, g_adv_wait_ms, what))
        return true;
    int expected = request;
    // The exchange clears the flag only while it still holds this request. If the player changed
    // it just after the wait ended, its value stays; a plain store of 0 would wipe it.
    g_vga_preview_flag.compare_exchange_strong(expected, 0);
    return false;
}

void copy_screen(NEXUS_SurfaceHandle* from, NEXUS_SurfaceHandle* to) { vga_copy(from, 0, 0, to, 0, 0, kScreenW, kScreenH); }

// The untouched picture over a backdrop at the picture's place, into the background picture.
void compose_over(adv_stru* s, NEXUS_SurfaceHandle* backdrop) {
    // The backdrop is a full-screen surface and is sampled at the picture's screen position, while
    // the result goes to the picture's place in its own surface. Starting from bg_bak allows
    // composing again over another backdrop without traces of the last one.
    const Rect& src = s->bg_pic.src_area;
    const Rect& a = s->bg_pic.scr_area;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &s->bg_bak, 0, 0, src.w, src.h, backdrop, a.x, a.y, src.w, src.h,
                     &s->bg_pic.sur, src.x, src.y, src.w, src.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// Releases what is read from the skin. The slide show's picture surface is not part of it and is
// released by vga_adv_exit.
void free_widgets(adv_stru* s) {
    widget_destroy_surface(&s->bg_bak);
    destroy_pic_surface(&s->bg_pic);
    deinit_tabbar_no_src(&s->info_type);
    destroy_pic_button_surface_no_src(&s->exit);
    deinit_label(&s->tip_label);
}

int read_widgets(adv_stru* s, FILE* fp, bool save_page) {
    if (create_pic_surface_fs(&s->bg_pic, fp) != 0) return -1;
    const Rect a = s->bg_pic.scr_area;
    const Rect src = s->bg_pic.src_area;
    // The page under the screen is saved before anything is drawn over it. This happens on the
    // first entry alone: on a return from another screen the saved copy is still needed, and the
    // live surface need not show the page.
    if (save_page) vga_copy(&g_surface_tbuf, a.x, a.y, &g_tmp_tbuf.surface[2], a.x, a.y, a.w, a.h);
    if ((s->bg_bak = create_common_surface(src.w, src.h)) == nullptr) return -1;
    // The copy has to be taken before the next call blends the page into the picture, or
    // compose_over would have no untouched picture to start from.
    vga_copy(&s->bg_pic.sur, src.x, src.y, &s->bg_bak, 0, 0, src.w, src.h);
    setup_compose_background(&s->bg_pic);
    Rect origin = a;
    // The current tab is passed in, so a skin read again after a return shows the tab that was
    // open.
    if (init_tabbar_style1(&s->info_type, fp, s->bg_pic.sur, &origin, ADV_TYPE_COUNT, s->cur_type) != 0) return -1;
    if (init_pic_button_style1(&s->exit, fp, s->bg_pic.sur, &origin) != 0) return -1;
    if (init_label_style1(&s->tip_label, fp, s->bg_pic.sur, &origin) != 0) return -1;
    if (widget_read_area(fp, &s->window_pos) != 0) return -1;
    adv_window_w = s->window_pos.w;
    adv_window_h = s->window_pos.h;
    return 0;
}

// The left and top edges count as outside, the right and bottom ones as inside. For x 100 and
// width 50, the values 101 to 150 are in and 100 is out.
bool inside(const Rect& r, int x, int y) { return x > r.x && x <= r.x + r.w && y > r.y && y <= r.y + r.h; }

// The picture tab from its first picture.
void show_pictures(adv_stru* s) {
    s->time = now_ms();
    s->pic_index = 0;
    // A file that cannot be opened gives a nonzero result, while one that is too short gives 0
    // with pic_exist at 0. Both end in the same message.
    if (read_adv_pic(s) != 0 || s->pic_exist == 0) show_tip(s, setup_umsg[48]);
    vga_draw_adv(s);
}

// The next video once the one shown has ended.
void next_video(adv_stru* s) {
    // The ended video is stopped first, and the new one is requested after the player has
    // answered, since both requests use the same flag.
    g_vga_preview_flag = 2;
    if (!await_preview_answer(2, 1, "the advertisement's stop")) {
        s->video_state = ADV_VIDEO_STATE_NO_FILE;  // no retry on every pass
        return;
    }
    set_next_video_index(s);
    vga_adv_play_video(s);
    // Set at once, because the next pass of vga_adv_action would otherwise take the video just
    // started for one that has ended and skip it.
    g_preview_playing = 1;
}
}  // namespace

void init_adv_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_adv_entry, vga_adv_exit, vga_adv_action, nullptr, SCREEN_ID_ADVERTISEMENT, nullptr};
}

int vga_adv_video_exist(adv_stru* screen) {
    char path[128];
    media_path(path, sizeof path, "adv_video%d.avi", screen->video_index);
    return plat_exists(path) ? 1 : 0;
}

void set_next_video_index(adv_stru* screen) {
    screen->video_index++;
    // Files are numbered from 0 without gaps: with videos 0 to 2, index 2 moves to 3, finds no
    // file and returns to 0. A lone video repeats itself. Whether video 0 exists is left to
    // vga_adv_play_video.
    if (vga_adv_video_exist(screen) == 0) screen->video_index = 0;
}

void set_next_pic_index(adv_stru* screen) {
    char path[128];
    media_path(path, sizeof path, "adv_pic%d", screen->pic_index + 1);
    // The next file is probed before the index moves, so the index stays on an existing picture or
    // returns to 0.
    screen->pic_index = plat_exists(path) ? screen->pic_index + 1 : 0;
}

int read_adv_pic(adv_stru* screen) {
    char path[128];
    media_path(path, sizeof path, "adv_pic%d", screen->pic_index);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return -1;
    size_t got = 0;
    NEXUS_SurfaceMemory mem;
    // Created on the first read and used again for each later picture; vga_adv_exit frees it when
    // the screen closes.
    if (screen->picture == nullptr) screen->picture = create_common_surface(kScreenW, kScreenH);
    // The file is raw pixel data read straight into the surface's memory. The size test keeps the
    // fixed byte count from running past a smaller buffer.
    if (screen->picture != nullptr && NEXUS_Surface_GetMemory(screen->picture, &mem) == NEXUS_SUCCESS &&
        mem.bufferSize >= (size_t)CLOUD_AD_PIC_BYTES) {
        got = fread(mem.buffer, 1, (size_t)CLOUD_AD_PIC_BYTES, fp);
        // The pixels were written by the processor, so its cache has to be flushed before the
        // graphics hardware reads the surface.
        NEXUS_Surface_Flush(screen->picture);
    }
    fclose(fp);
    // A short file counts as no picture, and display_adv_picture then leaves the window as it is.
    screen->pic_exist = got == (size_t)CLOUD_AD_PIC_BYTES ? 1 : 0;
    return 0;
}

void display_adv_picture(adv_stru* screen) {
    if (screen->pic_exist != 1) return;
    // The window is given in screen coordinates, while the blend reads the skin's own surface.
    // With the window at x 400, the picture at x 300 and a source origin of 0, the backdrop is
    // read from x 100. The full-size picture is scaled to the window on the way.
    const Rect& w = screen->window_pos;
    const Rect& a = screen->bg_pic.scr_area;
    const Rect& src = screen->bg_pic.src_area;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &screen->picture, 0, 0, kScreenW, kScreenH, &screen->bg_pic.sur,
                     src.x + w.x - a.x, src.y + w.y - a.y, w.w, w.h, &g_surface_tbuf, w.x, w.y, w.w, w.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    update_disp(w.x, w.y, w.w, w.h);
}

void vga_draw_adv(adv_stru* screen) {
    if (screen->bg_pic.sur == nullptr) return;
    draw_pic(&screen->bg_pic);
    draw_tabbar(&screen->info_type);
    if (screen->exit.draw_func != nullptr) screen->exit.draw_func(&screen->exit);
    if (screen->tip_label.enabled && screen->tip_label.draw_func != nullptr)
        screen->tip_label.draw_func(&screen->tip_label);
    // Drawn last, as the skin's background would otherwise cover the window again.
    if (screen->cur_type == ADV_TYPE_PICTURE) display_adv_picture(screen);
}

int vga_adv_play_video(adv_stru* screen) {
    // A playing MP3 song keeps the decoder, so no request is sent and the background video is left
    // running.
    if (g_play_mp3_flag != 0) {
        show_tip(screen, decoder_busy_text());
        screen->video_state = ADV_VIDEO_STATE_MP3_PLAYING;
        return -1;
    }
    if (vga_adv_video_exist(screen) == 0) {
        show_tip(screen, setup_umsg[48]);
        screen->video_state = ADV_VIDEO_STATE_NO_FILE;
        return -1;
    }
    g_proc_preview_flag = -1;
    // The background video and the advertisement share one player, one path and one request flag.
    // The background must therefore be stopped before the path is replaced below.
    stop_bg_video(screen);
    media_path(g_play_preview_path, sizeof g_play_preview_path, "adv_video%d.avi", screen->video_index);
    g_preview_x = screen->window_pos.x;
    g_preview_y = screen->window_pos.y;
    g_proc_preview_flag = -1;
    // The flag is the signal to the player thread, so it is written after the path and the
    // position. Raised earlier, the player could start with the old ones.
    g_vga_preview_flag = 1;
    if (!await_preview_answer(1, 1, "the advertisement's start")) {
        // Any state other than PLAY keeps vga_adv_action from asking for the next video on each
        // pass.
        screen->video_state = ADV_VIDEO_STATE_NO_FILE;
        return -1;
    }
    screen->video_state = ADV_VIDEO_STATE_PLAY;
    return 0;
}

void stop_bg_video(adv_stru* screen) {
    vga_fill(background_surface.surface, 0, 0, kScreenW, kScreenH, 0, NEXUS_FillOp_eCopy);
    // Goes on only if the background video is running. From the second advertisement onwards
    // g_BG_play_flag is already 0, so the capture and the surface swaps below are not repeated.
    if (g_BG_play_flag != 1 || g_vga_preview_flag != 3) return;
    g_BG_play_flag = 0;
    // The mark start_bg_video checks, so that it brings back just a video stopped here.
    screen->bg_stopped = 1;
    // The video's picture of this moment becomes part of the page, so stopping it shows nothing.
    g_BG_save_flag = 255;
    bool second_decoder = false;
    const bool captured = vga_wait_player(
        [&second_decoder] {
            // A started second decoder also ends the wait. It is noted in its own variable because
            // the wait's result alone cannot tell it from a finished capture.
            second_decoder = g_second_decoder_start == 1;
            return g_BG_save_flag == 255 && !second_decoder;
        },
        1, g_adv_wait_ms, "the background picture's capture");
    if (!captured || second_decoder) {
        int expected = 255;
        // Withdraws the capture request if it is still pending, so that it is not answered later,
        // when nobody expects it.
        g_BG_save_flag.compare_exchange_strong(expected, 0);
        return;
    }
    NEXUS_SurfaceHandle* captured_frame = &g_tmp_tbuf.surface[3];
    // Lays the page over the captured frame to get one opaque picture that looks like the page
    // with the video behind it.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, 0, 0, kScreenW, kScreenH, captured_frame, 0, 0, kScreenW,
                     kScreenH, &g_surface_VGA, 0, 0, kScreenW, kScreenH, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    compose_over(screen, &g_surface_VGA);
    // The order of these copies matters, as each one saves what the next overwrites: surface 0
    // moves to the background surface, the frame moves to surface 0, and the page with its
    // transparent parts moves to surface 3. The flattened picture then becomes the page.
    // start_bg_video undoes this from the same places.
    vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &background_surface.surface, 0, 0, kScreenW, kScreenH);
    copy_screen(&g_tmp_tbuf.surface[3], &g_tmp_tbuf.surface[0]);
    copy_screen(&g_surface_tbuf, &g_tmp_tbuf.surface[3]);
    g_need_chang_msg = 1;
    copy_screen(&g_surface_VGA, &g_surface_tbuf);
    // The stop is requested after the flattened page is in place; sooner, the transparent parts
    // would show the video vanish.
    g_vga_preview_flag = 2;
    await_preview_answer(2, 1, "the background video's stop");
    vga_draw_adv(screen);
}

void start_bg_video(adv_stru* screen) {
    // Only the background video this screen stopped comes back; the page it saved goes with it.
    if (screen->bg_stopped != 1) return;
    screen->bg_stopped = 0;
    g_proc_preview_flag = 0;
    // Index 3 gives BG3.mpg in the img4 directory; index 0 stands for the default video in its own
    // directory.
    if (g_basic_setting.VGA_BG_Video_index != 0)
        snprintf(g_play_preview_path, sizeof g_play_preview_path, "/mnt/net_bs/img4/BG%d.mpg",
                 (int)g_basic_setting.VGA_BG_Video_index);
    else
        snprintf(g_play_preview_path, sizeof g_play_preview_path, "/mnt/net_bs/img_D83/BG.mpg");
    g_BG_play_flag = 1;
    g_vga_preview_flag = 1;
    // The result is not used: the page below has to be put back even if the player did not answer
    // in time.
    await_preview_answer(1, 10000, "the background video's start");
    // Surface 2 holds the page as saved on entry, so the skin's picture loses the frozen video
    // frame that was blended into it.
    compose_over(screen, &g_tmp_tbuf.surface[2]);
    vga_copy(&background_surface.surface, 0, 0, &g_tmp_tbuf.surface[0], 0, 0, kScreenW, kScreenH);
    // Brings back the page that stop_bg_video had put aside; surface 3 is cleared once its content
    // is back.
    copy_screen(&g_tmp_tbuf.surface[3], &g_surface_tbuf);
    vga_fill(g_tmp_tbuf.surface[3], 0, 0, kScreenW, kScreenH, 0, NEXUS_FillOp_eCopy);
    g_need_chang_msg = 1;
    update_disp(0, 0, kScreenW, kScreenH);
}

int vga_adv_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    (void)data;
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    // A new entry gets a record; a return from another screen continues with the one it had, so
    // the tab and the picture index are kept. That is why the fields below are set for a new entry
    // alone.
    auto* s = static_cast<adv_stru*>(setup_record(flag, para, sizeof(adv_stru)));
    if (s == nullptr) return -1;
    if (flag == SCR_ENTRY_NEW_FLAG) {
        create_label(&s->tip_label);
        s->cur_type = ADV_TYPE_PICTURE;
        s->pic_exist = 0;
    }
    char path[128];
    setup_language_picture_path(path, sizeof path, "adv.pcx");
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "Open %s error", path);
        // The failed entry leaves no background surface, which vga_adv_action recognises; it then
        // closes the screen on the next release.
        return -1;
    }
    const int read = read_widgets(s, fp, flag == SCR_ENTRY_NEW_FLAG);
    fclose(fp);
    if (read != 0) {
        DPRINTF(1, "%s is short", path);
        free_widgets(s);
        return -1;
    }
    if (s->cur_type == ADV_TYPE_PICTURE) {
        // The period starts anew here, so time spent in another screen does not make the slide
        // show rush through pictures.
        s->time = now_ms();
        if (read_adv_pic(s) != 0) show_tip(s, setup_umsg[48]);
    }
    vga_draw_adv(s);
    s->press_flag = 0;
    return 0;
}

int vga_adv_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    adv_stru* s = context(para);
    if (s == nullptr) return 0;
    // A push to another screen runs this first part alone and keeps the record and the saved page.
    // A pop-only exit runs just the second part, and a full exit runs both.
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_PUSH_FLAG) {
        // Must come before free_widgets, because restarting the background video composes into the
        // skin's picture.
        if (s->cur_type == ADV_TYPE_VIDEO && s->video_state == ADV_VIDEO_STATE_PLAY) start_bg_video(s);
        g_BG_save_flag = 0;
        free_widgets(s);
    }
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        const Rect a = s->bg_pic.scr_area;
        if (a.w > 0 && a.h > 0) {
            // Puts back the page saved on first entry, and afterwards clears that area of the
            // shared surface. A picture without an area has nothing to put back.
            vga_copy(&g_tmp_tbuf.surface[2], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
            update_disp(0, 0, kScreenW, kScreenH);
            vga_fill(g_tmp_tbuf.surface[2], a.x, a.y, a.w, a.h, 0, NEXUS_FillOp_eCopy);
        }
        widget_destroy_surface(&s->picture);
        destory_label(&s->tip_label);
        // The record goes after everything that reads it; s must not be used past this line.
        setup_free_record(flag, para);
        vga_3th_read_background_icon();
    }
    return 0;
}

int vga_adv_action(void* para, int event) {
    adv_stru* s = context(para);
    if (s == nullptr || s->bg_pic.sur == nullptr) {
        // Without a skin there is no exit button to press, so any release closes the screen and
        // other events are ignored.
        if (event != 2) return 0;
        DPRINTF(1, "screen %d has no skin: the release leaves it", (int)SCREEN_ID_ADVERTISEMENT);
        screen_pop1(nullptr);
        return 1;
    }
    if (s->cur_type == ADV_TYPE_PICTURE) {
        // Due times step by the period, so a late pass catches up picture by picture.
        if ((int32_t)(now_ms() - (s->time + ADV_PICTURE_PERIOD_MS)) > 0) {
            // One picture per pass. With the last due time at 10000 the change comes after 12000,
            // and the due time becomes 12000 even if the pass ran at 15001; the next passes then
            // follow for 14000 and so on. The signed difference keeps the test right when the
            // 32-bit clock wraps.
            set_next_pic_index(s);
            read_adv_pic(s);
            display_adv_picture(s);
            s->time += ADV_PICTURE_PERIOD_MS;
        }
    } else if (s->video_state == ADV_VIDEO_STATE_PLAY && g_preview_playing != 1) {
        next_video(s);
    }
    if (event == 1) {
        s->press_flag = 1;
    } else if (event == 2) {
        // The release closes the screen if its press was seen here too. The flag is cleared on
        // entry, so the release of the tap that opened the screen does not close it at once.
        if (s->press_flag == 1 && !inside(s->bg_pic.scr_area, g_cur_mousex, g_cur_mousey)) {
            screen_pop1(nullptr);
            return 1;
        }
        s->press_flag = 0;
    }
    int before = s->info_type.current_opt;
    const int tab = tabbar_action(&s->info_type, event, &before);
    // Acts on a real change to a known tab; a tap on the current one restarts nothing.
    if (tab >= 0 && tab != before && tab < ADV_TYPE_COUNT) {
        disable_label(&s->tip_label);
        // Done while the old tab is still current and before the new one is drawn, since it
        // replaces the whole page surface.
        if (before == ADV_TYPE_VIDEO && s->video_state == ADV_VIDEO_STATE_PLAY) start_bg_video(s);
        s->cur_type = (ADV_TYPE_ENUM)tab;
        if (s->cur_type == ADV_TYPE_PICTURE) {
            show_pictures(s);
        } else {
            s->video_index = 0;
            // The playing mark is set on success alone. After a failure the state is no longer
            // PLAY, and the message stays on the tab.
            if (vga_adv_play_video(s) == 0) g_preview_playing = 1;
        }
        return 1;
    }
    if (pic_button_action(&s->exit, event) == 1) {
        screen_pop1(nullptr);
        return 1;
    }
    return 0;
}
