#include "error.h"

// Until the message tables are in, every language reads English.
const char *gettext(const char *text) { return text; }
