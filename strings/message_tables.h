// Active UI text tables (pointers to GBK texts), switched to the UI language by
// Change_Message. Null until then.
#pragma once

extern const char* G_Stings_Booting[1];  // boot banner
extern const char* Tvset_service[1];     // service-call banner
