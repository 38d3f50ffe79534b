// The add and delete songs tab: its two batch options with the search for their list file,
// and the auto-delete switch.
#include "vexo_vga/setup/add_del_song_tab.h"

#include <cstring>
#include <sys/stat.h>

#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record/batch_song.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// The place is centred across the 1280-pixel screen: 480 + 320 / 2 = 640. It covers rows 533 to
// 564.
constexpr Rect POPUP_PLACE = {480, 533, 320, 32};
constexpr unsigned WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
constexpr int DISC_READY = 2;

// One batch option: the two list names it accepts, the chooser filter that accepts the same two,
// and the function that fills in its batch screen. An entry's index in KINDS is also the index of
// its button in option_button, so both must keep the same order.
struct BatchKind {
    const char* name5;
    const char* name8;
    file_judge_func_t judge;
    void (*screen)(screen_stru*);
};
const BatchKind KINDS[2] = {
    {"add_song.txt", "add_song_8.txt", judge_batch_add_file, init_batch_add_song_screen_para},
    {"del_song.txt", "del_song_8.txt", judge_batch_del_file, init_batch_del_song_screen_para},
};

int judge(const char* path, const char* name5, const char* name8) {
    return batch_list_is(path, name5) || batch_list_is(path, name8) ? FILE_JUDGE_RESULT_NOT_FILTER
                                                                      : FILE_JUDGE_RESULT_FILTER;
}

// item indexes KINDS unchecked, so callers must pass 0 or 1. The list goes along as the new
// screen's data and must not be used by the caller afterwards.
void push_batch(int item, select_file_output_stru* list) {
    screen_stru scr{};
    KINDS[item].screen(&scr);
    screen_push(&scr, list);
}

void free_widgets(add_del_song_home_stru* t) {
    disable_popup_label(&t->pop_label);
    deinit_popup_label(&t->pop_label);
    destroy_pic_surface(&t->tip_bg_pic);
    widget_destroy_surface(&t->tip_bg_bak);
    deinit_switch_no_src(&t->auto_del);
    for (pic_button_stru& b : t->option_button) destroy_pic_button_surface_no_src(&b);
    setup_tab_top_free(&t->bg_pic, &t->head_tabbar, &t->exit);
}

// Each reader takes its part from the same open file, so the order of these calls has to match the
// layout of the skin. The first failure ends the read with -1.
int read_widgets(add_del_song_home_stru* t, FILE* fp) {
    if (setup_tab_top_read(&t->bg_pic, &t->head_tabbar, &t->exit, fp, VGA_SETUP_SUB_ADD_DEL_SONG) != 0) return -1;
    if (setup_read_buttons(t->option_button, 2, fp, &t->bg_pic) != 0) return -1;
    Rect origin = t->bg_pic.scr_area;
    const switch_state on = g_basic_setting.autoDel != 0 ? SWITCH_STATE_ON : SWITCH_STATE_OFF;
    if (init_switch_style1(&t->auto_del, fp, t->bg_pic.sur, &origin, on) != 0) return -1;
    if (create_pic_surface_fs(&t->tip_bg_pic, fp) != 0) return -1;
    // The tip over the background under it, and that background kept to take the tip away.
    const Rect tip = t->tip_bg_pic.scr_area;
    const Rect& s = t->tip_bg_pic.src_area;
    const Rect under = widget_cut(tip, &t->bg_pic.scr_area);
    if ((t->tip_bg_bak = create_common_surface(s.w, s.h)) == nullptr) return -1;
    // This copy has to come before any tip is drawn on the background; otherwise the backup would
    // hold the tip and could not take it away.
    vga_copy(&t->bg_pic.sur, under.x, under.y, &t->tip_bg_bak, 0, 0, s.w, s.h);
    // The blend writes back into the tip's own surface. From here on that surface holds tip and
    // background together, which lets draw_auto_del_tip show it with a plain copy.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &t->tip_bg_pic.sur, s.x, s.y, s.w, s.h, &t->bg_pic.sur, under.x, under.y,
                     s.w, s.h, &t->tip_bg_pic.sur, s.x, s.y, s.w, s.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    return 0;
}

