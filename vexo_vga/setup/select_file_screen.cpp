// The file chooser: the path list, the listing of roots and directories page by page, the
// picks, and the way back to the setup home with them.
#include "vexo_vga/setup/select_file_screen.h"

#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/text_convert.h"

namespace {
// Compared with the file system type of the root the operator opens; a match sets b_ntfs_disk,
// which makes the rows convert their names from UTF-8.
constexpr long FUSE_MAGIC = 0x65735546;
// Both are byte counts of GBK text: a name of up to 20 bytes is shown whole, a longer one keeps at
// most 17 bytes so that the three dots still end within 20.
constexpr int SHOWN_WHOLE = 20, SHOWN_CUT = 17;
constexpr unsigned PAGE_LABEL_BYTES = 24;

// lstat of a machine path: a symbolic link is seen as one, never followed.
int machine_lstat(const char* path, struct stat* st) {
    char host[PATH_MAX];
    // A path that cannot be mapped into the buffer gives -1, the same answer as a failed lstat, so
    // callers treat both as an entry that is not there.
    if (plat_map_path(path, host, sizeof host) != 0) return -1;
    return lstat(host, st);
}

// One allocation holds the link, the path and its NUL, so a single NEXUS_Memory_Free releases the
// node. The caller links it in; null means that memory ran out.
select_file_output_stru* new_node(const char* path) {
    const size_t len = strlen(path);
    void* memory = nullptr;
    // The path starts right after the link and needs len + 1 bytes, so the 5 covers the NUL and
    // leaves four bytes spare.
    if (NEXUS_Memory_Allocate(sizeof(select_file_output_stru*) + len + 5, nullptr, &memory) != NEXUS_SUCCESS ||
        memory == nullptr)
        return nullptr;
    auto* node = static_cast<select_file_output_stru*>(memory);
    node->next = nullptr;
    memcpy(node->path, path, len + 1);
    return node;
}

// "dir/name" into out; false when it would not fit a 256-byte field.
bool join_path(const char* dir, const char* name, char* out) {
    // snprintf returns the length it wanted to write, so a result of 256 or more means the path
    // was cut. A path of 255 characters still fits with its NUL.
    const int n = snprintf(out, SELECT_FILE_PATH, "%s/%s", dir, name);
    return n > 0 && n < SELECT_FILE_PATH;
}

// The full path of row r (the root itself at depth 0): false when there is none.
bool row_path(const select_file_stru* s, int r, char* out) {
    // Rows past cur_count may still hold names of an earlier page, so they must not be turned into
    // paths.
    if (r < 0 || r >= s->cur_count) return false;
    // The roots are taken from the input list by absolute index: row 2 of page 1 is root 1 * 14 +
    // 2 = 16. file_name is left empty at depth 0 and cannot serve here.
    if (s->dir_depth == 0) return file_list_get_n(s->input.dir_list, s->cur_page * SELECT_FILE_ROWS + r, out) == 0;
    return join_path(s->cur_path, s->file_name[r], out);
}

// Lists the entries of cur_path: for each listed one, visit(index, name, type) while it
// returns true. -1 when the directory cannot be read, else the entries listed.
template <class Visit>
int walk_dir(select_file_stru* s, Visit visit) {
    // Both the count and the page fill go through this walk, so they apply the same rules to the
    // same order and an index means the same entry in both. The filter runs for each regular file
    // passed, so a count of a large directory calls it for all of them.
    DIR* d = plat_opendir(s->cur_path);
    if (d == nullptr) return -1;
    int index = 0;
    // In name order, as every other list of a drive's folders (a disc's folders in the disc's order).
    while (struct dirent* e = plat_readdir(d)) {
        // Names that start with a dot are skipped, "." and ".." among them, so a touch cannot lead
        // back up outside the prev button's depth count.
        if (e->d_name[0] == '.') continue;
        char full[SELECT_FILE_PATH];
        // A path the 256-byte fields cannot hold is not listed.
        if (!join_path(s->cur_path, e->d_name, full)) continue;
        struct stat st;
        // Links are left out, which keeps the walk from leaving the chosen root or going round in
        // a loop through one.
        if (machine_lstat(full, &st) != 0 || S_ISLNK(st.st_mode)) continue;
        int type;
        // Directories are listed without asking the filter; a regular file is listed only when a
        // filter is set and answers NOT_FILTER. Other kinds, such as devices and pipes, are
        // dropped and take no index.
        if (S_ISDIR(st.st_mode)) type = 1;
        else if (S_ISREG(st.st_mode) && s->input.file_judge_func != nullptr &&
                 s->input.file_judge_func(full) == FILE_JUDGE_RESULT_NOT_FILTER)
            type = 0;
        else
            continue;
        // When the visitor stops the walk, the entry it has just seen is still counted. The result
        // is then a partial count, so only a visitor that always returns true yields the
        // directory's total.
        if (!visit(index, e->d_name, type)) {
            index++;
            break;
        }
        index++;
    }
    plat_closedir(d);
    return index;
}

// Puts the texts of the current page into the row buttons without drawing them. It relies on
// cur_count, file_name and b_ntfs_disk, so these must be set before; rows past cur_count get an
// empty text, which clears what an earlier page left there.
void set_display_file_name(select_file_stru* s) {
    for (int r = 0; r < SELECT_FILE_ROWS; r++) {
        char text[SELECT_FILE_PATH] = "";
        if (r < s->cur_count) {
            if (s->dir_depth == 0) {
                // A USB disk, as the operator looks for it, counted from 1.
                char name[32];
                snprintf(name, sizeof name, UsbDiskName[0], r + 1);
                snprintf(text, sizeof text, "*:%s", name);
            } else {
                select_file_display_name(s->file_name[r], s->b_ntfs_disk == 1, text);
            }
        }
        s->item[r].hili_flag = 0;
        set_text_button_text(&s->item[r], text);
    }
}

// Shows the row's folder, file or picked-file picture over the background. A row past cur_count
// gets the bare background copied instead, which wipes the icon of a page that had more rows.
void draw_icon(select_file_stru* s, int r) {
    const Rect& at = s->icon_pos[r];
    const Rect under = widget_cut(at, &s->bg_pic.scr_area);
    NEXUS_SurfaceHandle icon = nullptr;
    // The type is tested before the pick state, so a directory has the folder picture whatever
    // select_state says.
    if (r < s->cur_count) icon = s->type[r] == 1 ? s->dir_sur : s->select_state[r] == 1 ? s->file_sel_sur : s->file_sur;
    if (icon != nullptr) widget_blend(icon, Rect{0, 0, at.w, at.h}, s->bg_pic.sur, under, at);
    else widget_copy(s->bg_pic.sur, under, at);
    widget_publish(at);
}

void set_page_label(select_file_stru* s) {
    char text[PAGE_LABEL_BYTES];
    // The page count is rounded up: 29 entries give (29 + 13) / 14 = 3 pages, while 28 give 41 /
    // 14 = 2. cur_page counts from 0, hence the + 1.
    snprintf(text, sizeof text, "%d/%d", s->cur_page + 1, (s->all_count + SELECT_FILE_ROWS - 1) / SELECT_FILE_ROWS);
    set_label_text(&s->page_label, text);
}

// Repaints rows, icons and page label from the record alone; it reads no directory. Callers
// refresh the listing, the pick states and the texts first.
void redraw_file_list(select_file_stru* s) {
    if (s->bg_pic.sur == nullptr) return;
    for (int r = 0; r < SELECT_FILE_ROWS; r++) {
        if (s->item[r].draw_func != nullptr) s->item[r].draw_func(&s->item[r]);
        draw_icon(s, r);
    }
    set_page_label(s);
    disable_label(&s->page_label);
    enable_label(&s->page_label);
}

pic_button_stru* buttons(select_file_stru* s, int i) {
    pic_button_stru* all[6] = {&s->exit, &s->back, &s->confirm, &s->page_up, &s->page_down, &s->prev};
    return all[i];
}

void vga_draw_select_file(select_file_stru* s) {
    if (s->bg_pic.sur == nullptr) return;
    draw_pic(&s->bg_pic);
    draw_tabbar(&s->head_tabbar);
    for (int i = 0; i < 6; i++) setup_draw_buttons(buttons(s, i), 1);
    redraw_file_list(s);
}

// Lists page p again with its picks and texts.
void list_page(select_file_stru* s, int page) {
    s->cur_page = page;
    const int rows = search_file(s, page);
    s->cur_count = rows < 0 ? 0 : rows;
    get_select_state(s);
    set_display_file_name(s);
}

// Releases the pictures and widgets built by read_widgets, also after a read that stopped half
// way. The lists and the page label's own record are not touched; the exit deals with those.
void free_widgets(select_file_stru* s) {
    // Row 0 read the highlight picture from the skin and the other rows borrow it, so row 0 is
    // freed by a different call than rows 1 to 13.
    destory_text_button_surface_no_src(&s->item[0]);
    for (int r = 1; r < SELECT_FILE_ROWS; r++) destory_text_button_surface_no_pic(&s->item[r]);
    widget_destroy_surface(&s->dir_sur);
    widget_destroy_surface(&s->file_sur);
    widget_destroy_surface(&s->file_sel_sur);
    deinit_label(&s->page_label);
    destroy_pic_button_surface(&s->page_up);
    destroy_pic_button_surface(&s->page_down);
    for (pic_button_stru* b : {&s->confirm, &s->back, &s->prev}) destroy_pic_button_surface_no_src(b);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

// Each call takes its bytes from the current place in the skin, so the order here is the layout of
// the file; moving one call makes all later ones read the wrong data. On -1 the caller frees what
// was already built.
int read_widgets(select_file_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_ADD_DEL_SONG) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    NEXUS_SurfaceHandle bg = s->bg_pic.sur;
    if (init_pic_button_style1(&s->back, fp, bg, &origin) != 0) return -1;
    if (init_pic_button_style1(&s->confirm, fp, bg, &origin) != 0) return -1;
    if (init_pic_button_style3(&s->page_up, fp, bg, &origin) != 0) return -1;
    if (init_pic_button_style3(&s->page_down, fp, bg, &origin) != 0) return -1;
    if (init_pic_button_style1(&s->prev, fp, bg, &origin) != 0) return -1;
    if (init_text_button_style1(&s->item[0], fp, const_cast<char*>(""), bg, &origin) != 0) return -1;
    for (int r = 1; r < SELECT_FILE_ROWS; r++) {
        if (init_text_button_style3(&s->item[r], fp, const_cast<char*>(""), bg, &origin, s->item[0].hili_sur,
                                    &s->item[0].hili_src_area) != 0)
            return -1;
    }
    // The icon places come before the three pictures because the pictures have no size of their
    // own here: all take the width and height of the first place.
    for (Rect& r : s->icon_pos)
        if (widget_read_area(fp, &r) != 0) return -1;
    const int w = s->icon_pos[0].w, h = s->icon_pos[0].h;
    for (NEXUS_SurfaceHandle* icon : {&s->dir_sur, &s->file_sur, &s->file_sel_sur})
        if ((*icon = create_surface_fs(w, h, fp)) == nullptr) return -1;
    return init_label_style1(&s->page_label, fp, bg, &origin);
}

// Leaves the chooser for the setup home with pop data (null: none).
void leave_to_home(void* pop) {
    if (pop != nullptr) screen_pop(pop);
    else screen_pop(nullptr);
}
}  // namespace

