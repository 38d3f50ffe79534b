// The operator's advertisements from the cloud: the version record the cloud thread keeps,
// the package it downloads, and the directory the package is unpacked into at start-up
// (read by the advertisement screen, the boot picture and the boot video).
#pragma once
#include "vexo_vga/vexo_vga.h"

#define CLOUD_AD_DATA_DIR "/mnt/vod_tolm"
#define CLOUD_AD_VER_FILE "cloud_ad_ver_krpo.txt"
#define CLOUD_AD_PACKAGE "cloud_ad_krpo.tar.bz2"
#define CLOUD_AD_DIR CLOUD_AD_DATA_DIR "/cloud_ad_krpo"
// The package is unpacked here first and swapped in whole only when tar succeeded.
#define CLOUD_AD_NEW_DIR CLOUD_AD_DATA_DIR "/cloud_ad_krpo.new"
constexpr int CLOUD_AD_MAX_VIDEOS = 200;
// One picture: a raw 1280 x 720 ARGB dump without header.
constexpr long CLOUD_AD_PIC_BYTES = 1280L * 720 * 4;