void show(add_del_song_home_stru* t, const char* text) { reset_popup_label_enable(&t->pop_label, const_cast<char*>(text)); }

bool exists(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0;
}

// The list file on a ready disc, or the chooser over the USB disks, or the notice.
void find_list_file(add_del_song_home_stru* t, int item) {
    const BatchKind& k = KINDS[item];
    if (g_N_Cdrom == 0 && GetCdromDevice_Status() == DISC_READY) {
        Get_MountCount(0);
        char path[SELECT_FILE_PATH];
        // With both names on the disc the first one wins, so add_song.txt is taken before
        // add_song_8.txt. With neither, the search goes on to the USB disks.
        for (const char* name : {k.name5, k.name8}) {
            snprintf(path, sizeof path, "/mnt/cdrom/%s", name);
            if (!exists(path)) continue;
            select_file_output_stru* list = nullptr;
            if (file_list_insert(&list, path) != 0) return;
            push_batch(item, list);
            return;
        }
    }
    Get_MountCount(0);
    select_file_output_stru* roots = nullptr;
    const int count = g_MountCount;
    // Counting starts at 2, so /mnt/net1 is never offered. A count of 3 looks at net2 and net3; a
    // count of 0 or 1 looks at nothing and ends in the notice.
    for (int n = 2; n <= count; n++) {
        char song_list[64];
        snprintf(song_list, sizeof song_list, "/mnt/net%d/vod_tolm/%s", n, "song_vexo.txt");
        if (exists(song_list)) continue;  // a song drive of the machine, not a USB disk
        char root[24];
        snprintf(root, sizeof root, "/mnt/net%d", n);
        file_list_insert(&roots, root);
    }
    // A USB disk that took songs of its own list (no other drive had room) holds a song list
    // since: when every drive besides the first does, they are all offered, so the disk's
    // lists can still be reached.
    for (int n = 2; roots == nullptr && n <= count; n++) {
        char root[24];
        snprintf(root, sizeof root, "/mnt/net%d", n);
        file_list_insert(&roots, root);
    }
    if (roots == nullptr) {
        show(t, Add_Song[73]);
        return;
    }
    // Kept for the chooser's return: init_add_del_song_home reads it to know which batch screen
    // gets the picked file.
    t->item = item;
    select_file_input_stru input{roots, k.judge, 1};
    screen_stru scr{};
    init_select_file_screen_para(&scr);
    screen_push(&scr, &input);
}
}  // namespace

int judge_batch_add_file(const char* path) { return judge(path, "add_song.txt", "add_song_8.txt"); }
int judge_batch_del_file(const char* path) { return judge(path, "del_song.txt", "del_song_8.txt"); }

int init_add_del_song_home(void* para, void* data) {
    auto* t = static_cast<add_del_song_home_stru*>(para);
    // The chooser's answer arrives through this function, so the option is carried over the memset
    // that clears the rest.
    const int item = t->item;
    memset(t, 0, sizeof *t);
    t->item = item;
    auto* pop = static_cast<setup_home_pop_stru*>(data);
    if (pop != nullptr && pop->action == SETUP_HOME_POP_DATA_SELECT_FILE) {
        // The list pointer is taken out before the pop data that carries it is freed.
        t->file_list = static_cast<select_file_output_stru*>(pop->para);
        setup_free_pop_data(data);
        select_file_output_stru* list = t->file_list;
        t->file_list = nullptr;  // the batch screen owns it now
        // Whatever is not the delete option becomes 0, which keeps the index inside KINDS.
        push_batch(item == ADD_DEL_SONG_OPTION_BATCH_DEL ? 1 : 0, list);
        // No widgets were made on this path and alloc_flag is still 0, so deinit frees nothing.
        return 0;
    }
    setup_free_pop_data(data);
    t->alloc_flag = 1;
    if (setup_tab_read_skin(t, "add_del_song.pcx", read_widgets, free_widgets) != 0) {
        t->item = item;
        return -1;
    }
    setup_popup_init(&t->pop_label, &t->bg_pic, POPUP_PLACE, WHITE, BLACK);
    draw_add_del_song_home(t);
    return 0;
}

