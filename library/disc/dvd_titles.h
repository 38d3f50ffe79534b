// A DVD's title sets: the IFO and VOB files of "video_ts", the cells of every program chain
// (the cell time map `tmaps`), the presentation time of a VOBU, and the copy of one cell into a
// song file. The analysis and the copy run on the main thread; the disc playback mode reads the
// tables on the player thread while a disc plays (they are rebuilt only by a directory read,
// which that mode makes before it plays). No lock.
#pragma once
#include <cstdint>
#include <cstdio>

#include "library/disc.h"

constexpr int DVD_FILE_ROWS = 30;   // rows of strifo, strvob and fvob
constexpr int TMAP_ROWS = 300;
constexpr int TMAP_MAX = 299;       // the analysis stops at this many cells
constexpr int DVD_NAME_MAX = 19;    // longest file name kept (fname keeps its NUL)

// One title-set information file; ifoflag is its row (the title set's index from 0).
struct IFO {
    char fname[20];
    char path[100];
    int ifoflag;
    int vobcount;  // title VOBs listed after it
};

// One accepted cell. Sectors count from the first sector of the title set's title VOBs.
struct TMAP {
    uint32_t s_add;          // first sector (start of the first VOBU)
    uint32_t e_add;          // last sector (end of the last VOBU)
    uint32_t cycle;          // e_add - s_add + 1
    uint32_t pgc_no;         // the program chain's index in its title set
    uint32_t pgc_total_sec;  // the program chain's length
    uint32_t pgc_start_sec;  // the program chain's start within the title set
    int ifoflag;             // the title set's index
    int timebase;            // add to a presentation second of the cell to get the chain's second
    int cell_sec;            // the cell's length
};

extern IFO strifo[DVD_FILE_ROWS];
extern int ifo_num;
extern TMAP tmaps[TMAP_ROWS];
extern int tmaps_index;
// The title VOBs opened for a recording, parallel to strvob; the copy engine closes them.
extern FILE* fvob[DVD_FILE_ROWS];
extern int file_num;  // names read from "video_ts"

// Presentation second of the VOBU at sector VOBU_addr of title set iflag; 0 on any failure.
int Get_VOBU_PTM(int iflag, unsigned long VOBU_addr);
// The whole analysis: listing, every title set, then the source list (one item a cell).
void MTRecordDVD_Save_Ifo_Info(void);
// Lists "video_ts" into strifo and strvob.
void MTRecordDVD_Find_Dirfile(void);
// Reads one title-set IFO and appends its accepted cells to tmaps.
void MTRecordDVD_Analysis_Ifo(char* path, int iflag);
// Opens every title VOB into fvob and measures it; on a failure none stays open.
void MTRecordDVD_Start_Read(void);
// Row of strvob holding sector b of title set iflag; vob_num when none does.
int MTRecordDVD_Fvob_Find(unsigned long b, int iflag);
// Copies cell tmaps[num] into the song file of COPYDATA[num2]: 1 when it was copied whole and
// entered, or cancelled; 0 when it failed (disc_copy_failure says where) or was cut short (the
// title set's files ended before the cell, as they do when the disc is taken out): nothing of
// it is kept. A sector read short is read again, up to 20 read errors a copy.
[[nodiscard]] int MTRecordDVD_Pick_Out(int num, int num2);

// Locates sector addr of title set iflag: the row of strvob and the byte offset in that file,
// or -1 when no file of the title set holds it.
int dvd_locate_sector(int iflag, uint32_t addr, uint64_t* offset);
// A navigation pack at the start of 64 bytes read at a VOBU: pack, system header and PCI start
// codes, PCI sub-stream 0 (VOBU_S_PTM then at bytes 57-60).
bool dvd_nav_pack(const unsigned char* b);
// "/mnt/cdrom/video_ts/" and the name of row n of strvob.
void dvd_vob_path(int n, char* path, size_t size);
