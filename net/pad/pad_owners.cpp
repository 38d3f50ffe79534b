// Who stored each file of the pads' folder, so that one address cannot overwrite another's file
// and each address's share can be counted. The owners live in PAD_OWNERS_FILE (a hidden name of
// the folder, which no pad may read or write, and no pad's file), one "ADDRESS NAME" line a file,
// replaced whole at each change; a line whose file is gone is dropped at the next write.
#include <arpa/inet.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "net/pad/pad_slots.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

namespace pad {
namespace {
struct Entry {
    bool owned = false;  // an owner is known
    uint32_t owner = 0;
    bool present = false;  // the file was there at the last count
    long long size = 0, stored_s = 0;
};
// By name; the serving thread only.
std::map<std::string, Entry> g_files;

// A name a pad may store in the folder: one level, not hidden, no control byte.
bool storable_name(const std::string& name) {
    if (name.empty() || name.size() >= (size_t)PAD_NAME_SIZE || name[0] == '.' || name.find('/') != std::string::npos)
        return false;
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

void save() {
    std::string text;
    for (const auto& [name, e] : g_files) {
        if (!e.owned || !e.present) continue;
        char address[INET_ADDRSTRLEN];
        const in_addr a{e.owner};
        inet_ntop(AF_INET, &a, address, sizeof address);
        text += std::string(address) + " " + name + "\n";
    }
    if (safe_replace_file(PAD_OWNERS_FILE, text.data(), text.size()) != SAFE_FILE_OK)
        DPRINTF(1, "the pads' file owners could not be written to %s", PAD_OWNERS_FILE);
}
}  // namespace

void owners_load() {
    g_files.clear();
    if (FILE* f = plat_fopen(PAD_OWNERS_FILE, "r")) {
        char line[PAD_NAME_SIZE + 32];
        while (fgets(line, sizeof line, f) != nullptr) {
            const size_t end = strcspn(line, "\r\n");
            if (line[end] == '\0' && !feof(f)) {  // longer than any line written: passed over whole
                for (int c; (c = fgetc(f)) != EOF && c != '\n';) {
                }
                continue;
            }
            line[end] = '\0';
            char* space = strchr(line, ' ');
            in_addr a;
            if (space == nullptr) continue;
            *space = '\0';
            if (inet_pton(AF_INET, line, &a) != 1 || !storable_name(space + 1)) continue;
            Entry& e = g_files[space + 1];
            e.owned = true;
            e.owner = a.s_addr;
        }
        fclose(f);
    }
    owners_count();
}

void owners_count() {
    for (auto& [name, e] : g_files) e.present = false;
    const int dir = plat_open(PAD_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0);
    if (dir < 0) return;
    DIR* d = fdopendir(dir);
    if (d == nullptr) {
        close(dir);
        return;
    }
    while (const dirent* de = readdir(d)) {
        struct stat st;
        if (de->d_name[0] == '.' || fstatat(dir, de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;  // a write's temporary, or no pad's file
        Entry& e = g_files[de->d_name];
        e.present = true;
        e.size = st.st_size;
        e.stored_s = st.st_mtime;
    }
    closedir(d);
    for (auto it = g_files.begin(); it != g_files.end();) it = it->second.present ? std::next(it) : g_files.erase(it);
}

bool owner_of(const char* name, uint32_t* address) {
    const auto it = g_files.find(name);
    if (it == g_files.end() || !it->second.owned || !it->second.present) return false;
    *address = it->second.owner;
    return true;
}

void owner_set(const char* name, uint32_t address) {
    Entry& e = g_files[name];
    if (e.owned && e.present && e.owner == address) return;
    e.owned = true;
    e.owner = address;
    e.present = true;
    save();
}

PadFolderUse owned_by(uint32_t address) {
    PadFolderUse use;
    for (const auto& [name, e] : g_files)
        if (e.present && e.owned && e.owner == address) {
            use.files++;
            use.bytes += e.size;
        }
    return use;
}

PadFolderUse folder_total() {
    PadFolderUse use;
    for (const auto& [name, e] : g_files)
        if (e.present) {
            use.files++;
            use.bytes += e.size;
        }
    return use;
}

int owner_addresses(uint32_t* out, int max) {
    int n = 0;
    for (const auto& [name, e] : g_files) {
        if (!e.present || !e.owned) continue;
        bool seen = false;
        for (int i = 0; i < n && !seen; i++) seen = out[i] == e.owner;
        if (!seen && n < max) out[n++] = e.owner;
    }
    return n;
}

bool owner_idle(uint32_t address) {
    timeval now{};
    plat_gettimeofday(&now);
    long long newest = 0;
    for (const auto& [name, e] : g_files)
        if (e.present && e.owned && e.owner == address && e.stored_s > newest) newest = e.stored_s;
    return newest != 0 && (long long)now.tv_sec - newest >= PAD_OWNER_IDLE_S;
}

void owner_empty(uint32_t address) {
    const int dir = plat_open(PAD_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0);
    if (dir < 0) return;
    int files = 0;
    long long bytes = 0;
    for (auto& [name, e] : g_files) {
        if (!e.present || !e.owned || e.owner != address) continue;
        if (plat_unlinkat(dir, name.c_str(), 0) == 0) {
            files++;
            bytes += e.size;
        }
        e.present = false;
    }
    close(dir);
    const in_addr a{address};
    char shown_address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &a, shown_address, sizeof shown_address);
    DPRINTF(2, "pads' folder: the files of %s, which stored nothing for %lld days, removed for another address (%d files, "
               "%lld bytes)",
            shown_address, PAD_OWNER_IDLE_S / 86400, files, bytes);
    save();
    owners_count();
}
}  // namespace pad
