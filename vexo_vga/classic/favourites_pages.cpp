// Adding and removing favourites from the list pages, the member-number pop-up and the
// favourites list of the classic skin. Main thread.
#include "vexo_vga/classic/favourites_pages.h"

#include <cstdio>
#include <cstring>

#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/favourites_store.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/list_family.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

// Collects a member number digit by digit, loads that member's favourites and then either adds a
// waiting song or shows the list. The pop-up saves the handlers and the picture of the page below
// when it opens and puts them back when it closes. g_registration_mode carries the purpose from
// opening to confirmation. The store makes and saves each change; its result decides here between
// a tip and a rebuilt list. Because the list can also change from elsewhere, the follow and tap
// functions compare the shown rows with the store first.
char g_VGA_Input1[21];
int g_element_flag_bak1;
const short VGA_Collection_P[13][4] = {
    {390, 296, 470, 368}, {470, 296, 550, 368}, {550, 296, 630, 368}, {630, 296, 710, 368}, {710, 296, 790, 368},
    {390, 368, 470, 432}, {470, 368, 550, 432}, {550, 368, 630, 432}, {630, 368, 710, 432}, {710, 368, 790, 432},
    {790, 296, 908, 368}, {790, 368, 908, 432}, {738, 262, 812, 296}};

namespace {
constexpr int kDigitKeys = 10, kMaxDigits = (int)kMemberDigitsMax, kConfirm = 10, kClose = 11, kBackspace = 12;
// kFavouritesList is a list type; that it equals the key index kBackspace means nothing.
constexpr int kFavouritesList = 12, kTitleRow = 25, kNumberX = 483, kNumberY = 268;
// Holds x, y, width and height, not the left, top, right, bottom that inside() takes.
const short* const kPopUp = VGA_Collection_Position;

// Edges are outside: x = 470, shared by the first two digit keys, hits neither.
bool inside(const short* r, int x, int y) { return r[0] < x && x < r[2] && r[1] < y && y < r[3]; }

size_t picture_bytes(int key) {
    const short* size = VGA_Collection_Icon_Size[key < kDigitKeys ? 0 : 1];
    return (size_t)size[0] * size[1] * 4;
}

// A tip of the form "[<8 digits><text>]": Chinese texts for the Chinese UIs, English for '2'.
void favourites_tip(const SONGDATA* rec, const char* chinese, const char* english) {
    char text[40];
    const char* form = g_SetupData.Language == '2' ? english : chinese;
    // The text itself is the format here, so it must hold exactly one "%.*s"; the 8 bounds the
    // read of SongNo, which needs no terminator.
    if (rec != nullptr) snprintf(text, sizeof text, form, 8, rec->SongNo);
    else snprintf(text, sizeof text, "%s", form);
    vga_tip_line(text);
}

// The list could not be saved: the change was taken back.
void unsaved_tip(void) {
    char text[40];
    snprintf(text, sizeof text, "[%s]", setting_unsaved_text());
    vga_tip_line(text);
}

void pack_path(char* path, size_t size) {
    const char* sub = g_SetupData.Language == '1' ? "cht/data/" : g_SetupData.Language == '2' ? "english/data/" : "data/";
    snprintf(path, size, "%s/vexo/img%d/%scollect.dat", "/mnt/vod_tolm", vga_skin_number(), sub);
}

// Key i over the clean pop-up (the second surface) into the back buffer.
void draw_key(int key) {
    int w = 0, h = 0;
    collection_picture_size(key, &w, &h);
    const auto* pack = static_cast<const unsigned char*>(g_malloc_point2);
    NEXUS_SurfaceHandle* s = vga_stage_picture(pack == nullptr ? nullptr : pack + collection_picture_offset(key), w,
                                               h, key < kDigitKeys ? 5 : 6);
    if (s == nullptr) return;
    const int x = VGA_Collection[key][0], y = VGA_Collection[key][1];
    // Blends over the clean copy, not over what is on the screen, so drawing a key again does not
    // pile up its transparent edges. That copy starts at the pop-up's corner, hence the
    // subtraction.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, s, 0, 0, w, h, &g_collection[1].surface, x - kPopUp[0],
                     y - kPopUp[1], w, h, &g_surface_tbuf, x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void publish_pop_up() { update_disp(kPopUp[0], kPopUp[1], kPopUp[2], kPopUp[3]); }

void show_number() { Vexo_show32font_strings(kNumberX, kNumberY, g_VGA_Input1, 4, 0); }

void confirm() {
    if (!favourites_member_accepted(g_VGA_Input1, sizeof g_VGA_Input1)) {
        favourites_tip(nullptr, MyLove_Msg[0], MyLove_Msg[0]);  // says how long a member number is
        return;
    }
    // Cleared first, or an 8-digit number would keep the last three digits of an 11-digit one
    // entered before.
    memset(g_Register_Number, 0, sizeof g_Register_Number);
    memcpy(g_Register_Number, g_VGA_Input1, strnlen(g_VGA_Input1, kMaxDigits));
    // The list must be loaded before a song is added: the add looks for duplicates in it and saves
    // the whole list under the new number.
    Vexo_VGA_Make_Collection_List(g_Register_Number);
    // Mode 1 means the pop-up was opened to add a song. It is read before Vexo_VGA_Esc_Collection,
    // which resets it to 0.
    if (g_registration_mode == 1) {
        Vexo_VGA_Esc_Collection(0);
        Vexo_VGA_Collection_Add(g_collection_tmp_index);
    } else {
        Vexo_VGA_Init_Collection_Slist(0);
        g_old_light_index = -1;
    }
    g_registration_mode = 0;
    g_registration_flag = 1;
}

const category_list::Page kFavourites{Vexo_VGA_Init_Collection_Slist, Vexo_VGA_Proc_Collection_Slist,
                                      Vexo_VGA_Proc_Collection_Slist_Mouse, Vexo_VGA_Init_Advance, kTitleRow,
                                      kFavouritesList};
}  // namespace

// Sums the sizes of the keys before this one, plus half the pack for a lit picture. With 60x60
// digits and 88x45 function keys at 4 bytes a pixel, a half is 175680 bytes, so picture 13, the
// lit key 1, starts at 175680 + 14400 = 190080.
size_t collection_picture_offset(int picture) {
    const int key = picture % kCollectionKeys;
    size_t offset = picture >= kCollectionKeys ? collection_pack_bytes() / 2 : 0;
    for (int k = 0; k < key; k++) offset += picture_bytes(k);
    return offset;
}

void collection_picture_size(int picture, int* w, int* h) {
    const short* size = VGA_Collection_Icon_Size[picture % kCollectionKeys < kDigitKeys ? 0 : 1];
    *w = size[0];
    *h = size[1];
}

size_t collection_pack_bytes(void) {
    size_t half = 0;
    for (int k = 0; k < kCollectionKeys; k++) half += picture_bytes(k);
    return 2 * half;
}

namespace {
// The list shown built anew from the favourites and repainted; keep_page: on the page it was on
// (or the last there is), else on the first.
void rebuild_list(bool keep_page) {
    const int page = VGA_Current_Page;
    VGA_Make_SongList(g_current_search_type, g_words_count);
    if (VGA_SongListCount == 0) {
        // The typed text matched only songs that left: show the whole list again.
        memset(g_VGA_Spare_Input, 0, 20);
        g_words_count = 0;
        VGA_Make_SongList(g_current_search_type, 0);
    }
    // If the list shrank from five pages to three, page 4 becomes page 2; an empty list gives page
    // 0.
    if (keep_page) VGA_Current_Page = page < VGA_SongTPage ? page : (VGA_SongTPage > 0 ? VGA_SongTPage - 1 : 0);
    if (g_malloc_point != nullptr) vga_keypad_repaint(g_vga_navigation_flag);
    Vexo_Show_Input_Strings();
    Show_SongList(0);
}
}  // namespace

// ---- adding and removing ----
void Vexo_VGA_Collection_Add(int index) {
    const SONGDATA& rec = g_SongBuffer[index];
    // Full is checked before duplicates, so a full list answers "full" even for a song it already
    // holds.
    switch (favourites_add(rec)) {
    case FavouriteAdd::Full: favourites_tip(nullptr, "[收藏夹已满]", "[Collect Full]"); break;
    case FavouriteAdd::Present: favourites_tip(&rec, "[%.*s已在收藏夹]", "[%.*s collected]"); break;
    case FavouriteAdd::Added: favourites_tip(&rec, "[%.*s已收藏]", "[%.*s collected]"); break;
    case FavouriteAdd::Unsaved: unsaved_tip(); break;
    }
}

void Vexo_VGA_Del_Collection_List(int index) {
    if (g_collection_song_count <= 0) return;
    switch (favourites_remove(index)) {
    case FavouriteRemove::NotListed: return;
    case FavouriteRemove::Unsaved: unsaved_tip(); return;
    case FavouriteRemove::Removed: break;
    }
    rebuild_list(false);
}

void favourites_list_follow(void) {
    // With the pop-up open the current handler is another one, so the list is not repainted over
    // it.
    if (VEXO_CUR_PROC != Vexo_VGA_Proc_Collection_Slist || !favourites_rows_stale()) return;
    // Must live through the rebuild: while it does, favourites_rows_built stamps the positions
    // whose song changed, and a tap on those is refused for PLAY_LIST_ROW_SETTLE_MS. A finger
    // aimed at the old song then does not edit the new one.
    FavouritesFollow follow;
    const int page = VGA_Current_Page;
    rebuild_list(true);
    // On another page every visible row shows a different song, even where the positions kept
    // theirs, so all are stamped.
    if (VGA_Current_Page != page) favourites_rows_all_moved();
}

int favourites_list_tap(int pos) {
    // An unchanged list returns pos itself, or -1 for a freshly stamped row. A changed one is
    // rebuilt and searched for the song number the row showed.
    const int now = favourites_tap_position(pos, [] { rebuild_list(true); });
    // The song moved to another page: that page is shown, so the tap's row is on the screen.
    if (now >= 0 && now / SONG_PAGE_ROWS != VGA_Current_Page) {
        // Pages count from 0: with 8 rows a page, position 17 would be on page 2.
        VGA_Current_Page = now / SONG_PAGE_ROWS;
        Show_SongList(0);
    }
    return now;
}

// ---- the member-number pop-up ----
void Vexo_VGA_Init_Collection(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    // Call this only while the pop-up is closed; a second call would save the pop-up's own
    // handlers and closing could not return to the page.
    VEXO_ESC_PROC_BAK1 = VEXO_ESC_PROC;
    VEXO_CUR_PROC_BAK1 = VEXO_CUR_PROC;
    VEXO_CUR_PROC_MOUSE_BAK1 = VEXO_CUR_PROC_MOUSE;
    VEXO_ESC_PROC = Vexo_VGA_Esc_Collection;
    VEXO_CUR_PROC = Vexo_VGA_Proc_Collection;
    VEXO_CUR_PROC_MOUSE = Vexo_VGA_Proc_Collection_Mouse;
    g_element_flag_bak1 = g_element_flag;
    g_element_flag = 0;  // the elements of a category page below hold still
    const int x = kPopUp[0], y = kPopUp[1], w = kPopUp[2], h = kPopUp[3];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_collection[0].surface, 0, 0, w, h, &g_surface_tbuf, x, y, w, h,
                     &g_collection[1].surface, 0, 0, w, h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    // The page is saved before the next copy covers it; Vexo_VGA_Esc_Collection restores it from
    // this surface.
    vga_copy(&g_surface_tbuf, x, y, &g_collection[2].surface, 0, 0, w, h);
    vga_copy(&g_collection[1].surface, 0, 0, &g_surface_tbuf, x, y, w, h);
    if (g_malloc_point2 != nullptr) NEXUS_Memory_Free(g_malloc_point2);
    char path[256];
    pack_path(path, sizeof path);
    // A missing pack leaves the buffer cleared: the keys draw transparent, not stale memory.
    g_malloc_point2 = vga_read_picture_buffer(path, collection_pack_bytes());
    for (int key = 0; key < kCollectionKeys; key++) draw_key(key);
    publish_pop_up();
    g_save_background_flag4 = 0;
    // A 1 set beforehand survives, so confirm() still adds the song; 2 leads to the list. Either
    // value blocks the page items of the common bar.
    if (g_registration_mode != 1) g_registration_mode = 2;
    memset(g_VGA_Input1, 0, sizeof g_VGA_Input1);
}

void Vexo_VGA_Proc_Collection_Mouse(void) {
    for (int item = 0; item <= kBackspace; item++) {
        if (!inside(VGA_Collection_P[item], g_cur_mousex, g_cur_mousey)) continue;
        g_item_range = 1;
        g_item_index = item;
        g_chang_mouse_flag = 1;
        // The delete key has no picture in the pack, so it passes -2, as a pointer off the keys
        // does.
        Vexo_Show_Light_Ico(0, item < kCollectionKeys ? item : -2);
        return;
    }
    if (g_old_light_index != -1) Vexo_Show_Light_Ico(0, -2);
}

void Vexo_VGA_Proc_Collection(void) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (g_item_range != 1) return;
    const int item = g_item_index;
    printf("[%s] __FILE__=%s,__LINE__=%d ITEM %d\n", __func__, __FILE_NAME__, __LINE__, item);
    const size_t len = strnlen(g_VGA_Input1, sizeof g_VGA_Input1);
    if (item >= 0 && item < kDigitKeys) {
        if (len >= (size_t)kMaxDigits) return;
        // Items 0 to 8 give '1' to '9' and item 9 gives '0'. The buffer was zeroed on opening, so
        // the text stays terminated.
        g_VGA_Input1[len] = item < 9 ? (char)('1' + item) : '0';
        show_number();
    } else if (item == kConfirm) {
        confirm();
    } else if (item == kClose) {
        // Closing also drops a waiting add, since the mode goes back to 0.
        Vexo_VGA_Esc_Collection(0);
    } else if (item == kBackspace) {
        if (len > 0) g_VGA_Input1[len - 1] = '\0';
        printf("press qingchu %d %s\n", (int)len, g_VGA_Input1);
        show_number();
    }
}

