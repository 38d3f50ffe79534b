// The pad file service's inside: its client slots, shared by the loop (pad_service.cpp), the
// uploads (pad_upload.cpp) and the folder's owners (pad_owners.cpp). Everything here belongs to
// the serving thread (the service's, or the caller of pad_serve_connection).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "net/pad/pad_service.h"

namespace pad {
constexpr size_t PATH_SIZE = PAD_NAME_SIZE + 32;

// The header buffers.
extern Send_Read_File_Cmd send_file_cmd;
extern Recv_File_Cmd recv_file_cmd;

// A slot gathers its request's header, then either waits its turn (its address's share of reads
// or uploads is served, its upload does not fit its share yet, or another upload stores its
// name) or is served: sending or receiving.
enum class State { free, header, waiting, sending, receiving };

// An upload in progress, made whole in a temporary of its slot in the pads' folder (an append's
// begins as a copy of the file) that takes the file's name only when the upload ended in order.
// Every name is opened from the folder's own descriptor without following a link, so the file
// written is the one checked.
struct Upload {
    const char* name = nullptr;     // the file's name in the folder (inside its slot's path)
    char part[PAD_NAME_SIZE + 16];  // the temporary's name there
    int dir = -1, fd = -1;          // the folder; the temporary
    bool append = false;
    bool new_file = false;     // no such file when it began
    bool new_name = false;     // a name its address did not own when it began: a file more of its share
    long long old_size = 0;    // the file's bytes when it began (replaced by a write, kept by an append)
    long long owned = 0;       // of them, the bytes its address owned (0 for another's or no one's file)
    long long announced = -1;  // the data's bytes as cmd_length says them, -1 not said
    long long kept = 0;        // the appended file's bytes, which stay
    long long received = 0;
    bool trusted = false;  // its address is an operator's tablet's (when it began)
    long long claim() const { return received > announced ? received : announced; }
};

struct Slot {
    State state = State::free;
    int fd = -1;
    uint32_t address = 0;                  // the client's, network byte order
    uint64_t opened_ms = 0, moved_ms = 0;  // connected; a byte last went in or out
    uint64_t served_ms = 0;                // its request began to be served
    unsigned char raw[sizeof(Send_Read_File_Cmd)];
    int got = 0;           // header bytes so far; a waiting request's all
    char path[PATH_SIZE];  // the file read or stored, its machine path (for the log)
    FILE* file = nullptr;
    long long start = 0, read_cnt = 0, to_read = 0;  // a read's first byte, bytes sent, bytes to send
    int queued = 0;  // a read's bytes its client had not taken at the last send or look
    Upload up;
};

// The slots being served: slots 1..n-1 (slot 0 stands for the listening socket).
struct Table {
    Slot* s = nullptr;
    int n = 0;
};
extern Table g_table;

int32_t le32(const unsigned char* p);
// A connection that ends in a reset instead of an orderly close (a refused or cut request).
void reset_on_close(int fd);
// Frees the slot; an upload in progress is cut and changes nothing.
void free_slot(Slot& s);
// free_slot with a reset.
void refuse(Slot& s);
// A name from the network for the log: control bytes shown as '?'.
const char* shown(const char* field);

// A slot opened for a connection made at connected_ms: its request is gathered from there.
void open_slot(Slot& s, int fd, uint32_t address, uint64_t connected_ms);

// ---- Which connection holds a slot (pad_door.cpp) ----
// The slot a new connection of address may take: a free one, else one of an address holding
// more slots than address: not served yet (the address holding the most, the oldest), else a
// read served PAD_READ_GRACE_MS or longer (the address holding the most, the read taking the
// fewest bytes a second); uploads never give way. 0 when none.
int slot_for(uint32_t address, uint64_t now);
// The connection takes slot at (from slot_for); what held it is reset.
void take_slot(int at, int fd, uint32_t address, uint64_t connected_ms);
// A connection that got no slot waits at the door (PAD_LISTEN_BACKLOG at most: when full, the
// newest of the address with the most there gives way to an address with fewer, else the new
// one is reset).
void door_enter(int fd, uint32_t address, uint64_t now);
// The waiting connections into the slots they can have, the address holding the fewest slots
// first; one that waited PAD_TURN_WAIT_MS since its connection is reset.
void door_admit(uint64_t now);
// When the door next needs a look (its first deadline, or a read's grace ending), 0: empty.
uint64_t door_due(uint64_t now);
void door_close_all();
// Logs what was closed or gave way while every slot was held, at most every 10 s.
void tell_turned_away();

// ---- Uploads (pad_upload.cpp) ----
// The service starts: the owners read, nothing in flight.
void uploads_begin();
// Temporaries in the pads' folder that a killed machine left: never finished, so they go.
void clear_unfinished();
// Whether the upload whose header slot s holds (its path set) may start now: its address has a
// place in the folder and room in its share, the folder room for it, and no other upload
// stores its name.
bool upload_may_start(const Slot& s);
// A write or append of slot i whose header (and n bytes in all) came: refused at once when it
// can never be stored, else receiving; the bytes beyond the header are the first of its data.
void start_upload(Slot& s, int i, int n);
// A piece of an upload; the client's close ends it in order, a failed receive cuts it.
void receive_piece(Slot& s);
// An upload cut short or refused: the file stays as it was and the temporary goes.
void drop_upload(Slot& s);

// ---- The folder's owners (pad_owners.cpp) ----
// Who stored each file of the pads' folder: read from PAD_OWNERS_FILE, and counted again from
// the folder by owners_count (the sizes and times below are those of the last count).
void owners_load();
void owners_count();
// The address that stored the file of that name; false when no one is known (a file stored
// before owners were kept, or put there by hand).
bool owner_of(const char* name, uint32_t* address);
// The file of that name was stored by address: kept, and the owners written whole.
void owner_set(const char* name, uint32_t address);
// What an address's files hold; what every pad's file of the folder holds.
PadFolderUse owned_by(uint32_t address);
PadFolderUse folder_total();
// The addresses that own files, at most max of them into out; their number.
int owner_addresses(uint32_t* out, int max);
// The owners written whole, with the folder's clock of use as it reads now (the service stops).
void owners_save();
// What the files of no known owner hold: files of an older program's folder, or put there by
// hand. They hold no place, and the folder frees them for room.
PadFolderUse unowned_total();
// The oldest file of no known owner (by its time, besides the file of that name) goes, logged;
// false when there is none.
bool unowned_free_oldest(const char* besides);
// When address last stored, by the folder's clock of use: the milliseconds the service has run, kept
// across starts, which no step of the time of day moves. An owner known from a folder without
// that record counts as having stored when the service started.
long long owner_used_ms(uint32_t address);
// True when address stored nothing for PAD_OWNER_IDLE_S of that clock.
bool owner_idle(uint32_t address);
// Every file of address goes (its place given to another address); logged with why.
void owner_empty(uint32_t address, const char* why);

// ---- The operator's tablets (pad_trusted.cpp) ----
// Whether address gave the right setup password (PALM_TRUSTED_FILE, read again when replaced).
bool pad_trusted(uint32_t address);
}  // namespace pad
