// Fatal signals and the orderly shutdown.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "gl/gl_3d.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/pad/pad_service.h"
#include "net/relay/wechat.h"
#include "net/tablet/palm.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_log.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/setup/setup_worker.h"
#include "vexo_vga/vexo_vga.h"

struct sigaction g_SignalAbort, g_SignalTermination, g_SignalInterrupt, g_SignalSegmentationFault,
    g_SignalIllegalInstruction;

namespace {
// Exit status of Cleanup: 0 for an asked-for shutdown, 128 + signal after a crash, so that a
// crash is never reported as success. Written by sig_handler before Cleanup runs.
volatile sig_atomic_t g_exit_status = 0;

// Limits of the waits for the threads that read what Cleanup frees.
constexpr unsigned kMarqueeStopMs = 3000;
constexpr unsigned kNextSongStopMs = 2000;
// A transfer sees the stop at its next progress call, about once a second.
constexpr unsigned kCloudStopMs = 5000;
constexpr unsigned kPlayerStopMs = 3000;
// A frame takes a few milliseconds; the longest step is the GL set-up before the first frame.
constexpr unsigned kRendererStopMs = 4000;
// The WeChat client sees the stop between its steps; a probe or a receive takes up to a second.
constexpr unsigned kWechatStopMs = 3000;
// The pad service wakes at once; a file write in progress ends with its piece.
constexpr unsigned kPadStopMs = 3000;
// The tablet service's reader wakes at once; a batch of datagrams takes microseconds.
constexpr unsigned kPalmReaderStopMs = 1000;

struct Saved {
    int signo;
    struct sigaction* old;
    const char* name;
};
const Saved kFatal[] = {
    {SIGABRT, &g_SignalAbort, "SIGABRT"},
    {SIGTERM, &g_SignalTermination, "SIGTERM"},
    {SIGINT, &g_SignalInterrupt, "SIGINT"},
    {SIGSEGV, &g_SignalSegmentationFault, "SIGSEGV"},
    {SIGILL, &g_SignalIllegalInstruction, "SIGILL"},
};

// A vanished network peer must not end the machine: writes to it fail with EPIPE instead.
int ignore_sigpipe() {
    struct sigaction ign{};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    return sigaction(SIGPIPE, &ign, nullptr);
}

template <typename T>
void free_platform(T*& p) {
    if (p != nullptr) {
        NEXUS_Memory_Free(p);
        p = nullptr;
    }
}

// The steps of Cleanup that can wait on something outside the process (threads, the command
// server, the disks) report their time when it is long, so that an operator sees which one
// holds a slow shutdown up.
constexpr uint64_t kSlowStepMs = 500;

class StepClock {
public:
    StepClock() : since_(plat_real_ms()) {}
    void done(const char* step) {
        const uint64_t now = plat_real_ms();
        if (now - since_ >= kSlowStepMs) DPRINTF_TRACE(2, "shutdown step \"%s\" took %llu ms", step, (unsigned long long)(now - since_));
        since_ = now;
    }

private:
    uint64_t since_;
};

void print_heap() {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_MemoryStatus st{};
    NEXUS_Heap_GetStatus(config.heap[0], &st);
    printf("Heap size = %d, free = %d\n", (int)st.size, (int)st.free);
}
}  // namespace

void Signal_Initial(void) {
    vexo_shutdown_init();
    struct sigaction act{};
    act.sa_handler = sig_handler;
    act.sa_flags = 0;
    sigemptyset(&act.sa_mask);
    for (const Saved& s : kFatal) {
        sigaddset(&act.sa_mask, s.signo);
        if (sigaction(s.signo, &act, s.old) < 0) DPRINTF(2, "Can't catch %s", s.name);
    }
    if (ignore_sigpipe() < 0) DPRINTF(2, "SIGPIPE");
}

