// The pattern the touch setup screens and tabs share: their skin files, the background over the
// saved page, the pop-up label, the records in the stack's slots, the way out of a screen
// without skin, and the top of every tab.
#include "vexo_vga/setup/setup_screen.h"

#include <algorithm>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/setup/setup_tab.h"
#include "vexo_vga/widgets/vexo_control_common.h"

// Set at load and never changed (main thread).
char setup_file_path[128] = "/mnt/vod_tolm/vexo/setup/chs";

FILE* setup_skin_open(const char* name) {
    char path[192];
    snprintf(path, sizeof path, "%s/%s", setup_file_path, name);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) DPRINTF(1, "Open %s error", path);
    return fp;
}

void setup_language_picture_path(char* out, size_t size, const char* name) {
    // The English UI takes the English picture where the skin has one, else the shared one.
    if (g_SetupData.Language == '2') {
        // out serves as the probe too: when the English file exists it already holds the answer,
        // otherwise the line below overwrites it.
        snprintf(out, size, "/mnt/vod_tolm/vexo/img3/english/%s", name);
        if (plat_exists(out)) return;
    }
    snprintf(out, size, "/mnt/vod_tolm/vexo/%s/%s", g_SetupData.Language == '1' ? "img3/cht" : "img_new", name);
}

// The screens are cleared only once the picture has been read, so either failure leaves what they
// were showing.
int setup_show_picture_both(const char* name) {
    char path[128];
    setup_language_picture_path(path, sizeof path, name);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "Open %s error", path);
        return -1;
    }
    Rect r{};
    // The rectangle comes first in the file and gives the size for the rows that follow, so it
    // must be read before the surface is made.
    NEXUS_SurfaceHandle pic = read_rect(&r, fp) == 0 ? create_surface_fs(r.w, r.h, fp) : nullptr;
    fclose(fp);
    if (pic == nullptr) {
        DPRINTF(1, "%s holds no picture", path);
        return 1;
    }
    // A message box alone on the screens: the start-up picture behind would show its large text
    // on both sides of the box.
    for (NEXUS_SurfaceHandle screen : {g_surface_VGA, g_surface_TV}) {
        NEXUS_SurfaceCreateSettings cs;
        if (screen == nullptr) continue;
        NEXUS_Surface_GetCreateSettings(screen, &cs);
        vga_fill(screen, 0, 0, cs.width, cs.height, 0xFF000000u, NEXUS_FillOp_eCopy);
    }
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &pic, 0, 0, r.w, r.h, nullptr, 0, 0, 0, 0, &g_surface_VGA, r.x, r.y, r.w,
                     r.h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    // The place is scaled from 1280 x 720 to 720 x 480. Multiplying before dividing keeps the
    // integer arithmetic from collapsing to 0: x 100 becomes 72000 / 1280 = 56.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &pic, 0, 0, r.w, r.h, nullptr, 0, 0, 0, 0, &g_surface_TV,
                     r.x * 720 / 1280, r.y * 480 / 720, r.w * 720 / 1280, r.h * 480 / 720,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    NEXUS_Surface_Destroy(pic);
    return 0;
}

int setup_read_background(pic_stru* bg, FILE* fp) {
    if (create_pic_surface_fs(bg, fp) != 0) {
        destroy_pic_surface(bg);
        return -1;
    }
    setup_compose_background(bg);
    return 0;
}

