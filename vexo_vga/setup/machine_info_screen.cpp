// The machine information and TV output screens.
#include "vexo_vga/setup/machine_info_screen.h"

#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/setup/setup_tab.h"

const unsigned char tv_mode_order[5] = {0, 3, 4, 1, 2};

namespace {
constexpr int DRIVES = 4;
constexpr unsigned STEP_MS = 2000, WATCH_MS = 50;

// --- machine information ---

void set_label(label_stru* l, const char* text) { reset_and_draw_label_text(l, const_cast<char*>(text)); }

void show_song_count(setup_machine_stru* s) {
    char text[64];
    snprintf(text, sizeof text, "%d %s", s->total_song_bak, msg[36]);
    set_label(&s->total_song, text);
}

void show_drive(setup_machine_stru* s, int i) {
    const long v = s->disk_space_bak[i];
    if (v == DISK_NOT_MEASURED) {
        set_label(&s->disk_free[i], setup_umsg[47]);
    } else if (v == DISK_NOT_MOUNTED) {
        set_label(&s->disk_free[i], setup_umsg[41]);
    } else {
        char text[32];
        snprintf(text, sizeof text, "%ld MB", v);
        set_label(&s->disk_free[i], text);
    }
}

label_stru* machine_label(setup_machine_stru* s, int i) { return i == 0 ? &s->total_song : &s->disk_free[i - 1]; }

void free_machine_widgets(setup_machine_stru* s) {
    for (int i = 0; i < 1 + DRIVES; i++) {
        disable_label(machine_label(s, i));
        destory_label(machine_label(s, i));
        deinit_label(machine_label(s, i));
    }
    destroy_pic_button_surface_no_src(&s->back);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int read_machine_widgets(setup_machine_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    if (setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) return -1;
    s->total_song_bak = hard_msg.SongAll;
    for (int i = 0; i < DRIVES; i++) {
        s->disk_space_bak[i] = DISK_NOT_MEASURED;
        std::atomic_ref<long>(s->disk_space[i]).store(DISK_NOT_MEASURED);
    }
    Rect origin = s->bg_pic.scr_area;
    for (int i = 0; i < 1 + DRIVES; i++)
        if (init_label_style1(machine_label(s, i), fp, s->bg_pic.sur, &origin) != 0) return -1;
    return 0;
}

// The free megabytes of one mounted drive; false when the query fails.
bool measure(int drive, long* mb) {
    char path[32];
    snprintf(path, sizeof path, "/mnt/net%d", drive);
    struct statfs st {};
    if (plat_statfs(path, &st) != 0) return false;
    const unsigned long long bytes = (unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize;
    *mb = (long)(int32_t)(uint32_t)(bytes >> 20);
    return true;
}

// Sleeps one step in slices, so that a stop request is seen within one slice.
bool sleep_step(setup_worker_stru* w) {
    for (unsigned slept = 0; slept < STEP_MS; slept += WATCH_MS) {
        if (setup_worker_should_end(w)) return false;
        plat_sleep_us(WATCH_MS * 1000ull);
    }
    return !setup_worker_should_end(w);
}

// --- TV output ---

void free_tv_widgets(setup_tv_output_stru* s) {
    deinit_tabbar_no_src(&s->tv_mode);
    destroy_pic_button_surface_no_src(&s->back);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int tv_option() {
    for (int i = 0; i < 5; i++)
        if (tv_mode_order[i] == g_basic_setting.TV_format) return i;
    return -1;
}

int read_tv_widgets(setup_tv_output_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    if (setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    if (init_tabbar_style1(&s->tv_mode, fp, s->bg_pic.sur, &origin, 5, tv_option()) != 0) return -1;
    s->tv_mode.draw_opt_fuc = draw_tabbar_opt_style1;
    return 0;
}
}  // namespace

void* get_disk_info(void* arg) {
    auto* s = static_cast<setup_machine_stru*>(arg);
    do {
        Get_MountCount(0);
        const int mounted = g_MountCount;
        for (int drive = 1; drive <= DRIVES; drive++) {
            std::atomic_ref<long> slot(s->disk_space[drive - 1]);
            long mb = DISK_NOT_MOUNTED;
            if (drive <= mounted && !measure(drive, &mb)) continue;
            if (slot.load() != mb) slot.store(mb);
        }
    } while (sleep_step(&s->worker));
    return nullptr;
}

void init_machine_info_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_machine_info_entry, vga_machine_info_exit, vga_machine_info_action, nullptr,
                       SCREEN_ID_SETUP_MACHINE_INFO, nullptr};
}

int vga_machine_info_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag == SCR_ENTRY_POP_AND_PUSH_FLAG) return 0;
    auto* s = static_cast<setup_machine_stru*>(setup_record(flag, para, sizeof(setup_machine_stru)));
    if (s == nullptr) return -1;
    // Every entry starts afresh: no worker, nothing measured.
    memset(static_cast<void*>(s), 0, sizeof *s);
    FILE* fp = setup_skin_open("mac_info.pcx");
    if (fp == nullptr) return -1;
    const int read = read_machine_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        free_machine_widgets(s);
        memset(static_cast<void*>(s), 0, sizeof *s);
        return -1;
    }
    show_song_count(s);
    for (int i = 0; i < DRIVES; i++) show_drive(s, i);
    vga_draw_machine_info(s);
    setup_worker_start(&s->worker, get_disk_info, s, "disk info");
    return 0;
}

