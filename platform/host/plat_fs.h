// Machine paths on the host: every absolute path the system uses ("/mnt/...", "/dev/...",
// "/tmp/...", "/proc/...") lives under one machine root directory. All file access of the
// system goes through these wrappers; nothing outside the root is ever touched.
#pragma once
#include <string>
#include <cstddef>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

// Sets the machine root (made absolute). Called once by the host entry or a test fixture.
int plat_set_root(const char* dir);
const char* plat_root();
// Makes the directories every machine has ("/tmp", "/mnt", "/dev", "/proc", "/etc",
// "/var/log") under the root.
int plat_prepare_root();

// Maps a machine path under the root into out (size n). Relative paths are taken from "/".
// Returns 0, or -1 when the path would leave the root ("..") or does not fit.
int plat_map_path(const char* machine_path, char* out, size_t n);

int plat_open(const char* path, int flags, int mode = 0644);
FILE* plat_fopen(const char* path, const char* mode);
int plat_stat(const char* path, struct stat* st);
int plat_access(const char* path, int amode);
DIR* plat_opendir(const char* path);
int plat_remove(const char* path);
int plat_unlink(const char* path);
int plat_rename(const char* from, const char* to);
// A second name (hard link) for the file at from; fails when to exists.
int plat_link(const char* from, const char* to);
int plat_mkdir(const char* path, int mode = 0755);
int plat_rmdir(const char* path);
int plat_statfs(const char* path, struct statfs* st);
int plat_truncate(const char* path, off_t length);

// Writes through a descriptor (of plat_open, or opened in a folder it gave): on a drive given a
// size (plat_mount_set_space, kvod --disk-space) the bytes a write adds to its file spend the
// drive's free space, and a write that does not fit fails whole with ENOSPC, as on a full disk.
// Elsewhere, and for bytes written over, the plain call.
ssize_t plat_write(int fd, const void* buf, size_t n);
ssize_t plat_pwrite(int fd, const void* buf, size_t n, off_t at);
// Reads through a descriptor of plat_open: on a drive given a read speed (plat_mount_set_read_speed,
// kvod --read-speed) the read takes the time its bytes need there, and a test's read hook sees it.
ssize_t plat_read(int fd, void* buf, size_t n);
// The one place where a read of bytes from the machine path's drive takes its time: the drive's
// read speed, then the read hook. For the stand-in's readers (streams, descriptors, a disc's sectors).
void plat_fs_read_took(const char* path, size_t bytes);
// Cuts or grows the file: what it grows by is spent, what it is cut by given back.
int plat_ftruncate(int fd, off_t length);
// A stream on a descriptor (fdopen) whose writes meet the same limit.
FILE* plat_fdopen(int fd, const char* mode);
// The streams of plat_fopen and plat_fdopen that meet a limit, a bad place or a read hook are the
// stand-in's own (fopencookie); fileno() of one still gives the descriptor of its file (the
// stand-in defines fileno for the process).
// fsync of a file or folder opened through plat_open: the plain call, or EIO where a test made
// the flushes fail (plat_fs_fail_syncs_of).
int plat_fsync(int fd);
// unlinkat and renameat within folders opened through plat_open, for callers that keep a folder
// open: a file removed or replaced gives its bytes back to its drive. (renameat between two
// drives is not for them: they move files within one folder.)
int plat_unlinkat(int dir, const char* name, int flags);
int plat_renameat(int from_dir, const char* from, int to_dir, const char* to);

// True when a host path under the root stays inside it as the host resolves it: no link on
// the way (the last name included) leads outside the root or nowhere. For tools that run on
// host paths (the command server's), which the *at wrappers do not cover.
bool plat_host_path_confined(const char* host_path);

// Calls of plat_open and plat_fopen since start, for tests and benchmarks that check a pass
// opens no file.
unsigned plat_fs_open_count();
// Calls of plat_open and plat_fopen that found no file, and the machine path of the newest,
// for benchmarks that must not time a painter blending a picture it could not read.
unsigned plat_fs_missing_count();
std::string plat_fs_last_missing();

// Tests: a bad place on a disk. Streams opened by plat_fopen for reading the file at the machine
// path after this call fail their reads with EIO from byte offset on (a read that reaches it
// returns the bytes before it); a negative offset takes the place away. Any thread.
void plat_fs_fail_reads_at(const char* path, long long offset);
// Takes every bad place away.
void plat_fs_clear_read_faults();
// Tests: every flush (plat_fsync) of the file or folder at the machine path fails with EIO, as a
// disk that cannot write its folder would; null takes the fault away. Any thread.
void plat_fs_fail_syncs_of(const char* path);
// Tests: every plat_remove and plat_unlink of a machine path beginning with path fails with EIO,
// as a disk that cannot write its folder would, and leaves the file; null takes the fault away.
// Any thread.
void plat_fs_fail_removes_of(const char* path);
// Tests: every plat_link fails with EPERM while set, as on a disk that has no second names (FAT);
// false takes the fault away. Any thread.
void plat_fs_fail_links(bool fail);
// Tests: hook runs on the calling thread at every plat_fopen and plat_open, with the machine
// path, before the file is opened (null: none), so a test can hold a thread at a known point of
// its work.
void plat_fs_set_open_hook(void (*hook)(const char* path));
// Tests: hook runs on the reading thread after every read of a stream that plat_fopen opened for
// reading while a hook was set, of plat_read and of a disc's sectors, with the machine path and
// the bytes the read got (null: none), so
// a test's manual clock can move with the reads a copy does, as a slow stick's would.
void plat_fs_set_read_hook(void (*hook)(const char* path, size_t bytes));

// True when the machine path names an existing file or directory.
bool plat_exists(const char* path);
