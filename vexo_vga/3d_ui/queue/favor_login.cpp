// The login dialog: a ten-key pad over the page that logs a member in (a member number of 5 to
// 11 digits; no password, no register) or, over the deletion panel, takes the operator password.
// Main thread only.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/password_file.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/setup_password.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/browse/fancy_page.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/favourites_pages.h"
#include "vexo_vga/classic/favourites_store.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

char g_VGA_Input_Passwd[21];                 // main thread
bool vol_passwd_flag;                        // main thread
void (*VEXO_CUR_PROC_MOUSE_bak1)(void);      // main thread

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int BG = 10, BACK = 11, OK = 12, CANCEL = 13;
constexpr int kFieldY = 236, kFieldW = 200, kFieldH = 24;

bool key_on[3];         // keys 11..13 drawn pressed
int pending_song = -1;  // the list position a pop-up login adds once the member is in, -1 none

COLLECTION_S& C() { return collection; }
bool password_mode() { return VEXO_CUR_PROC_MOUSE_bak == VGA_3th_Del_Order_Proc; }
bool dialog_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_FavorLogin_Proc; }

// The notice the field shows after a refused entry: the wrong-password text (compared and
// copied over at most 9 bytes) or the length a member number needs. The next digit starts a
// new entry; the backspace key clears it.
const char* notice_text() {
    const char* t = password_mode() ? msg[18] : MyLove_Msg[0];
    return t != nullptr ? t : "";
}
size_t notice_len() { return strnlen(notice_text(), password_mode() ? 9 : sizeof g_VGA_Input1 - 1); }
bool field_holds_notice() {
    const size_t n = notice_len();
    return n > 0 && strncmp(g_VGA_Input1, notice_text(), n) == 0;
}
void show_notice() {
    memset(g_VGA_Input1, 0, sizeof g_VGA_Input1);
    memcpy(g_VGA_Input1, notice_text(), notice_len());
}

// The touch that closed the dialog acts on nothing below: not on a song tile, not on a picture
// of the favourite-categories page.
void drop_touch_below() {
    song.list_click = LIST_CLICK_TAKEN;
    fancy_touch_taken();
}

Rect moved(int k) {
    const Rect& d = C().login_d[k];
    return Rect{d.x - 8, d.y - 12, d.w, d.h};
}

bool load_pack(const char* name) {
    favor_login_free();
    char path[256];
    pack_path(path, sizeof path, name, false);
    IconPack p(path);
    if (!p.ok()) {
        DPRINTF(1, "Open file ERR:%s", path);
        perror(path);
        return false;
    }
    for (int i = 0; i < 14; i++) p.rects(&C().login_c[i], &C().login_d[i]);
    for (int i = 0; i < 14; i++) p.picture(&C().login_buf[i], C().login_d[i]);
    return true;
}

void show(const Rect& r) { update_disp(r.x, r.y, r.w, r.h); }

// The alphas combined: over a page whose background video shows through, the dialog stays as
// opaque as it is drawn.
void picture_at(int i) {
    const Rect& d = C().login_d[i];
    vga_blend(&C().login_buf[i].surface, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, true);
}

// The dialog background's part under rectangle r back on the screen layer.
void background_at(const Rect& r) {
    const Rect& d = C().login_d[BG];
    if (C().login_buf[BG].surface == nullptr) return;
    vga_copy(&C().login_buf[BG].surface, r.x - d.x, r.y - d.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}

// From the favourites picture of the favourite-categories page.
void reveal() {
    Rect r = g_fancier_d[1];
    for (int k = 0; k < 20; k++) {
        move_to_target(&r, C().login_d[BG], 20 - k);
        show(r);
        BKNI_Sleep(10);
    }
}

void make_visible_preview() {
    if (g_window_VGA_Preview == nullptr) return;
    NEXUS_VideoWindowSettings s;
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &s);
    if (!s.visible) {
        s.visible = true;
        NEXUS_VideoWindow_SetSettings(g_window_VGA_Preview, &s);
    }
}

