// Decoders, mixer, playback, playpump, STC channels, audio outputs and the media probe of the
// platform library. Each stop, close or destroy accepts a handle that was never opened (null)
// and does nothing.
#pragma once
#include "platform/media/bmedia_probe.h"
#include "platform/media/nexus_audio_decoder.h"
#include "platform/media/nexus_audio_mixer.h"
#include "platform/media/nexus_audio_output.h"
#include "platform/media/nexus_media_types.h"
#include "platform/media/nexus_picture_decoder.h"
#include "platform/media/nexus_playback.h"
#include "platform/media/nexus_stc_channel.h"
#include "platform/media/nexus_video_decoder.h"
#include "platform/display/nexus_video_window.h"