void sig_handler(int signo) {
    // The thread may have crashed inside the log's writer, its lock held: its lines go past it.
    const bool crash = signo == SIGSEGV || signo == SIGILL || signo == SIGABRT;
    if (crash) plat_log_crash_begin();
    for (const Saved& s : kFatal) {
        if (sigaction(s.signo, s.old, nullptr) < 0) DPRINTF_SIGNAL_SAFE(2, "sigaction");
    }
    if (ignore_sigpipe() < 0) {
        DPRINTF_SIGNAL_SAFE(2, "test---sigaction");
        return;
    }
    vexo_request_shutdown(signo);
    // A crashed thread cannot go on: it tries the clean-up itself, under the watchdog's limit.
    if (crash) {
        g_exit_status = 128 + signo;
        char text[32] = "catch signal signo = ";
        size_t at = strlen(text);
        if (signo >= 10) text[at++] = (char)('0' + signo / 10 % 10);
        text[at++] = (char)('0' + signo % 10);
        text[at] = '\0';
        DPRINTF_SIGNAL_SAFE(2, text);
        Cleanup();
    }
}

namespace {
// Every thread that reads the fonts, the catalogue, the stroke or the code tables stops before
// they are freed. False when one did not: then the tables stay (the process ends anyway).
bool stop_table_readers() {
    // The render thread takes its textures from the page surfaces through the blitter and hands
    // its frames to the compositor; it goes before anything it reads.
    bool renderer = gl_renderer_stop_at_exit(kRendererStopMs);
    // The WeChat client draws its picture, refreshes the marquee and reads the play list.
    bool wechat = wechat_thread_stop(kWechatStopMs);
    if (!wechat) DPRINTF(2, "the WeChat client did not stop");
    // The strip draws with the fonts, the blitter and its surfaces.
    bool strip = vga_strip_stop(1000);
    if (!strip) DPRINTF(2, "the now-playing strip did not stop");
    // The picture worker of the 3-D lists searches the catalogue.
    bool pictures = vexo_songlist_pic_stop(1000);
    bool next_song = vexo_stop_thread_next_song(kNextSongStopMs);
    if (!next_song) DPRINTF(2, "the next-song thread did not stop");
    // The cloud thread searches the catalogue and files downloads through the main loop.
    bool cloud = vexo_stop_thread_ftp(kCloudStopMs);
    if (!cloud) DPRINTF(2, "the cloud download thread did not stop");
    // The player draws the song-start banners and owns the decoder objects.
    bool player = player_quiesce(kPlayerStopMs);
    if (!player) DPRINTF(2, "the player did not stop");
    // The marquee draws with the fonts; its strips go with it. It ends after the player, whose
    // song start rewrites the next-song strip.
    bool marquee = marquee_thread_stop(kMarqueeStopMs);
    // A batch screen's worker searches the catalogue and writes the song drives.
    bool batch = setup_worker_stop_running(SETUP_WORKER_STOP_MS);
    if (!batch) DPRINTF(2, "the setup batch worker did not stop");
    return renderer && wechat && strip && marquee && pictures && next_song && cloud && player && batch;
}

void free_tables() {
    Close_FNT();
    free_platform(g_GBKToBIG5Index);
    free_platform(g_BIG5ToGBKIndex);
    free_platform(g_SongData);
    free_platform(g_SongData_For_Top_Or_Other);
    free_platform(g_SingerData);
    free_platform(Preview_original_OSD);
    free_platform(g_StrokeSong);
    free_platform(g_StrokeSinger);
    if (g_ROMAN_FILE != nullptr) {
        fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
    }
}
}  // namespace

