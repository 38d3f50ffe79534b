// The batch add screen: the first drive and count, the cover choice, the copy walk in the action
// and the copies in the worker.
#include "vexo_vga/setup/batch_add_song_screen.h"

#include <cstring>
#include <new>
#include <sys/stat.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "library/delete_tool.h"
#include "library/record/batch_song.h"
#include "library/record/source_gone.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/setup/add_del_song_tab.h"

namespace {
constexpr int SELECT_NO_SPACE = -1, SELECT_NO_LIST = -2, SELECT_OTHER_FORM = -3;

uint32_t stamp_ms() {
    struct timeval tv;
    plat_gettimeofday(&tv);
    return (uint32_t)((uint64_t)tv.tv_sec * 1000u + (uint64_t)tv.tv_usec / 1000u);
}

bool five_digit_list(const batch_add_song_stru* s) { return s->sheet_length == BATCH_ADD_RECORD_5; }

// --- sub-screens ---

void free_widgets(batch_add_song_stru* s) {
    if (s->widgets == 0) return;
    for (label_stru* l : {&s->tip, &s->speed_tip, &s->index_tip}) {
        deinit_label(l);
        destory_label(l);
        create_label(l);
    }
    widget_destroy_surface(&s->progress_sur);
    widget_destroy_surface(&s->progress_sur_hili);
    for (pic_button_stru* b : {&s->cover_bu, &s->not_cover_bu, &s->back}) destroy_pic_button_surface_no_src(b);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
    s->widgets = 0;
}

// Opens the sub-screen's skin and reads its common top (background, tab bar, exit, back).
FILE* open_sub(batch_add_song_stru* s, const char* skin) {
    free_widgets(s);
    FILE* fp = setup_skin_open(skin);
    if (fp == nullptr) return nullptr;
    s->widgets = 1;
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_ADD_DEL_SONG) != 0 ||
        setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) {
        fclose(fp);
        free_widgets(s);
        return nullptr;
    }
    return fp;
}

int read_label(batch_add_song_stru* s, label_stru* l, FILE* fp) {
    Rect origin = s->bg_pic.scr_area;
    return init_label_style1(l, fp, s->bg_pic.sur, &origin);
}

void draw_top(batch_add_song_stru* s) {
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    setup_draw_buttons(&s->back, 1);
}

void show(batch_add_song_stru* s, label_stru* l, const char* text) {
    if (s->widgets == 1 && l->dst_sur != nullptr) reset_and_draw_label_text(l, const_cast<char*>(text));
    else set_label_text(l, const_cast<char*>(text));
}

// The empty bar, and the full bar over it from the left edge to width.
void draw_bar(batch_add_song_stru* s, int width) {
    if (s->widgets == 0 || s->progress_sur == nullptr) return;
    const Rect& p = s->progress_pos;
    const Rect under = widget_cut(p, &s->bg_pic.scr_area);
    widget_blend(s->progress_sur, Rect{0, 0, p.w, p.h}, s->bg_pic.sur, under, p);
    if (width > 0) widget_blend_over(s->progress_sur_hili, Rect{0, 0, width, p.h}, Rect{p.x, p.y, width, p.h});
    widget_publish(p);
    s->bar_drawn = width;
}

void no_space_text(char* text, size_t size) { snprintf(text, size, "%s<%d MB", ADDSONG_MSG[5], (int)BATCH_FIRST_DRIVE_MB); }

void error_screen(batch_add_song_stru* s, BATCH_ADD_SONG_SUB_ENUM sub) {
    s->sub = sub;
    if (sub == BATCH_ADD_SONG_SUB_NO_SPACE) {
        char text[64];
        no_space_text(text, sizeof text);
        init_batch_add_song_error_screen(s, text);
    } else if (sub == BATCH_ADD_SONG_SUB_OTHER_FORM) {
        // What the file is not, and what its records should be.
        char form[64], text[160];
        snprintf(form, sizeof form, ADDSONG_MSG[30], s->sheet_length);
        snprintf(text, sizeof text, "%s  %s", ADDSONG_MSG[29], form);
        init_batch_add_song_error_screen(s, text);
    } else {
        init_batch_add_song_error_screen(s, Process_Msg[0]);
    }
}

