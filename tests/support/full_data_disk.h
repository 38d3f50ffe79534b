// A data disk that is full while a settings or password file is replaced: its free space as
// statfs tells it, and the replacement's temporary gone before its rename, as a write that found
// no room leaves it (the old file stays). For the test's own thread; undone with the object.
#pragma once
#include <filesystem>
#include <string>

#include "core/safe_file.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"

class FullDataDisk {
public:
    // full: statfs tells the disk full; otherwise only the write fails.
    explicit FullDataDisk(bool full = true) {
        if (full) plat_mount_set_space("/mnt/vod_tolm", 4096, 1ull << 30);
        safe_file_set_before_rename_hook(drop_temporaries);
    }
    ~FullDataDisk() {
        safe_file_set_before_rename_hook(nullptr);
        plat_mount_clear_space();
    }
    FullDataDisk(const FullDataDisk&) = delete;
    FullDataDisk& operator=(const FullDataDisk&) = delete;

private:
    static void drop_temporaries() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(std::string(plat_root()) + "/mnt/vod_tolm", ec))
            if (e.path().filename().string().find(".tmp") != std::string::npos) std::filesystem::remove(e.path(), ec);
    }
};
