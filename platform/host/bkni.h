// Kernel interface of the board's platform library: sleeps, mutexes and events.
#pragma once
#include <cstdint>

typedef uint32_t BERR_Code;
#define BERR_SUCCESS 0u
#define BERR_OS_ERROR 2u
#define BERR_TIMEOUT 5u
#define BKNI_INFINITE (-1)

typedef struct BKNI_MutexObj* BKNI_MutexHandle;
typedef struct BKNI_EventObj* BKNI_EventHandle;

void BKNI_Sleep(unsigned int millisec);  // platform clock; instant under the manual clock
void BKNI_Delay(unsigned int microsec);

BERR_Code BKNI_CreateMutex(BKNI_MutexHandle* mutex);
void BKNI_DestroyMutex(BKNI_MutexHandle mutex);
BERR_Code BKNI_AcquireMutex(BKNI_MutexHandle mutex);
BERR_Code BKNI_TryAcquireMutex(BKNI_MutexHandle mutex);  // BERR_TIMEOUT when held elsewhere
void BKNI_ReleaseMutex(BKNI_MutexHandle mutex);

BERR_Code BKNI_CreateEvent(BKNI_EventHandle* event);
void BKNI_DestroyEvent(BKNI_EventHandle event);
void BKNI_SetEvent(BKNI_EventHandle event);
void BKNI_ResetEvent(BKNI_EventHandle event);
// Waits until the event is set (and clears it) or the time-out in ms passes (BKNI_INFINITE).
BERR_Code BKNI_WaitForEvent(BKNI_EventHandle event, int timeoutMsec);