void Vexo_VGA_Esc_Collection(int) {
    VEXO_ESC_PROC = VEXO_ESC_PROC_BAK1;
    VEXO_CUR_PROC = VEXO_CUR_PROC_BAK1;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_BAK1;
    g_element_flag = g_element_flag_bak1;
    g_old_light_index = -1;
    vga_copy(&g_collection[2].surface, 0, 0, &g_surface_tbuf, kPopUp[0], kPopUp[1], kPopUp[2], kPopUp[3]);
    publish_pop_up();
    g_registration_mode = 0;
}

// ---- the favourites list ----
void Vexo_VGA_Init_Collection_Slist(int entry) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    g_old_light_index = -1;
    category_list::enter(kFavourites, entry, false, true);
}

void Vexo_VGA_Proc_Collection_Slist_Mouse(void) {
    find_pages::mark_slide_area();
    if (inside(VGA_Cacell_P, g_cur_mousex, g_cur_mousey)) {
        g_item_range = 1;
        g_item_index = kCollectionLogOutItem;
        g_chang_mouse_flag = 1;
        return;
    }
    Vexo_VGA_Song_List_Page_Operation();
}

void Vexo_VGA_Proc_Collection_Slist(void) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    // With Box_Key_Borad or g_song_change set, the input goes to the list even if the log-out item
    // is still claimed.
    if (Box_Key_Borad == 0 && g_song_change == 0 && g_item_range == 1 && g_item_index == kCollectionLogOutItem) {
        if (VEXO_ESC_PROC != nullptr) VEXO_ESC_PROC(1);
        // Only the flag is reset here, with or without an escape handler; the number and the
        // loaded list are not cleared at this point.
        g_registration_flag = 0;
        return;
    }
    category_list::action(kFavouritesList);
}