// The copy sub-screen's skin: the top, the three lines, the bar's place and its two pictures.
int read_copy_skin(batch_add_song_stru* s) {
    FILE* fp = open_sub(s, "batch_add_song_copy.pcx");
    if (fp == nullptr) return -1;
    int r = 0;
    for (label_stru* l : {&s->tip, &s->speed_tip, &s->index_tip})
        if (r == 0) r = read_label(s, l, fp);
    if (r == 0) r = widget_read_area(fp, &s->progress_pos);
    if (r == 0 && (s->progress_sur = create_surface_fs(s->progress_pos.w, s->progress_pos.h, fp)) == nullptr) r = -1;
    if (r == 0 && (s->progress_sur_hili = create_surface_fs(s->progress_pos.w, s->progress_pos.h, fp)) == nullptr)
        r = -1;
    fclose(fp);
    if (r != 0) {
        DPRINTF(1, "batch_add_song_copy.pcx is short");
        free_widgets(s);
        return -1;
    }
    draw_top(s);
    s->bar_drawn = -1;
    return 0;
}

// The result of the walk on the copy sub-screen's three lines: added and failed, skipped and why,
// and that it is finished.
void show_result(batch_add_song_stru* s) {
    if (s->widgets == 1 && s->progress_sur != nullptr) {
        const Rect& p = s->progress_pos;
        widget_copy(s->bg_pic.sur, widget_cut(p, &s->bg_pic.scr_area), p);
        widget_publish(p);
    }
    char text[160];
    snprintf(text, sizeof text, ADDSONG_MSG[23], s->added, s->failed);
    show(s, &s->tip, text);
    snprintf(text, sizeof text, ADDSONG_MSG[24], s->skipped_present + s->skipped_missing, s->skipped_present,
             s->skipped_missing);
    show(s, &s->index_tip, text);
    // Songs the list's own disk took stay there: said, so the disk is not taken away unawares.
    // A walk that stopped before the list's end says why in place of the finish.
    const char* end = s->stop_text[0] != '\0' ? s->stop_text : ADDSONG_MSG[15];
    if (s->added_on_list_drive > 0) {
        char where[96], line[200];
        snprintf(where, sizeof where, ADDSONG_MSG[27], s->added_on_list_drive);
        snprintf(line, sizeof line, "%s  %s", end, where);
        show(s, &s->speed_tip, line);
    } else {
        show(s, &s->speed_tip, end);
    }
}

void build_sub(batch_add_song_stru* s) {
    switch (s->sub) {
        case BATCH_ADD_SONG_SUB_NO_SPACE:
        case BATCH_ADD_SONG_SUB_OPEN_FILE_ERROR:
        case BATCH_ADD_SONG_SUB_OTHER_FORM: error_screen(s, s->sub); break;
        case BATCH_ADD_SONG_SUB_COVER_SONG: init_batch_add_song_cover_screen(s, ADDSONG_MSG[11]); break;
        case BATCH_ADD_SONG_SUB_COPY:
            if (s->copy_mutex == nullptr) {
                init_batch_add_song_copy_screen(s);
            } else if (read_copy_skin(s) == 0 && s->finished != 0) {  // back from a screen above
                show_result(s);
            }
            break;
    }
}

// --- the copy walk ---

void reload_after_batch() {
    {
        CatalogueEdit edit(g_catalogue_lock);
        Open_Song();
        read_cloud_song_list();
        mark_server_new_song();
        write_pad_cloud_new_song_file_from_mem();
        Open_Singer();
        make_pad_NewAddSong_file();
    }
    Close_FNT();
    Open_FNT();
}


// True when the list lies on drive (its root begins the list's path, as a whole name).
bool on_list_drive(const batch_add_song_stru* s, int drive) {
    char root[24];
    const int len = snprintf(root, sizeof root, "/mnt/net%d", drive);
    return strncmp(s->sheet_path, root, (size_t)len) == 0 && (s->sheet_path[len] == '/' || s->sheet_path[len] == '\0');
}

// A song not filed whole: said in the tip and counted as not added.
void not_filed(batch_add_song_stru* s, const char* why_logged) {
    DPRINTF(2, "batch add: %.8s not added: %s", s->song_no, why_logged);
    show(s, &s->tip, ADDSONG_MSG[13]);
    s->failed++;
}