void Cleanup(void) {
    StepClock clock;
    Quit_3D_API();
    bool stopped = stop_table_readers();
    clock.done("threads");
    // The pad file service reads and writes the data directory's files.
    if (!out_single_inpad_service(kPadStopMs)) DPRINTF(2, "the pad file service did not stop");
    // The tablet service's reader fills the requests' backlog from the socket, nothing else.
    if (!palm_reader_stop(kPalmReaderStopMs)) DPRINTF(2, "the tablet service's reader did not stop");
    // The Wi-Fi link job runs commands and writes the network files; it ends between networks.
    if (!wifi_link_job_stop(5000)) DPRINTF(2, "the Wi-Fi link job did not stop");
    // The mouse reader only posts packets to the main loop; it ends within its look at the request.
    if (!vexo_stop_thread_read_usbmouse(1000)) DPRINTF(2, "the mouse reader did not stop");
    clock.done("services");

    DPRINTF(1, "Cleanup");
    if (stopped) {
        free_tables();
    } else {
        DPRINTF(2, "tables kept: a thread that reads them still runs");
    }

    // After the threads that make cloud requests (it stays set up while a transfer still runs).
    cloud_http_global_cleanup();
    clock.done("tables");
    CDROM_Stop();
    clock.done("disc");
    exec_command("umount -l /mnt/cdrom");
    clock.done("umount");
    sync();
    clock.done("sync");

    if (g_graphics2d != nullptr) NEXUS_Graphics2D_Close(g_graphics2d);

    if (g_video_start == 1) NEXUS_VideoDecoder_Stop(videoDecoder);
    NEXUS_AudioDecoder_Stop(audioDecoder);
    NEXUS_Playback_Stop(playback);
    NEXUS_FilePlay_Close(file);
    NEXUS_Playback_Destroy(playback);
    NEXUS_Playpump_Close(playpump);
    if (g_second_decoder_start == 1) {
        NEXUS_Playback_Stop(playback2);
        NEXUS_FilePlay_Close(file2);
        NEXUS_Playback_Destroy(playback2);
        NEXUS_Playpump_Close(playpump2);
        NEXUS_StcChannel_Close(stcChannel2);
    }

    if (g_window_TV != nullptr) {
        NEXUS_VideoWindow_RemoveAllInputs(g_window_TV);
        NEXUS_VideoWindow_Close(g_window_TV);
    }
    if (g_window_VGA != nullptr) {
        NEXUS_VideoWindow_RemoveAllInputs(g_window_VGA);
        NEXUS_VideoWindow_Close(g_window_VGA);
    }

    NEXUS_VideoInput_Shutdown(NEXUS_VideoDecoder_GetConnector(videoDecoder));
    NEXUS_VideoDecoder_Close(videoDecoder);
    NEXUS_AudioOutput_RemoveAllInputs(NEXUS_SpdifOutput_GetConnector(platformConfig.outputs.spdif[0]));
    NEXUS_AudioOutput_RemoveAllInputs(NEXUS_I2sOutput_GetConnector(platformConfig.outputs.i2s[0]));
    NEXUS_AudioOutput_RemoveAllInputs(NEXUS_HdmiOutput_GetAudioConnector(platformConfig.outputs.hdmi[0]));
    NEXUS_AudioInput_Shutdown(NEXUS_AudioMixer_GetConnector(audioMixer));
    NEXUS_AudioInput_Shutdown(
        NEXUS_AudioDecoder_GetConnector(audioDecoder, NEXUS_AudioDecoderConnectorType_eStereo));
    NEXUS_AudioDecoder_Close(audioDecoder);
    NEXUS_AudioMixer_RemoveAllInputs(audioMixer);
    NEXUS_AudioMixer_Close(audioMixer);

    NEXUS_Display_Close(g_display_VGA);
    NEXUS_Display_Close(g_display_TV);
    NEXUS_StcChannel_Close(stcChannel);
    clock.done("decoders");

    if (g_surface_TV != nullptr) NEXUS_Surface_Destroy(g_surface_TV);
    print_heap();
    if (g_surface_VGA != nullptr) NEXUS_Surface_Destroy(g_surface_VGA);

    Vexo_Create_Mouse_Surface(1);
    Vexo_Create_Tmp_Vga_Surface(1);
    Vexo_Create_Vga_Rotation_Surface(1);
    Vexo_Create_Vga_Common_Ico_Surface(1);
    Vexo_Create_Second(1);
    Vexo_1st_ui_furface(1);
    Vexo_Create_First(1);
    Vexo_Create_Song_List_Surface(1);
    Vexo_Create_Singer_List_Surface(1);
    Vexo_Create_Show_Strings_Surface(1);
    Vexo_Create_Show_Page_Surface(1);
    Vexo_Create_Vga_Handwrite_Surface(1);
    print_heap();
    clock.done("surfaces");

    Vexo_Uart_Cleanup();
    NEXUS_Platform_Uninit();
    clock.done("platform");
    DPRINTF(1, "EXIT");
    debug_log_flush_repeats();
    fflush(stdout);
    // A render thread left inside Mesa's set-up must not meet the libraries' exit handlers
    // (Mesa's and LLVM's own clean-up): the process ends without them, its files flushed.
    if (gl_renderer_left_running()) {
        fflush(nullptr);
        quick_exit(g_exit_status);
    }
    exit(g_exit_status);
}
