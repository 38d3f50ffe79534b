#include "core/safe_file.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"

namespace {
std::atomic<void (*)(void)> g_before_rename{nullptr};

// Makes the rename itself durable.
void sync_directory_of(const char* path) {
    char dir[PATH_MAX];
    snprintf(dir, sizeof dir, "%s", path);
    char* slash = strrchr(dir, '/');
    if (slash == nullptr) return;
    if (slash == dir) slash[1] = '\0';
    else *slash = '\0';
    int fd = plat_open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
}  // namespace

void safe_file_set_before_rename_hook(void (*hook)(void)) { g_before_rename.store(hook); }

SafeFileWriter::SafeFileWriter(const char* path) {
    path_[0] = tmp_path_[0] = '\0';
    if (path == nullptr || strlen(path) >= sizeof path_) {
        failed_ = true;
        return;
    }
    strcpy(path_, path);
    snprintf(tmp_path_, sizeof tmp_path_, "%s.tmp%ld", path_, (long)syscall(SYS_gettid));
    tmp_ = plat_fopen(tmp_path_, "wb");
    if (tmp_ == nullptr) {
        DPRINTF(2, "can't create %s", tmp_path_);
        failed_ = true;
    }
}

SafeFileWriter::~SafeFileWriter() { discard(); }

bool SafeFileWriter::write(const void* data, size_t count) {
    if (tmp_ == nullptr || failed_) return false;
    if (count > 0 && fwrite(data, 1, count, tmp_) != count) failed_ = true;
    return !failed_;
}

int SafeFileWriter::commit() {
    if (tmp_ == nullptr) return -1;
    if (fflush(tmp_) != 0 || fsync(fileno(tmp_)) != 0) failed_ = true;
    if (fclose(tmp_) != 0) failed_ = true;
    tmp_ = nullptr;
    if (!failed_) {
        if (void (*hook)(void) = g_before_rename.load()) hook();
    }
    if (failed_ || plat_rename(tmp_path_, path_) != 0) {
        DPRINTF(2, "can't replace %s", path_);
        plat_remove(tmp_path_);
        return -1;
    }
    sync_directory_of(path_);
    return 0;
}

void SafeFileWriter::discard() {
    if (tmp_ == nullptr) return;
    fclose(tmp_);
    tmp_ = nullptr;
    plat_remove(tmp_path_);
}

int safe_replace_file(const char* path, const void* data, size_t count) {
    SafeFileWriter w(path);
    if (w.file() == nullptr) return SAFE_FILE_CREATE_FAILED;
    if (!w.write(data, count) || w.commit() != 0) return SAFE_FILE_WRITE_FAILED;
    return SAFE_FILE_OK;
}