// A finished job: a whole copy replaces the old song (when one was there) and is recorded;
// anything else leaves the old song as it was. The old song's files go first: one that stays
// drops the copy, and the old song keeps its records and what is left of its files. Its records
// that stay, whole, name the new file.
void settle(batch_add_song_stru* s) {
    if (s->copy_result == BATCH_COPY_OK) {
        const bool replace = s->replace == 1;
        if (replace && Proc_NumberDeleteSong(s->song_no) != 0) {
            plat_unlink(s->tmp_file);
            not_filed(s, "a file of the song it replaces could not be removed");
        } else if (safe_file_put_in_place(s->tmp_file, s->dst_file) != 0) {
            plat_unlink(s->tmp_file);
            show(s, &s->tip, ADDSONG_MSG[13]);
            s->failed++;
        } else if (replace && Delete_HDD_Songtxt(s->song_no) != SONGS_DELETED) {
            not_filed(s, "the records of the song it replaces could not be removed");
        } else if (batch_record_song(s->dst_hdd, s->data_ptr, s->sheet_length) != 0) {
            show(s, &s->tip, ADDSONG_MSG[13]);
            s->failed++;
        } else {
            s->added++;
            if (on_list_drive(s, s->dst_hdd)) s->added_on_list_drive++;
        }
    } else {
        // The list lies on the songs' medium: a stick pulled took both.
        const RecordFailure why =
            s->copy_result == BATCH_COPY_WRITE_FAILED ? RECORD_WRITE_FAILED : source_read_failure(s->sheet_path);
        DPRINTF(record_failure_level(why), "batch add: %.8s not copied: %s", s->song_no, record_failure_logged(why));
        show(s, &s->tip, why == RECORD_WRITE_FAILED ? ADDSONG_MSG[13] : why == RECORD_READ_FAILED ? ADDSONG_MSG[12] : record_failure_msg[why]);
        s->failed++;
    }
    s->tmp_file[0] = '\0';
    s->song_no[0] = '\0';
}

void speed_line(batch_add_song_stru* s) {
    const uint32_t now = stamp_ms();
    const uint32_t elapsed = now - s->last_time;
    if (elapsed == 0 || s->count_size == 0) return;
    char text[128];
    batch_add_speed_text(s->count_size, elapsed, (int64_t)(s->song_file_size - s->copy_size), text);
    show(s, &s->speed_tip, text);
    s->count_size = 0;
    s->last_time = now;
    s->count_times = 0;
}

// The list is done: the catalogue is reloaded, then the result stands until the operator leaves
// (back, exit or a tab), so what was skipped and why is read, not flashed.
void end_of_batch(batch_add_song_stru* s, std::unique_lock<std::mutex>& hold) {
    disable_label(&s->tip);
    disable_label(&s->index_tip);
    show(s, &s->speed_tip, SaveAllSettingInfoMsg[0]);
    reload_after_batch();
    s->finished = 1;
    DPRINTF(1, "batch add of %s ended: %d added, %d skipped as in the library, %d skipped without a file, %d failed",
            s->sheet_path, s->added, s->skipped_present, s->skipped_missing, s->failed);
    if (s->added_on_list_drive > 0) DPRINTF(1, "%d of them on the list's own drive", s->added_on_list_drive);
    show_result(s);
    hold.unlock();
}

// The walk stops before the list's end (the record in hand counted as failed): the end is shown
// as at the list's end, with why in place of the finish, after the catalogue is loaded again.
void stop_walk(batch_add_song_stru* s, std::unique_lock<std::mutex>& hold, const char* why_shown,
               const char* why_logged) {
    s->failed++;
    snprintf(s->stop_text, sizeof s->stop_text, "%s", why_shown);
    DPRINTF(1, "batch add of %s stops at record %d: %s", s->sheet_path, s->copied_song, why_logged);
    end_of_batch(s, hold);
}

