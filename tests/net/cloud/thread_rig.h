// A catalogue machine with the cloud peer beside it, logged in to host 0, with a download disk
// of 8 GB free: the download thread's work is driven step by step on the test's threads.
#pragma once
#include <future>
#include <string>
#include <vector>

#include "net/cloud/cloud_rig.h"
#include "net/cloud/cloud_rows.h"
#include "net/cloud/ftp_thread.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "support/wait_real.h"

struct ThreadRig : CloudCatalogue {
    PeerCloud peer{root.dir()};

    explicit ThreadRig(int disks = 1) {
        cloud_http_global_init();
        InitUCS2Conversion();
        ftp_thread_reset_quit();
        Ftp_Del_First_Song = 0;
        Ftp_Pause_Start_Flag = 0;
        cloud_write_error_times = 0;
        cloud_badge_request = false;
        cloud_download_list_fresh_flag = 0;
        cloud_queue_page_current = false;
        Del_Start_Flag = false;
        Del_End_Tip_Flag = false;
        ftp_downloading_mesg_clear();
        FtpDownSongCount = 0;
        Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
        peer.start();
        cloud_hosts_load();
        cloud_server_login_index = 0;
        root.write("/tmp/mount_count", std::to_string(disks));
        for (int d = 1; d <= disks; d++) disk(d, 8192, 16384);
        Ftp_Get_Hard_Disk_Msg();
    }
    ~ThreadRig() {
        peer.release();
        peer.stop();
        plat_mount_clear_space();
        ftp_thread_reset_quit();
        FtpDownSongCount = 0;
    }

    // A system disk with its catalogue file and the space given (MB).
    void disk(int n, unsigned long long free_mb, unsigned long long total_mb) {
        const std::string dir = "/mnt/net" + std::to_string(n);
        if (!root.exists(dir + "/vod_tolm/song_vexo.txt")) root.write(dir + "/vod_tolm/song_vexo.txt", "");
        plat_mount_set_space(dir.c_str(), free_mb << 20, total_mb << 20);
    }

    // The queue in the table and its file.
    void queue(const std::vector<SONGDATA>& songs) {
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        std::string file;
        FtpDownSongCount = (uint16_t)songs.size();
        for (size_t i = 0; i < songs.size(); i++) {
            g_Down_List[i] = songs[i];
            file.append((const char*)&songs[i], sizeof(SONGDATA));
        }
        root.write("/mnt/vod_tolm/vexo_download_list.txt", file);
    }
    static std::vector<std::string> queued() {
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        std::vector<std::string> out;
        for (int i = 0; i < FtpDownSongCount; i++) out.emplace_back(g_Down_List[i].SongNo, 8);
        return out;
    }
    std::vector<std::string> queue_file() const {
        const std::string bytes = root.read("/mnt/vod_tolm/vexo_download_list.txt");
        std::vector<std::string> out;
        for (size_t at = 0; at + sizeof(SONGDATA) <= bytes.size(); at += sizeof(SONGDATA))
            out.push_back(bytes.substr(at, 8));
        return out;
    }

    // Runs work on a thread of its own while the test thread plays the main loop's drain.
    template <typename Work>
    void with_main_loop(Work work) {
        auto done = std::async(std::launch::async, work);
        while (done.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) zav_main_thread_communicate();
        done.get();
    }
};
