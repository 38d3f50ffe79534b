// The pads' uploads: a write or append stored a piece at a time in a temporary that takes the
// file's name only when the upload ended in order, within the file's bound, its address's share
// of the folder and the folder's pool, counting what the uploads in progress claim.
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "net/pad/pad_slots.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

namespace pad {
namespace {
// The pads' folder itself, not a link in its place (no mode: nothing is created).
int open_folder() { return plat_open(PAD_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0); }

// What the uploads in progress of address claim (each its bytes: announced or received, the
// larger), the upload of besides left out. Only the address's own share counts them: an upload in
// progress holds no place and no room of the folder, so others' slow or large uploads keep no one
// from storing.
struct Claims {
    long long bytes = 0;
    int new_names = 0;  // names new to their address
};
Claims claims(uint32_t address, const Slot* besides) {
    Claims c;
    for (int i = 1; i < g_table.n; i++) {
        const Slot& o = g_table.s[i];
        if (&o == besides || o.state != State::receiving || o.address != address) continue;
        c.bytes += o.up.claim();
        c.new_names += o.up.new_name;
    }
    return c;
}

// True when an upload of address shaped as up (the file's bytes before it, what of them its
// address owns, whether its name is new to the address) that keeps kept bytes and claims claim
// more fits: the file's bound, the address's share beside its other uploads in progress
// (besides: the upload itself, once it runs) and, but for the operator's tablet, which frees
// what it needs as it ends (settle), the folder's pool as its owners' stored files hold it:
// files of no owner are the folder's to free.
bool fits(uint32_t address, const Upload& up, long long claim, const Slot* besides) {
    if (up.kept + claim > PAD_FILE_MAX) return false;
    const Claims mine = claims(address, besides);
    const PadFolderUse own = owned_by(address);
    if (own.files + mine.new_names + (up.new_name ? 1 : 0) > PAD_SHARE_FILES ||
        own.bytes - up.owned + mine.bytes + up.kept + claim > PAD_SHARE_BYTES)
        return false;
    if (up.trusted) return true;
    const PadFolderUse total = folder_total(), unowned = unowned_total();
    return total.files - unowned.files + (up.new_name ? 1 : 0) <= PAD_FOLDER_FILES &&
           total.bytes - unowned.bytes - up.owned + up.kept + claim <= PAD_FOLDER_MAX;
}

bool uploading(uint32_t address, const Slot* besides) {
    for (int i = 1; i < g_table.n; i++)
        if (g_table.s[i].state == State::receiving && &g_table.s[i] != besides && g_table.s[i].address == address) return true;
    return false;
}

// An address with no place in the folder (it owns no file) that is no operator's tablet.
bool newcomer(uint32_t address, bool trusted) { return !trusted && owned_by(address).files == 0; }

// The owner whose place (and files) may go for address, into out. For the operator's tablet the
// one that stored least recently, a stranger before another address of the operator's (the
// tablet's own old one, after DHCP gave it a new); for any other address one that stored nothing
// for PAD_OWNER_IDLE_S of the folder's use and has no upload in progress. false when none may.
bool giving_way(uint32_t address, bool trusted, const Slot* besides, uint32_t* out) {
    uint32_t held[PAD_FOLDER_FILES];
    const int n = owner_addresses(held, PAD_FOLDER_FILES);
    bool found = false, found_trusted = false;
    long long found_used = 0;
    for (int k = 0; k < n; k++) {
        if (held[k] == address || (!trusted && (!owner_idle(held[k]) || uploading(held[k], besides)))) continue;
        const bool other_trusted = pad_trusted(held[k]);
        const long long used = owner_used_ms(held[k]);
        if (found && (other_trusted > found_trusted || (other_trusted == found_trusted && used >= found_used))) continue;
        found = true;
        found_trusted = other_trusted;
        found_used = used;
        *out = held[k];
    }
    return found;
}

// Whether address has a place in the folder (it owns files) or may take one: a place is free, or
// an owner may give its place up (giving_way), whose files go when take is set. Uploads in
// progress hold no place: an upload takes its place only as it ends in order.
bool place_for(uint32_t address, bool trusted, bool take, const Slot* besides) {
    uint32_t held[PAD_FOLDER_FILES];
    const int n = owner_addresses(held, PAD_FOLDER_FILES);
    for (int k = 0; k < n; k++)
        if (held[k] == address) return true;
    uint32_t other = 0;
    if (n < PAD_OWNERS) return true;
    if (!giving_way(address, trusted, besides, &other)) return false;
    if (take) owner_empty(other, trusted ? "for the operator's tablet" : "for another address (it stored nothing for the idle time)");
    return true;
}

// The upload of s ended in order: its address takes its place in the folder and the upload the
// folder's room, freeing what may be freed: files of no owner, oldest first, and for the
// operator's tablet the places of others, least recently used first. false when it cannot be
// stored (other uploads ended first and took the place or the room).
bool settle(Slot& s) {
    const Upload& up = s.up;
    owners_count();
    if (!place_for(s.address, up.trusted, false, &s) || !fits(s.address, up, up.received, &s)) return false;
    place_for(s.address, up.trusted, true, &s);
    for (;;) {
        const PadFolderUse total = folder_total();
        if (total.files + (up.new_file ? 1 : 0) <= PAD_FOLDER_FILES &&
            total.bytes - up.old_size + up.kept + up.received <= PAD_FOLDER_MAX)
            return true;
        uint32_t other = 0;
        if (unowned_free_oldest(up.name)) continue;
        if (!up.trusted || !giving_way(s.address, true, &s, &other)) return false;
        owner_empty(other, "for the operator's tablet");
    }
}

// The shape of the upload of slot s before it begins: from its header and the folder as last
// counted (a file of another address is never stored over, so what the address owns of it is
// all of it or nothing).
Upload shape_of(const Slot& s, const Recv_File_Cmd& h, long long size) {
    Upload up;
    up.name = strrchr(s.path, '/') + 1;
    up.append = h.cmd == PAD_CMD_APPEND;
    up.announced = h.cmd_length > (int32_t)sizeof(Recv_File_Cmd) ? (long long)h.cmd_length - (long long)sizeof(Recv_File_Cmd) : -1;
    uint32_t owner = 0;
    const bool its_own = size >= 0 && owner_of(up.name, &owner) && owner == s.address;
    up.new_file = size < 0;
    up.new_name = !its_own;
    up.old_size = size < 0 ? 0 : size;
    up.owned = its_own ? size : 0;
    up.kept = up.append ? up.old_size : 0;
    up.trusted = pad_trusted(s.address);
    return up;
}

// The bytes of the file at the name in the folder, -1 when there is none.
long long size_now(const char* name) {
    const int dir = open_folder();
    if (dir < 0) return -1;
    struct stat st;
    const bool there = fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    close(dir);
    return !there ? -1 : S_ISREG(st.st_mode) ? (long long)st.st_size : 0;
}

// Releases what the upload held: its temporary when it is not kept and the folder's descriptor;
// the stored files are counted again.
void release_upload(Upload& up, bool keep_part) {
    if (up.fd >= 0) close(up.fd);
    if (up.dir >= 0) {
        if (!keep_part && up.part[0] != '\0') plat_unlinkat(up.dir, up.part, 0);
        close(up.dir);
    }
    up = Upload{};
    owners_count();
}

bool write_all(int fd, const void* bytes, size_t n) {
    for (size_t done = 0; done < n;) {
        const ssize_t w = plat_write(fd, (const char*)bytes + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += (size_t)w;
    }
    return true;
}

// Stores n received bytes; false when the upload was refused: over the file's bound, its
// address's share or the folder's pool. Only the upload that would pass a bound ends.
bool store(Slot& s, const void* bytes, size_t n) {
    Upload& up = s.up;
    if (!fits(s.address, up, up.received + (long long)n > up.announced ? up.received + (long long)n : up.announced, &s)) {
        DPRINTF(2, "pad upload refused: %s would be over its bounds", s.path);
        refuse(s);
        return false;
    }
    if (!write_all(up.fd, bytes, n)) {
        perror("write");
        refuse(s);
        return false;
    }
    up.received += (long long)n;
    return true;
}

// The temporary of the upload, made new (a name left there, or a link planted there, is taken
// away, never followed), an append's holding the file's bytes first; false (logged) when it
// cannot be.
bool make_part(Upload& up, const char* path) {
    for (int tries = 0; tries < 2; tries++) {
        up.fd = openat(up.dir, up.part, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (up.fd >= 0 || errno != EEXIST) break;
        plat_unlinkat(up.dir, up.part, 0);
    }
    if (up.fd < 0) {
        perror("open");
        return false;
    }
    if (!up.append) return true;
    const int old = openat(up.dir, up.name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (old < 0 && errno == ENOENT) return true;
    // As for a read: a second name may lead to any file of the disc (the password file), whose
    // bytes the append would copy under the pad's name.
    struct stat st;
    if (old < 0 || fstat(old, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        DPRINTF(2, "pad append refused: %s is not a file of one name", path);
        if (old >= 0) close(old);
        return false;
    }
    char chunk[64 * 1024];
    bool ok = true;
    for (ssize_t got; ok && (got = read(old, chunk, sizeof chunk)) != 0;) ok = got > 0 && write_all(up.fd, chunk, (size_t)got);
    if (!ok) DPRINTF(2, "pad append refused: %s could not be copied (%s)", path, strerror(errno));
    close(old);
    return ok;
}

// The upload ended in order: its temporary, synced, takes the file's name and the address owns
// the file; the connection is closed in order. Cut short of what its header announced, it
// changes nothing.
void finish_upload(Slot& s) {
    Upload& up = s.up;
    if (up.announced >= 0 && up.received < up.announced) {
        DPRINTF(2, "pad upload cut short: %s (%lld of %lld bytes), the file is as it was", s.path, up.received,
                up.announced);
        refuse(s);
        return;
    }
    if (!settle(s)) {
        DPRINTF(2, "pad upload not stored: %s finds no place or room in the pads' folder", s.path);
        refuse(s);
        return;
    }
    if (plat_fsync(up.fd) != 0) {
        perror("fsync");
        refuse(s);
        return;
    }
    // The rename goes by name: whatever took the temporary's name meanwhile is not the file written.
    struct stat written, named;
    if (fstat(up.fd, &written) != 0 || fstatat(up.dir, up.part, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        written.st_dev != named.st_dev || written.st_ino != named.st_ino) {
        DPRINTF(2, "pad upload not stored: the temporary of %s was replaced, the file is as it was", s.path);
        up.part[0] = '\0';  // what is there now is not the upload's to remove
        refuse(s);
        return;
    }
    // The owner is on the disk before the file takes its name: a cut between them leaves the file
    // as it was (an owner of a file not there is dropped at the next start), never a new file
    // that any pad may take.
    owner_set(up.name, s.address);
    if (plat_renameat(up.dir, up.part, up.dir, up.name) != 0) {
        perror("rename");
        refuse(s);
        return;
    }
    up.part[0] = '\0';
    // The new name reaches the disk with its folder, as the safe writer's does.
    if (plat_fsync(up.dir) != 0) DPRINTF(2, "pad upload %s stored, its folder not flushed: %s", s.path, strerror(errno));
    release_upload(up, true);
    s.state = State::header;
    sync();
    free_slot(s);
}
}  // namespace

void uploads_begin() { owners_load(); }

void drop_upload(Slot& s) {
    s.state = State::header;  // free_slot must not come back here
    release_upload(s.up, false);
}

void clear_unfinished() {
    const int dir = open_folder();
    if (dir < 0) return;
    DIR* d = fdopendir(dir);
    if (d == nullptr) {
        close(dir);
        return;
    }
    while (const dirent* e = readdir(d)) {
        if (!pad_unfinished_name(e->d_name)) continue;
        struct stat st;
        const long long size = fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? (long long)st.st_size : 0;
        if (plat_unlinkat(dir, e->d_name, 0) == 0)
            DPRINTF(4, "pad upload left unfinished cleared: %s/%s (%lld bytes)", PAD_FOLDER, shown(e->d_name), size);
    }
    closedir(d);
}

bool upload_may_start(const Slot& s) {
    int served = 0, newcomers = 0;
    for (int i = 1; i < g_table.n; i++) {
        const Slot& o = g_table.s[i];
        if (&o == &s || o.state != State::receiving) continue;
        if (strcmp(o.path, s.path) == 0) return false;
        served += o.address == s.address;
        newcomers += newcomer(o.address, o.up.trusted);
    }
    if (served >= PAD_ADDRESS_SLOTS) return false;
    Recv_File_Cmd h;
    memcpy(&h, s.raw, sizeof h);
    const Upload up = shape_of(s, h, size_now(strrchr(s.path, '/') + 1));
    if (!place_for(s.address, up.trusted, false, &s)) return false;
    // Uploads never give their slots way: those of addresses with no place yet are few at once,
    // so that hosts with no place cannot hold the slots that reads need.
    if (newcomer(s.address, up.trusted) && newcomers >= PAD_NEWCOMER_UPLOADS) return false;
    const long long claim = up.announced > 0 ? up.announced : 0;
    // One that can never be stored starts at once, to be refused.
    return up.kept + claim > PAD_FILE_MAX || fits(s.address, up, claim, nullptr);
}

void start_upload(Slot& s, int i, int n) {
    memcpy(&recv_file_cmd, s.raw, sizeof recv_file_cmd);
    printf("recv_file_cmd.file_name : %.255s ; %d\n", shown(recv_file_cmd.filename), (int)recv_file_cmd.cmd_length);
    const int32_t length = recv_file_cmd.cmd_length;
    int dir = -1;
    if (!pad_file_path(recv_file_cmd.filename, PadUse::store, s.path, sizeof s.path) || (dir = open_folder()) < 0) {
        DPRINTF(2, "pad write refused: %.255s", shown(recv_file_cmd.filename));
        refuse(s);
        return;
    }
    owners_count();
    const char* name = strrchr(s.path, '/') + 1;
    struct stat st;
    const bool exists = fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    Upload& up = s.up;
    up = shape_of(s, recv_file_cmd, !exists ? -1 : S_ISREG(st.st_mode) ? (long long)st.st_size : 0);
    up.dir = dir;
    snprintf(up.part, sizeof up.part, ".%s.%d.part", up.name, i);
    s.state = State::receiving;  // from here every end goes through free_slot or finish_upload
    uint32_t owner = 0;
    if (exists && owner_of(up.name, &owner) && owner != s.address) {
        DPRINTF(2, "pad write refused: %s is another address's file", s.path);
        refuse(s);
        return;
    }
    if (!place_for(s.address, up.trusted, false, &s) || !fits(s.address, up, up.announced > 0 ? up.announced : 0, &s)) {
        DPRINTF(2, "pad upload refused: %s would be over its bounds", s.path);
        refuse(s);
        return;
    }
    if (!make_part(up, s.path)) {
        refuse(s);
        return;
    }
    if (length == (int32_t)sizeof(Recv_File_Cmd)) {  // no data follows
        finish_upload(s);
        return;
    }
    if (n > (int)sizeof(Recv_File_Cmd)) store(s, s.raw + sizeof(Recv_File_Cmd), n - sizeof(Recv_File_Cmd));
}

void receive_piece(Slot& s) {
    char piece[PAD_CHUNK];
    const ssize_t got = recv(s.fd, piece, sizeof piece, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got < 0) {
        DPRINTF(2, "pad upload cut (%s): %s is as it was", strerror(errno), s.path);
        refuse(s);
        return;
    }
    if (got == 0) {
        finish_upload(s);
        return;
    }
    s.moved_ms = plat_clock_ms();
    store(s, piece, (size_t)got);
}
}  // namespace pad
