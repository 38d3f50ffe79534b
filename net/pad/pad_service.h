// The pad file service: a tablet reads catalogue files from the machine and stores files on it
// over TCP, one request per connection. The request is a fixed little-endian header: a read
// names a file, an offset and a size and gets the bytes, then the close; a write or append
// names a file and sends the data until it closes its side.
//
// One thread of its own (do_work), started by the main start-up with in_single_inpad_service
// and stopped by Cleanup with out_single_inpad_service. The thread never waits on one client:
// each connection moves a piece at a time as its socket is ready (a header gathered, a chunk
// sent, a piece of an upload stored), so a slow client holds only its own slot, and a client
// that keeps it without moving a byte, or without finishing its request in time, is dropped.
// Connections are taken from the listening queue as they come, PAD_CLIENT_SLOTS in slots at
// most, so none waits there behind another host's. An address has at most PAD_ADDRESS_SLOTS
// reads and as many uploads served at once; a request beyond them waits its turn
// (PAD_TURN_WAIT_MS from its connection at most), and reads never wait behind uploads. While
// every slot is held, a new connection takes the slot of an address that holds more than the
// new one's: one not served yet, else a read served PAD_READ_GRACE_MS or longer (the slowest;
// the pad may ask again from where it was cut), never an upload; one that finds none waits at
// the door until a slot can be had, PAD_TURN_WAIT_MS from its connection at most. So other hosts
// on the room's network, up to one an address for every slot, cannot keep a tablet from its
// lists. What a pad may read and store is pad_file_path's rule; with tablet pairing required
// only paired addresses are served.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

constexpr int PAD_SERVICE_PORT = 7779;
constexpr int PAD_CMD_READ = 10000, PAD_CMD_WRITE = 10004, PAD_CMD_APPEND = 10007;
constexpr int PAD_NAME_SIZE = 256;
constexpr int PAD_CLIENT_SLOTS = 64;  // connections held at once (slots 1..64; slot 0 is the listening socket)
constexpr int PAD_ADDRESS_SLOTS = 2;  // the reads, and the uploads, one address has served at once
// A request beyond its address's share (or an upload to a name another upload is storing)
// waits for its turn until PAD_TURN_WAIT_MS after its connection, then it is reset.
constexpr unsigned PAD_TURN_WAIT_MS = 4000;
constexpr int PAD_LISTEN_BACKLOG = 128;  // connections waiting to be accepted, and at the door
// A read served this long may give way to a connection of an address holding fewer slots.
constexpr unsigned PAD_READ_GRACE_MS = 1000;
// An upload must have brought PAD_UPLOAD_LEAST_RATE bytes for every second of its age beyond
// PAD_UPLOAD_GRACE_MS (a trickle of a byte now and then is dropped within a few seconds; what
// came earlier pays for a pause of the tablet's Wi-Fi later).
constexpr unsigned PAD_UPLOAD_GRACE_MS = 4000;
constexpr long long PAD_UPLOAD_LEAST_RATE = 1024;
constexpr int PAD_CHUNK = 4096;
constexpr unsigned PAD_IDLE_WAIT_MS = 4000;       // the loop's wait when nothing is due
constexpr unsigned PAD_REQUEST_DEADLINE_MS = 2000;  // from the connection to its whole header
// An upload that stops sending. A tablet's Wi-Fi pauses for seconds as a matter of course
// (power saving, roaming, a few lost frames each resent after a doubled wait): 10 s lets such a
// pause pass and still frees the slot of a client that went away soon.
constexpr unsigned PAD_STALL_MS = 10000;
constexpr unsigned PAD_SEND_STALL_MS = 3000;       // a read whose client takes nothing
constexpr unsigned PAD_UPLOAD_DEADLINE_MS = 60000;  // from the connection to the upload's end

