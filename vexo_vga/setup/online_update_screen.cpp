// The online update screen (1018): the cloud thread's download of the program package, shown by
// the size of part 1 on disk, with pause/resume, cancel and "go on in the background" until the
// package is whole (then the word that it is, and the way back). The screen steers the
// thread through the update version record and its step flags. Main thread.
#include <string>
#include <sys/stat.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "net/cloud/ftp_thread.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/restart_ahead.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/setup/online_update_screen.h"
#include "vexo_vga/setup/setup_entry.h"
#include "vexo_vga/widgets/vexo_control_common.h"

namespace {
constexpr uint64_t kUnknown = ~0ull;

void part_path(char* out, size_t n, unsigned suffix) { snprintf(out, n, "/mnt/%s1_%u.tar.bz2", "cloud_update", suffix); }

// Bytes of part 1 on disk (of its fetching file while it comes), limited to the package's size;
// -1 when neither file exists.
int64_t part_size(const update_file_version_stru& v) {
    char path[96];
    part_path(path, sizeof path, v.suffix_number);
    struct stat st;
    if (plat_stat(path, &st) != 0 && plat_stat((std::string(path) + CLOUD_PACKAGE_FETCHING).c_str(), &st) != 0) return -1;
    const uint64_t size = (uint64_t)st.st_size;
    return (int64_t)(size > v.file_size ? v.file_size : size);
}

uint64_t reported(const update_online_stru* s) { return s->version.file_size == 0 ? kUnknown : s->version.file_size; }

void show_percent(update_online_stru* s, uint64_t size) {
    char text[64];
    snprintf(text, sizeof text, "%s %u%%", Program_update[23], (unsigned)(size * 100 / reported(s)));
    reset_and_draw_label_text(&s->percent_label, text);
}

void draw_bar(update_online_stru* s) {
    if (s->progress_w < 1 || s->progress_sur_hili == nullptr) return;
    const Rect src{0, 0, s->progress_w, s->progress_pos.h};
    const Rect scr{s->progress_pos.x, s->progress_pos.y, s->progress_w, s->progress_pos.h};
    // Blended: the bar's rounded corners keep the background under them.
    widget_blend_over(s->progress_sur_hili, src, scr);
    widget_publish(scr);
}

void free_widgets(update_online_stru* s) {
    deinit_label(&s->speed);
    deinit_label(&s->percent_label);
    destroy_pic_button_surface_no_src(&s->bg_update);
    destroy_pic_button_surface_no_src(&s->cancel);
    deinit_pic_array_button_style1(&s->pause_start);
    widget_destroy_surface(&s->progress_sur_hili);
    destroy_pic_surface(&s->bg_pic);
}

int read_widgets(update_online_stru* s, FILE* fp) {
    if (setup_read_background(&s->bg_pic, fp) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    if (init_pic_array_button_style1(&s->pause_start, 2, s->version.update_flag == 1 ? 1 : 0, fp, s->bg_pic.sur, &origin) != 0)
        return -1;
    if (setup_read_buttons(&s->cancel, 2, fp, &s->bg_pic) != 0) return -1;
    if (init_label_style1(&s->speed, fp, s->bg_pic.sur, &origin) != 0) return -1;
    if (init_label_style1(&s->percent_label, fp, s->bg_pic.sur, &origin) != 0) return -1;
    if (read_rect(&s->progress_pos, fp) != 0) return -1;
    s->progress_sur_hili = create_surface_fs(s->progress_pos.w, s->progress_pos.h, fp);
    return s->progress_sur_hili != nullptr ? 0 : -1;
}

uint32_t now_ms() { return (uint32_t)plat_clock_ms(); }

// A finished download has nothing to pause or cancel: those buttons go, and bg_update, captioned
// as the way back, leaves the screen (so does a tap anywhere on it).
void finished_buttons(update_online_stru* s) {
    for (const Rect* a : {&s->pause_start.scr_area, &s->cancel.scr_area}) setup_erase_control(&s->bg_pic, *a);
    if (s->bg_update.draw_func != nullptr) s->bg_update.draw_func(&s->bg_update);
}

// Once the cloud thread has the whole package (its record moves on to part 2), the screen says
// that it is downloaded and that the next start applies it, as the system information screen does.
// While it asks for the restart, the restart is taken as certain: no order is taken that it
// would lose. Leaving the page takes orders again; the package waits for the next start.
void check_complete(update_online_stru* s, uint64_t current) {
    if (s->complete || s->version.file_size == kUnknown || current < s->version.file_size) return;
    update_file_version_stru now{};
    if (read_update_version_file(&now) != 0 || now.download_index < 2) return;
    s->complete = true;
    restart_ahead_begin("the touch setup asks for the restart that applies the cloud's program package");
    pic_button_recaption(&s->bg_update, Program_update[33], s->percent_label.text_color, s->percent_label.text_border_color);
    finished_buttons(s);
    reset_and_draw_label_text(&s->percent_label, const_cast<char*>(msg[41]));
    reset_and_draw_label_text(&s->speed, const_cast<char*>(""));
}

// What the panel covered comes back as it leaves: the screen beneath is narrower than the panel.
void uncover_panel(const update_online_stru* s) {
    const Rect& a = s->bg_pic.scr_area;
    if (g_tmp_tbuf.surface[2] == nullptr || s->bg_pic.sur == nullptr || a.w <= 0 || a.h <= 0) return;
    vga_copy(&g_tmp_tbuf.surface[2], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
    widget_publish(a);
}

uint32_t now_seconds() {
    struct timeval tv;
    plat_gettimeofday(&tv);
    return (uint32_t)tv.tv_sec;
}

void cancel_download(update_online_stru* s) {
    Ftp_Del_First_Song = 1;
    const int written = update_version_modify([](update_file_version_stru* v, bool read) {
        if (!read) return false;
        char path[96];
        part_path(path, sizeof path, v->suffix_number);
        plat_remove(path);
        plat_remove((std::string(path) + CLOUD_PACKAGE_FETCHING).c_str());
        v->download_index = 1;
        v->suffix_number = now_seconds();
        v->update_flag = 0;
        return true;
    });
    if ((written < 0 || (written == 1 && !set_update_flag(0))))
        DPRINTF(1, "the update record is not written: a download it names goes on at the next start");
    s->version.update_flag = 0;
    Ftp_Download_Type_Flag = CLOUD_DOWN_SONGLIST;
    screen_pop(nullptr);
}

void toggle(update_online_stru* s) {
    const int wanted = s->version.update_flag == 1 ? 0 : 1;
    if (!set_update_flag(wanted)) {
        // The wish stays as the record holds it, and the button with it.
        DPRINTF(1, "the update wish is not written: the download stays %s", wanted ? "stopped" : "running");
        return;
    }
    change_pic_array_button_state(&s->pause_start, wanted);
    s->version.update_flag = wanted;
    Ftp_Download_Type_Flag = wanted ? CLOUD_DOWN_UPDATE_FILE : CLOUD_DOWN_SONGLIST;
    curl_file_download_state(current_download_curl, wanted ? 0 : 1);
}
}  // namespace

void init_update_online_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_update_online_entry, vga_update_online_exit, vga_update_online_action, nullptr,
                       SCREEN_ID_SETUP_UPDATE_ONLINE, nullptr};
}