void copy_walk(batch_add_song_stru* s) {
    if (s->finished != 0) return;
    std::unique_lock<std::mutex> hold(*s->copy_mutex);
    if (s->src_file[0] != '\0') {
        const int width = s->bar_width;
        if (s->count_times > 100) speed_line(s);
        hold.unlock();
        if (width != s->bar_drawn) draw_bar(s, width);
        return;
    }
    if (s->song_no[0] != '\0') {  // a job was handed over and is done
        draw_bar(s, s->bar_width);
        settle(s);
    }
    const bool five = five_digit_list(s);
    for (;;) {
        if (batch_list_next(s->song_sheet_fp, s->data_ptr, s->sheet_length) != 1) {
            end_of_batch(s, hold);
            return;
        }
        s->copied_song++;
        if (!batch_record_has_crlf(s->data_ptr, s->sheet_length)) {
            // The list was looked at whole before the walk: it changed since.
            stop_walk(s, hold, Process_Msg[0], "the record does not end in CR LF");
            return;
        }
        char text[128];
        snprintf(text, sizeof text, "%s %d %s %s %d %s", ADDSONG_MSG[9], s->copied_song, ADDSONG_MSG[8],
                 ADDSONG_MSG[7], s->all_song_count, ADDSONG_MSG[8]);
        show(s, &s->index_tip, text);
        char no[9];
        if (!batch_record_song_no(s->data_ptr, five, no)) {
            // Only digits make a path: the record is skipped, nothing is touched.
            show(s, &s->tip, ADDSONG_MSG[12]);
            s->failed++;
            continue;
        }
        const bool there = search_song_by_no(g_SongData, (int)g_local_song_cnt, no) >= 0;
        if (there && s->cover_flag == 0) {
            s->skipped_present++;
            continue;
        }
        char src[SELECT_FILE_PATH];
        const int ext = batch_song_source(s->sheet_path, no, five, src);
        struct stat st;
        if (ext < 0 || plat_stat(src, &st) != 0) {
            if (const RecordFailure gone = source_medium_gone(s->sheet_path); gone != RECORD_KEPT) {
                DPRINTF(record_failure_level(gone), "batch add: %.8s not copied: %s", no, record_failure_logged(gone));
                show(s, &s->tip, record_failure_msg[gone]);
                s->failed++;
                continue;
            }
            DPRINTF(1, "batch add: no media file of %.8s beside %s", no, s->sheet_path);
            show(s, &s->tip, ADDSONG_MSG[12]);
            s->skipped_missing++;
            continue;
        }
        s->song_file_size = (uint64_t)st.st_size;
        const int drive = batch_room_drive(s->dst_hdd, g_MountCount, s->song_file_size);
        if (drive == 0) {
            char text[64];
            no_space_text(text, sizeof text);
            stop_walk(s, hold, text, "no drive has room for its song and 2 GB more");
            return;
        }
        s->dst_hdd = drive;
        if (batch_song_destination(drive, no, ext, s->dst_file) != 0 || batch_temp_file(drive, s->tmp_file) != 0) {
            s->tmp_file[0] = '\0';
            show(s, &s->tip, ADDSONG_MSG[12]);
            s->failed++;
            continue;
        }
        memcpy(s->song_no, no, sizeof no);
        s->replace = there ? 1 : 0;
        s->last_time = stamp_ms();
        s->count_times = s->count_size = 0;
        s->copy_size = 0;
        s->bar_width = 0;
        snprintf(s->src_file, sizeof s->src_file, "%s", src);
        hold.unlock();
        draw_bar(s, 0);
        return;
    }
}

void copy_report(void* ctx, uint64_t bytes, int blocks) {
    auto* s = static_cast<batch_add_song_stru*>(ctx);
    std::lock_guard<std::mutex> hold(*s->copy_mutex);
    s->count_size += (uint32_t)bytes;
    s->copy_size += bytes;
    s->count_times += (uint32_t)blocks;
    const uint64_t size = s->song_file_size;
    s->bar_width = size == 0 ? 0 : (int)(s->copy_size * (uint64_t)s->progress_pos.w / size);
}
}  // namespace

void batch_add_speed_text(int64_t count_size, int64_t elapsed_ms, int64_t remaining, char* out) {
    const int64_t speed = count_size / elapsed_ms;
    const int64_t hundredths = speed * 100000 / (1 << 20);
    int64_t time = remaining * elapsed_ms / count_size / 1000;
    const char* unit = Add_Song[79];
    if (time > 60) {
        time /= 60;
        unit = Add_Song[78];
    }
    const int64_t mb = remaining / (1 << 20);
    if (mb > 1024) {
        const int64_t gb = mb * 100 / 1024;
        snprintf(out, 128, "%lld.%02lld MB/s,%s%lld.%02lld GB,%s%lld%s", (long long)(hundredths / 100),
                 (long long)(hundredths % 100), Add_Song[76], (long long)(gb / 100), (long long)(gb % 100), Add_Song[77],
                 (long long)time, unit);
    } else {
        snprintf(out, 128, "%lld.%02lld MB/s,%s%lld MB,%s%lld%s", (long long)(hundredths / 100),
                 (long long)(hundredths % 100), Add_Song[76], (long long)mb, Add_Song[77], (long long)time, unit);
    }
}

