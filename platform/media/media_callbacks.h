// The platform's callback thread: objects queue their callbacks here and one thread calls
// them in order, never under a lock of the media objects.
#pragma once
#include "platform/media/nexus_media_types.h"

// Queues desc for the callback thread, tagged with its owner object (nothing when
// desc.callback is null).
void media_callback_fire(const void* owner, const NEXUS_CallbackDesc& desc);
// Drops the owner's queued callbacks and, unless called on the callback thread itself, waits
// until the owner's callback in progress has returned. Call it without holding media locks.
void media_callback_cancel(const void* owner);
// True on the callback thread.
bool media_callback_thread();
