// Fuzz runs of the disc readers, shared by the fuzz targets and the tests that replay their
// corpora. The machine root must be set (plat_set_root) and the prepare step run once first; the
// platform clock is switched to manual time (the readers wait seconds for the drive).
//
// IFO: the input is a title-set IFO, analysed as title set 0 over two synthetic title VOBs in
// "/mnt/cdrom/video_ts" (a navigation pack every 50 sectors); the cells must lie in the map
// with their sizes and counts in bounds.
// TOC: the input is a table of contents the drive stand-in serves: up to 40 entries of four
// bytes (track number, control: bit 2 a data track, start sector as a 16-bit big-endian
// number), written as a CUE sheet over a BIN of 20 000 sectors; the track table is read as for
// an audio CD and one block of the first entry is read; the table must hold only tracks of the
// disc, in bounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Small DVD pieces for the fuzz seeds and the tests: VOBUs of 50 sectors, half a second apart.
constexpr uint32_t DVD_TEST_VOBU = 50;
struct DvdCellSpec {
    uint32_t first, sectors;
    int seconds = -1;                 // the cell's time; -1: from its VOBUs
    uint8_t vob_id = 1, cell_id = 0;  // cell_id 0: its number in the chain
};
struct DvdChainSpec {
    std::vector<DvdCellSpec> cells;
    int seconds = -1;  // the chain's time; -1: the cells' sum
};
// A title-set IFO as players read it: VTSI_MAT, the PGCIT in the next sector with its search
// pointers, each chain with its time, C_PBIT offset, cell playback and position entries.
std::string dvd_ifo_bytes(const std::vector<DvdChainSpec>& chains);
// Title VOB sector s (counted through the title set): a navigation pack at each VOBU start with
// its start time, else a pattern of its address.
std::string dvd_vob_sector(uint32_t s);

int dvd_ifo_fuzz_prepare();
// Cells taken.
int dvd_ifo_fuzz_one(const uint8_t* data, size_t size);
// Two chains of two cells each, one short, one seen before: the seed (two cells taken).
std::string dvd_ifo_fuzz_seed();

int disc_toc_fuzz_prepare();
// Entries of the track table.
int disc_toc_fuzz_one(const uint8_t* data, size_t size);
// Tracks 1 (data) to 4: the seed.
std::string disc_toc_fuzz_seed();
