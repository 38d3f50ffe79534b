// All display and media objects of the platform library.
#pragma once
#include "platform/display/nexus_display.h"
#include "platform/media/nexus_media.h"
