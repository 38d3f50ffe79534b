// The setup-password page of the TV: title, key number, prompt, password field and the
// machine's identity lines; loads the stored password (never shown or logged).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/vexo_flash.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

// Main thread only.
char Private_Password[7];
char Rpwd[7];
char IPass_NO[7];
int IPass_Count;

namespace {
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, BLUE = 0xFF0000FF, RED = 0xFFFF0000;
constexpr uint32_t PANEL = 0xFF0080C0;

// Language holds a digit character; from '3' up, the title's width is measured with
// Get_String_Length instead of counted in bytes.
bool latin_ui(void) { return g_SetupData.Language >= '3'; }

// The file, line and function passed on are this wrapper's own, so they are the same for all its
// callers.
void latin_text(int x, int y, uint32_t word, uint32_t edge, const char* text, char mode) {
    Show_System_Message((uint16_t)x, (uint16_t)y, word, edge, text, mode, __FILE_NAME__, __LINE__, __func__);
}

void draw_title_and_prompt(void) {
    const char* title = call_msg[0];
    if (latin_ui()) {
        latin_text((720 - Get_String_Length(1, title)) / 2, 80, BLUE, WHITE, title, 1);
        latin_text(172, 170, WHITE, BLACK, call_msg[1], 0);
    } else {
        // At 24 pixels a byte, half the width is 12 per byte: a title of 8 bytes runs from 264 to
        // 456, centred on 360.
        show_str48((uint16_t)(360 - 12 * (int)strlen(title)), 80, BLUE, WHITE, title);
        show_str32(172, 170, WHITE, BLACK, call_msg[1]);
    }
}

// Rpwd is cleared and Cal_RKey then gets the same n that is printed, so the code belongs to the
// number on show; each redraw replaces both.
void draw_key_number(void) {
    memset(Rpwd, 0, sizeof Rpwd);
    struct timeval tv{};
    plat_gettimeofday(&tv);
    srand((unsigned)tv.tv_sec);
    const int n = rand() % 100;
    char line[16];
    setup_password_key_line(line, sizeof line, n);
    show_str32(122, 130, WHITE, BLACK, line);
    Cal_RKey(n);
    show_str32(438, 130, WHITE, BLACK, cdrom_model_version());
}

void draw_identity(void) {
    char line[96];
    // The precision limits the read to the array's size, so HDD_VER needs no terminating NUL.
    if (HDD_VER[0] != '\0') snprintf(line, sizeof line, " HD:%.*s", (int)sizeof HDD_VER, HDD_VER);
    else snprintf(line, sizeof line, " HD:???");
    show_str32(122, 305, WHITE, BLACK, line);
    show_str32(402, 305, WHITE, BLACK, BCM_Driver_VER[0] != '\0' ? BCM_Driver_VER : "Driver:???");
    snprintf(line, sizeof line, " S/N:%s", SN);
    show_str32(122, 340, WHITE, BLACK, line);
    // Both formats take the same arguments, so the marker file only adds the LX58 suffix; PIC_NAME
    // is cut at four characters.
    snprintf(line, sizeof line, plat_exists("/tmp/lx58") ? "  PIC:%.4s-%d.%d LX58" : "  PIC:%.4s-%d.%d", PIC_NAME,
             (int)g_PICMajorVersion, (int)g_PICMinorVersion);
    show_str32(372, 340, WHITE, BLACK, line);
    snprintf(line, sizeof line, " Kernel:%s", KernelVersion);
    show_str32(122, 375, WHITE, BLACK, line);
}
}  // namespace

void setup_password_key_line(char* out, unsigned size, int n) { snprintf(out, size, " Key:%2d", n); }

// Each call starts the entry afresh: a new key number and code, no typed digits, and the stored
// password loaded again. The fills must come before the text, which they would otherwise cover.
void TVShow_Password(void) {
    TV_FillSurface(0, 0, 720, 480, BLACK);
    MT_Info_Flag = 0;
    TVMenu = 0;
    MainMenu_Flag = 0;
    // Spans x 92 to 628, which puts its middle at 360, where the title is centred.
    TV_FillSurface(92, 75, 536, 340, PANEL);
    draw_title_and_prompt();
    draw_key_number();
    TV_DrawRectangle(252, 215, 7, 1, RED);
    draw_identity();
    memset(IPass_NO, 0, sizeof IPass_NO);
    IPass_Count = 0;
    // A file that can be neither made nor read keeps the password loaded before.
    setup_password_load(Private_Password);
    Shwo_TVContentOnHDSurface();
}
