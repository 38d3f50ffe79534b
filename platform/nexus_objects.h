// All display and media objects of the platform library.
#pragma once
#include "platform/nexus_display.h"
#include "platform/nexus_media.h"