int deinit_add_del_song_home(void* para) {
    auto* t = static_cast<add_del_song_home_stru*>(para);
    // The save is the left operand, so it runs even when the tab has no widgets; only the notice
    // needs them, as it is drawn in the popup label.
    if (Save_BasicSetting() != 0 && t->alloc_flag == 1) {
        // Said on the tab before it goes: the changes hold until the machine restarts.
        show(t, setting_unsaved_in_use_text());
        // Blocks the thread for 1.5 seconds so the notice can be read before free_widgets takes
        // the label away.
        BKNI_Sleep(1500);
    }
    if (t->alloc_flag == 1) free_widgets(t);
    // Cleared so that a second call does not free the widgets again.
    t->alloc_flag = 0;
    return 0;
}

// Changes the background surface itself, not the screen: the tip is copied in for autoDel 1, and
// the saved plain background otherwise. The result shows only once the tab is drawn again.
void draw_auto_del_tip(void* para) {
    auto* t = static_cast<add_del_song_home_stru*>(para);
    if (t->bg_pic.sur == nullptr || t->tip_bg_pic.sur == nullptr) return;
    const Rect& s = t->tip_bg_pic.src_area;
    const Rect under = widget_cut(t->tip_bg_pic.scr_area, &t->bg_pic.scr_area);
    if (g_basic_setting.autoDel == 1) vga_copy(&t->tip_bg_pic.sur, s.x, s.y, &t->bg_pic.sur, under.x, under.y, s.w, s.h);
    else vga_copy(&t->tip_bg_bak, 0, 0, &t->bg_pic.sur, under.x, under.y, s.w, s.h);
}

void draw_add_del_song_home(void* para) {
    auto* t = static_cast<add_del_song_home_stru*>(para);
    if (t->bg_pic.sur == nullptr) return;
    // Goes first because the next call draws from the background this one has just altered. The
    // popup label comes after the buttons, so it lies over them.
    draw_auto_del_tip(t);
    setup_tab_top_draw(&t->bg_pic, &t->head_tabbar, &t->exit);
    setup_draw_buttons(t->option_button, 2);
    if (t->pop_label.label.enabled) draw_popup_label_style1(&t->pop_label);
    if (t->auto_del.draw_func != nullptr) t->auto_del.draw_func(&t->auto_del);
}

// Returns 1 once something has taken the event and 0 when nothing did. The shared top of the tab
// is asked first, then the two batch buttons, then the switch.
int add_del_song_home_action(void* para, int event, setup_sub_ret_stru* ret) {
    auto* t = static_cast<add_del_song_home_stru*>(para);
    if (setup_tab_top_action(&t->bg_pic, &t->head_tabbar, &t->exit, &t->pop_label, event, ret) == 1) return 1;
    if (t->bg_pic.sur == nullptr) return 0;
    for (int item = 0; item < 2; item++) {
        if (pic_button_action(&t->option_button[item], event) != 1) continue;
        find_list_file(t, item);
        return 1;
    }
    if (switch_action(&t->auto_del, event) == 1) {
        // Only the setting in memory changes here; deinit writes it out when the tab closes. The
        // whole tab is redrawn because the tip is part of its background.
        g_basic_setting.autoDel = g_basic_setting.autoDel == 0 ? 1 : 0;
        draw_add_del_song_home(t);
        return 1;
    }
    return 0;
}