// --- the path list ---

int file_list_insert(select_file_output_stru** list, const char* path) {
    // tail points at the link to be filled, the head itself for an empty list, so the first node
    // needs no special case. The same walk compares every entry, so a duplicate is found before
    // anything is allocated.
    select_file_output_stru** tail = list;
    for (; *tail != nullptr; tail = &(*tail)->next)
        if (strcmp((*tail)->path, path) == 0) return 1;
    select_file_output_stru* node = new_node(path);
    if (node == nullptr) return -1;
    *tail = node;
    return 0;
}

int file_list_destory(select_file_output_stru** list) {
    while (*list != nullptr) {
        // The next link is read before the node is freed, since it lies in the freed memory. The
        // head moves along with each step and ends null.
        select_file_output_stru* next = (*list)->next;
        NEXUS_Memory_Free(*list);
        *list = next;
    }
    return 0;
}

int file_list_get_size(const select_file_output_stru* list) {
    int n = 0;
    for (; list != nullptr; list = list->next) n++;
    return n;
}

int file_list_get_n(const select_file_output_stru* list, int n, char* path) {
    // A negative n is raised to 0 and so yields the first entry; a caller that wants it refused
    // must test for it itself, as search_file does.
    if (n < 0) n = 0;
    for (; list != nullptr && n > 0; list = list->next) n--;
    if (list == nullptr) return -1;
    snprintf(path, SELECT_FILE_PATH, "%s", list->path);
    return 0;
}

