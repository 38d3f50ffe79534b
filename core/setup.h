// Shared records of the machine: settings, catalogue, charts and public play, with the
// globals of the system core that every part reads.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

// One song of the catalogue, the play list and most list files (68 bytes, CR LF at the end).
typedef struct _SongData {
    char SongNo[8];  // ASCII digits; five-digit numbers carry a "000" prefix
    char SongType;
    char Language;
    char SongName[20];
    char Singer[10];
    char Country;
    char SingerWord[5];
    char SongCnt;
    char SongTone;
    char Dance;
    char SongMode;
    char SongWord[10];
    char MP3Background[3];
    char Reserved[2];  // [0]: the song's own volume, a space when unset
    char VideoType;
    char LF[2];
} SONGDATA;
static_assert(sizeof(SONGDATA) == 68);

// One singer (21 bytes).
typedef struct _SignerData {
    char sno[4];
    char sname[10];
    char spare[5];
    char lf[2];
} SINGERDATA;
static_assert(sizeof(SINGERDATA) == 21);

// Basic settings, stored as this raw image (26 one-byte fields).
typedef struct system_basicsetting {
    char system_language;
    char controler;
    char SingerPixFlag;
    char Audio_EffectFlag;
    char Audio_EffectRecordFlag;
    char nextsonghint;
    char Coin_InputerFlag;
    unsigned char Coin_InputerScore;
    char ManVoice;
    char peripheral_device;
    char Internal_Vol;
    unsigned char SearchSong;
    unsigned char wechat;
    unsigned char MessageOnTV;
    unsigned char ScoreOn;
    unsigned char BaseScore;
    unsigned char VGADemand;
    unsigned char VGA_First_index;
    unsigned char RT62_onoff_flag;
    unsigned char VGA_BG_Video_flag;
    unsigned char VGA_BG_Video_index;
    unsigned char TV_format;
    unsigned char TV_format_bak;
    unsigned char WifiPasswdFlag;
    unsigned char CloudAddLocalFlag;
    unsigned char autoDel;
} SYSTME_BASICSETTING;
static_assert(sizeof(SYSTME_BASICSETTING) == 26);

// Setup record, stored as this raw image (20 bytes, Hot_Song_Num little-endian at 16).
typedef struct _SetupData {
    char Language;
    char Beverage_Flag;
    char AutoPlay;
    char VGA_ShowMsg;
    char VGA_MonitorProtect;
    unsigned char VGA_MP_STime;
    unsigned char VGA_MP_Delay;
    unsigned char VGA_BG;
    char VolumeControl;
    char ChangeIR;
    char Bill_Flag;
    char max_volume;
    unsigned char ir_type;
    unsigned char ShowSongcount;
    unsigned char Define_L59;
    unsigned char reserved;
    uint32_t Hot_Song_Num;
} SETUPDATA;
static_assert(sizeof(SETUPDATA) == 20);

// Chart record of "totaltop_8.txt" (19 bytes).
typedef struct _TopData {
    char pcount[8];  // "%08lu"
    char songno[9];  // eight digits and 0x00
    char LF[2];
} TOPDATA;
static_assert(sizeof(TOPDATA) == 19);

// Public-play entry (10 bytes).
typedef struct _MultiPublicPlay {
    char Multi_SongNo[9];  // eight digits and a NUL; all zero when empty
    unsigned char Song_Chanel;
} MULTI_PUBLICPLAY;
static_assert(sizeof(MULTI_PUBLICPLAY) == 10);

// Catalogue table sizes in platform memory.
constexpr unsigned SONG_TABLE_ROWS = 200000;
constexpr unsigned TOP_TABLE_ROWS = 1000;
constexpr unsigned SINGER_TABLE_ROWS = 25000;

// Globals of the system core. Written at start-up and by the setup pages (main thread);
// every other thread only reads them, except where core_globals.cpp says otherwise.
// The fields of the two settings records that the strip thread reads while the main thread may
// change them (the skin VGA_BG, the strip switch VGA_ShowMsg, the background video
// VGA_BG_Video_flag) are read and written through setting_load and setting_store.
extern SYSTME_BASICSETTING g_basic_setting;
extern SETUPDATA g_SetupData;

