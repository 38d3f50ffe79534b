// The file list of the TV USB media mode: the recursive search of a USB disk or data disc for
// files of the chosen kind, its order, and its pages on the TV, ten names a page. Main thread;
// the next-song thread and the end-of-stream callback read the list while it holds still.
#pragma once
#include <cstddef>

#include "tv_ui/text_convert.h"

constexpr int USB_FILE_PAGE_ROWS = 10;
// Directory levels the search goes down at most below the disk's root.
constexpr int USB_SEARCH_MAX_LEVELS = 32;

extern int g_USB_file_count;  // entries of g_USB_file_list in use (0-1000)
extern int g_USB_file_page;   // pages of the list, the last one possibly short
// Subdirectories the search has gone through (the caller sets it to 0 before a scan).
extern int dir_depth;
// 1 when the scanned disk is a FUSE (NTFS) mount: its names are UTF-8, shown converted to GBK.
extern int zav_usb_b_ntfs_disk;

// Appends the files of the current mode's kinds below dirname to the list, in directory order,
// until it holds 1000. Links are not followed; a path that does not fit an entry is left out.
// The caller zero-fills the list and sets g_USB_file_count and dir_depth to 0 first.
void SearchDirectory(const char* dirname);
// qsort order of two 256-byte list entries: bytes compared unsigned; -1, 0 or 1.
int cmp_file(const void* a, const void* b);
// Copies path to out_path (ZAV_CONVERT_BUFFER bytes), converted to GBK on an NTFS disk. 0.
int zav_get_usb_play_path(char* path, char* out_path);
// 0 draws page file_page; 1 the next page (first row), 2 the previous one (last row), both
// wrapping and doing nothing while there is one page.
void Show_FileList(int mode);
// Moves the selection one row down (1) or up (any other value) and repaints the two rows.
void Show_FileSelected(int mode);

// The kind of a list path: 1 video, 2 picture, 3 music, 0 none of the mode's kinds. Mode 4
// tries video, then pictures, then music.
int usb_file_kind(const char* path, int mode);
// Sets g_USB_file_page from g_USB_file_count.
void usb_file_count_pages(void);
// The name of a list entry as the TV shows it: converted, after its last "/", cut at the front
// (a double-byte character whole) to at most max_bytes. Points into converted.
const char* usb_shown_name(const char* entry, char (&converted)[ZAV_CONVERT_BUFFER], size_t max_bytes);
