// The remote clients answered while work holds the main loop. A copy, a question or result page of
// the setup's tools, the restart page an update leaves: such work runs inside one pass of the main
// loop, so the pass's own turn of the tablet service and the WeChat relay (palm, the relay's
// drain) does not come until it ends. Every such loop waits on the main thread, for keys (the key
// poll, Vexo_Uart_Read_Datax) or for time (vexo_sleep_unless_shutdown, the wait that only a
// shutdown ends): both take vexo_main_held_turn, which gives the remote clients their turn once
// no loop gave it for MAIN_HELD_MS. Serving stays on the main thread, with the globals it always
// used. The notices such work leaves up for a second or more (BKNI_Sleep of PLAT_LONG_SLEEP_MS or
// more) take it too. A pass that is only slow (a page drawn) and sleeps briefly gives no such
// turn: its short sleeps are not waits of this kind, and its own turn comes soon.
//
// The same turn ends such a wait at a stop: once a shutdown is asked for, the turn runs it
// there, as the main loop's safe point would (vexo_shutdown_point), on the main thread at any
// time, start-up included, but not inside an edit of the play list or the catalogue (a crash's
// Cleanup runs on the crashing thread and is not begun again here). So no page or tool checks
// for the stop itself, none takes it for an answer (a question's "no", a key), and work cut
// there leaves its files as a power cut at that moment would. A wait that would hold the main
// thread longer than a second without the key poll or a long sleep takes the turn through
// vexo_sleep_unless_shutdown.
//
// What a held turn does differs from the pass's: it draws nothing (the work's page stays as it
// is), presses no key into the loop that holds (a tablet's stop must not end a copy), and starts no
// ordered song (it is kept and starts once the work is over); see palm.h and wechat.h.
#pragma once
#include <cstdint>

// How long the pass may go on without the remote clients' turn before they are served held.
constexpr unsigned MAIN_HELD_MS = 300;
// How often a held turn comes at most while the hold lasts.
constexpr unsigned MAIN_HELD_TURN_MS = 20;

// A turn of the main thread's waits: a stop asked for ends the machine here (it does not
// return); else the remote clients' turn when it is due. Nothing on another thread or while this
// thread is in the middle of an edit of the play list or the catalogue; no remote clients' turn
// outside a pass or inside a remote client's turn (RemoteClientsTurn).
void vexo_main_held_turn(void);
// The remote clients' requests being carried out on the main thread (the pass's turn, a mode's,
// a held one): whatever they wait for, no held turn begins inside them. Main thread.
class RemoteClientsTurn {
public:
    RemoteClientsTurn();
    ~RemoteClientsTurn();
    RemoteClientsTurn(const RemoteClientsTurn&) = delete;
    RemoteClientsTurn& operator=(const RemoteClientsTurn&) = delete;
};
// The disks flushed (sync) as a wait of the main thread: after a song's copy the flush can take
// seconds. It runs on a thread of its own ("disk flush") while the caller waits in the turn
// above, so the remote clients are answered and a stop ends the machine meanwhile. Nothing stops
// that thread: a flush cannot be cut short, it ends with the disks' writes (Cleanup's own sync
// waits for the same writes). On another thread, or when no thread starts, it is sync() itself.
void vexo_main_sync(void);
// Whether the main loop is held: from the first held turn until the pass's own turn (or a mode's
// loop that serves the remote clients itself) comes round. Any thread.
bool vexo_main_held(void);
// Whether the caller is the process's first thread, the one that runs the main loop; asked once a
// thread.
bool vexo_on_main_thread(void);
// The remote clients had the turn of a loop that runs them (the pass's own, a mode's): the hold
// is over. True when it was held until now. Main thread.
bool vexo_main_served(void);
