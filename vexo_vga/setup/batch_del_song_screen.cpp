// The batch delete screen: the list walk in the action, the deletions in the worker.
#include "vexo_vga/setup/batch_del_song_screen.h"

#include <cstring>
#include <new>
#include <set>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/delete_tool.h"
#include "library/record/batch_song.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "vexo_vga/setup/add_del_song_tab.h"

namespace {
constexpr int RESULT_DELETED = SONGS_DELETED, RESULT_NOT_LOCAL = 1;

void free_widgets(batch_del_song_stru* s) {
    deinit_label(&s->tip);
    destroy_pic_button_surface_no_src(&s->back);
    if (s->has_confirm != 0) destroy_pic_button_surface(&s->confirm);
    s->has_confirm = 0;
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int read_widgets(batch_del_song_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_ADD_DEL_SONG) != 0) return -1;
    if (setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    if (init_label_style1(&s->tip, fp, s->bg_pic.sur, &origin) != 0) return -1;
    // A skin without the confirm button ends here: the deletion then starts at once.
    const int next = fgetc(fp);
    if (next == EOF) return 0;
    ungetc(next, fp);
    s->has_confirm = 1;  // freed whole or half read
    if (init_pic_button_style3(&s->confirm, fp, s->bg_pic.sur, &origin) != 0) return -1;
    return 0;
}

// What the list names, read ahead: its records, and how many songs of them the library holds
// (a number listed twice is one song).
void count_list(batch_del_song_stru* s) {
    const bool five = s->sheet_length == BATCH_DEL_RECORD_5;
    char rec[BATCH_DEL_RECORD_8];
    std::set<std::string> held;
    while (batch_list_next(s->song_sheet_fp, rec, s->sheet_length) == 1) {
        s->listed++;
        char no[9];
        if (batch_record_song_no(rec, five, no) && search_song_by_no(g_SongData, (int)g_local_song_cnt, no) >= 0)
            held.insert(no);
    }
    s->held = (int)held.size();
    rewind(s->song_sheet_fp);
}

void ask(batch_del_song_stru* s);
void show_result(batch_del_song_stru* s);

void show_tip(batch_del_song_stru* s, const char* text) {
    if (s->bg_pic.sur != nullptr) reset_and_draw_label_text(&s->tip, const_cast<char*>(text));
    else set_label_text(&s->tip, const_cast<char*>(text));
}

// The main thread's edit of the table after a deletion: the row leaves, the local rows behind
// it and the cloud rows move up one place (with their stroke keys).
void remove_from_catalogue(const char* no) {
    CatalogueEdit edit(g_catalogue_lock);
    const int at = search_song_by_no(g_SongData, (int)g_local_song_cnt, no);
    if (at < 0) return;
    const size_t rows = g_local_song_cnt + g_CloudCount;
    memmove(&g_SongData[at], &g_SongData[at + 1], (rows - (size_t)at - 1) * sizeof(SONGDATA));
    if (g_StrokeSong != nullptr) {
        std::lock_guard<std::mutex> hold(stroke_muex);
        memmove(g_StrokeSong + (size_t)at * STROKE_SONG_KEY, g_StrokeSong + (size_t)(at + 1) * STROKE_SONG_KEY,
                (rows - (size_t)at - 1) * STROKE_SONG_KEY);
    }
    g_local_song_cnt--;
}

void reload_after_batch() {
    {
        CatalogueEdit edit(g_catalogue_lock);
        Open_Singer();
        make_pad_NewAddSong_file();
    }
    Close_FNT();
    Open_FNT();
}

// Settles the job just finished and hands over the next number, or ends the walk.
void walk(batch_del_song_stru* s) {
    std::unique_lock<std::mutex> hold(*s->mutex);
    if (s->song_no[0] != '\0') return;  // the worker is busy
    if (s->song_count > 0) {
        if (s->delede_result == RESULT_DELETED) {
            remove_from_catalogue(s->delede_no);
            s->success_count++;
            show_tip(s, DELSONG_MSG[0]);
        } else if (s->delede_result == RESULT_NOT_LOCAL) {
            show_tip(s, DELSONG_MSG[1]);
        } else {
            s->kept_count++;
            s->kept_result = s->delede_result;
            show_tip(s, songs_kept_text(s->delede_result));
        }
        s->delede_no[0] = '\0';
    }
    char rec[BATCH_DEL_RECORD_8];
    if (batch_list_next(s->song_sheet_fp, rec, s->sheet_length) != 1) {
        // The result stays until the operator leaves: what was deleted and what was not there.
        s->state = 2;
        show_tip(s, SaveAllSettingInfoMsg[0]);
        reload_after_batch();
        if (s->kept_count == 0)
            DPRINTF(1, "batch delete of %s ended: %d of %d deleted", s->sheet_path, s->success_count, s->song_count);
        else
            // Each refused deletion had its error line: the sum is no failure of its own.
            DPRINTF(1, "batch delete of %s ended: %d of %d deleted, %d kept by a failed write", s->sheet_path,
                    s->success_count, s->song_count, s->kept_count);
        show_result(s);
        return;
    }
    const bool five = s->sheet_length == BATCH_DEL_RECORD_5;
    char no[9];
    s->song_count++;
    char text[160];
    snprintf(text, sizeof text, "%s:%d %s  %s%.*s", ADDSONG_MSG[9], s->song_count, ADDSONG_MSG[8], ADDSONG_MSG[10],
             s->sheet_length - 2, rec);
    show_tip(s, text);
    if (!batch_record_song_no(rec, five, no)) {
        // A record that is not a number never reaches the deletion: it fails as an unknown one.
        DPRINTF(1, "del list %s: refused record %d", s->sheet_path, s->song_count);
        s->delede_result = RESULT_NOT_LOCAL;
        return;
    }
    memcpy(s->song_no, no, 9);
}

void start(batch_del_song_stru* s, select_file_output_stru* list) {
    s->mutex = new (std::nothrow) std::mutex;
    if (file_list_get_n(list, 0, s->sheet_path) != 0) s->sheet_path[0] = '\0';
    file_list_destory(&list);
    s->sheet_length = batch_del_record_size(s->sheet_path);
    s->song_sheet_fp = s->sheet_path[0] != '\0' ? plat_fopen(s->sheet_path, "rb") : nullptr;
    s->state = s->song_sheet_fp != nullptr && s->mutex != nullptr ? 1 : 0;
    // A file of another form named as a delete list deletes nothing: the screen says so.
    if (s->state == 1 && !batch_del_list_form_ok(s->song_sheet_fp, s->sheet_length)) {
        DPRINTF(1, "%s is not a delete list: its records of %d bytes do not all end in CR LF", s->sheet_path,
                s->sheet_length);
        s->state = 4;
    }
    if (s->state == 1) count_list(s);
    create_label(&s->tip);
    if (s->mutex != nullptr) setup_worker_start(&s->worker, delete_song, s, "batch delete");
}

// The question before a deletion, when the skin has the button to answer it.
void ask(batch_del_song_stru* s) {
    char text[160];
    snprintf(text, sizeof text, DELSONG_MSG[2], s->listed, s->held);
    show_tip(s, text);
    setup_draw_buttons(&s->confirm, 1);
}

// What the screen says of a file that is not a delete list, and what its lines should hold.
void show_other_form(batch_del_song_stru* s) {
    char form[64], text[160];
    snprintf(form, sizeof form, DELSONG_MSG[7], s->sheet_length - 2);
    snprintf(text, sizeof text, "%s  %s", DELSONG_MSG[6], form);
    show_tip(s, text);
}

// What went, what was not in the library, and what a failed write kept.
void show_result(batch_del_song_stru* s) {
    char text[160], kept[80] = "";
    snprintf(text, sizeof text, DELSONG_MSG[3], s->success_count, s->song_count - s->success_count - s->kept_count);
    if (s->kept_count > 0) {
        songs_kept_count_text(kept, sizeof kept, s->kept_count, s->kept_result);
        const size_t n = strlen(text);
        snprintf(text + n, sizeof text - n, "  %s", kept);
    }
    show_tip(s, text);
}
}  // namespace

