// Song-disk version, skin directories, MP3 background videos, pinyin dictionary and the
// personal welcome message.
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settings/side_settings.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd/marquee.h"
#include "core/setup.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/text_convert.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";

// "img" and a decimal number with nothing after it.
bool is_skin_name(const char* name) {
    // The length test turns away a bare "img", which the digit loop alone would accept. "img12"
    // passes and "img1a" does not.
    if (strlen(name) < 4 || strncmp(name, "img", 3) != 0) return false;
    for (const char* p = name + 3; *p; p++) {
        if (*p < '0' || *p > '9') return false;
    }
    return true;
}

bool is_directory(const char* dir, const char* name) {
    char path[512];
    struct stat st;
    snprintf(path, sizeof path, "%s/%s", dir, name);
    return plat_stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

void default_mp3bg_path() { snprintf(g_mp3bg_path, sizeof g_mp3bg_path, "%s/mp3bg", DATA_DIR); }
}  // namespace

char HDD_VER[16];
unsigned char VGA_BG[VGA_BG_MAX];
unsigned char g_VGA_BG_Count;
char g_mp3bg_path[256];
char g_mp3_save_name[MP3BG_MAX][4];
short g_mp3bg_count;
unsigned char roman_flag;
char Message[MESSAGE_LINES][MESSAGE_LINE_BYTES + 1] = {"欢迎使用"};

// On failure the version is left as an empty string and the result is -1.
int Read_HDD_Ver(void) {
    HDD_VER[0] = '\0';
    FILE* fp = plat_fopen("/mnt/vod_tolm/Version.txt", "rb");
    if (fp == nullptr) {
        DPRINTF(2, "Can't find HDD VERSION");
        return -1;
    }
    // At most 15 bytes are read, which leaves the last of the 16 for the terminator.
    size_t n = fread(HDD_VER, 1, 15, fp);
    HDD_VER[n] = '\0';
    fclose(fp);
    sync();
    DPRINTF(3, "HDD VERSION is %s", HDD_VER);
    return 1;
}

// Counts the skin directories, brings the chosen skin into range and then loads the video
// backgrounds. When the directory cannot be opened, the backgrounds are not read either.
// Open_Setup may replace the chosen skin from its file, so the range check here holds only if it
// runs afterwards.
void Read_DIR(const char* search_path) {
    g_VGA_BG_Count = 0;
    DIR* d = plat_opendir(search_path);
    if (d == nullptr) {
        printf("Can't read %s directory information\n", search_path);
        // No skin directory at all is no skin: the 3-D skin's loaders would end the program.
        g_SetupData.VGA_BG = 0;
        return;
    }
    while (g_VGA_BG_Count < VGA_BG_MAX) {
        struct dirent* e = readdir(d);
        if (e == nullptr) break;
        if (!is_skin_name(e->d_name) || !is_directory(search_path, e->d_name)) continue;
        g_VGA_BG_Count++;
        DPRINTF(3, "%s/%s is skin directory, g_VGA_BG_Count = %d", search_path, e->d_name, g_VGA_BG_Count);
    }
    // The skins are img1, img2, ... in this order; the numbers of the names are not kept.
    for (int i = 0; i < g_VGA_BG_Count; i++) VGA_BG[i] = (unsigned char)(i + 1);
    // The setting counts from 0: with three skins 0 to 2 are valid, and 3 falls back to 0.
    if (g_SetupData.VGA_BG >= g_VGA_BG_Count) g_SetupData.VGA_BG = 0;
    closedir(d);
    Read_MP3Background();
}