// An atomic access to a one-byte field of a settings record, in place: the records keep the
// layout of their files.
template <class T>
T setting_load(T& field) {
    static_assert(sizeof(T) == 1);
    return std::atomic_ref<T>(field).load(std::memory_order_relaxed);
}
template <class T>
void setting_store(T& field, T value) {
    static_assert(sizeof(T) == 1);
    std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}
extern char SN[10];  // nine digits and a NUL
extern char host_ip[16];  // the machine's IPv4 address as dotted text
extern SONGDATA* g_SongData;
extern SONGDATA* g_SongData_For_Top_Or_Other;
extern SINGERDATA* g_SingerData;
extern uint32_t g_local_song_cnt;
extern uint32_t g_CloudCount;
// Number of song drives: written by Get_MountCount on any thread from "/tmp/mount_count".
extern std::atomic<char> g_MountCount;
extern int g_SystemVolume;
// The volume chosen by the guest, which a song's own lower volume does not change: the volume
// controls (main thread) write it, the player's song start and fade read it. Atomic.
extern std::atomic<uint32_t> g_org_volume;
// Atomic: the main thread (settings) and the next-song thread (public play off) write it.
extern std::atomic<unsigned char> Multi_PublicPlayFlag;
extern int Multi_PublicPlayVolume;
extern signed char Message_Flag;
// Personal message: 1 to show at the next song start, 2 shown, 3 cleared. The next-song and
// player threads and the main thread's jobs write it.
extern std::atomic<unsigned char> Show_Message;
extern char* g_StrokeSong;
extern char* g_StrokeSinger;
extern FILE* g_ROMAN_FILE;
// Column of the three-column touch-screen text tables: 0 simplified, 1 traditional, 2 English.
extern int g_Language_Index;

// Settings files in the data directory "/mnt/vod_tolm", named with SN; all on the main thread.
// Removes the temporaries that writers killed before their rename left there (start-up, once,
// before the first settings file is read).
void settings_clear_stale_temps(void);
void Read_BasicSetting(void);
// The basic settings file replaced whole: 0, or -1 (the writer logged why; the old file stays).
[[nodiscard]] int Save_BasicSetting(void);
void Create_DefaultBasicSetting(void);
void Open_Setup(void);
// Writes the setup record (then reopens the fonts, whose language may have changed): 0, or -1
// when the record could not be replaced (the writer logged why; the old one stays).
[[nodiscard]] int Save_Setup(char xmode);
void Read_SystemVolume(void);
// Writes g_SystemVolume to the volume file as three ASCII digits, no line end, replacing the
// file whole (the old one stays when writing fails): 0, or -1.
[[nodiscard]] int save_sys_volume(void);
void MTReset_System_Setting(void);
// Copies kept beside g_SetupData, refreshed at every successful read of the setup record and
// written back by Save_Setup (main thread only).
extern char MP_Start[3];  // "%.2d" of VGA_MP_STime
extern char MP_Delay[3];  // "%.2d" of VGA_MP_Delay
extern char HS_Num[4];    // "%.3d" of Hot_Song_Num
extern int max_volume, ir_type, ShowSongcount, useL59;
// The default setup password: six digits (a build setting) and a NUL.
extern char Password[7];
// Loads the stored setup password (6 bytes) into private_password, first creating the
// password file with the default when it is missing. 0, or -1 when the file can be neither
// created nor read (private_password is then left as it was).
int setup_password_load(char* private_password);
// Replaces the password file with the six bytes at digits (no terminator), whole or not at all.
// 0, or -1 when it could not be written (the old file then stays).
[[nodiscard]] int setup_password_store(const char* digits);

// Catalogue services.
void Change_Message(void);
void Update_SongFile(void);
int Open_Song(void);
unsigned read_cloud_song_list(void);
void mark_server_new_song(void);
void write_pad_cloud_new_song_file_from_mem(void);
int Read_Message(void);
void Read_DIR(const char* search_path);
void Get_MountCount(int mode);
int Read_HDD_Ver(void);
void Roman_ReadDic(void);
void make_pad_NewAddSong_file(void);
void Read_TopData(int mode);
int Open_99999(void);
void Read_PublicSetting(void);
