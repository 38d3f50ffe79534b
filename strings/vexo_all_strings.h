// The UI string tables. A switched table X has a simplified-Chinese source cX and an English
// source eX of the same length; X is the active table every part draws from, and Change_Message
// (core/setup.h) points its rows at one source: the English one for UI language '2', the Chinese
// one for every other ('3', the Latin-script UI, included). Traditional Chinese is the Chinese text
// converted to BIG5 when drawn. Texts are GBK bytes in read-only data, kept byte for byte (spaces,
// full-width characters, typos) because widths are measured in bytes; a table holds pointers only
// and owns nothing. The active rows are null until the first Change_Message.
//
// Threads: the active tables are written by Change_Message on the main thread only; the marquee
// and the player read rows without a lock, and every switched row is always a valid text.
#pragma once
#include <cstddef>

template <std::size_t N>
using StringTable = const char* [N];  // an active table
template <std::size_t N>
using StringSource = const char* const [N];  // a source or a table that is never switched

// ---- TV song-selection menus
// TV main menu items and chart titles.
extern StringTable<19> MainMenu1;
extern StringSource<19> cMainMenu1, eMainMenu1;
// Singer categories of the TV singer menu.
extern StringTable<10> SingerMenu;
extern StringSource<10> cSingerMenu, eSingerMenu;
// Language menu.
extern StringTable<12> LangMenu;
extern StringSource<12> cLangMenu, eLangMenu;
// Word-count menu.
extern StringTable<9> ChineseMenu;
extern StringSource<9> cChineseMenu, eChineseMenu;
// Initial-letter, quick pinyin and stroke menu.
extern StringTable<3> SpareMenu;
extern StringSource<3> cSpareMenu, eSpareMenu;
// Song category menu.
extern StringTable<9> SongTypeMenu;
extern StringSource<9> cSongTypeMenu, eSongTypeMenu;
// Dance category menu.
extern StringTable<8> DanceMenu;
extern StringSource<8> cDanceMenu, eDanceMenu;
// Favourites login buttons.
extern StringTable<3> MyLoveMenu;
extern StringSource<3> cMyLoveMenu, eMyLoveMenu;
// Collect and order labels.
extern StringTable<2> CollectMenu;
extern StringSource<2> cCollectMenu, eCollectMenu;
// Favourites number rule.
extern StringTable<1> MyLove_Msg;
extern StringSource<1> cMyLove_Msg, eMyLove_Msg;
// Favourites login prompt.
extern StringTable<1> MyLove_Log;
extern StringSource<1> cMyLove_Log, eMyLove_Log;
// Input-method labels of the TV entry boxes.
extern StringTable<5> INPUT;
extern StringSource<5> cINPUT, eINPUT;
// Chart titles of the 3-D skin.
extern StringTable<12> TOP_3th;
extern StringSource<12> cTOP_3th, eTOP_3th;

// ---- Three-column tables of the 3-D skin: [row][g_Language_Index] (simplified, traditional,
// English); never switched.
// Language tabs of the song page (rows 0-9) and its title (row 10).
extern const char* const song_name[11][3];
// Singer page title and the group category.
extern const char* const singers_string[2][3];
// Featured categories (rows 0-19) and the special page's title (row 20).
extern const char* const tese_string[21][3];
// Titles of the fan, dance, movie, opera, new-song and special song-list pages.
extern const char* const facier_string[18][3];
// Dances by code '1' + row.
extern const char* const dace_string[8][3];
// Categories of the cloud song page.
extern const char* const cloud_song_name[11][3];
// Tips and labels of the 3-D pages.
extern const char* const VGA_3th_other_string[31][3];
// What the deletion panel's last deletion did (a "%d" each): deleted, kept by a full disk, by
// another failed write, by a list not replaced once the files went, left while playing.
extern const char* const del_outcome_string[5][3];
// The preview's tip while the system is busy.
extern const char* const VGA_3th_busy_string[3];
// A song tile's language: rows 0 to 10 for the Language codes '1' to '9', 'A', 'B'; row 11
// any other.
extern const char* const song_language_string[12][3];
// Said on the favourites page of a member with no song in them.
extern const char* const favor_empty_string[3];
// Captions of the advertisement gallery's four categories.
extern const char* const VGA_3th_Ad_string[4][3];
// Labels of the search panel's word-count keys: one to nine words, then more words.
extern const char* const VGA_3th_ChineseMenu[10][3];
// Tips of the touch screen's panels: light modes (rows 2-6), amplifier and key captions and the
// key-box notes (rows 1, 7-17); rows 18 and 19 are empty.
extern const char* const g_VGA_String_Tip1[20][3];
// Titles and labels of the classic touch pages: singer categories (rows 0-8), song name (9),
// language, advanced, song-type, dance and chart pages (10-53), ordered and played songs (54, 55),
// word counts (56-63), the preview's tips (65, 67).
extern const char* const g_VGA_String_Tip[68][3];
// Said when a handwritten character leaves the list of songs, or of singers, empty.
extern const char* const hand_no_song_string[3];
extern const char* const hand_no_singer_string[3];

