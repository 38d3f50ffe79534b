#include "core/safe_file.h"

#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/vexo_debug.h"
#include "platform/plat_fs.h"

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
    if (failed_ || plat_rename(tmp_path_, path_) != 0) {
        DPRINTF(2, "can't replace %s", path_);
        plat_remove(tmp_path_);
        return -1;
    }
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
    if (!w.write(data, count)) return -1;
    return w.commit();
}
