// Globals of the disc, USB media and recording tools read by the core.
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/disc.h"
#include "library/record/roman_word.h"
#include "library/usb/usb_chooser.h"

std::atomic<int> g_USB_Mode{0};   // main thread writes; player and next-song threads read
std::atomic<char> g_DVD_Mode{0};  // main thread writes; player and next-song threads read
std::atomic<int> g_usb_page_on_tv{0};  // main thread writes; player and main loop read
signed char g_N_Cdrom;
void* Preview_original_OSD;
char g_USB_file_list[USB_FILE_ROWS][256];
int file_index;
int file_page;
char clean_screen;
int copy_disc_flag;
int COPY_DISC_STATUS;
int record_disc_first_mode;
SONGDATA COPYDATA[COPYDATA_ROWS];
int usb_copy_flag;
signed char g_Preview_Flag;
unsigned char copy_del_keyflag;
USB_SONG_LIST USB_LIST[USB_LIST_ROWS];
int usb_list_total_count;
int preview_npage;
int OSDSongCursorIndex;
// Disc playback state: the disc code and the player thread (see disc.h).
int CD_Flag;
// The disc source list (main thread; see add_song.h; the count and sizes in record_numbers.cpp).
uint16_t cdpos[COPYDATA_ROWS];
int ricount;
int64_t cdrom_song_start_addr, cdrom_song_end_addr;
VOB strvob[30];
int vob_no, vob_num;
uint32_t CellSector[32][2];
uint32_t CurrentCell, CurrentSector;
char g_DVD_Trick_Mode, g_DVD_RepeatMode, g_DVD_Show_Time;
uint32_t g_DVD_TotalSec, g_DVD_cur_cell, g_DVD_cell_end_time;
int g_DVD_cur_Timebase;
SPU_Data spu_data[100];
uint8_t spu_diaplay_index, spu_clear_index, spu_save_index;
uint8_t subtitle_no;
char subtitle_Language[32][20];
// Recording tools' text entry (main thread).
int roman_sec;
int USER_INPUT_STATUS;
int INPUTMODE_SELECT_STATUS;
int symbol_count = 16;  // no symbol on show yet
uint8_t eng_input_count;
// Song-deletion tool state (main thread only).
uint8_t new_delete_method;
uint8_t new_delete_process;
uint16_t delete_list_select;
uint8_t new_delete_flag;
uint8_t list_output_process;
uint16_t list_select_restore;
uint32_t delete_historylist_count;
std::atomic<bool> g_delete_marks_live{false};
// The pinyin look-up's hand-over and the symbols (see record/roman_word.h). Main thread only.
char eng_input[7];
ROMAN_WORD roman_word_temp[ROMAN_WORD_MAX];
int roman_word_total;
int roman_word_page;
int roman_word_nowpage;
int select_word;
const char RECORD_SYMBOL[18] = "_.,/?():!@#$%&*| ";
