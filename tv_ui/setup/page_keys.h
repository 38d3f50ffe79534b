// The page map of the TV setup menu and the key handlers each page family brings. The frame
// (setup_frame.cpp) handles pages 0-3 and the clock page itself and hands every other page's
// cursor, OK, page and Back keys to its family's handlers; a null handler leaves its key doing
// nothing. Main thread only.
#pragma once

struct SetupPageKeys {
    void (*up_down)(char key);     // 29 down, 68 up
    void (*left_right)(char key);  // 28 left, 72 right
    void (*enter)(void);           // 81
    // 20 next page, 23 previous page; true when the handling ended there (the hint bar of
    // the general rule is then left alone).
    bool (*page_key)(char key);
    // 64: true when the page took it itself (an open entry cancelled, a field cleared, the
    // singer pages' own steps); else the frame goes to the parent page.
    bool (*back)(void);
};

// Basic settings (page 4 with its sub-pages: network, score, amplifier keys).
extern const SetupPageKeys basic_setting_keys;
// Per-song volume (49), singer categories (50), song number of the editor (51).
extern const SetupPageKeys song_volume_keys;
extern const SetupPageKeys singer_category_keys;
extern const SetupPageKeys song_number_keys;
// Public play (67) and the personalized message (68).
extern const SetupPageKeys public_play_keys;
extern const SetupPageKeys message_keys;
// Program update from a drive (74) and machine information (76).
extern const SetupPageKeys drive_update_keys;
extern const SetupPageKeys machine_info_keys;
// Delete by number (565) and its confirmation (560).
extern const SetupPageKeys number_delete_keys;
extern const SetupPageKeys delete_confirm_keys;
// Singer lists of the ten categories (800-809) and the song information editor (816).
extern const SetupPageKeys singer_list_keys;
extern const SetupPageKeys song_editor_keys;

// The family of a page, or null for the frame's own pages (0-3, 35, 84) and values no
// page takes.
const SetupPageKeys* setup_page_keys(int page);

// The frame's own list pages (0, 2, 3): true when the current page is one of them and took
// the key.
bool setup_menu_page_up_down(char key);
bool setup_menu_page_enter(void);

// The network sub-page of the basic settings sees every key first: true when it finished
// with it. Its Wi-Fi list and password keyboard take the cursor and page keys.
bool setup_network_block(char key);
void setup_network_list_key(char key);
// The hint of item 5 on basic-settings sub-pages 3 and 4 (touch calibration, output format).
void setup_basic_item5_hint(void);
// Back on the network sub-page with the access point on: applies its changes.
void setup_network_apply_access_point(void);
// The network sub-page's items, drawn under the basic-settings title and counter; previous is
// the page the drawing came from (8: the cursor came down from sub-page 4).
void setup_network_draw(int previous);
// The arrow keys on the network sub-page.
void setup_network_arrow(char key);

// The pages the frame opens.
void Show_SystemBasicSetting_Menu(int sub_page);
void Show_SingerInfo_Menu(void);
void Show_SongInfo_Menu(void);
void TVSetupReadSingerTxt(void);
void Backup_SongTxt(void);
void Resume_SongTxt(void);
// Writes the personalized message (leaving page 68): 0, or -1 when its file could not be
// replaced (the old one stays whole; logged).
[[nodiscard]] int Save_PersonalizedFile(void);
// The pages opened from basic-settings sub-page 1: public play (67), the personalized message
// (68) and the program update from a drive (74).
void Show_PublicSetting_Menu(void);
// Draws public-play list page `page` (1..20), the row SetupIChoiceCount chosen.
void Show_PublicSongList(int page);
void Show_PersonalizedMsg_Menu(void);
void Show_SystemUpdatePage(void);
// Runs the instruction file of a USB disk or a disc (page 74, modal). Returns without a drive,
// on Back, or when the drive went away or a flash write failed; after a run to the end of the
// file it waits for the power-off (or a shutdown request).
void Update_FromUsb(void);
// The basic-settings page reads its file again when next drawn (0).
extern int Need_ReadBasicSettingFlag;
// Singer edits not yet written (singer pages).
extern unsigned char Save_File;