// The field cleared and the dialog drawn over the saved screen, then revealed.
void draw_dialog(int saved_slot) {
    const Rect d = C().login_d[BG];
    if (saved_slot >= 0) vga_copy(&g_surface_tbuf, d.x, d.y, &g_tmp_tbuf.surface[saved_slot], d.x, d.y, d.w, d.h);
    picture_at(BG);
    reveal();
}

void finish_open() {
    show(C().login_d[BG]);
    C().inputflag = false;
    memset(g_VGA_Input1, 0, sizeof g_VGA_Input1);
    memset(key_on, 0, sizeof key_on);
    for (int i = 0; i < 10; i++) C().key_state[i] = false;
}

// The member logged in, grey and three quarters in size, in the empty field.
void show_member() {
    char text[16];
    snprintf(text, sizeof text, "%s", g_Register_Number);
    const int w = str_to_buf(32, text, 0xFF7F7F7F, 0xFF0000FF, '1');
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas != nullptr && w > 0)
        vga_blend(canvas, 0, 0, w, 32, &g_surface_tbuf, 560, kFieldY, w * 3 / 4, kFieldH, false);
    update_disp(560, kFieldY, kFieldW, kFieldH);
}

void field_redraw() {
    const int x = password_mode() && g_SetupData.Language == '2' ? 610 : 560;
    const Rect f = {x, kFieldY, kFieldW, kFieldH};
    background_at(f);
    char text[20];
    snprintf(text, sizeof text, "%.19s", g_VGA_Input1);
    const int n = (int)strlen(text);
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (n > 0 && canvas != nullptr && w > 0)
        vga_blend(canvas, 0, 0, w, 32, &g_surface_tbuf, x, kFieldY, 12 * n, kFieldH, false);
    show(f);
}

// The entry field of the dialog's picture: (100, 80) 290 x 36 of it, the text 24 high inside.
Rect field_box() {
    const Rect& d = C().login_d[BG];
    return Rect{d.x + 104, d.y + 86, 282, kFieldH};
}

void drop_last(char* s, size_t size) {
    const size_t n = strnlen(s, size);
    if (n > 0) s[n - 1] = 0;
}

// Pressed look of a key: on draws its picture, off puts the background back.
void key_look(int i, bool on) {
    const Rect& d = C().login_d[i];
    if (on)
        picture_at(i);
    else
        background_at(d);
    show(d);
}

void put_digit(int i) {
    if (field_holds_notice()) memset(g_VGA_Input1, 0, sizeof g_VGA_Input1);
    size_t p = strnlen(g_VGA_Input1, sizeof g_VGA_Input1);
    if (p > kMemberDigitsMax - 1) p = kMemberDigitsMax - 1;
    if (!password_mode()) {
        g_VGA_Input1[p] = (char)('0' + i);
        return;
    }
    g_VGA_Input1[p] = '*';
    g_VGA_Input_Passwd[p] = (char)('0' + i);
}

// Backspace: the notice goes whole, else the last character.
void back_key() {
    if (field_holds_notice()) {
        memset(g_VGA_Input1, 0, sizeof g_VGA_Input1);
        return;
    }
    drop_last(g_VGA_Input1, sizeof g_VGA_Input1);
    if (password_mode()) drop_last(g_VGA_Input_Passwd, sizeof g_VGA_Input_Passwd);
}