int vga_machine_info_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    auto* s = *static_cast<setup_machine_stru**>(para);
    if (s != nullptr && setup_frees_widgets(flag)) {
        if (!setup_worker_stop(&s->worker, SETUP_WORKER_STOP_MS)) {
            // The worker still writes into the record: it is left to it, never freed.
            DPRINTF(1, "Cancel thread failed");
            *static_cast<void**>(para) = nullptr;
            return 0;
        }
        free_machine_widgets(s);
    }
    setup_free_record(flag, para);
    return 0;
}

void vga_draw_machine_info(void* para) {
    auto* s = static_cast<setup_machine_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    setup_draw_buttons(&s->back, 1);
    for (int i = 0; i < 1 + DRIVES; i++)
        if (machine_label(s, i)->enabled) machine_label(s, i)->draw_func(machine_label(s, i));
}

int vga_machine_info_action(void* para, int event) {
    auto* s = *static_cast<setup_machine_stru**>(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_MACHINE_INFO)) return 1;
    if (!has_widgets) return 0;
    if (hard_msg.SongAll != s->total_song_bak) {
        s->total_song_bak = hard_msg.SongAll;
        show_song_count(s);
    }
    for (int i = 0; i < DRIVES; i++) {
        const long now = std::atomic_ref<long>(s->disk_space[i]).load();
        if (now == s->disk_space_bak[i]) continue;
        s->disk_space_bak[i] = now;
        show_drive(s, i);
    }
    return setup_screen_left(&s->exit, &s->back, &s->head_tabbar, event) ? 1 : 0;
}

void init_tv_output_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_tv_output_entry, vga_tv_output_exit, vga_tv_output_action, nullptr,
                       SCREEN_ID_SETUP_VIDEO_OUTPUT, nullptr};
}

int vga_tv_output_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag == SCR_ENTRY_POP_AND_PUSH_FLAG) return 0;
    auto* s = static_cast<setup_tv_output_stru*>(setup_record(flag, para, sizeof(setup_tv_output_stru)));
    if (s == nullptr) return -1;
    if (setup_tab_read_skin(s, "video_output.pcx", read_tv_widgets, free_tv_widgets) != 0) return -1;
    vga_draw_tv_output(s);
    return 0;
}

int vga_tv_output_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    if (Save_BasicSetting() != 0) DPRINTF(1, "the TV output is in use until the restart: not written");
    auto* s = *static_cast<setup_tv_output_stru**>(para);
    if (s != nullptr && setup_frees_widgets(flag)) free_tv_widgets(s);
    setup_free_record(flag, para);
    return 0;
}

void vga_draw_tv_output(void* para) {
    auto* s = static_cast<setup_tv_output_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    setup_draw_buttons(&s->back, 1);
    draw_tabbar(&s->tv_mode);
}

int vga_tv_output_action(void* para, int event) {
    auto* s = *static_cast<setup_tv_output_stru**>(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_VIDEO_OUTPUT)) return 1;
    if (!has_widgets) return 0;
    int before = 0;
    const int option = tabbar_action(&s->tv_mode, event, &before);
    if (option >= 0 && option < 5) {
        g_basic_setting.TV_format = tv_mode_order[option];
        return 1;
    }
    return setup_screen_left(&s->exit, &s->back, &s->head_tabbar, event) ? 1 : 0;
}