int file_list_element_exist(const select_file_output_stru* list, const char* path) {
    for (int i = 0; list != nullptr; list = list->next, i++)
        if (strcmp(list->path, path) == 0) return i;
    return -1;
}

int file_list_element_delete(select_file_output_stru** list, const char* path) {
    int i = 0;
    // at points at the link that leads to the node, so unlinking is the same for the head and for
    // a later node. After a removal the following entries move down by one index.
    for (select_file_output_stru** at = list; *at != nullptr; at = &(*at)->next, i++) {
        if (strcmp((*at)->path, path) != 0) continue;
        select_file_output_stru* gone = *at;
        *at = gone->next;
        NEXUS_Memory_Free(gone);
        return i;
    }
    return -1;
}

// --- listing ---

void save_input_data(select_file_stru* s, const select_file_input_stru* input) {
    // Takes over the pointer to the root list, not a copy of its nodes. The exit frees it, so the
    // opener must not free or reuse it.
    s->input.dir_list = input->dir_list;
    s->input.file_judge_func = input->file_judge_func;
    s->input.file_count = input->file_count;
}

int get_file_count(select_file_stru* s) {
    if (s->dir_depth == 0) return file_list_get_size(s->input.dir_list);
    // The visitor never stops, so the whole directory is walked. An unreadable directory counts as
    // 0 entries.
    const int n = walk_dir(s, [](int, const char*, int) { return true; });
    return n < 0 ? 0 : n;
}