bool set_update_flag(int update_flag) {
    return update_version_modify([update_flag](update_file_version_stru* v, bool read) {
        if (!read) {
            // No record yet: one for the built-in version, the package's size not yet announced.
            snprintf(v->server_version, sizeof v->server_version, "%s", CLOUD_SW_VERSION);
            snprintf(v->down_version, sizeof v->down_version, "%s", CLOUD_SW_VERSION);
            v->file_count = 1;
            v->download_index = 1;
            v->suffix_number = 0;
            v->file_size = kUnknown;
        }
        v->update_flag = update_flag;
        return true;
    }) == 0;
}

int vga_update_online_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<update_online_stru*>(setup_record(flag, para, sizeof(update_online_stru)));
    if (s == nullptr) return -1;
    if (flag == SCR_ENTRY_NEW_FLAG) {
        create_label(&s->speed);
        create_label(&s->percent_label);
    }
    if (read_update_version_file(&s->version) != 0) {
        s->version.file_size = kUnknown;
        s->downloaded_size = 0;
    } else {
        const int64_t size = part_size(s->version);
        s->downloaded_size = size < 0 ? 0 : (uint64_t)size;
    }
    s->downloaded_size_pre = s->downloaded_size;
    if (s->version.file_size == 0) s->version.file_size = kUnknown;
    FILE* fp = setup_skin_open("update_online.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        free_widgets(s);
        return -1;
    }
    s->progress_w = (int)(s->downloaded_size * (uint64_t)s->progress_pos.w / reported(s));
    draw_update_online(s);
    char text[64];
    snprintf(text, sizeof text, "%s 0KB/S", Program_update[22]);
    reset_and_draw_label_text(&s->speed, text);
    show_percent(s, s->downloaded_size);
    s->complete = false;  // the labels were just set: said again when the package is whole
    check_complete(s, s->downloaded_size);
    return 0;
}