void close_password() {
    favor_login_free();
    const Rect d = C().login_d[BG];
    vga_copy(&g_tmp_tbuf.surface[3], d.x, d.y, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    vga_copy(&g_tmp_tbuf.surface[2], d.x, d.y, &g_tmp_tbuf.surface[3], d.x, d.y, d.w, d.h);
    show(d);
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
    VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE_bak1;
    drop_touch_below();
    make_visible_preview();
}

bool password_key(int k) {
    if (k == BACK) {
        if (g_VGA_Input1[0] == 0) return false;
        back_key();
        return true;
    }
    if (k == OK) {
        // Without a password file the password in memory holds; a machine whose setup password
        // page never ran holds none yet, and then the default does (what the read leaves).
        char stored[7] = {0};
        if (setup_password_read(stored) == 1 || Private_Password[0] == '\0')
            snprintf(Private_Password, sizeof Private_Password, "%.6s", stored);
        if (strnlen(g_VGA_Input_Passwd, sizeof g_VGA_Input_Passwd) == 6 &&
            memcmp(g_VGA_Input_Passwd, Private_Password, 6) == 0) {
            memset(g_VGA_Input_Passwd, 0, sizeof g_VGA_Input_Passwd);
            vol_passwd_flag = true;
            VGA_3th_Delete_Confirm();
            close_password();
            return false;
        }
        memset(g_VGA_Input_Passwd, 0, sizeof g_VGA_Input_Passwd);
        show_notice();
        return true;
    }
    close_password();
    return false;
}

bool member_key(int k) {
    if (k == BACK) {
        if (g_VGA_Input1[0] == 0 && g_registration_flag == 0) return false;
        g_registration_flag = 0;
        back_key();
        return true;
    }
    if (k == OK) {
        // A number typed must be one a member logs in with; with none typed, the member logged
        // in reopens the list. Refused: the field says how long a member number is.
        const bool typed = C().inputflag && g_VGA_Input1[0] != 0;
        const bool accepted =
            typed ? favourites_member_accepted(g_VGA_Input1, sizeof g_VGA_Input1) : g_registration_flag != 0;
        if (!accepted) {
            show_notice();
            return true;
        }
        favor_login_free();
        VGA_3th_Init_Favor(0);
        press_flag = true;
        drop_touch_below();
        make_visible_preview();
        return false;
    }
    if (g_registration_flag_prev == 1) {
        favor_login_popup_restore();
        return false;
    }
    if (VEXO_ESC_PROC != nullptr) VEXO_ESC_PROC(1);
    fancy_touch_taken();
    return false;
}

// The highlight pass of a set of keys: the current one drawn pressed, the others released.
void highlight(int first, int last, int current, bool* on) {
    for (int i = first; i <= last; i++) {
        bool& flag = on[i - first];
        if (i == current && !flag) {
            key_look(i, true);
            flag = true;
        } else if (i != current && flag) {
            key_look(i, false);
            flag = false;
        }
    }
}
}  // namespace

void favor_login_free(void) {
    for (Surface& s : C().login_buf) pack_free(&s);
}

