// The TV batch tools on a small machine: drive 1 a song drive with its lists, drive 2 a USB
// stick (or the disc), the English UI, the manual clock, keys answered from a queue one per
// sleep, and the texts the tools show read back from their log lines.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/catalogue/song_data.h"
#include "core/vexo_uart.h"
#include "library/record/batch_tv.h"
#include "library/usb/usb_chooser.h"
#include "platform/host/plat_clock.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_mount.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "tv_ui/menus/list_keys_rig.h"
#include "tv_ui/setup/setup_menu.h"
#include "vexo_vga/vga_pages.h"
#include "support/typed_keys.h"

// A picture of the TV as it stands, for a person to look at.
inline void tv_snapshot(const char* name) {
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), static_cast<const uint32_t*>(g_TV_surface_addr), 720, 480),
              0);
}

class BatchTvRig : public ListKeysRig {
protected:
    static constexpr unsigned long long MB = 1ull << 20;
    static inline std::deque<uint8_t> answers;

    static void answer_hook(uint64_t) {
        if (!remote_key_waiting() && !answers.empty()) {
            type_remote_key(answers.front());
            answers.pop_front();
        }
    }
    void SetUp() override {
        ListKeysRig::SetUp();
        g_SetupFlag = 2;
        SetupPageFlag = 2;
        g_SetupData.Language = '2';
        Change_Message();
        plat_clock_set_sleep_hook(answer_hook);
        // The catalogue loads drive 1's lists under the data directory's name.
        EXPECT_EQ(plat_mount_share_data_dir(), 0);
        root().write("/mnt/net1/vod_tolm/song_vexo.txt", "");
        // An empty song tree: not the media the remote's rig lays out for its songs.
        std::filesystem::remove_all(root().host("/mnt/net1/song"));
        std::filesystem::create_directories(root().host("/mnt/net1/song"));
        std::filesystem::create_directories(root().host("/mnt/net2"));
        std::filesystem::create_directories(root().host("/mnt/net3"));
        root().write("/etc/mtab", "/dev/sda1 /mnt/net1 ext3 rw 0 0\n/dev/sdb1 /mnt/net2 vfat rw 0 0\n"
                                  "/dev/sdc1 /mnt/net3 ext3 rw 0 0\n");
        plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
        plat_mount_set_space("/mnt/net2", 100 * MB, 1000 * MB);
        drives(2);
        catalogue_of({"00099999"});
        usb_AddDel_flag = -1;
        now_get_up_hdd_no = 0;
        g_song_change = 0;
        ReadSongTxtFlag = 0;
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        plat_mount_clear_space();
        answers.clear();
        vexo_uart_drop_keys();
        ListKeysRig::TearDown();
    }
    const TestRoot& root() const { return links.root; }
    void drives(int n) {
        root().write("/tmp/mount_count", std::to_string(n));
        Get_MountCount(0);
    }
    // The catalogue: records of the numbers given (eight digits).
    void catalogue_of(const std::vector<std::string>& numbers) {
        catalogue.clear();
        for (const std::string& no : numbers) catalogue.push_back(record(std::stoi(no)));
        g_SongData = catalogue.data();
        g_local_song_cnt = (uint32_t)catalogue.size();
    }
    // A list record: the number, type and language, a name, spaces, CR LF (crlf false: two spaces).
    static std::string list_record(const std::string& no, int size, bool crlf = true) {
        std::string r = no + "11Song " + no;  // type and language, then the name
        r.resize((size_t)size - 2, ' ');
        return r + (crlf ? "\r\n" : "  ");
    }
    // A file of n bytes at a machine path.
    void file(const std::string& path, size_t n, char fill = 'v') const { root().write(path, std::string(n, fill)); }
    std::string media_path(int drive, const char* no8, const char* suffix) const {
        char p[SONG_PATH_MAX];
        EXPECT_EQ(get_song_path_by_no(drive, no8, p), 0);
        return std::string(p) + "." + suffix;
    }
    // Names in a machine directory that begin with prefix.
    std::vector<std::string> names(const std::string& dir, const std::string& prefix = "") const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(root().host(dir), ec)) {
            const std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        return out;
    }
    // How often text occurs in log.
    static int count_of(const std::string& log, const std::string& text) {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
        return n;
    }
    // Runs act on a thread of its own once drive 1's temporary song file holds bytes (or when
    // the watch is dropped first); join() after the job.
    struct CopyWatch {
        std::atomic<bool> done{false};
        std::thread thread;
        CopyWatch(const BatchTvRig& rig, uintmax_t bytes, std::function<void()> act)
            : thread([this, &rig, bytes, act] {
                  while (!done) {
                      const std::vector<std::string> tmp = rig.names("/mnt/net1/song", "s-");
                      std::error_code ec;
                      if (!tmp.empty() &&
                          std::filesystem::file_size(rig.root().host("/mnt/net1/song/" + tmp[0]), ec) >= bytes) {
                          act();
                          return;
                      }
                      std::this_thread::yield();
                  }
              }) {}
        void join() {
            done = true;
            thread.join();
        }
    };
    // Points the chooser's cursor at dir (as [Enter] on its parent would leave it).
    static void chosen_dir(const char* dir) {
        memset(USB_LIST_DIR, 0, sizeof USB_LIST_DIR);
        snprintf(USB_LIST_DIR[0].file_path, sizeof USB_LIST_DIR[0].file_path, "%s", dir);
        usb_dirlist_total_count = 1;
        usb_dirlist_curIndex = 0;
    }
};