void init_batch_del_song_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_batch_del_song_entry, vga_batch_del_song_exit, vga_batch_del_song_action, nullptr,
                       SCREEN_ID_SETUP_BATCH_ADD_SONG, nullptr};
}

int vga_batch_del_song_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<batch_del_song_stru*>(setup_record(flag, para, sizeof(batch_del_song_stru)));
    if (flag == SCR_ENTRY_NEW_FLAG) {
        auto* list = static_cast<select_file_output_stru*>(data);
        if (s == nullptr) {
            file_list_destory(&list);
            return -1;
        }
        start(s, list);
    }
    if (s == nullptr) return -1;
    FILE* fp = setup_skin_open("batch_del_song.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        free_widgets(s);
        return -1;
    }
    if (flag == SCR_ENTRY_NEW_FLAG && s->state == 1 && s->has_confirm != 0) s->state = 3;
    draw_batch_del_song_screen(s);
    if (s->state == 3) ask(s);
    if (flag == SCR_ENTRY_NEW_FLAG && s->state == 4) show_other_form(s);
    return 0;
}

int vga_batch_del_song_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    auto* s = *static_cast<batch_del_song_stru**>(para);
    if (s == nullptr) return 0;
    if (setup_frees_widgets(flag)) free_widgets(s);
    if (flag != SCR_EXIT_EXIT_FLAG && flag != SCR_EXIT_POP_ONLY_FLAG) return 0;
    // The number handed over is finished first; the rest of the list stays.
    if (!setup_worker_stop(&s->worker, SETUP_WORKER_STOP_MS)) {
        *static_cast<void**>(para) = nullptr;  // the worker may still read the record: kept
        return 0;
    }
    // A deletion the worker finished after the last walk: its row leaves the table too, or the
    // catalogue would list a song whose files and records are gone.
    if (s->song_no[0] == '\0' && s->delede_no[0] != '\0' && s->delede_result == RESULT_DELETED)
        remove_from_catalogue(s->delede_no);
    delete s->mutex;
    if (s->song_sheet_fp != nullptr) fclose(s->song_sheet_fp);
    destory_label(&s->tip);
    setup_free_record(flag, para);
    return 0;
}

