// What every TV menu screen shares: the normal and deletion layouts, the text renderers of the
// UI languages, cut items and the no-data notice. Main thread only.
#pragma once
#include <cstdint>

namespace tv_menu {
constexpr uint32_t TRANSPARENT = 0, PANEL = 0x50000000, DELETE_PANEL = 0xFF0080C0;
constexpr uint32_t RED = 0xFFFF0000, WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, BLUE = 0xFF0000FF;
constexpr uint32_t YELLOW = 0xFFFFFF00;
}  // namespace tv_menu

// The song-deletion page of the library tools is using the menus (SetupPageFlag 35).
bool tv_menu_deleting(void);
// The deletion tool's marking state (new_delete_flag 1): the TV song menu at its main level, the
// count of marked songs and the help bar.
void delete_tool_marking(void);
// The Latin-script UI (setup language '3' and up).
bool tv_menu_latin(void);
// A text centred in the 400-pixel bottom line of a list that starts at x0 (the Latin UI measures
// it), yellow on a black edge.
void tv_menu_bottom_line(int x0, const char* text);
// The list's word that its change could not be saved (setting_unsaved_text), over the whole
// bottom line from x0.
void tv_menu_unsaved_line(int x0);
// The panel of the layout: normal clears the whole OSD first when clear_osd, then fills the
// translucent panel; deletion draws the panel's list area and clears its title band, and
// clears nothing else.
void tv_menu_frame(bool clear_osd);
// The title at the layout's place and colours; typed text (literal) always in the bitmap font.
void tv_menu_title(const char* text, bool literal = false);
// A page of the deletion tool names itself in the tool's title band: the band is cleared whole
// (with the tool's own title, which a name beside it would cut in half) and the name written in
// yellow from x 330; nullptr clears only.
void tv_menu_deletion_head(const char* name, bool literal = false);
// A text of the UI tables: bitmap font, or the Latin renderer in the Latin UI.
void tv_menu_text(int x, int y, uint32_t color, uint32_t edge, const char* text);
// A menu item (blue on white edge) from the UI tables.
void tv_menu_item(int x, int y, const char* text);
// Fixed literals, typed input, list rows and page numbers: always the bitmap font.
void tv_menu_literal(int x, int y, uint32_t color, uint32_t edge, const char* text);
// A table row without its "1." prefix.
const char* tv_menu_untagged(const char* row);
// text cut as "%.<precision>s\n" into a 16-byte buffer, without the newline.
void tv_menu_cut(char (&out)[16], int precision, const char* text);
// Polls the serial input every 1 ms until a key comes (taken, digits of the other remotes
// mapped) or limit_ms pass (0, logged). A guest's wait still ends so the main loop goes on.
uint8_t tv_menu_wait_key(uint64_t limit_ms);
constexpr uint64_t TV_MENU_QUESTION_MS = 15000;  // the limit of a question's wait
// The red no-data notice for about 300 ms of input polls (a key ends it early and is dropped);
// width 170, or the text's width plus 10 in the Latin UI when measure is set.
void tv_menu_no_data(const char* text, bool measure);
// The no-singer (singers) or no-song notice: the deletion page's own, or the no-data notice.
void tv_menu_nothing_found(bool singers, bool measure);