int search_file(select_file_stru* s, int page) {
    // Page 1 covers the indices 14 to 27. Both bounds count listed entries, after hidden names,
    // links and filtered files are left out.
    const int first = page * SELECT_FILE_ROWS, last = first + SELECT_FILE_ROWS - 1;
    int rows = 0;
    if (s->dir_depth == 0) {
        for (int r = 0; r < SELECT_FILE_ROWS; r++) {
            char root[SELECT_FILE_PATH];
            // The name is blanked because roots are shown by number and found by index, not
            // through file_name.
            s->file_name[r][0] = '\0';
            if (file_list_get_n(s->input.dir_list, first + r, root) != 0 || first + r < 0) break;
            struct stat st;
            // A root that is missing, or is a link or a file, gets type 0, so a touch on it does
            // not open it as a directory.
            s->type[r] = machine_lstat(root, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
            rows++;
        }
        return rows;
    }
    const int n = walk_dir(s, [&](int index, const char* name, int type) {
        // Entries before the page are passed over but counted. The walk ends with the entry at
        // last, so rows never goes past 14 and the arrays are not overrun.
        if (index >= first) {
            snprintf(s->file_name[rows], SELECT_FILE_PATH, "%s", name);
            s->type[rows] = type;
            rows++;
        }
        return index < last;
    });
    return n < 0 ? -1 : rows;
}

void get_select_state(select_file_stru* s) {
    for (int r = 0; r < SELECT_FILE_ROWS; r++) {
        char path[SELECT_FILE_PATH];
        // Picks are kept as full paths, so they survive a change of page or directory; this marks
        // those that are in sight now. A row without a path is marked 0.
        s->select_state[r] = row_path(s, r, path) && file_list_element_exist(s->output, path) >= 0 ? 1 : 0;
    }
}

void select_file_display_name(const char* name, bool utf8_names, char* out) {
    // The buffer is shared between calls, which holds because the result is copied into out before
    // the return and the screen runs on the main thread only.
    static char converted[ZAV_CONVERT_BUFFER];
    const char* text = name;
    if (utf8_names) {
        zav_utf8_to_gbk(name, converted);
        text = converted;
    }
    const int len = (int)strlen(text);
    if (len <= SHOWN_WHOLE) {
        snprintf(out, SELECT_FILE_PATH, "%.*s", len, text);
        return;
    }
    int keep = 0;
    while (keep < SHOWN_CUT) {
        // A byte of 0x80 or more starts a two-byte GBK character. With 16 bytes kept and such a
        // character next, 16 + 2 = 18 is over 17, so the cut stays at 16 and the row shows 19
        // bytes with the dots.
        const int step = (unsigned char)text[keep] >= 0x80 ? 2 : 1;
        if (keep + step > SHOWN_CUT) break;
        keep += step;
    }
    snprintf(out, SELECT_FILE_PATH, "%.*s...", keep, text);
}

// --- the screen ---

void init_select_file_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_select_file_entry, vga_select_file_exit, vga_select_file_action, nullptr,
                       SCREEN_ID_SETUP_FILE_SELECT, nullptr};
}

