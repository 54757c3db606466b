#include "console.h"
#include "error.h"

Console *con = nullptr;

namespace {
// Keys waiting for the interpreter; a small ring is enough because the
// console feeds it only between statements.
const int KEY_RING = 64;
int key_ring[KEY_RING];
int key_head = 0, key_tail = 0;
}  // namespace

int key_count = 0;

void key_push(int c) {
  int next = (key_tail + 1) % KEY_RING;
  if (next == key_head) return;  // full: the key is dropped
  key_ring[key_tail] = c;
  key_tail = next;
  key_count++;
}

int ps2peek() { return key_head == key_tail ? 0 : key_ring[key_head]; }

int ps2read() {
  if (key_head == key_tail) return 0;
  int c = key_ring[key_head];
  key_head = (key_head + 1) % KEY_RING;
  key_count--;
  return c;
}

int process_hotkeys(int c, bool dont_dequeue) {
  if (c == 3) {
    if (!dont_dequeue) ps2read();
    err = ERR_CTR_C;
    return 1;
  }
  // The print-screen key saves a screenshot once the display exists.
  return 0;
}
