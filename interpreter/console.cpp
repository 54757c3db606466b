#include "console.h"
#include "error.h"
#include "events.h"

Console *con = nullptr;
bool break_from_key = false;

// The key comes between host polls: the count set to 0 has the run loop
// look for it at the next statement.
void key_push(int c) {
  if (ps2_inject((uint16_t)c)) poll_counter.store(0, std::memory_order_relaxed);
}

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
