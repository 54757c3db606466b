// Where the message language comes from: the settings record.
#include "messages.h"
#include "system/basic_config.h"

int message_language() { return CONFIG.language; }
