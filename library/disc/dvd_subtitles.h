// DVD subtitles: the pack parser gathers the sub-picture units of the listed streams out of the
// VOB data the player feeds, the decoder turns each unit into a bitmap of pixel values in the
// ring spu_data, and the show and clear routines draw it on the TV and wipe it again. The stream
// list, labels, palette and picture height come from the title set's IFO (Get_SPUInfo).
// Everything here runs on the player's thread (feeder, play-time refresh, disc-mode keys): no lock.
#pragma once
#include <cstdint>

#include "library/disc.h"

constexpr int SPU_RING = 100;
constexpr unsigned SPU_BUFFER_SIZE = 53220;  // the largest sub-picture unit a DVD may carry
constexpr int SPU_STREAMS = 32;
constexpr int SPU_FRAME_W = 720, SPU_FRAME_H = 576;  // the decoder's work frame
constexpr int DVD_PACK = 2048;

// Stream selection (Get_SPUInfo): usable streams, their sub-stream ids in stream order, the
// palette's red, green, blue and the height of the title set's picture.
extern uint8_t subtitle_count;
extern uint8_t subtitle_ID[SPU_STREAMS];
extern uint8_t Subpicture_Palette[16][3];
extern uint16_t TV_picture_line;

// Gathering state of the pack parser, kept between its calls.
extern uint8_t PTS_DTS_flags, pack_stuffing_length, PES_header_data_length, Stream_ID, old_Stream_ID;
extern uint32_t PES_packet_length, SPU_SZ, SP_DSCQT_SA, spu_read_size, PTS;
extern uint8_t spu_buffer[SPU_BUFFER_SIZE];

// A language's names by its two-letter code; only the first two GBK characters of ChineseName
// are shown.
struct LanguageSymbol {
    char type[3];
    const char* ChineseName;
    const char* EnglishName;
};
constexpr int LANGUAGE_ROWS = 186;
extern const LanguageSymbol LANGUAGE_SYMBOLS[LANGUAGE_ROWS];
// The row of a code, or null.
const LanguageSymbol* dvd_language(char a, char b);

// Decodes the unit in spu_buffer (control table at addr, size bytes in all) into slot
// spu_save_index.
void prase_SPU_data(unsigned int addr, unsigned int size);
// BT.601 conversion of one palette entry into red, green, blue.
void dvd_palette_rgb(int Y, int Cr, int Cb, uint8_t rgb[3]);
// Frees every bitmap of the ring and puts the three indices at 0 (mode entry and leaving).
void dvd_subtitle_ring_reset(void);
// Wipes the TV lines of the subtitle on show (slot spu_clear_index), whatever its stream.
void dvd_subtitle_erase_shown(void);
// Empties the slots from the clear index up to the display index and moves the clear index
// there (a stream switch: what was waiting belongs to the old stream).
void dvd_subtitle_ring_drop_shown(void);
