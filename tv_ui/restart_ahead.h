// A restart that keeps no play list is certain: a program update's run from the stick or the
// touch setup, the cloud's program package once it is whole, its apply at the next start, the
// restore of the defaults. From that moment until the restart every order is refused, whichever
// way it comes (a tablet's or the WeChat relay's order is answered PALM_ORDER_NOT_KEPT, the
// remote's number entry, the TV lists' and the touch pages' orders say so on the TV), so nothing
// is taken that the restart loses; guests whose songs wait in the list are told on the TV that
// the list ends with the restart.
#pragma once

// The restart is certain from now (why: for the log). Any thread (the cloud thread's package):
// the TV's notice comes with the main loop's next check, at once on the main thread.
void restart_ahead_begin(const char* why);
// The restart does not come after all (the run stopped early and the machine goes on): orders
// are taken again. Main thread.
void restart_ahead_lift(void);
// Whether orders are refused now. Any thread.
bool restart_ahead(void);
// An order of the remote or the touch screen refused (who: for the log): logged, and the TV
// says that the list ends with the restart. Main thread.
void restart_ahead_refuse(const char* who);
