// Where the message language comes from: the settings record.
#include "messages.h"

// The settings record is not part of the build yet; until it is, every
// message reads English.
int message_language() { return 0; }