// Song types by the `SongType` character of a song record; switched as whole records.
typedef struct _SongTypeMessage {
    char type;
    const char* message;
} SONGTYPE_MESSAGE;
extern SONGTYPE_MESSAGE TypeMessage[19];
extern const SONGTYPE_MESSAGE cTypeMessage[19], eTypeMessage[19];

// ---- Messages of the TV display, the player and the system core
// General OSD and screen messages.
extern StringTable<51> msg;
extern StringSource<51> cmsg, emsg;
// Restore labels of the hidden reset codes.
extern StringTable<2> Tvset_effect;
extern StringSource<2> cTvset_effect, eTvset_effect;
// Film preview and disc texts.
extern StringTable<6> Tvset_film;
extern StringSource<6> cTvset_film, eTvset_film;
// Service-call banner.
extern StringTable<1> Tvset_service;
extern StringSource<1> cTvset_service, eTvset_service;
// Setup entry, password prompt and score rows.
extern StringTable<5> call_msg;
extern StringSource<5> ccall_msg, ecall_msg;
// Sound-processor and amplifier command banners.
extern StringTable<11> ExternalCommandMsg;
extern StringSource<11> cExternalCommandMsg, eExternalCommandMsg;
// Scene-sound banners: row mode - 1 while scene mode 1 to 5 plays, row 5 when it cannot be used.
extern StringTable<6> SceneMsg;
extern StringSource<6> cSceneMsg, eSceneMsg;
// The banner of scene mode 1 to 6; null for any other mode.
const char* scene_text(int mode);
// BBE page labels.
extern StringTable<6> BBE_Msg;
extern StringSource<6> cBBE_Msg, eBBE_Msg;
// Surround effect names.
extern StringTable<2> Surround_SoundEffect;
extern StringSource<2> cSurround_SoundEffect, eSurround_SoundEffect;
// BBE restore labels.
extern StringTable<2> BBE_DefaultMsg;
extern StringSource<2> cBBE_DefaultMsg, eBBE_DefaultMsg;
// Disc-mode banners.
extern StringTable<10> DVDMode_Msg;
extern StringSource<10> cDVDMode_Msg, eDVDMode_Msg;
// Audio-track label.
extern StringTable<1> Track_Msg;
extern StringSource<1> cTrack_Msg, eTrack_Msg;
// No-disc message.
extern StringTable<1> Lack_Disk;
extern StringSource<1> cLack_Disk, eLack_Disk;
// Boot banner.
extern StringTable<1> G_Stings_Booting;
extern StringSource<1> cG_Stings_Booting, eG_Stings_Booting;
// Catalogue loading banner.
extern StringTable<1> LoadAllSingerMsg;
extern StringSource<1> cLoadAllSingerMsg, eLoadAllSingerMsg;
// Song number not in the catalogue.
extern StringTable<1> No_SongFindMsg;
extern StringSource<1> cNo_SongFindMsg, eNo_SongFindMsg;
// Song-number prompt.
extern StringTable<1> Input_SongNOMsg;
extern StringSource<1> cInput_SongNOMsg, eInput_SongNOMsg;
// Add-song video hints.
extern StringTable<3> Add_Song_Viedo_Message;
extern StringSource<3> cAdd_Song_Viedo_Message, eAdd_Song_Viedo_Message;
extern StringTable<1> UsbDiskName;
extern StringSource<1> cUsbDiskName, eUsbDiskName;
// Preview pop-up buttons.
extern StringTable<1> preview_str;
extern StringSource<1> cpreview_str, epreview_str;
// USB media mode texts (rows 7 to 9 empty).
extern StringTable<10> USBMODE_MSG;
extern StringSource<10> cUSBMODE_MSG, eUSBMODE_MSG;
// TV setup main menu.
extern StringTable<4> Main_Setup_Menu;
extern StringSource<4> cMain_Setup_Menu, eMain_Setup_Menu;
// Basic-settings rows of the TV setup menu.
extern StringTable<21> System_BasicSetingMenu;
extern StringSource<21> cSystem_BasicSetingMenu, eSystem_BasicSetingMenu;
// Clock setting texts (rows 8 and 12 to 19 unused).
extern StringTable<20> RTC_MSG;
extern StringSource<20> cRTC_MSG, eRTC_MSG;
// Setup, update and machine-information messages (rows 3, 4 and 49 unused).
extern StringTable<50> setup_umsg;
extern StringSource<50> csetup_umsg, esetup_umsg;
// Song deletion and TV list texts (rows 68, 69 empty).
extern StringTable<70> SMARTDELETESONG_MSG;
extern StringSource<70> cSMARTDELETESONG_MSG, eSMARTDELETESONG_MSG;