int vga_select_file_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    // Only a new or a popped-to screen builds its widgets; other flags have nothing to do here.
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<select_file_stru*>(setup_record(flag, para, sizeof(select_file_stru)));
    if (flag == SCR_ENTRY_NEW_FLAG) {
        auto* input = static_cast<select_file_input_stru*>(data);
        if (s == nullptr) {
            // The chooser owns the root list from entry on, so without a record to keep it in, the
            // list is freed here.
            if (input != nullptr) file_list_destory(&input->dir_list);
            return -1;
        }
        if (input != nullptr) save_input_data(s, input);
        // The listing is made only for a new screen. On a return by pop the record still has its
        // directory, page and picks, and only the widgets are read again.
        s->all_count = get_file_count(s);
        const int rows = search_file(s, 0);
        s->cur_count = rows < 0 ? 0 : rows;
        get_select_state(s);
        create_label(&s->page_label);
    }
    if (s == nullptr) return -1;
    FILE* fp = setup_skin_open("select_file.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        DPRINTF(1, "select_file.pcx is short");
        free_widgets(s);
        return -1;
    }
    set_display_file_name(s);
    vga_draw_select_file(s);
    return 0;
}

int vga_select_file_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    auto* s = *static_cast<select_file_stru**>(para);
    if (s == nullptr) return 0;
    if (setup_frees_widgets(flag)) free_widgets(s);
    // What lives as long as the record goes only when the screen leaves for good. The picks are
    // not freed here: the actions that leave either free them or hand them over before the pop.
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        file_list_destory(&s->input.dir_list);
        destory_label(&s->page_label);
        for (text_button_stru& row : s->item) widget_free(&row.text);
    }
    setup_free_record(flag, para);
    return 0;
}