void favor_login_popup_restore(void) {
    favor_login_free();
    pending_song = -1;
    g_registration_flag_prev = 0;
    const Rect d = C().login_d[BG];
    vga_copy(&g_tmp_tbuf.surface[0], d.x, d.y, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    vga_copy(&g_tmp_tbuf.surface[2], d.x, d.y, &g_tmp_tbuf.surface[0], d.x, d.y, d.w, d.h);
    show(d);
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
    drop_touch_below();
    make_visible_preview();
}

void favor_login_for_song(int position) {
    g_registration_flag_prev = 1;
    VGA_3th_Init_FavorLogin(0);
    pending_song = position;
}

int favor_login_take_song(void) {
    const int p = pending_song;
    pending_song = -1;
    return p;
}

void VGA_3th_Init_FavorLogin(int) {
    const bool popup = g_registration_flag_prev == 1;
    if (popup) {
        VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
        VEXO_CUR_PROC_MOUSE = VGA_3th_FavorLogin_Proc;
    } else if (VEXO_CUR_INIT_PROC != VGA_3th_Init_FavorLogin) {
        popup_keep_page_below();
        popup_band_over_background();
        update_disp(POPUP_BAND.x, POPUP_BAND.y, POPUP_BAND.w, POPUP_BAND.h);
        VEXO_ESC_PROC = VGA_3th_FavorLogin_esc;
        VEXO_CUR_INIT_PROC = VGA_3th_Init_FavorLogin;
        VEXO_CUR_PROC_MOUSE = VGA_3th_FavorLogin_Proc;
    }
    if (!load_pack("new_favor_login.pcx")) return;
    draw_dialog(popup ? 0 : -1);
    if (g_registration_flag != 0) show_member();
    finish_open();
}

void VGA_3th_Init_BbeLogin(int) {
    VEXO_CUR_PROC_MOUSE_bak1 = VEXO_CUR_PROC_MOUSE_bak;
    VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
    VEXO_CUR_PROC_MOUSE = VGA_3th_FavorLogin_Proc;
    VEXO_ESC_PROC_bak_favor = VEXO_ESC_PROC;
    if (!load_pack("bbe_passwd_login.pcx")) return;
    draw_dialog(3);
    finish_open();
}

void VGA_3th_FavorLogin_Proc(void) {
    const bool digits = VGA_3th_Favor_Login_Num();
    const bool keys = VGA_3th_Favor_Login_Key();
    if ((digits || keys) && dialog_open()) field_redraw();
}

bool VGA_3th_Favor_Login_Num(void) {
    if (g_msflag == 0) return false;
    const int e = g_msflag & 0xF;
    int current = -1;
    bool changed = false;
    if (e == EV_DOWN || e == EV_UP) {
        for (int i = 0; i < 10; i++)
            if (valid_range(C().login_d[i])) {
                current = i;
                break;
            }
    }
    if (e == EV_DOWN && current >= 0 && !press_flag) {
        press_flag = true;
        changed = true;
        put_digit(current);
    } else if (e == EV_UP) {
        press_flag = false;
    }
    highlight(0, 9, current, C().key_state);
    return changed;
}

bool VGA_3th_Favor_Login_Key(void) {
    const int e = g_msflag & 0xF;
    int current = -1;
    bool changed = false;
    if (e == EV_DOWN) {
        if (g_VGA_Input1[0] != 0) C().inputflag = true;
        int hit = -1;
        if (!press_flag) {
            if (!pointer_in(C().login_d[BG])) {
                hit = BG;
            } else {
                for (int k = BACK; k <= CANCEL && hit < 0; k++)
                    if (valid_range(moved(k))) hit = k;
            }
            if (hit >= 0) press_flag = true;
        }
        if (hit >= 0) {
            current = hit;
            changed = password_mode() ? password_key(hit) : member_key(hit);
        }
    } else if (e == EV_UP) {
        press_flag = false;
        for (int k = BACK; k <= CANCEL && current < 0; k++)
            if (valid_range(moved(k))) current = k;
    }
    if (g_msflag != 0 && dialog_open()) highlight(BACK, CANCEL, current, key_on);
    return changed && dialog_open();
}

void VGA_3th_FavorLogin_esc(int entry) {
    if (dialog_open() && password_mode()) {
        close_password();
        return;
    }
    if (dialog_open() && g_registration_flag_prev == 1) {
        favor_login_popup_restore();
        return;
    }
    favor_login_free();
    if (entry != 1) return;
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak_favor;
    if (VEXO_ESC_PROC != nullptr) VEXO_ESC_PROC(1);
}

void favor_login_say(const char* text, unsigned color) {
    const Rect f = field_box();
    background_at(f);
    char copy[64];
    snprintf(copy, sizeof copy, "%s", text);
    const int w = str_to_buf(32, copy, color, 0x50000000, '1');
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    const int dw = std::min(w * 3 / 4, f.w);
    if (canvas != nullptr && w > 0)
        vga_blend(canvas, 0, 0, w, 32, &g_surface_tbuf, f.x + (f.w - dw) / 2, f.y, dw, f.h, false);
    show(f);
}
