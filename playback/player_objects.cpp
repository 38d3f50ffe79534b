// Objects of the player thread, and the playback globals other parts read.
#include "playback/vexo_player_tv.h"

// Player thread only (and Cleanup at shutdown).
NEXUS_VideoDecoderHandle videoDecoder;
NEXUS_StcChannelHandle stcChannel, stcChannel2;
NEXUS_FilePlayHandle file, file2;
NEXUS_PlaybackHandle playback, playback2;
NEXUS_PlaypumpHandle playpump, playpump2;
NEXUS_AudioDecoderHandle audioDecoder;
NEXUS_AudioMixerHandle audioMixer;
char g_video_start;
char g_second_decoder_start;

// Player thread writes the play-time counters; the main thread reads them.
std::atomic<uint32_t> g_SongPlaySec, g_SongTotalSec, g_DVD_cur_sec;
// Main thread requests (1, 2), the player thread answers (0, 3, 5).
std::atomic<int> g_vga_preview_flag;

// Volume controls and start-up write it; the player reads it.
uint32_t g_BBEVolume;
// The next-song thread and the producers of the ring write it; the other threads read it.
std::atomic<uint8_t> F9_Flag{0};
// Written by the player, the vocal keys, the sound panel (main thread) and the next-song
// thread's public play; the TV text reads it.
int g_audio_flag;
const uint16_t BBEVolumeTable[25] = {6,   112, 130, 151, 158, 163, 167, 170, 172, 175, 177, 179, 181,
                                     183, 184, 185, 186, 188, 189, 190, 191, 0,   0,   0,   0};
// Player thread writes, the TV status marks read.
bool g_paused_flag;
