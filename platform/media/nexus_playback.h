// Feeding the decoders: files opened for playback, playpumps (host-fed buffers), file
// playbacks that run a file through a playpump, and the PID channels that pick one stream of
// the feed for a decoder.
//
// A playback keeps its position in real time on the platform clock (the manual clock in
// tests) from the file's length: started it runs, paused it holds its STC, at the end it
// loops, pauses or stops as set and raises its end-of-stream callback from the platform's
// callback thread.
#pragma once
#include "platform/media/nexus_media_types.h"

// --- files ---
// Opens a machine path for playback ("/mnt/net1/..."); the index file may be null or the same
// path. Null when the data file cannot be opened.
NEXUS_FilePlayHandle NEXUS_FilePlay_OpenPosix(const char* dataFileName, const char* indexFileName);
void NEXUS_FilePlay_Close(NEXUS_FilePlayHandle file);

// --- PID channels ---
enum NEXUS_PidType {
    NEXUS_PidType_eVideo = 0,
    NEXUS_PidType_eAudio,
    NEXUS_PidType_eOther,
};

// --- playpump ---
struct NEXUS_PlaypumpOpenSettings {
    size_t fifoSize;
};
struct NEXUS_PlaypumpSettings {
    NEXUS_TransportType transportType;
    NEXUS_CallbackDesc dataCallback;  // raised when room frees up in the buffer
    int playRate;                     // NEXUS_NORMAL_PLAY_SPEED
};
struct NEXUS_PlaypumpStatus {
    bool started;
    bool paused;
    size_t fifoDepth;  // bytes committed and not yet consumed
    size_t fifoSize;
    uint64_t bytesPlayed;
};
struct NEXUS_PlaypumpOpenPidChannelSettings {
    NEXUS_PidType pidType;
};

#define PLAT_PLAYPUMPS 2

void NEXUS_Playpump_GetDefaultOpenSettings(NEXUS_PlaypumpOpenSettings* settings);
// Null when the index is out of range or already open.
NEXUS_PlaypumpHandle NEXUS_Playpump_Open(unsigned index, const NEXUS_PlaypumpOpenSettings* settings);
void NEXUS_Playpump_Close(NEXUS_PlaypumpHandle playpump);
void NEXUS_Playpump_GetSettings(NEXUS_PlaypumpHandle playpump, NEXUS_PlaypumpSettings* settings);
NEXUS_Error NEXUS_Playpump_SetSettings(NEXUS_PlaypumpHandle playpump, const NEXUS_PlaypumpSettings* settings);
NEXUS_Error NEXUS_Playpump_Start(NEXUS_PlaypumpHandle playpump);
void NEXUS_Playpump_Stop(NEXUS_PlaypumpHandle playpump);
NEXUS_Error NEXUS_Playpump_SetPause(NEXUS_PlaypumpHandle playpump, bool paused);
// Drops every byte not yet consumed and the decoders' view of it.
NEXUS_Error NEXUS_Playpump_Flush(NEXUS_PlaypumpHandle playpump);
// The free room that follows the write point, contiguous (0 when full). Started only.
NEXUS_Error NEXUS_Playpump_GetBuffer(NEXUS_PlaypumpHandle playpump, void** buffer, size_t* size);
// Commits amount bytes written at the buffer, after skipping skip bytes.
NEXUS_Error NEXUS_Playpump_WriteComplete(NEXUS_PlaypumpHandle playpump, size_t skip, size_t amount);
NEXUS_Error NEXUS_Playpump_GetStatus(NEXUS_PlaypumpHandle playpump, NEXUS_PlaypumpStatus* status);
void NEXUS_Playpump_GetDefaultOpenPidChannelSettings(NEXUS_PlaypumpOpenPidChannelSettings* settings);
NEXUS_PidChannelHandle NEXUS_Playpump_OpenPidChannel(NEXUS_PlaypumpHandle playpump, unsigned pid,
                                                     const NEXUS_PlaypumpOpenPidChannelSettings* settings);
void NEXUS_Playpump_ClosePidChannel(NEXUS_PlaypumpHandle playpump, NEXUS_PidChannelHandle channel);
void NEXUS_Playpump_CloseAllPidChannels(NEXUS_PlaypumpHandle playpump);

