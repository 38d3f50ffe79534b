// A machine root with drive 3 as a USB stick and the TV's surfaces, for the media mode's list,
// pages and viewers. Files are made under the stick by machine path.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "library/disc.h"
#include "library/usb/usb_file_list.h"
#include "platform/host/plat_mount.h"
#include "strings/vexo_all_strings.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tv_ui/text_convert.h"

class UsbRig : public ::testing::Test {
public:
    static constexpr const char* STICK = "/mnt/net3";
    TestRoot root;
    ManualClock clock;

    void SetUp() override {
        Create_Surface();
        g_SetupData.Language = '2';
        Change_Message();
        InitUCS2Conversion();
        std::filesystem::create_directories(root.host(STICK));
        drives(3);
        g_DVD_Mode = 0;
        g_USB_Mode = 4;
        zav_usb_b_ntfs_disk = 0;
        clear_list();
    }
    void TearDown() override {
        plat_umount(STICK);
        g_USB_Mode = 0;
        g_usb_page_on_tv = 0;
        close_bringup();
    }
    void drives(int n) {
        root.write("/tmp/mount_count", std::to_string(n));
        Get_MountCount(0);
    }
    // A file at a machine path (made with its directories).
    void file(const std::string& path, const std::string& bytes = "x") const { root.write(path, bytes); }
    static void clear_list() {
        memset(g_USB_file_list, 0, sizeof g_USB_file_list);
        g_USB_file_count = 0;
        dir_depth = 0;
        file_page = 0;
        file_index = 0;
    }
    // A scan as the mode makes it: cleared list, search, pages, sorted.
    static void scan(const char* dir) {
        clear_list();
        SearchDirectory(dir);
        usb_file_count_pages();
        qsort(g_USB_file_list, g_USB_file_count, sizeof g_USB_file_list[0], cmp_file);
    }
    static uint32_t osd(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
};
