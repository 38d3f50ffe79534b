// The JPEG viewer of the advertisement gallery and the USB picture mode. Main thread.
#pragma once

// Decodes a JPEG file (RGB, YCbCr or grayscale), reduced in the decoder towards 720 x 480
// (960 x 540 on the 3-D skin); more than 2 000 000 decoded pixels are refused. On the 3-D skin
// outside the USB mode it draws the gallery's frame (Fill_ADV_BG) and the picture, at its size
// or fitted into 960 x 540, in the back buffer without publishing; otherwise the picture fitted
// and centred on the TV. 1 on success, 0 when the file cannot be opened or decoded.
int TVShow_JPEG(char* pszFilename);

// Reads a BMP file of 24 to 32 bits a pixel, reduced by whole steps to fit 720 x 480, and shows
// it fitted and centred on the TV. 1 on success, 0 when the file is refused or cannot be read.
int TVShow_BMP(char* bmp_filepath);
