// Text tables that are not built yet: their rows stay null (nothing is drawn).
#include "strings/message_tables.h"

const char* G_Stings_Booting[1];
const char* Tvset_service[1];