int vga_select_file_action(void* para, int event) {
    auto* s = *static_cast<select_file_stru**>(para);
    if (s == nullptr || s->bg_pic.sur == nullptr) {
        // Without a background there are no buttons to test, so the picks are dropped here and
        // setup_skinless_release decides whether the screen is left.
        if (s != nullptr && event == 2) file_list_destory(&s->output);
        return setup_skinless_release(false, event, SCREEN_ID_SETUP_FILE_SELECT) ? 1 : 0;
    }
    if (pic_button_action(&s->exit, event) == 1) {
        file_list_destory(&s->output);
        screen_pop_all();
        return 1;
    }
    if (pic_button_action(&s->back, event) == 1) {
        file_list_destory(&s->output);
        leave_to_home(nullptr);
        return 1;
    }
    if (pic_button_action(&s->confirm, event) == 1) {
        // With nothing picked the touch is used up and the screen stays.
        if (s->output == nullptr) return 1;
        select_file_output_stru* picks = s->output;
        // The picks now belong to the pop data. The record lets go of them before the pop, because
        // the exit run by the pop gives the record to setup_free_record; s must not be used
        // afterwards.
        s->output = nullptr;
        leave_to_home(setup_new_pop_data(SETUP_HOME_POP_DATA_SELECT_FILE, picks));
        return 1;
    }
    int before = s->head_tabbar.current_opt;
    const int tab = tabbar_action(&s->head_tabbar, event, &before);
    // Touching the tab already shown does not leave the screen; the picks are freed only when
    // another tab is chosen.
    if (tab >= 0 && tab != before) {
        file_list_destory(&s->output);
        screen_pop_to_scr_id(setup_new_pop_data(SETUP_HOME_POP_DATA_SWITCH_PAGE, setup_tab_para(tab)),
                             SCREEN_ID_SETUP_HOME);
        return 1;
    }
    int page = -1;
    if (pic_button_action(&s->page_up, event) == 1) {
        if (s->cur_page >= 1) page = s->cur_page - 1;
        else return 1;
    } else if (pic_button_action(&s->page_down, event) == 1) {
        // With 14 entries on page 0, 14 < 14 is false and the page stays; with 15 there is a page
        // 1.
        if ((s->cur_page + 1) * SELECT_FILE_ROWS < s->all_count) page = s->cur_page + 1;
        else return 1;
    } else if (pic_button_action(&s->prev, event) == 1) {
        if (s->dir_depth < 1) return 1;
        // Going up cuts the last name off: "/a/b/c" at depth 3 becomes "/a/b" at depth 2. From
        // depth 1 the path is emptied, as the roots come from the list and have no common
        // directory. The new total is counted before page 0 is listed.
        s->dir_depth--;
        if (s->dir_depth == 0) s->cur_path[0] = '\0';
        else if (char* slash = strrchr(s->cur_path, '/')) *slash = '\0';
        s->all_count = get_file_count(s);
        page = 0;
    }
    if (page >= 0) {
        list_page(s, page);
        redraw_file_list(s);
        return 1;
    }
    for (int r = 0; r < SELECT_FILE_ROWS; r++) {
        if (text_button_action(&s->item[r], event) != 1) continue;
        if (r >= s->cur_count) return 1;
        char path[SELECT_FILE_PATH];
        if (!row_path(s, r, path)) return 1;
        if (s->dir_depth == 0) {
            // The file system is looked at only when a root is touched, and the result holds for
            // everything below it. It has to be set before list_page, which uses it for the names.
            struct statfs st;
            s->b_ntfs_disk = plat_statfs(path, &st) == 0 && (long)st.f_type == FUSE_MAGIC ? 1 : 0;
        }
        if (s->type[r] == 1) {
            snprintf(s->cur_path, sizeof s->cur_path, "%s", path);
            s->dir_depth++;
            s->all_count = get_file_count(s);
            list_page(s, 0);
        } else if (file_list_element_exist(s->output, path) < 0) {
            // With a limit of one, a new pick replaces the old one. With a higher limit a touch
            // beyond it adds nothing: at 5 of 5 the sixth file stays unpicked until another is
            // touched off.
            if (s->input.file_count == 1 && s->output != nullptr) file_list_destory(&s->output);
            if (file_list_get_size(s->output) < s->input.file_count) file_list_insert(&s->output, path);
        } else {
            file_list_element_delete(&s->output, path);
        }
        get_select_state(s);
        set_display_file_name(s);
        redraw_file_list(s);
        return 1;
    }
    return 0;
}