void draw_batch_del_song_screen(void* para) {
    auto* s = static_cast<batch_del_song_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    setup_draw_buttons(&s->back, 1);
    if (s->tip.text != nullptr) {
        disable_label(&s->tip);
        enable_label(&s->tip);
    }
}

int vga_batch_del_song_action(void* para, int event) {
    auto* s = *static_cast<batch_del_song_stru**>(para);
    if (s == nullptr || s->bg_pic.sur == nullptr)
        return setup_skinless_release(false, event, SCREEN_ID_SETUP_BATCH_ADD_SONG) ? 1 : 0;
    if (setup_screen_left(&s->exit, &s->back, &s->head_tabbar, event)) return 1;
    if (s->state == 3 && s->has_confirm != 0 && pic_button_action(&s->confirm, event) == 1) {
        s->state = 1;
        draw_batch_del_song_screen(s);  // the question and its button go
        return 1;
    }
    if (s->state == 1) walk(s);
    return 0;
}

void* delete_song(void* para) {
    auto* s = static_cast<batch_del_song_stru*>(para);
    for (;;) {
        char no[10];
        {
            std::lock_guard<std::mutex> hold(*s->mutex);
            memcpy(no, s->song_no, sizeof no);
        }
        // A number handed over is deleted before a request to end is heard: the screen already
        // shows it as the one in hand.
        if (no[0] == '\0') {
            if (setup_worker_should_end(&s->worker)) break;
            BKNI_Sleep(10);
            continue;
        }
        int at;
        {
            CatalogueRead read(g_catalogue_lock);
            at = search_song_by_no(g_SongData, (int)g_local_song_cnt, no);
        }
        int result = RESULT_NOT_LOCAL;
        if (at >= 0) result = songs_delete_whole({std::string(no, 8)});
        std::lock_guard<std::mutex> hold(*s->mutex);
        memcpy(s->delede_no, no, sizeof no);
        s->delede_result = result;
        s->song_no[0] = '\0';
    }
    return nullptr;
}
