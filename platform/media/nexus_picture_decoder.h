// The picture decoder of the platform library: a JPEG or PNG file handed over in its buffer is
// decoded into an ARGB surface.
//
// On this host it decodes with libjpeg-turbo and libpng in the caller's thread: Start reads the
// header (the status then has headerValid), DecodeSegment decodes the whole picture at once
// (state eSegmentDone). GIF is not supported: its start ends in the error state, as does a
// corrupt or truncated file. Calls on one decoder come from one thread.
#pragma once
#include <cstddef>

#include "platform/display/nexus_surface.h"

typedef struct NEXUS_PictureDecoder* NEXUS_PictureDecoderHandle;

enum NEXUS_PictureFormat { NEXUS_PictureFormat_eJpeg = 0, NEXUS_PictureFormat_ePng, NEXUS_PictureFormat_eGif };

enum NEXUS_PictureDecoderState {
    NEXUS_PictureDecoderState_eIdle = 0,
    NEXUS_PictureDecoderState_eDecoding,
    NEXUS_PictureDecoderState_eSegmentDone,
    NEXUS_PictureDecoderState_eError,
};

struct NEXUS_PictureDecoderOpenSettings {
    size_t bufferSize;  // bytes of the compressed-data buffer (default 64 KiB)
};

struct NEXUS_PictureDecoderStartSettings {
    NEXUS_PictureFormat format;
};

struct NEXUS_PictureDecoderStatus {
    NEXUS_PictureDecoderState state;
    bool headerValid;
    struct {
        unsigned width, height;
        NEXUS_PixelFormat format;  // of the decoded picture: ARGB on this host
    } header;
};

void NEXUS_PictureDecoder_GetDefaultOpenSettings(NEXUS_PictureDecoderOpenSettings* settings);
// Null when the buffer cannot be had from platform memory.
NEXUS_PictureDecoderHandle NEXUS_PictureDecoder_Open(unsigned index, const NEXUS_PictureDecoderOpenSettings* settings);
void NEXUS_PictureDecoder_Close(NEXUS_PictureDecoderHandle decoder);
// Where the caller writes compressed data and how many bytes fit there.
NEXUS_Error NEXUS_PictureDecoder_GetBuffer(NEXUS_PictureDecoderHandle decoder, void** buffer, size_t* size);
// The caller wrote amount bytes at the buffer's start (skip bytes are passed over).
NEXUS_Error NEXUS_PictureDecoder_ReadComplete(NEXUS_PictureDecoderHandle decoder, size_t skip, size_t amount);
void NEXUS_PictureDecoder_GetDefaultStartSettings(NEXUS_PictureDecoderStartSettings* settings);
NEXUS_Error NEXUS_PictureDecoder_Start(NEXUS_PictureDecoderHandle decoder, const NEXUS_PictureDecoderStartSettings* settings);
NEXUS_Error NEXUS_PictureDecoder_GetStatus(NEXUS_PictureDecoderHandle decoder, NEXUS_PictureDecoderStatus* status);
// Decodes the picture into an ARGB surface of at least its size (segment null: the whole).
NEXUS_Error NEXUS_PictureDecoder_DecodeSegment(NEXUS_PictureDecoderHandle decoder, NEXUS_SurfaceHandle surface,
                                               const NEXUS_Rect* segment);
void NEXUS_PictureDecoder_Stop(NEXUS_PictureDecoderHandle decoder);
