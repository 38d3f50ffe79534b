// Who stored each file of the pads' folder, so that one address cannot overwrite another's file
// and each address's share can be counted, and when each address last stored, by the folder's
// own clock of use. The owners live in PAD_OWNERS_FILE (a hidden name of the folder, which no pad
// may read or write, and no pad's file), one "ADDRESS NAME" line a file, then "=clock MS" and one
// "=used ADDRESS MS" line an owner (lines that a reader of the owners alone passes over),
// replaced whole at each change; a line whose file is gone is dropped at the next write.
#include <arpa/inet.h>
#include <cerrno>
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
// The folder's clock of use: the milliseconds the service ran, over every start. It moves only
// with the platform's steady clock, so no step of the time of day ages an owner. g_clock_base_ms
// is its reading at g_clock_from_ms. The serving thread only (and the starter before it runs).
long long g_clock_base_ms = 0;
uint64_t g_clock_from_ms = 0;
// Each owner's last store by that clock; the serving thread only.
std::map<uint32_t, long long> g_used;

long long use_clock_ms() { return g_clock_base_ms + (long long)(plat_clock_ms() - g_clock_from_ms); }

std::string dotted(uint32_t address) {
    char text[INET_ADDRSTRLEN];
    const in_addr a{address};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// "=clock MS" or "=used ADDRESS MS" (the text after '='); false when it is neither.
bool read_use(char* line) {
    long long s = 0;
    char address[INET_ADDRSTRLEN + 1];
    in_addr a;
    if (sscanf(line, "clock %lld", &s) == 1 && s >= 0) {
        g_clock_base_ms = s;
        return true;
    }
    if (sscanf(line, "used %16s %lld", address, &s) == 2 && s >= 0 && inet_pton(AF_INET, address, &a) == 1) {
        g_used[a.s_addr] = s;
        return true;
    }
    return false;
}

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
    std::map<uint32_t, long long> used;
    for (const auto& [name, e] : g_files) {
        if (!e.owned || !e.present) continue;
        text += dotted(e.owner) + " " + name + "\n";
        used[e.owner] = g_used.count(e.owner) != 0 ? g_used[e.owner] : use_clock_ms();
    }
    g_used = used;
    text += "=clock " + std::to_string(use_clock_ms()) + "\n";
    for (const auto& [address, s] : g_used) text += "=used " + dotted(address) + " " + std::to_string(s) + "\n";
    if (safe_replace_file(PAD_OWNERS_FILE, text.data(), text.size()) != SAFE_FILE_OK)
        DPRINTF(1, "the pads' file owners could not be written to %s", PAD_OWNERS_FILE);
}
}  // namespace

void owners_load() {
    g_files.clear();
    g_used.clear();
    g_clock_base_ms = 0;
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
            if (line[0] == '=' && read_use(line + 1)) continue;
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
    g_clock_from_ms = plat_clock_ms();
    owners_count();
    // An owner of no record (a folder of an older program) counts as having stored just now:
    // nothing of it is idle before it had the whole idle time to store again.
    for (const auto& [name, e] : g_files)
        if (e.owned && e.present && g_used.count(e.owner) == 0) g_used[e.owner] = g_clock_base_ms;
}

void owners_save() {
    if (!g_used.empty()) save();  // with no owner, no one's idleness needs the clock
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
    g_used[address] = use_clock_ms();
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

PadFolderUse unowned_total() {
    PadFolderUse use;
    for (const auto& [name, e] : g_files)
        if (e.present && !e.owned) {
            use.files++;
            use.bytes += e.size;
        }
    return use;
}

bool unowned_free_oldest(const char* besides) {
    const std::string* oldest = nullptr;
    for (const auto& [name, e] : g_files)
        if (e.present && !e.owned && name != besides && (oldest == nullptr || e.stored_s < g_files[*oldest].stored_s))
            oldest = &name;
    if (oldest == nullptr) return false;
    const int dir = plat_open(PAD_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0);
    if (dir < 0) return false;
    Entry& e = g_files[*oldest];
    const bool gone = plat_unlinkat(dir, oldest->c_str(), 0) == 0 || errno == ENOENT;
    close(dir);
    if (!gone) return false;
    DPRINTF(2, "pads' folder: %s/%s, a file of no known owner, removed for room (%lld bytes)", PAD_FOLDER,
            oldest->c_str(), e.size);
    e.present = false;
    return true;
}

long long owner_used_ms(uint32_t address) {
    const auto it = g_used.find(address);
    return it != g_used.end() ? it->second : use_clock_ms();
}

bool owner_idle(uint32_t address) { return use_clock_ms() - owner_used_ms(address) >= PAD_OWNER_IDLE_S * 1000; }

void owner_empty(uint32_t address, const char* why) {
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
    DPRINTF(2, "pads' folder: the files of %s removed %s (%d files, %lld bytes)", dotted(address).c_str(), why, files,
            bytes);
    g_used.erase(address);
    save();
    owners_count();
}
}  // namespace pad
