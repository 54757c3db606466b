/*
 * Sets err and points err_expected at text formatted in the shared tbuf, so a detail holds only
 * until tbuf is next written.
 */
#include "error.h"
#include "keywords.h"
#include <cstdio>
#include <climits>

uint8_t err;
const char *err_expected;
char tbuf[256];
char lbuf[256];

void E_VALUE(int low, int high) {
  err = ERR_VALUE;
  if (low == INT_MIN)
    snprintf(tbuf, sizeof(tbuf), gettext("max %d"), high);
  else if (high == INT_MAX)
    snprintf(tbuf, sizeof(tbuf), gettext("min %d"), low);
  else
    snprintf(tbuf, sizeof(tbuf), gettext("from %d to %d"), low, high);
  err_expected = tbuf;
}

void E_SYNTAX(token_t t) {
  err = ERR_SYNTAX;
  // Clears an older detail, which would otherwise survive when t has no keyword text.
  err_expected = nullptr;
  if (t < kwtbl.size() && kwtbl[t]) {
    snprintf(tbuf, sizeof(tbuf), "%s%s\"", gettext("expected \""), kwtbl[t]);
    err_expected = tbuf;
  }
}
