#include "console.h"
#include "error.h"

Console *con = nullptr;
bool break_from_key = false;

void key_push(int c) { ps2_inject((uint16_t)c); }

int process_hotkeys(int c, bool dont_dequeue) {
  if (c == 3) {
    if (!dont_dequeue) ps2read();
    err = ERR_CTR_C;
    break_from_key = true;
    return 1;
  }
  if (c == CK_PRINT_SCREEN) {
    if (!dont_dequeue) ps2read();
    if (con) con->saveScreenshot();
  }
  return 0;
}