int screen_select(batch_add_song_stru* s) {
    if (file_list_get_n(s->file_list, 0, s->sheet_path) != 0) s->sheet_path[0] = '\0';
    s->dst_hdd = batch_first_drive(s->sheet_path, g_MountCount);
    if (s->dst_hdd == 0) return SELECT_NO_SPACE;
    FILE* fp = s->sheet_path[0] != '\0' ? plat_fopen(s->sheet_path, "rb") : nullptr;
    if (fp == nullptr) return SELECT_NO_LIST;
    s->sheet_length = batch_add_record_size(s->sheet_path);
    // A file of another form would be read out of step: nothing of it is copied.
    if (!batch_list_form_ok(fp, s->sheet_length)) {
        DPRINTF(1, "%s is not an add list: its records of %d bytes do not all end in CR LF", s->sheet_path,
                s->sheet_length);
        fclose(fp);
        return SELECT_OTHER_FORM;
    }
    const bool five = five_digit_list(s);
    unsigned char rec[BATCH_ADD_RECORD_8];
    while (batch_list_next(fp, rec, s->sheet_length) == 1) {
        s->all_song_count++;
        char no[9];
        if (batch_record_song_no(rec, five, no) && search_song_by_no(g_SongData, (int)g_local_song_cnt, no) >= 0)
            s->exist_song_count++;
    }
    fclose(fp);
    return s->exist_song_count > 0 ? 1 : 0;
}

int init_batch_add_song_error_screen(batch_add_song_stru* s, const char* text) {
    FILE* fp = open_sub(s, "batch_add_song_error.pcx");
    if (fp == nullptr) return -1;
    const int r = read_label(s, &s->tip, fp);
    fclose(fp);
    if (r != 0) {
        free_widgets(s);
        return -1;
    }
    draw_top(s);
    show(s, &s->tip, text);
    return 0;
}

int init_batch_add_song_cover_screen(batch_add_song_stru* s, const char* text) {
    FILE* fp = open_sub(s, "batch_add_song_cover.pcx");
    if (fp == nullptr) return -1;
    int r = setup_read_buttons(&s->cover_bu, 1, fp, &s->bg_pic);
    if (r == 0) r = setup_read_buttons(&s->not_cover_bu, 1, fp, &s->bg_pic);
    if (r == 0) r = read_label(s, &s->tip, fp);
    fclose(fp);
    if (r != 0) {
        free_widgets(s);
        return -1;
    }
    draw_top(s);
    setup_draw_buttons(&s->cover_bu, 1);
    setup_draw_buttons(&s->not_cover_bu, 1);
    show(s, &s->tip, text);
    return 0;
}

int init_batch_add_song_copy_screen(batch_add_song_stru* s) {
    s->copied_song = 0;
    s->count_times = 0;
    memcpy(s->sheet_data, "000", 3);
    s->data_ptr = five_digit_list(s) ? s->sheet_data + 3 : s->sheet_data;
    s->src_file[0] = s->tmp_file[0] = '\0';
    s->song_sheet_fp = plat_fopen(s->sheet_path, "rb");
    s->copy_mutex = new (std::nothrow) std::mutex;
    if (s->song_sheet_fp == nullptr || s->copy_mutex == nullptr) {
        // The list went away since it was counted: the walk cannot start.
        deinit_batch_add_song_copy_screen(s);
        error_screen(s, BATCH_ADD_SONG_SUB_OPEN_FILE_ERROR);
        return -1;
    }
    setup_worker_start(&s->worker, copy_song_file, s, "batch add");
    return read_copy_skin(s);
}

int deinit_batch_add_song_copy_screen(batch_add_song_stru* s) {
    // A worker left running may still read the list, the names and the lock: they all stay.
    if (!setup_worker_stop(&s->worker, SETUP_WORKER_STOP_MS)) return -1;
    if (s->tmp_file[0] != '\0') plat_unlink(s->tmp_file);  // a job never settled
    s->tmp_file[0] = s->src_file[0] = '\0';
    if (s->song_sheet_fp != nullptr) fclose(s->song_sheet_fp);
    s->song_sheet_fp = nullptr;
    delete s->copy_mutex;
    s->copy_mutex = nullptr;
    free_widgets(s);
    return 0;
}