int vga_update_online_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    auto* s = *static_cast<update_online_stru**>(para);
    if (s == nullptr) return 0;
    if (flag == SCR_EXIT_EXIT_FLAG) {
        uncover_panel(s);
        if (s->complete) restart_ahead_lift();
    }
    if (setup_frees_widgets(flag)) free_widgets(s);
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        destory_label(&s->speed);
        destory_label(&s->percent_label);
    }
    setup_free_record(flag, para);
    return 0;
}

void draw_update_online(void* para) {
    auto* s = static_cast<update_online_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    draw_pic(&s->bg_pic);
    if (s->complete) {
        finished_buttons(s);
    } else {
        if (s->pause_start.draw_func != nullptr) s->pause_start.draw_func(&s->pause_start);
        setup_draw_buttons(&s->cancel, 2);
    }
    for (label_stru* l : {&s->speed, &s->percent_label})
        if (l->text != nullptr) {
            disable_label(l);
            enable_label(l);
        }
    draw_bar(s);
}

int vga_update_online_action(void* para, int event) {
    auto* s = *static_cast<update_online_stru**>(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_UPDATE_ONLINE)) return 0;
    if (!has_widgets) return 0;
    int64_t on_disk = part_size(s->version);
    if (on_disk >= 0 && s->version.file_size == kUnknown) {
        // The cloud thread stores the size when the download begins.
        if (read_update_version_file(&s->version) != 0) s->version.file_size = kUnknown;
        if (s->version.file_size == 0) s->version.file_size = kUnknown;
        on_disk = part_size(s->version);
    }
    const uint64_t current = on_disk < 0 ? 0 : (uint64_t)on_disk;
    if (current > s->downloaded_size) {
        show_percent(s, current);
        const int w = (int)(current * (uint64_t)s->progress_pos.w / reported(s));
        if (w > s->progress_w) {
            s->progress_w = w;
            draw_bar(s);
        }
        s->downloaded_size = current;
    }
    check_complete(s, current);
    const uint32_t now = now_ms();
    const uint32_t elapsed = now - s->time;
    if (elapsed > 2000 && !s->complete) {
        char text[64];
        snprintf(text, sizeof text, "%s %dKB/S", Program_update[22],
                 (int)((s->downloaded_size - s->downloaded_size_pre) / elapsed));
        reset_and_draw_label_text(&s->speed, text);
        s->downloaded_size_pre = s->downloaded_size;
        s->time = now;
    }
    if (s->complete) {
        if (pic_button_action(&s->bg_update, event) != 1 && event != 2) return 0;
        screen_pop(nullptr);
        return 1;
    }
    if (pic_array_button_action(&s->pause_start, event) == 1) toggle(s);
    if (pic_button_action(&s->cancel, event) == 1) {
        cancel_download(s);
        return 0;
    }
    if (pic_button_action(&s->bg_update, event) == 1) {
        screen_pop(nullptr);
        return 1;
    }
    return 0;
}