// What pads may store: files in the pads' folder of the data directory, each at most
// PAD_FILE_MAX bytes. Each file is owned by the address that stored it (PAD_OWNERS_FILE): another
// address may read it but not write or append to it (a file of no known owner, stored before
// owners were kept or put there by hand, is taken by the first address that stores to it). Each
// address has its own share of the folder, PAD_SHARE_FILES files and PAD_SHARE_BYTES bytes, its
// stored files and its uploads in progress counted together (each upload with what it announced
// or what came, the larger), and the folder has places for PAD_OWNERS addresses (PAD_FOLDER_FILES
// files and PAD_FOLDER_MAX bytes in all), which only stored files hold: an upload takes its place
// and its room as it ends in order, so no host's uploads in progress keep another from storing.
// So no host can fill another's share or cut another's upload: an upload that would pass its
// share or the folder's room waits its turn (its 4 s), and one that passes them while it runs,
// or finds the place or the room taken as it ends, is cut itself. As an upload ends, files of no
// known owner go for the room it needs (the oldest first); a new address takes a free place, or
// the place of an address that stored nothing for PAD_OWNER_IDLE_S of the service's running
// (the folder's own clock of use, which no step of the time of day moves), whose files then go.
// The operator's tablets (addresses that gave the right setup password) always find room within
// their share: the places of others go for them, strangers' before the operator's other
// addresses, the least recently used first. Those are the folder's only emptyings: the pads have
// no command to remove a file. A write or append is made
// whole in a temporary ".<name>.<slot>.part" of the folder and takes the file's name only when it
// ended in order: its client closed after all its data (all that cmd_length announced). An
// upload cut short (a stall, the deadline, a reset, a short one, the service stopping) changes
// nothing and its temporary goes; temporaries a killed machine left are cleared at start. One
// upload at a time stores a name: a second waits its turn.
constexpr const char* PAD_FOLDER = "/mnt/vod_tolm/pad";
constexpr const char* PAD_OWNERS_FILE = "/mnt/vod_tolm/pad/.owners";
constexpr long long PAD_FILE_MAX = 8ll << 20;
constexpr long long PAD_SHARE_BYTES = 8ll << 20;
constexpr int PAD_SHARE_FILES = 16;
constexpr int PAD_OWNERS = 4;
constexpr long long PAD_FOLDER_MAX = PAD_OWNERS * PAD_SHARE_BYTES;
constexpr int PAD_FOLDER_FILES = PAD_OWNERS * PAD_SHARE_FILES;
// Uploads served at once of addresses with no place in the folder yet (none of the operator's):
// uploads never give their slots way, so these and the places' own (PAD_OWNERS times
// PAD_ADDRESS_SLOTS) leave the rest of the slots to reads.
constexpr int PAD_NEWCOMER_UPLOADS = 8;
constexpr long long PAD_OWNER_IDLE_S = 7ll * 24 * 60 * 60;  // of the service's running: a month of evenings

// The header of every request, and the whole of a read (272 bytes).
struct Send_Read_File_Cmd {
    int32_t cmd_length;  // not used for reads
    int32_t cmd;         // PAD_CMD_*
    int32_t offset;      // read: first byte
    int32_t read_size;   // read: bytes to send, 0 to the end
    char filename[PAD_NAME_SIZE];
};
static_assert(sizeof(Send_Read_File_Cmd) == 272);

// The header of a write or append (264 bytes); the data follows until the client closes.
struct Recv_File_Cmd {
    int32_t cmd_length;  // 264: no data follows; above: 264 + the data's bytes; below: not said
    int32_t cmd;
    char filename[PAD_NAME_SIZE];
};
static_assert(sizeof(Recv_File_Cmd) == 264);

// The listening socket (-1 when none) and the service thread; written by the starter before
// the thread runs and by out_single_inpad_service after it ended.
extern int sockFd;
extern pthread_t threadId;
// The loop runs while it is non-zero; cleared by out_single_inpad_service (another thread).
extern std::atomic<int> runflag;

void in_single_inpad_service(int port);
void* do_work(void* arg);
// Clears runflag, wakes the loop out of its wait and joins it within timeout_ms; true when the
// thread ended (or never ran). Cleanup calls it.
bool out_single_inpad_service(unsigned timeout_ms = 5000);

// One connection served whole on the calling thread (the fuzz target and its tests): its request
// read and carried out as the service thread does, a read's bytes sent to the end; fd is closed.
// The service must not be running.
void pad_serve_connection(int fd);

// What a pad may do with a file, the rule in one place. Read: the tablet's lists (the catalogue
// files whose sizes the tablet service reports, the other tablet copies "pad_*.txt", the
// charts), the singer and song pictures, and what pads stored. Store: files of the pads' folder
// only (one level, no hidden names); the folder is made when missing. Nothing else is served or
// written: the settings, the setup password, the Wi-Fi files, fonts, skins and programs. A file
// with a second name (a hard link, which may name anything on its disc) is not read.
enum class PadUse { read, store };
// The machine path of a requested name (a field of PAD_NAME_SIZE bytes) into out: relative
// names from the data directory, absolute ones inside it; no "..", and the rule holds for the
// name and for where it really leads. A stored file may be missing; its folder may not. false
// when the name is refused.
bool pad_file_path(const char* field, PadUse use, char* out, size_t size);
// The pads' stored files as they stand: how many and their bytes. Hidden names (a write's
// temporary, or one a killed machine left) are no pad's files and count for nothing.
struct PadFolderUse {
    long long files = 0, bytes = 0;
};
PadFolderUse pad_folder_use();
// True for a name of the pads' folder that is a write's temporary (".<name>.<slot>.part").
bool pad_unfinished_name(const char* name);