void init_batch_add_song_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_batch_add_song_entry, vga_batch_add_song_exit, vga_batch_add_song_action, nullptr,
                       SCREEN_ID_SETUP_BATCH_ADD_SONG, nullptr};
}

int vga_batch_add_song_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<batch_add_song_stru*>(setup_record(flag, para, sizeof(batch_add_song_stru)));
    if (flag == SCR_ENTRY_NEW_FLAG) {
        auto* list = static_cast<select_file_output_stru*>(data);
        if (s == nullptr) {
            file_list_destory(&list);
            return -1;
        }
        s->file_list = list;
        const int chosen = screen_select(s);
        file_list_destory(&s->file_list);
        s->sub = chosen == SELECT_NO_SPACE  ? BATCH_ADD_SONG_SUB_NO_SPACE
                 : chosen == SELECT_NO_LIST ? BATCH_ADD_SONG_SUB_OPEN_FILE_ERROR
                 : chosen == SELECT_OTHER_FORM ? BATCH_ADD_SONG_SUB_OTHER_FORM
                 : chosen == 1              ? BATCH_ADD_SONG_SUB_COVER_SONG
                                            : BATCH_ADD_SONG_SUB_COPY;
        s->cover_flag = 0;
    }
    if (s == nullptr) return -1;
    build_sub(s);
    return s->widgets == 1 ? 0 : -1;
}

int vga_batch_add_song_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    auto* s = *static_cast<batch_add_song_stru**>(para);
    if (s == nullptr) return 0;
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        // Leaving is the cancel: the copy stops, its temporary goes, the old song stays.
        if (s->copy_mutex != nullptr && deinit_batch_add_song_copy_screen(s) != 0) {
            *static_cast<void**>(para) = nullptr;  // the worker may still read the record: kept
            return 0;
        }
        free_widgets(s);
        setup_free_record(flag, para);
        return 0;
    }
    if (setup_frees_widgets(flag)) free_widgets(s);
    return 0;
}

int vga_batch_add_song_action(void* para, int event) {
    auto* s = *static_cast<batch_add_song_stru**>(para);
    if (s == nullptr || s->widgets == 0) {
        if (s != nullptr && s->sub == BATCH_ADD_SONG_SUB_COPY && s->copy_mutex != nullptr) copy_walk(s);
        return setup_skinless_release(false, event, SCREEN_ID_SETUP_BATCH_ADD_SONG) ? 1 : 0;
    }
    if (setup_screen_left(&s->exit, &s->back, &s->head_tabbar, event)) return 1;
    if (s->sub == BATCH_ADD_SONG_SUB_COVER_SONG) {
        int chosen = -1;
        if (pic_button_action(&s->cover_bu, event) == 1) chosen = 1;
        else if (pic_button_action(&s->not_cover_bu, event) == 1) chosen = 0;
        if (chosen < 0) return 0;
        s->cover_flag = chosen;
        free_widgets(s);
        s->sub = BATCH_ADD_SONG_SUB_COPY;
        init_batch_add_song_copy_screen(s);
        return 1;
    }
    if (s->sub == BATCH_ADD_SONG_SUB_COPY && s->copy_mutex != nullptr) copy_walk(s);
    return 0;
}

void* copy_song_file(void* para) {
    auto* s = static_cast<batch_add_song_stru*>(para);
    while (!setup_worker_should_end(&s->worker)) {
        char src[SELECT_FILE_PATH], tmp[SELECT_FILE_PATH];
        {
            std::lock_guard<std::mutex> hold(*s->copy_mutex);
            memcpy(src, s->src_file, sizeof src);
            memcpy(tmp, s->tmp_file, sizeof tmp);
        }
        if (src[0] == '\0') {
            BKNI_Sleep(10);
            continue;
        }
        // The temporary is filled only; the action puts it in place once the copy is whole.
        const int result = batch_copy_to_temp(src, tmp, &s->worker.exit_flag, copy_report, s);
        std::lock_guard<std::mutex> hold(*s->copy_mutex);
        if (result == BATCH_COPY_CANCELLED) {
            s->tmp_file[0] = '\0';  // removed by the copy
            continue;
        }
        s->copy_result = result;
        if (result != BATCH_COPY_OK) s->tmp_file[0] = '\0';
        s->src_file[0] = '\0';
    }
    return nullptr;
}