// --- playback ---
enum NEXUS_PlaybackLoopMode {
    NEXUS_PlaybackLoopMode_eLoop = 0,  // start again from the beginning
    NEXUS_PlaybackLoopMode_ePause,     // hold on the last picture
    NEXUS_PlaybackLoopMode_ePlay,      // stop feeding
};
enum NEXUS_PlaybackMode {
    NEXUS_PlaybackMode_eIndexed = 0,
    NEXUS_PlaybackMode_eFixedBitrate,
    NEXUS_PlaybackMode_eAutoBitrate,
};
enum NEXUS_PlaybackState {
    NEXUS_PlaybackState_eStopped = 0,
    NEXUS_PlaybackState_ePlaying,
    NEXUS_PlaybackState_ePaused,
};

struct NEXUS_PlaybackSettings {
    NEXUS_PlaypumpHandle playpump;
    NEXUS_PlaypumpSettings playpumpSettings;  // transportType is the file's container
    NEXUS_StcChannelHandle stcChannel;
    bool stcTrick;
    bool startPaused;
    bool accurateSeek;
    NEXUS_PlaybackLoopMode endOfStreamAction;
    NEXUS_PlaybackLoopMode beginningOfStreamAction;
    NEXUS_CallbackDesc endOfStreamCallback;
    NEXUS_CallbackDesc beginningOfStreamCallback;
};
struct NEXUS_PlaybackStartSettings {
    NEXUS_PlaybackMode mode;
    unsigned bitrate;  // bits per second, for the bit-rate modes
};
struct NEXUS_PlaybackStatus {
    NEXUS_PlaybackState state;
    uint32_t position;  // ms from the start of the file
    uint32_t first;     // ms
    uint32_t last;      // ms: the file's length
    unsigned trickModeSpeed;
};
struct NEXUS_PlaybackPidChannelSettings {
    NEXUS_PlaypumpOpenPidChannelSettings pidSettings;
    struct {
        struct {
            NEXUS_VideoDecoderHandle decoder;
            NEXUS_VideoCodec codec;
        } video;
        struct {
            NEXUS_AudioDecoderHandle primary;
            NEXUS_AudioDecoderHandle secondary;
        } audio;
    } pidTypeSettings;
};

// Null when the platform is out of playbacks (never on this host).
NEXUS_PlaybackHandle NEXUS_Playback_Create(void);
void NEXUS_Playback_Destroy(NEXUS_PlaybackHandle playback);
void NEXUS_Playback_GetSettings(NEXUS_PlaybackHandle playback, NEXUS_PlaybackSettings* settings);
NEXUS_Error NEXUS_Playback_SetSettings(NEXUS_PlaybackHandle playback, const NEXUS_PlaybackSettings* settings);
void NEXUS_Playback_GetDefaultStartSettings(NEXUS_PlaybackStartSettings* settings);
// Starts feeding the file (settings may be null). Fails without a playpump or a file.
NEXUS_Error NEXUS_Playback_Start(NEXUS_PlaybackHandle playback, NEXUS_FilePlayHandle file,
                                 const NEXUS_PlaybackStartSettings* settings);
void NEXUS_Playback_Stop(NEXUS_PlaybackHandle playback);
NEXUS_Error NEXUS_Playback_Pause(NEXUS_PlaybackHandle playback);
NEXUS_Error NEXUS_Playback_Play(NEXUS_PlaybackHandle playback);
// Moves to a position in ms from the start of the file.
NEXUS_Error NEXUS_Playback_Seek(NEXUS_PlaybackHandle playback, uint32_t position);
NEXUS_Error NEXUS_Playback_GetStatus(NEXUS_PlaybackHandle playback, NEXUS_PlaybackStatus* status);
void NEXUS_Playback_GetDefaultPidChannelSettings(NEXUS_PlaybackPidChannelSettings* settings);
// A PID channel on stream number pid of the file (the media probe's track number).
NEXUS_PidChannelHandle NEXUS_Playback_OpenPidChannel(NEXUS_PlaybackHandle playback, unsigned pid,
                                                     const NEXUS_PlaybackPidChannelSettings* settings);
void NEXUS_Playback_ClosePidChannel(NEXUS_PlaybackHandle playback, NEXUS_PidChannelHandle channel);
void NEXUS_Playback_CloseAllPidChannels(NEXUS_PlaybackHandle playback);
