// The optical drive: its presence, the status query that closes the tray and mounts a disc, the
// eject key and the stop, with the drive's messages on the TV. The main thread calls them, and
// also the player thread (the eject key during disc playback) and the shutdown.
#pragma once

// 1 after the eject key opened the tray; the status query, the disc reader and the disc mode
// set it back to 0. While it is 1 a drive that cannot be opened shows no message.
extern int cdrom_tray_open;

// The drive and disc status codes of the Linux cdrom interface and their names.
struct statustext {
    int statuscode;
    const char* text;
};
extern const statustext statustab[11];

// The drive node found at start-up ("/dev/sr0", or "/dev/sr1" when only that one is there);
// every drive command opens it. Written once by Check_DVDROM before the main loop.
extern char cdrom_device_path[16];
constexpr const char* CDROM_MOUNT_POINT = "/mnt/cdrom";

// In the disc playback mode the touch screen shows the TV: after every drawing of the mode the
// OSD is copied there (g_TVtoVGA_Fresh and Disp_tv_vga). Nothing outside that mode.
void disc_mirror_tv(void);

// The no-disc notice: "Read Disc failed..." and "Confirm Disc in CDRom!!" on red strips 32 high
// and 16 pixels a byte wide at (162, 184) and (162, 224). Not published.
void cdrom_no_disc_notice(void);

// Sets g_N_Cdrom at start-up: 1 when neither "/dev/sr0" nor "/dev/sr1" exists.
void Check_DVDROM(void);
// The model line of the setup pages: the program's version on a machine without an optical
// drive (g_N_Cdrom 1), else "KARVEN.129".
const char* cdrom_model_version(void);
// 2 a disc is ready (mounted at "/mnt/cdrom" unless g_video_type became 6, an audio CD),
// 1 no disc or not ready (its message shown), -1 no drive answer or an unknown state.
int GetCdromDevice_Status(void);
// The eject key: stops and opens the tray, or closes an open tray; refused while the
// recording wizard is busy off its review page.
void eject_cdrom(void);
// Closes the raw disc handle, spins the disc down and unmounts "/mnt/cdrom". Any time.
void CDROM_Stop(void);
// CDROM_DISC_STATUS of the device, or -1 when it cannot be opened.
int cdrom_disc_status(char* cddev);
// A status of cdrom_disc_status that says the disc is gone from the drive: no disc, the tray
// open, or no drive answer.
bool cdrom_status_gone(int status);
// The statustab name of a code (logged), "unknown status" for any other.
char* text_status(int status);
// A plain drive-state read: -1 when the drive cannot be opened.
int MTCdrom_STATUS(void);

// Mounts the drive's disc on "/mnt/cdrom" as "iso9660": read-only and without set-user-id
// programs, device files or execution. 0, or -1 with errno (reported by the caller).
int mount_cdrom(void);

// The raw disc handle of the disc reader: the drive opened read-only, -1 when closed.
extern int DiscDevice;
// Closes DiscDevice: 0, or -1 when it was not open or the close failed.
int close_disc(void);
