// Song library tools, as the core uses them.
#pragma once
#include <cstdint>

#include "core/setup.h"

// Saved picture of the recording page (592 200 bytes of platform memory), made at start-up.
extern void* Preview_original_OSD;
constexpr unsigned PREVIEW_ORIGINAL_OSD_BYTES = 592200;

// One file of the USB recording source list (six rows a page).
typedef struct _USB_Song_List {
    char file_name[18];
    char suffix[5];  // the extension without its dot
    char file_path[256];
    char record_select;
    char dir_flag;  // non-zero for a directory
} USB_SONG_LIST;
constexpr int USB_LIST_ROWS = 256;

// The disc recording wizard (main thread; the drive's status query also writes them when a disc
// arrives while the wizard is open): its state (5 review page, 0 choice, 1 fast, 2 detail,
// 3 summary, 4 cancelled), 1 after a disc was inserted while it was open (its review page then
// takes only [Back]), and the songs being recorded (mark in LF[0]: 'A' chosen, 'B' reset, 0 free).
constexpr int COPYDATA_ROWS = 300;
extern int COPY_DISC_STATUS;
extern int record_disc_first_mode;
extern SONGDATA COPYDATA[COPYDATA_ROWS];

// Recording tools' state, written on the main thread; the next-song thread reads it when it
// picks a preview.
extern int copy_disc_flag;           // non-zero while songs are recorded from a disc
extern int usb_copy_flag;            // non-zero while songs are recorded from a USB disk
extern signed char g_Preview_Flag;   // 1 while a recording or setup preview should play
extern USB_SONG_LIST USB_LIST[USB_LIST_ROWS];
extern int usb_list_total_count;
extern int preview_npage;
extern int OSDSongCursorIndex;
// Text entry of the recording tools (main thread): pinyin state (below 1 plain entry), field
// kind (2 twenty characters, 3 ten), input mode (4 symbols), symbols offered, pinyin letters.
extern int roman_sec;
extern int USER_INPUT_STATUS;
extern int INPUTMODE_SELECT_STATUS;
extern int symbol_count;
extern uint8_t eng_input_count;
// Draws (display 1) or removes (0) the recording tools' text cursor.
void MTCopy_Show_Cursor(int display, int use_font);

// Remote-key handler of the recording pages.
void Proc_AddDelSong_IR(unsigned char key);
// Plays a recording preview, or the add-song help video on setup page 2.
void MTUSB_Preview_Song(void);

// 1 while a batch add or delete analysis runs (main thread).
extern unsigned char copy_del_keyflag;
// The TV setup's recording and batch tools of the add and delete songs page: the disc
// recording wizard (1 when recording can start, 0 or less after its own message) and its end,
// the USB recording wizard, the batch add and delete from a USB disk's or the disc's list file,
// and the notice that no USB disk is plugged in.
int MTShow_Record_Disc_Main(int mode);
void MTCopy_Exit_Process(void);
void MTUSB_Record_Main(int mode);
void Proc_USBAddSong(void);
void Proc_USBDelSong(void);
void Proc_DVDAddSong(void);
void Proc_DVDDelSong(void);
void Show_NoUSB_Msg(void);
// The optical drive's status query.
#include "library/disc/cdrom.h"

// The recording source list of a disc (the disc reader writes it on the main thread; the
// wizard and the copy engine read it): index of the last item (-1 none), expected bytes of each
// item, its place on the disc (ordinal in "mpegav", or the DVD cell) and the entries examined.
extern int copy_icount;
extern long long cdfsize[COPYDATA_ROWS];
extern uint16_t cdpos[COPYDATA_ROWS];
extern int ricount;
// The recording's target drive: "/mnt/net%d" with now_get_up_hdd_no when now_copy_to_up_hdd
// is 1, else "/mnt/net1". Main thread.
extern int now_copy_to_up_hdd, now_get_up_hdd_no;
// A recorded song's directory on the target drive (1, or -2 when one cannot be made), the copy's
// status page and the song's catalogue records (1, 0 when its lists cannot be made).
int MTCopy_Check_Dir(unsigned char* this_no);
void MTCopy_Process_View(unsigned char* NO);
int MTCopy_Add_Songtxt(int copy_index);