// The blended result is written back into the background's own surface. Widgets are built with
// that surface, so this has to happen before they are read. With no saved page the background
// stays as it was read.
void setup_compose_background(pic_stru* bg) {
    set_pic_dst(bg, nullptr, nullptr);
    NEXUS_SurfaceHandle& saved = g_tmp_tbuf.surface[2];
    if (saved == nullptr) return;
    const Rect& s = bg->src_area;
    const Rect& a = bg->scr_area;
    // The saved page is taken at the screen position but with the source's width and height, so
    // the blend is one to one, without scaling.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &bg->sur, s.x, s.y, s.w, s.h, &saved, a.x, a.y, s.w, s.h, &bg->sur, s.x,
                     s.y, s.w, s.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void setup_popup_init(popup_label_stru* popup, const pic_stru* bg, Rect place, unsigned text_color,
                      unsigned border_color) {
    Rect under = widget_cut(place, &bg->scr_area);
    init_popup_label(popup, &place, nullptr, text_color, border_color, draw_popup_label_style1, bg->sur, &under);
}

void* setup_record(SCR_ENTRY_FLAG_ENUM flag, void* para, size_t size) {
    void** slot = static_cast<void**>(para);
    // The slot is null here when the allocation at NEW failed, so callers must check the result on
    // a return as well.
    if (flag != SCR_ENTRY_NEW_FLAG) return *slot;
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(size, nullptr, &memory) != NEXUS_SUCCESS || memory == nullptr) {
        DPRINTF(1, "no memory for a setup screen (%d bytes)", (int)size);
        *slot = nullptr;
        return nullptr;
    }
    // Zeroed memory gives null surfaces and draw functions, which the tests for a missing skin and
    // for unread buttons rely on.
    memset(memory, 0, size);
    *slot = memory;
    return memory;
}

// A push leaves the record in its slot for the later return. Clearing the slot after freeing makes
// a second call harmless and lets the action see that the record is gone.
void setup_free_record(SCR_EXIT_FLAG_ENUM flag, void* para) {
    if (flag != SCR_EXIT_EXIT_FLAG && flag != SCR_EXIT_POP_ONLY_FLAG) return;
    void** slot = static_cast<void**>(para);
    if (*slot != nullptr) NEXUS_Memory_Free(*slot);
    *slot = nullptr;
}

// Widgets go on a push although the record stays, since the return reads them from the skin again.
// POP_ONLY frees the record without asking for the widgets to be freed.
bool setup_frees_widgets(SCR_EXIT_FLAG_ENUM flag) { return flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_PUSH_FLAG; }

// Each way out returns at once: the buttons and the bar may lie in the record that the pop frees,
// so they must not be touched afterwards.
bool setup_screen_left(pic_button_stru* exit, pic_button_stru* back, tabbar_stru* bar, int event) {
    if (pic_button_action(exit, event) == 1) {
        screen_pop_all();
        return true;
    }
    if (pic_button_action(back, event) == 1) {
        screen_pop(nullptr);
        return true;
    }
    int before = bar->current_opt;
    const int tab = tabbar_action(bar, event, &before);
    // A tap on the tab already current is no way out. For another tab, say 2, the index travels in
    // the pop data and vga_setup_entry makes tab 2 current.
    if (tab >= 0 && tab != before) {
        screen_pop_to_scr_id(setup_new_pop_data(SETUP_HOME_POP_DATA_SWITCH_PAGE, setup_tab_para(tab)),
                             SCREEN_ID_SETUP_HOME);
        return true;
    }
    return false;
}

bool setup_skinless_release(bool has_widgets, int event, SCREEN_ID_ENUM id) {
    // Only the release counts; leaving on the press would let the release of the same touch reach
    // the screen underneath.
    if (has_widgets || event != 2) return false;
    DPRINTF(1, "screen %d has no skin: the release leaves it", (int)id);
    screen_pop(nullptr);
    return true;
}

// The buttons follow one another in the skin, so the array order must match the file. It stops at
// the first failure and leaves the buttons already read for the caller to free.
int setup_read_buttons(pic_button_stru* buttons, int count, FILE* fp, const pic_stru* bg) {
    Rect origin = bg->scr_area;
    for (int i = 0; i < count; i++)
        if (init_pic_button_style1(&buttons[i], fp, bg->sur, &origin) != 0) return -1;
    return 0;
}

void setup_draw_buttons(pic_button_stru* buttons, int count) {
    // A zeroed button has no draw function and is skipped, so a group that was never read can be
    // drawn without harm.
    for (int i = 0; i < count; i++)
        if (buttons[i].draw_func != nullptr) buttons[i].draw_func(&buttons[i]);
}

