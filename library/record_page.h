// What the pages of the recording and deletion tools share on the TV OSD: the full-page
// pictures (".pd" files, raw 640x480 ARGB, drawn scaled over the whole OSD), the one save
// buffer of a page region (Preview_original_OSD, 148 050 pixels) with its read-back layouts,
// and the text cursor of the detail input page. Main thread.
#pragma once
#include <cstddef>

// The page pictures, by the names the tools pass; the language chooses the file drawn.
constexpr const char* RECORD_PAGE_DIR = "/mnt/net1/vod_tolm/record/";
constexpr int RECORD_PAGE_COUNT = 7;
extern const char* const record_page_names[RECORD_PAGE_COUNT];  // "review", "record_select", ...
constexpr int RECORD_PICTURE_W = 640, RECORD_PICTURE_H = 480;
constexpr size_t RECORD_PICTURE_BYTES = (size_t)RECORD_PICTURE_W * RECORD_PICTURE_H * 4;
// Pixels the save buffer holds.
constexpr long RECORD_SAVE_PIXELS = 148050;

// Draws a page picture over the whole OSD and publishes it: 1, or -1 when the file cannot be
// opened or holds fewer than 1 228 800 bytes (the OSD then keeps what it shows). A page name of
// the tools becomes its "_e" file for UI language '2' and its "_cht" file for '1'.
int MTShowPictureInTv(const char* pcx_path);
// The file MTShowPictureInTv opens for pcx_path under the current UI language (out: 64 bytes).
void record_page_file(const char* pcx_path, char* out, size_t out_size);

// Copies a rectangle of the OSD into the save buffer, rows of width pixels. A rectangle
// outside the OSD, or of more pixels than the buffer holds, is refused with "FILL ERROR!!!".
void Record_Review_Org_Save_OSD(short x, short y, short width, short height);
// Copies a rectangle back onto the OSD and publishes it. The buffer is read as the USB source
// list's region (60,81) rows of 315 while usb_copy_flag is set, else as exactly this rectangle
// while new_delete_flag is 1, else as the disc source list's region (70,81) rows of 315. A
// rectangle outside the OSD or reaching outside the buffer is refused with "FILL ERROR!!!".
void Record_Review_Org_Restore_OSD(short x, short y, short width, short height);
// The same for the detail input page: its region (115,110), rows of 470 (the DVD variant: its own
// buffer of (70,110), rows of 570).
void Record_Detail_Restore_OSD(short x, short y, short width, short height);
// Saves the detail input page's picture area for Record_Detail_Restore_OSD.
void record_detail_save(void);
