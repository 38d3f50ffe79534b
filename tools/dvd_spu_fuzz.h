// DVD subtitle and seek pieces for the tests and the fuzz targets: sub-picture units encoded
// from small bitmaps, the packs that carry them, and title-set IFOs with the maps and stream
// lists the subtitles and the time seeks read.
//
// Packs: the input is a stream of 2048-byte packs, fed to the pack parser in chunks of at most
// 16 packs with streams 0x20 and 0x21 listed; every unit decoded must hold its bitmap inside
// the frame. IFO: the input is title set 1's IFO over two synthetic title VOBs; the stream list
// is read and a few seconds are sought; the lists and the position must stay in bounds.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/disc_fuzz.h"

// One sub-picture unit: a bitmap of pixel values 0-3 shown at (x, y) with its commands.
struct DvdSpuUnit {
    int x = 0, y = 0;                       // top-left corner of the display area
    std::vector<std::string> rows;          // one string a row, characters '0'-'3'
    int extra_lines = 0;                    // display area taller than the rows by this much
    int start_date = 0, stop_date = -1;     // in 1/87 s; -1 no stop command
    uint8_t colors[4] = {0, 1, 2, 3};       // palette index of pixel values 0-3
    uint8_t contrast[4] = {0, 15, 15, 15};  // contrast of pixel values 0-3
    int x_end = -1;                         // display area's last column; -1 from the rows
};
// The unit's bytes: pixel data of both fields, then the control table (area, colours,
// contrast, field offsets, start and stop).
std::string dvd_spu_unit(const DvdSpuUnit& u);
// Packs carrying unit on sub-stream id, at most payload bytes of it a pack; the first has the PTS
// (90 kHz). Each pack is 2048 bytes.
std::string dvd_spu_packs(const std::string& unit, uint8_t id, uint32_t pts, size_t payload = 2000);

// A sub-picture stream of a title set: its number and language code ("" none).
struct DvdSpuStream {
    uint8_t number;
    std::string lang;
};
// Maps and lists added to a title-set IFO.
struct DvdIfoMaps {
    std::vector<DvdSpuStream> streams;  // attributes and every chain's control words
    uint8_t video[2] = {0x10, 0x00};    // 625/50, 720 x 576, 4:3
    std::array<uint32_t, 16> palette{}; // per entry 0, Y, Cr, Cb
    bool time_map = true;               // false: TMAPTI 0
    uint8_t time_unit = 1;
    std::vector<std::vector<uint32_t>> time_maps;  // per chain its entries
    std::vector<uint16_t> entry_counts;             // per chain N, when not the entries' count
    std::vector<uint32_t> vobus;                    // the VOBU address map
};
std::string dvd_ifo_with_maps(const std::vector<DvdChainSpec>& chains, const DvdIfoMaps& maps);

int dvd_spu_fuzz_prepare();
// Units decoded.
int dvd_spu_fuzz_one(const uint8_t* data, size_t size);
// Two units of two streams, the second over three packs.
std::string dvd_spu_fuzz_seed();

int dvd_seek_fuzz_prepare();
// Streams listed.
int dvd_seek_fuzz_one(const uint8_t* data, size_t size);
std::string dvd_seek_fuzz_seed();
