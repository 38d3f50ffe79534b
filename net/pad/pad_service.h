// The pad file service: a tablet reads catalogue files from the machine and stores files on it
// over TCP, one request per connection. The request is a fixed little-endian header: a read
// names a file, an offset and a size and gets the bytes, then the close; a write or append
// names a file and sends the data until it closes its side.
//
// One thread of its own (do_work), started by the main start-up with in_single_inpad_service
// and stopped by Cleanup with out_single_inpad_service. Names are taken inside the data
// directory only, the setup password file is never served, and with tablet pairing required
// only paired addresses are served.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

constexpr int PAD_SERVICE_PORT = 7779;
constexpr int PAD_CMD_READ = 10000, PAD_CMD_WRITE = 10004, PAD_CMD_APPEND = 10007;
constexpr int PAD_NAME_SIZE = 256;
constexpr int PAD_CLIENT_SLOTS = 5;  // slots 1..5; slot 0 is the listening socket
constexpr int PAD_CHUNK = 4096;
constexpr unsigned PAD_HEADER_WAIT_MS = 5000;   // a header that arrives in pieces
constexpr unsigned PAD_UPLOAD_STALL_MS = 10000;  // an upload that stops sending
constexpr unsigned PAD_IDLE_WAIT_MS = 4000;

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
    int32_t cmd_length;  // 264: no data follows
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

// The machine path of a requested name (a field of PAD_NAME_SIZE bytes) into out: relative
// names from the data directory, absolute ones only inside it; no "..", no link leading out,
// never the setup password file. For a write (must_exist false) the file may be missing but
// its directory must lie inside. false when the name is refused.
bool pad_file_path(const char* field, bool must_exist, char* out, size_t size);