// ---- Setup menus, touch-screen setup pages and song-library tools
// Setup-password page.
extern StringTable<7> PassWord_Setup_Menu;
extern StringSource<7> cPassWord_Setup_Menu, ePassWord_Setup_Menu;
// Password messages.
extern StringTable<1> InputNewPassWordMsg;
extern StringSource<1> cInputNewPassWordMsg, eInputNewPassWordMsg;
extern StringTable<1> save_failmsg;
extern StringSource<1> csave_failmsg, esave_failmsg;
extern StringTable<1> save_sucessmsg;
extern StringSource<1> csave_sucessmsg, esave_sucessmsg;
extern StringTable<1> ErrorPwd;
extern StringSource<1> cErrorPwd, eErrorPwd;
// Add and delete songs menu.
extern StringTable<5> Add_Del_SongMenu;
extern StringSource<5> cAdd_Del_SongMenu, eAdd_Del_SongMenu;
// Song data maintenance menu.
extern StringTable<5> SongInformationMenu;
extern StringSource<5> cSongInformationMenu, eSongInformationMenu;
// Singer list key help.
extern StringTable<2> Singer_ListHelpList;
extern StringSource<2> cSinger_ListHelpList, eSinger_ListHelpList;
// Singer categories of the singer editor.
extern StringTable<7> SetupSingerMenuItem;
extern StringSource<7> cSetupSingerMenuItem, eSetupSingerMenuItem;
// Save-changes prompt.
extern StringTable<2> SaveSingerTxt;
extern StringSource<2> cSaveSingerTxt, eSaveSingerTxt;
// Entry confirmation prompt.
extern StringTable<1> SINGER_INPUT_MSG;
extern StringSource<1> cSINGER_INPUT_MSG, eSINGER_INPUT_MSG;
// Per-song volume page.
extern StringTable<5> SongVolumeControlItem;
extern StringSource<5> cSongVolumeControlItem, eSongVolumeControlItem;
// Song-information labels.
extern StringTable<14> Song_AllInformation;
extern StringSource<14> cSong_AllInformation, eSong_AllInformation;
// Public-play page.
extern StringTable<6> TVSetup_PublicPlayMenu;
extern StringSource<6> cTVSetup_PublicPlayMenu, eTVSetup_PublicPlayMenu;
// Off and on labels.
extern StringTable<2> SetupValue3;
extern StringSource<2> cSetupValue3, eSetupValue3;
extern StringTable<2> ON_OFF_MSG;
extern StringSource<2> cON_OFF_MSG, eON_OFF_MSG;
// Guide-vocal levels.
extern StringTable<4> set_manvoice;
extern StringSource<4> cset_manvoice, eset_manvoice;
// Sound-effect record modes.
extern StringTable<3> Audio_Effect;
extern StringSource<3> cAudio_Effect, eAudio_Effect;
// Search modes.
extern StringTable<2> PS2_INPUT_Txt;
extern StringSource<2> cPS2_INPUT_Txt, ePS2_INPUT_Txt;
// Key-box link devices.
extern StringTable<4> SysPeripheral_Device;
extern StringSource<4> cSysPeripheral_Device, eSysPeripheral_Device;
// WeChat ordering switch labels.
extern StringTable<2> VGA_DemandMode;
extern StringSource<2> cVGA_DemandMode, eVGA_DemandMode;
// Coin settings labels.
extern StringTable<2> Coin_InputerString;
extern StringSource<2> cCoin_InputerString, eCoin_InputerString;
// TV output formats by `TV_format`; the sources keep a sixth row that is never active.
extern StringTable<5> TV_video_format;
extern StringSource<6> cTV_video_format, eTV_video_format;
// Output change notice.
extern StringTable<1> OutputModeMsg;
extern StringSource<1> cOutputModeMsg, eOutputModeMsg;
// Touch calibration prompt.
extern StringTable<1> TouchScreen_Adjust;
extern StringSource<1> cTouchScreen_Adjust, eTouchScreen_Adjust;
// Amplifier keys to learn.
extern StringTable<8> BoxT26Learn;
extern StringSource<8> cBoxT26Learn, eBoxT26Learn;
// Amplifier key learning messages.
extern StringTable<4> BoxT26LearnMsg;
extern StringSource<4> cBoxT26LearnMsg, eBoxT26LearnMsg;
// Wi-Fi set-up texts.
extern StringTable<21> WifiMsg;
extern StringSource<21> cWifiMsg, eWifiMsg;
// Progress and result notices.
extern StringTable<1> PROCESSING;
extern StringSource<1> cPROCESSING, ePROCESSING;
extern StringTable<1> SaveAllSettingInfoMsg;
extern StringSource<1> cSaveAllSettingInfoMsg, eSaveAllSettingInfoMsg;
extern StringTable<1> BackUpOkMsg;
extern StringSource<1> cBackUpOkMsg, eBackUpOkMsg;
extern StringTable<1> ResumeOk;
extern StringSource<1> cResumeOk, eResumeOk;
// Calibration result.
extern StringTable<2> modify_string;
extern StringSource<2> cmodify_string, emodify_string;
// Program update texts (rows 28, 29 empty).
extern StringTable<34> Program_update;
extern StringSource<34> cProgram_update, eProgram_update;
// Recording tool texts (rows 6 and 7 unused).
extern StringTable<80> Add_Song;
extern StringSource<80> cAdd_Song, eAdd_Song;
// Song adding messages.
extern StringTable<31> ADDSONG_MSG;
extern StringSource<31> cADDSONG_MSG, eADDSONG_MSG;
// Delete result.
extern StringTable<8> DELSONG_MSG;
extern StringSource<8> cDELSONG_MSG, eDELSONG_MSG;
// Batch delete labels.
extern StringTable<3> DELSONGString;
extern StringSource<3> cDELSONGString, eDELSONGString;
// Batch delete result.
extern StringTable<2> DelAllSongMsg;
extern StringSource<2> cDelAllSongMsg, eDelAllSongMsg;
// Delete confirmation labels.
extern StringTable<6> DelSongSureMsg;
extern StringSource<6> cDelSongSureMsg, eDelSongSureMsg;
// Song list and USB update messages.
extern StringTable<6> Process_Msg;
extern StringSource<6> cProcess_Msg, eProcess_Msg;
// Input-method labels of the recording tool.
extern StringTable<5> RECORD_INPUT;
extern StringSource<5> cRECORD_INPUT, eRECORD_INPUT;
// Key choices of the recording tool.
extern StringTable<4> Record_TONE;
extern StringSource<4> cRecord_TONE, eRecord_TONE;

// ---- Tables that are never switched
// Names of the four UI languages, indexed by `Language` - '0'.
extern StringSource<4> SetupValue2;
// Circled digits numbering the pinyin-entry candidates, each with a trailing space.
extern StringSource<10> TV_NUMBER;
// Letters of the digit keys for multi-tap entry.
extern StringSource<10> KEY_TABLE;
// Letter groups of the quick pinyin menu.
extern StringSource<9> QKeyTable;
// The five basic strokes, in the order of their digits 1 to 5.
extern StringSource<5> StrokeTable;
// EUC-KR syllables of the fourteen Korean initials (the GBK reading of the same bytes is
// 啊唱促扼付官荤酒磊瞒墨鸥颇窍); entry 14 ends the table and begins no song name.
extern StringSource<15> korea_word;
// Chart file names in the order of the chart kinds.
extern StringSource<9> top_string_8;
