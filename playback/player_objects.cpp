// Objects of the player thread, and the playback globals other parts read.
#include "playback/player.h"
#include "playback/vexo_player_tv.h"

// Player thread only (and Cleanup at shutdown, after the player has parked). Per-item handles
// are null between items.
NEXUS_VideoDecoderHandle videoDecoder;
NEXUS_StcChannelHandle stcChannel, stcChannel2;
BKNI_EventHandle event, event_effect;
NEXUS_FilePlayHandle file, file2;
NEXUS_PlaybackHandle playback, playback2;
NEXUS_PlaypumpHandle playpump, playpump2;
NEXUS_PidChannelHandle videoPidChannel, audioPidChannel;
NEXUS_AudioDecoderHandle audioDecoder;
NEXUS_AudioDecoderHandle audioDecoder_multi[2];
NEXUS_PidChannelHandle audioPidChannel_multi[2];
NEXUS_AudioDecoderStartSettings audioProgram, audioProgram_multi[2];
NEXUS_VideoDecoderStartSettings videoProgram;
NEXUS_AudioMixerHandle audioMixer;
NEXUS_AudioPlaybackHandle audioPlayback, audioPlayback2;
FILE* file_wav;
FILE* file_vob;
FILE* g_file_effect;
int transportType;
char g_video_start, g_audio_start, g_playpump_start;
// Player thread writes; the touch pages and the shutdown read.
std::atomic<char> g_second_decoder_start{0};
std::atomic<int> g_play_mp3_flag{0};
uint32_t read_byte;
NEXUS_VideoWindowHandle g_window_VGA_Preview;
NEXUS_VideoDecoderHandle videoDecoder1;
NEXUS_PidChannelHandle videoPidChannel_preview;
PlayerItem g_player_item;
uint32_t WAV_total_read_size;
uint32_t g_DVD_prev_sec;
uint32_t MICTotalTime;
uint32_t play_count;
char current_track_no;

// The platform's callback thread writes them; the player reads them.
std::atomic<int32_t> g_first_pts{-1};
std::atomic<uint32_t> g_show_score{0};
std::atomic<int> g_preview_playing{0};
std::atomic<uint8_t> hdmi_in_use{1};
// Main thread writes the path before it sets Device_Effect_Flag; the effect feeder reads it.
char g_file_effect_path[256];

// Player thread writes the play-time counters; the main thread reads them.
std::atomic<uint32_t> g_SongPlaySec, g_SongTotalSec, g_DVD_cur_sec;
// Main thread requests (1, 2), the player thread answers (0, 3, 5).
std::atomic<int> g_vga_preview_flag;
std::atomic<int> g_BG_play_flag{0};
// Touch pages request (254, 255), the player answers (1).
std::atomic<int> g_BG_save_flag{0};
// Atomic: only the main thread writes it (the scene panel, the Others pop-up and the tablet
// service through them); the player reads it once per item into g_player_item.start_scene, the
// key paths and the callbacks read it once per decision.
std::atomic<signed char> g_SceneMode{0};
// Player thread writes; the keys and the 3-D skin read (and clear the strip flag).
std::atomic<char> song_restart{1};
std::atomic<char> g_update_playsong_flag{0};

// Volume controls and start-up (main thread) and the player's fade write it: an atomic.
std::atomic<uint32_t> g_BBEVolume{0};
// The next-song thread and the producers of the ring write it; the other threads read it.
std::atomic<uint8_t> F9_Flag{0};
// Written by the player, the vocal keys, the sound panel (main thread) and the next-song
// thread's public play; the TV text reads it. An atomic.
std::atomic<int> g_audio_flag{0};
const uint16_t BBEVolumeTable[25] = {6,   112, 130, 151, 158, 163, 167, 170, 172, 175, 177, 179, 181,
                                     183, 184, 185, 186, 188, 189, 190, 191, 0,   0,   0,   0};
const int16_t g_digital_volume_table[21] = {-32767, -3800, -3600, -3400, -3200, -3000, -2800,
                                            -2600,  -2400, -2200, -2000, -1800, -1600, -1400,
                                            -1200,  -1000, -800,  -600,  -400,  -200,  0};
// Player thread and the pause keys write, the TV status marks and the touch pages read.
std::atomic<bool> g_paused_flag{false};
// BBE and microphone pages: main thread writes, the banners read.
std::atomic<uint8_t> Show_BBE_SetupMenu_Flag{0}, Show_AudioEffect_SetupMenu_Flag{0};