void setup_erase_control(const pic_stru* bg, const Rect& a) {
    const Rect& o = bg->scr_area;
    // A control at the background's left edge has no column beside it to copy and is left as it
    // is.
    if (bg->sur == nullptr || a.w <= 0 || a.h <= 0 || a.x - 1 < o.x) return;
    // The area is in screen coordinates, the source relative to the background. With the
    // background at (20, 10) and a control at (100, 50) of 80 x 30, column 79 from row 40 down, 30
    // high, is stretched to 80 wide.
    widget_copy(bg->sur, Rect{a.x - 1 - o.x, a.y - o.y, 1, a.h}, a);
    widget_publish(a);
}

void setup_erase_tabbar(const pic_stru* bg, const tabbar_stru* bar) {
    for (int i = 0; bar->opts != nullptr && i < bar->opt_count; i++) setup_erase_control(bg, bar->opts[i].scr_area);
}

// --- the top of a tab ---

namespace {
// The English words for the head tabs, from the menus that name the same settings (the TV
// setup's items lead with "*:").
const char* head_tab_word(int tab) {
    // Listed in tab order, as in the setup home's tables; the caller keeps tab below
    // VGA_SETUP_SUB_COUNT.
    const char* const words[VGA_SETUP_SUB_COUNT] = {PassWord_Setup_Menu[0], call_msg[0], Main_Setup_Menu[1],
                                                    SongInformationMenu[0]};
    const char* w = words[tab];
    return strncmp(w, "*:", 2) == 0 ? w + 2 : w;
}

// Rewrites one face of a head tab with word: every row of the face's middle takes the colour
// the row has just inside the face's left edge (clear of the round corners and the caption),
// then the word goes on centred, shrunk to fit the face.
void reword_face(NEXUS_SurfaceHandle sur, const Rect& a, const char* word) {
    constexpr int kEdge = 11;
    // The fill needs room between two edges of kEdge pixels, so a face 33 pixels wide or narrower
    // keeps its picture.
    if (sur == nullptr || a.w <= 3 * kEdge || a.h <= 8) return;
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(sur, &m);
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(sur, &cs);
    // The rows are written straight into surface memory, so a face reaching outside the surface
    // must be refused.
    if (a.x < 0 || a.y < 0 || a.x + a.w > cs.width || a.y + a.h > cs.height) return;
    auto* px = static_cast<uint32_t*>(m.buffer);
    // The surface gives its pitch in bytes; the rows are stepped in pixels of four bytes.
    const size_t pitch = m.pitch / 4;
    for (int y = a.y; y < a.y + a.h; y++) {
        uint32_t* row = px + (size_t)y * pitch;
        std::fill(row + a.x + kEdge + 1, row + a.x + a.w - kEdge - 1, row[a.x + kEdge]);
    }
    // The processor wrote these pixels, so its cache must be flushed before the graphics engine
    // blends the word over them.
    NEXUS_Surface_Flush(sur);
    NEXUS_SurfaceHandle text = create_text_surface_32(const_cast<char*>(word), 0xFFFFFFFFu, 0xFF000000u);
    if (text == nullptr) return;
    NEXUS_SurfaceCreateSettings ts;
    NEXUS_Surface_GetCreateSettings(text, &ts);
    // Half a byte's width to a pixel of height, as the touch font's glyphs are.
    const int room = a.w - 2 * kEdge - 4;
    int h = std::min(a.h / 2, 28);
    // The text surface is 32 high. On a face of 150 x 60, room is 124 and h starts at 28; a text
    // 160 wide would take 140, so h drops to 124 * 32 / 160 = 24 and w becomes 120.
    if (ts.width * h / 32 > room) h = room * 32 / ts.width;
    const int w = ts.width * h / 32;
    const int x = a.x + (a.w - w) / 2, y = a.y + (a.h - h) / 2;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &text, 0, 0, ts.width, 32, &sur, x, y, w, h, &sur, x, y, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    NEXUS_Surface_Destroy(text);
}

// The skins carry the head tabs' captions in Chinese in their pictures; the English UI writes
// its own words over both looks of each tab.
void reword_head_tabs(tabbar_stru* bar) {
    if (g_SetupData.Language != '2') return;
    // Bounded by the bar's options and by the word list, whichever is shorter.
    for (int i = 0; i < bar->opt_count && i < VGA_SETUP_SUB_COUNT; i++) {
        tabbar_opt_stru& o = bar->opts[i];
        reword_face(o.sur, o.src_area, head_tab_word(i));
        reword_face(o.hili_sur, o.hili_src_area, head_tab_word(i));
    }
}
}  // namespace

