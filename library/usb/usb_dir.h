// The file and disk layer under the USB browsers: which drives are USB disks, one-directory and
// whole-tree listings by media kind into one fixed listing, the disk presence test, display names,
// the five-byte settings file and the TV browser's picture paths. No thread and no state beyond
// usb_b_ntfs_disk; main thread only.
#pragma once

// Media kinds of a listing entry.
constexpr int USB_DIR_TYPE_NULL = 0;   // empty slot
constexpr int USB_DIR_TYPE_DOC = 1;    // a directory, or a disk in the disk list
constexpr int USB_DIR_TYPE_PIC = 2;
constexpr int USB_DIR_TYPE_AUDIO = 3;
constexpr int USB_DIR_TYPE_VIDEO = 4;

// Kind mask of the listing operations, or-ed together. Directories are listed in one-directory
// mode whatever the mask.
constexpr int USB_DIR_MASK_VIDEO = 1;
constexpr int USB_DIR_MASK_AUDIO = 2;
constexpr int USB_DIR_MASK_PIC = 4;

// Listing modes (STU_USB_DATA::mode, USB_SETTING::dir).
constexpr int USB_DIR_SEARCH_MODE_LOCAL = 0;  // one directory: names, sub-directories listed
constexpr int USB_DIR_SEARCH_MODE_ALL = 1;    // whole tree: paths below the disk root, no directories
// Play orders (USB_SETTING::playmode).
constexpr int USB_DIR_PLAYMODE_SEQ = 0;
constexpr int USB_DIR_PLAYMODE_RAMDOM = 1;
constexpr int USB_DIR_PLAYMODE_ONE = 2;

// Files of usb_dir_get_file_path.
constexpr int TV_USB_FILE_MODE_NULL = 0;
constexpr int TV_USB_FILE_MODE_MAIN = 1;     // "tv_ir_usbplay_306.pcx"
constexpr int TV_USB_FILE_MODE_HELP = 2;     // "tv_ir_usbplay_help.pcx"
constexpr int TV_USB_FILE_MODE_SETTING = 3;  // "usbplay_setting.txt"

constexpr int USB_DIR_ENTRIES = 1000;
constexpr int USB_DIR_PATH_BYTES = 1000;  // every listed or formed path, NUL included
constexpr int USB_DIR_LEVELS = 20;
constexpr int USB_DIR_NAME_BYTES = 50;  // a dir slot: 49 bytes and the NUL
// Directory levels the whole-tree search goes down at most below its start.
constexpr int USB_DIR_TREE_MAX_LEVELS = 32;

typedef struct _USB_DIR_LIST {
    int flag;                        // USB_DIR_TYPE_*
    char path[USB_DIR_PATH_BYTES];   // "net%d", a name, or a path below the disk root
} USB_DIR_LIST;
static_assert(sizeof(USB_DIR_LIST) == 1004);

// The listing a browser owns and these operations fill.
typedef struct _STU_USB_DATA {
    int current;   // chosen entry (browsers)
    int playmode;  // play order of the media pages (browsers)
    int mode;      // USB_DIR_SEARCH_MODE_*
    int level;     // names of dir that make up the shown directory; 1 the disk list
    int total;     // entries in list, 0..1000
    int seq[USB_DIR_ENTRIES];  // play order of the media pages
    USB_DIR_LIST list[USB_DIR_ENTRIES];
    // "/mnt", the disk "net%d", then the entered directories.
    char dir[USB_DIR_LEVELS][USB_DIR_NAME_BYTES];
} STU_USB_DATA;

// The browser settings, byte for byte the settings file.
typedef struct _USB_SETTING {
    char video;     // non-zero: videos listed (default 1)
    char audio;     // non-zero: music listed
    char dir;       // USB_DIR_SEARCH_MODE_*
    char playmode;  // USB_DIR_PLAYMODE_*
    char pic;       // non-zero: pictures listed
} USB_SETTING;
static_assert(sizeof(USB_SETTING) == 5);

// True when the disk listed last is NTFS or FUSE: its names are UTF-8 (main thread).
extern bool usb_b_ntfs_disk;

// The disk list: one "net%d" entry per mounted drive from 2 up that is not a song drive; sets
// level 1 and dir name 0 "/mnt". False when none (or fewer than two drives are mounted).
bool usb_dir_search_local_file(STU_USB_DATA* usb_data);
// Appends the entries of the one directory dirname for the kind mask mode, as names (listing
// mode 0, directories too) or as paths below the disk root (mode 1, files only).
void usb_dir_search_file_type(STU_USB_DATA* usb_data, const char* dirname, int mode);
// Appends the entries of every directory below dirname (not dirname's own), depth first. Links
// are not followed and the search goes at most USB_DIR_TREE_MAX_LEVELS deep.
void usb_dir_search_all_file(STU_USB_DATA* usb_data, const char* dirname, int mode);
// Moves the directories to the front of the listing, keeping the order within each group.
void usb_dir_directories_first(STU_USB_DATA* usb_data);
// Whether the disk of dir name 1 is still a mounted USB disk (false at the disk list).
bool usb_dir_disk_exist(STU_USB_DATA* usb_data);
// Whether the file system at path is NTFS or FUSE.
bool usb_dir_is_ntfs(const char* path);
// Copies path to out_path, converted from UTF-8 to GBK on an NTFS disk. Always 0.
int usb_get_play_path(char* path, char* out_path);
// filename in at most size characters (str holds size + 1): cut by bytes, then " ~" and its
// suffix of up to six characters.
void file_get_path_shot_name(char* str, char* filename, int size);
// Reads the settings file; true only when all five bytes came.
bool usb_dir_setting_get(USB_SETTING* setting);
// Writes the five bytes; false when the file cannot be created.
bool usb_dir_setting_set(USB_SETTING* setting);
// Sets the defaults (video 1, the rest 0) and writes them.
bool usb_dir_setting_get_default(USB_SETTING* setting);
// The path of file mode (TV_USB_FILE_MODE_*) in at most len bytes; false for any other mode.
bool usb_dir_get_file_path(int mode, char* path, int len);

// Whether drive n ("/mnt/net%d") holds the song store: a list file and the song directory.
bool usb_dir_is_song_drive(int n);
