// The TV main menu: its screen with the service icon, its keys, and the multi-tap letters.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/delete_tool.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/effects/sound_effects.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"

using namespace tv_menu;

namespace {
constexpr uint8_t KEY_BACK = 64;
constexpr int ICON_W = 121, ICON_H = 115;
constexpr long ICON_OFFSET = 1070088;

// The service icon with the pairing QR picture in its frame, blended onto the panel. False
// when the icon file cannot be opened.
bool draw_service_icon(void) {
    char path[64];
    snprintf(path, sizeof path, "%s/vexo/img_new/newfuwu_icon.pcx", "/mnt/vod_tolm");
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return false;
    NEXUS_SurfaceHandle icon = vexo_surface_create(ICON_W, ICON_H);
    if (icon == nullptr) {
        // Without a surface the icon is skipped but the result is still true, so TVShow_MainMenu
        // goes on to draw its items.
        fclose(fp);
        return true;
    }
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(icon, &mem);
    if (fseek(fp, ICON_OFFSET, SEEK_SET) == 0) {
        // Four bytes a pixel, 121 × 115 = 13915 pixels in one block: the rows come packed, 484
        // bytes each, so the surface's pitch must be the same.
        const size_t got = fread(mem.buffer, 4, (size_t)ICON_W * ICON_H, fp);
        (void)got;  // a short file leaves the rest of the icon clear
    }
    // The CPU wrote these pixels, so they are flushed from its cache before the blitter reads them
    // below.
    NEXUS_Surface_Flush(icon);
    fclose(fp);
    int w = 0, h = 0;
    if (NEXUS_SurfaceHandle qr = get_qr_surface(&w, &h)) {
        // Centres the picture in a 77-pixel square whose corner is (21, 11) in the icon: one of 57
        // × 57 lands at (31, 21).
        const int x = (77 - w) / 2 + 21, y = (77 - h) / 2 + 11;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &qr, 0, 0, w, h, &icon, x, y, w, h, &icon, x, y, w, h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
        // get_qr_surface leaves its surface to this function, which destroys it once it is blended
        // in.
        NEXUS_Surface_Destroy(qr);
    }
    {
        // The drawing turn covers just the blit to the shared g_surface_TV; the icon was put
        // together beforehand on a surface of its own. The blit shrinks it from 121 × 115 to 68 ×
        // 76.
        OsdDrawTurn pixels(g_osd_draw_mutex);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &icon, 0, 0, ICON_W, ICON_H, &g_surface_TV, 61, 188, 68, 76,
                         &g_surface_TV, 61, 188, 68, 76, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    NEXUS_Surface_Destroy(icon);
    return true;
}

// Both main menus finish here, so digits typed on an earlier screen don't carry over.
void end_main_menu(void) {
    number_entry_clear();
    IPage = 0;
}

void show_deletion_main_menu(void) {
    tv_menu_frame(false);
    tv_menu_title(SMARTDELETESONG_MSG[51]);
    // Centres the first row at 16 pixels a byte and starts all six there, so they line up on the
    // left: 8 bytes give 80 + (560 - 128) / 2 = 296.
    const int x = 80 + (560 - 16 * (int)strlen(MainMenu1[0])) / 2;
    for (int i = 0; i < 6; i++) tv_menu_item(x, 123 + 36 * i, MainMenu1[i]);
    end_main_menu();
}

// Back on the deletion page's main menu: with songs marked and no run going, ask first.
void leave_deletion_menus(void) {
    if (delete_list_select == 0 || new_delete_process != 0) {
        MTDelete_Show_Menu();
        return;
    }
    MTBox(80, 335, 640, 374, RED);
    tv_menu_text(200, 339, WHITE, BLACK, SMARTDELETESONG_MSG[62]);
    MTBox(80, 375, 640, 415, YELLOW);
    tv_menu_text(152, 379, WHITE, BLACK, SMARTDELETESONG_MSG[63]);
    // A second back key leaves. Another key, or 0 when the time runs out, stays on the page, and
    // that key is used up here.
    if (tv_menu_wait_key(TV_MENU_QUESTION_MS) == KEY_BACK) {
        MTDelete_Show_Menu();
        return;
    }
    MTDelete_Show_SelectCount();
    MTBox(80, 375, 640, 415, YELLOW);
    tv_menu_text(128, 379, WHITE, BLACK, SMARTDELETESONG_MSG[53]);
}

void close_menus(void) {
    MainMenu_Flag = 0;
    Show_AudioEffect_SetupMenu_Flag = 0;
    TVMenu = 0;
    IPage = IPages = 0;
    number_entry_clear();
    JOBFlag1 = JOBStep1 = 0;
    // With a setup page up, the OSD is left alone. Otherwise the fill wipes the whole screen,
    // banners included, so they are redrawn after it.
    if (SetupPageFlag == 0) {
        TV_FillSurface(0, 0, 720, 480, TRANSPARENT);
        proc_ir_redraw_banners(true);
    }
    Start_Marquee();
}

void open_favourites(void) {
    if (g_registration_flag == 1) {
        TVMenu_R_Tmp = 8;
        // 80 is a screen below menu 8: the list opens directly, without the screen that
        // TVShow_Mylove draws.
        TVMenu = 80;
        TVShow_MyLoveList(0);
    } else {
        TVMenu = 8;
        TVShow_Mylove();
    }
}
}  // namespace

// Returns the letter at NStep in the key's row of KEY_TABLE, then moves NStep on, so '2' pressed
// four times gives columns 0, 1, 2, 0. '7' and '9' run through four letters; '0' and '1' leave
// NStep as it is. A key that is no digit returns 0 but is still noted in NInput. Nothing here
// resets NStep or OrgInput when the key changes; the caller must do that to begin a new letter.
unsigned char MTABC_Input(char IR_KEY) {
    NInput = IR_KEY;
    if (OrgInput == 0) OrgInput = IR_KEY;
    const int row = IR_KEY - '0';
    if (row < 0 || row > 9) return 0;
    const unsigned char letter = (unsigned char)KEY_TABLE[row][NStep];
    const int steps = (IR_KEY == '7' || IR_KEY == '9') ? 4 : (IR_KEY >= '2' && IR_KEY <= '8') ? 3 : 0;
    if (steps != 0) NStep = (uint8_t)((NStep + 1) % steps);
    return letter;
}

void Proc_TVMainMenuInput(unsigned char IR_KEY) {
    Stop_Marquee();
    // In key order: '1' opens the first entry, so the order must match the rows of MainMenu1.
    static void (*const screens[])(void) = {TVShow_SingerMenu, TVShow_SpareMenu, TVShow_LanguageMenu,
                                            TVShow_SongTypeMenu, TVShow_DanceMenu};
    if (IR_KEY >= '1' && IR_KEY <= '5') {
        // The digit becomes the menu code, set before the screen is drawn. Deeper screens add a
        // digit to it, and back_to_languages divides by ten to return.
        TVMenu = (uint16_t)(IR_KEY - '0');
        screens[IR_KEY - '1']();
    } else if (IR_KEY == '6') {
        // Goes straight to code 23, by which build_spell picks the stroke search.
        TVMenu = 23;
        TVShow_WSpare();
    } else if (IR_KEY == '7') {
        open_favourites();
    } else if (IR_KEY == KEY_BACK) {
        if (tv_menu_deleting())
            leave_deletion_menus();
        else
            close_menus();
    }
}

void TVShow_MainMenu(void) {
    if (tv_menu_deleting()) {
        show_deletion_main_menu();
        return;
    }
    if (Show_BBE_SetupMenu_Flag == 1) Show_BBE_SetupMenu_Flag = 0;
    Stop_Marquee();
    // The frame comes first, as its panel fill would cover the icon.
    tv_menu_frame(true);
    if (!draw_service_icon()) return;
    // The icon ends at x 129, so the rows start at 130; the seventh is at y 260, within the panel
    // that ends at 300.
    for (int i = 0; i < 7; i++) tv_menu_item(130, 44 + 36 * i, MainMenu1[i]);
    end_main_menu();
}
