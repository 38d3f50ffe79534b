// The USB directory chooser of the batch add and delete: the mounted drives that are not song
// drives, their directories walked with the remote, [Start] on the one holding the list file.
// Main thread only (a modal loop that polls the serial input itself).
#pragma once

typedef struct _USB_Song_Dir_List {
    char file_name[18];   // shown name
    char file_path[256];  // full path, names as the file system holds them
} USB_SONG_DIR_LIST;
constexpr int USB_DIR_ROWS = 256;
constexpr int USB_DIR_PAGE_ROWS = 6;

extern USB_SONG_DIR_LIST USB_LIST_DIR[USB_DIR_ROWS];
extern int usb_dirlist_total_count;  // entries
extern int usb_dirlist_curIndex;     // cursor
extern int usb_AddDel_flag;          // 0 add, 1 delete, -1 idle
extern int add_song_usb_ntfs_flag;   // 1 while the listed drive root is a FUSE (NTFS) mount
// The drive a recording is writing to (0 none); the chooser never offers it.
extern int now_get_up_hdd_no;

// Fills the table for dir_path: "/mnt" lists the drives, a longer path its sub-directories.
void USBSong_Get_DirList(char* dir_path);
// Draws the chooser: mode 0 the whole page, 1 the list only.
void USBSong_DirShow_Menu(int mode);
// The key loop; it returns once the chooser has left (the add and delete page drawn).
void USBSong_Key_response(void);
// The directory of the cursor's entry ("" when the table is empty).
const char* usb_chooser_dir(void);
// The directory whose list [Start] runs: the cursor's, or the one the page shows when only that
// one holds a list; the cursor's while no [Start] has chosen.
const char* usb_chooser_list_dir(void);
