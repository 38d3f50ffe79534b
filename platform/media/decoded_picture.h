// The video decoder's pictures as it hands them to the windows: the decoded planes, kept by
// reference, converted to ARGB8888 only when read (see plat_video_picture.h).
#pragma once
#include <memory>

#include "platform/display/plat_video_picture.h"

struct AVFrame;
class PictureConverter;

// Turns decoded pictures of one source size and format into ARGB8888 of the converted size.
// Made once per stream and size; shared by the pictures it converts, which may be read on
// any thread, one conversion at a time.
std::shared_ptr<PictureConverter> picture_converter_make(int width, int height, int format);
// True when the converter takes pictures of that size and format.
bool picture_converter_fits(const PictureConverter& converter, int width, int height, int format);

// A picture that takes over the frame's reference (the frame is left empty).
std::shared_ptr<PlatVideoPicture> decoded_picture_make(AVFrame* frame, std::shared_ptr<PictureConverter> converter);