// The first file names the video directory, the second lists the videos in it. Without the second,
// the path returns to the default even if the first was read, and the count stays 0.
void Read_MP3Background(void) {
    char path[300];
    snprintf(path, sizeof path, "%s/vexo/data/mp3bgdir.txt", DATA_DIR);
    FILE* fp = plat_fopen(path, "rb");
    size_t size = 0;
    if (fp != nullptr) {
        // One byte is held back for the terminator.
        size = fread(g_mp3bg_path, 1, sizeof g_mp3bg_path - 1, fp);
        g_mp3bg_path[size] = '\0';
        fclose(fp);
    } else {
        default_mp3bg_path();
    }
    DPRINTF(3, "g_mp3bg_path = %s, size = %d", g_mp3bg_path, (int)size);

    g_mp3bg_count = 0;
    snprintf(path, sizeof path, "%s/vexo/data/mp3bgfile.txt", DATA_DIR);
    fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        default_mp3bg_path();
        return;
    }
    char record[9];
    int records = 0;
    // Skipped records count towards the limit too. g_mp3bg_count can never pass records, so the
    // name table is not overrun.
    while (records < MP3BG_MAX && fread(record, 1, sizeof record, fp) == sizeof record) {
        records++;
        // The name must stay a file of the background directory.
        if (memchr(record, '/', 3) != nullptr || memchr(record, '\0', 3) != nullptr) continue;
        char video[300];
        // The name is the first three bytes of a nine-byte record without a terminator, hence the
        // precision: "001" gives 001.m2v.
        snprintf(video, sizeof video, "%s/%.3s.m2v", g_mp3bg_path, record);
        if (!plat_exists(video)) continue;
        memcpy(g_mp3_save_name[g_mp3bg_count], record, 3);
        g_mp3_save_name[g_mp3bg_count][3] = '\0';
        g_mp3bg_count++;
    }
    fclose(fp);
    DPRINTF(3, "g_mp3bg_count = %d, size = %d", g_mp3bg_count, records * 9);
}

// The dictionary stays open in g_ROMAN_FILE after the return, and a repeated call closes the
// earlier handle first. roman_flag becomes 1 even when the open fails, so only the pointer tells
// whether there is a file.
void Roman_ReadDic(void) {
    if (g_ROMAN_FILE != nullptr) {
        fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
    }
    char path[300];
    snprintf(path, sizeof path, "%s/%s/dic.txt", DATA_DIR, "font");
    g_ROMAN_FILE = plat_fopen(path, "rb");
    if (g_ROMAN_FILE == nullptr) DPRINTF(2, "open %s failed", path);
    roman_flag = 1;
}

// The machine's own file is tried before the shared message.txt. When neither opens, Message keeps
// its present text and the result is -1, but UpdateMessageContent still runs.
int Read_Message(void) {
    char path[300];
    snprintf(path, sizeof path, "%s/personalized%s.txt", DATA_DIR, SN);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        printf("No %s found\n", path);
        snprintf(path, sizeof path, "%s/%s", DATA_DIR, "message.txt");
        fp = plat_fopen(path, "rb");
    }
    if (fp == nullptr) {
        printf("No %s found\n", path);
        UpdateMessageContent();
        return -1;
    }
    int line = 0, pos = 0, c;
    while (line < MESSAGE_LINES && (c = fgetc(fp)) != EOF) {
        if (c == '\n') {
            // pos never exceeds MESSAGE_LINE_BYTES and each row has one byte more, so the
            // terminator always fits.
            Message[line][pos] = '\0';
            line++;
            pos = 0;
        } else if (c != '\r' && pos < MESSAGE_LINE_BYTES) {
            // Bytes beyond the row's length are dropped until the next newline, so a long line
            // does not spill into the following row.
            Message[line][pos++] = (char)c;
            if (pos == MESSAGE_LINE_BYTES) Message[line][pos] = '\0';
        }
    }
    // Ends a last line that has no newline. For a file holding "A", newline, "B", this closes row
    // 1 and the loop below empties the rest; an empty file gives empty rows throughout.
    if (line < MESSAGE_LINES) Message[line++][pos] = '\0';
    // Lines the file no longer has are empty, not left from an earlier message.
    while (line < MESSAGE_LINES) Message[line++][0] = '\0';
    fclose(fp);
    sync();
    UpdateMessageContent();
    return 1;
}