// Zeroing all three first lets the one failure path below free them whichever read failed. The
// reads share one file position, so their order is fixed by the skin.
int setup_tab_top_read(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit, FILE* fp, int tab) {
    memset(bg, 0, sizeof *bg);
    memset(bar, 0, sizeof *bar);
    memset(exit, 0, sizeof *exit);
    Rect origin{};
    if (setup_read_background(bg, fp) == 0) {
        origin = bg->scr_area;
        if (init_tabbar_style1(bar, fp, bg->sur, &origin, VGA_SETUP_SUB_COUNT, tab) == 0) {
            bar->draw_opt_fuc = draw_tabbar_opt_style1;
            reword_head_tabs(bar);
            if (setup_read_buttons(exit, 1, fp, bg) == 0) return 0;
        }
    }
    setup_tab_top_free(bg, bar, exit);
    // A null background surface is how setup_tab_top_draw and setup_tab_top_action recognise a tab
    // without skin, so nothing stale may remain.
    memset(bg, 0, sizeof *bg);
    memset(bar, 0, sizeof *bar);
    memset(exit, 0, sizeof *exit);
    return -1;
}

void setup_tab_top_draw(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit) {
    if (bg->sur == nullptr) return;
    draw_pic(bg);
    draw_tabbar(bar);
    setup_draw_buttons(exit, 1);
}

// Frees in the reverse order of reading: the button and the bar were built with the background's
// surface, so that goes last.
void setup_tab_top_free(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit) {
    destroy_pic_button_surface_no_src(exit);
    deinit_tabbar_no_src(bar);
    destroy_pic_surface(bg);
}

// The receiver releases the result with setup_free_pop_data. It is null when memory runs out, and
// the setup home then simply rebuilds its current tab. para is stored as given.
setup_home_pop_stru* setup_new_pop_data(int action, void* para) {
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(sizeof(setup_home_pop_stru), nullptr, &memory) != NEXUS_SUCCESS || memory == nullptr)
        return nullptr;
    auto* pop = static_cast<setup_home_pop_stru*>(memory);
    pop->action = action;
    pop->para = para;
    return pop;
}

void setup_free_pop_data(void* data) {
    if (data != nullptr) NEXUS_Memory_Free(data);
}

// Only reports the wish in ret; the setup home carries it out after the tab's action has returned.
// A result of 1 means the event is used up and the tab's own widgets should not see it.
int setup_tab_top_action(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit, popup_label_stru* popup, int event,
                         setup_sub_ret_stru* ret) {
    ret->action = SETUP_SUB_ACTION_NULL;
    ret->para = nullptr;
    if (bg->sur == nullptr) {
        if (event != 2) return 0;
        DPRINTF(1, "setup tab has no skin: the release leaves setup");
        ret->action = SETUP_SUB_ACTION_EXIT;
        return 1;
    }
    // Runs on passes without an event too, and before the returns below, so the pop-up can time
    // out whatever is touched.
    if (popup != nullptr && popup->label.enabled) popup_label_action(popup);
    if (pic_button_action(exit, event) == 1) {
        ret->action = SETUP_SUB_ACTION_EXIT;
        return 1;
    }
    int before = bar->current_opt;
    const int chosen = tabbar_action(bar, event, &before);
    if (chosen >= 0 && chosen != before) {
        ret->action = SETUP_SUB_ACTION_SWITCH_PAGE;
        ret->para = setup_tab_para(chosen);
        return 1;
    }
    return 0;
}
