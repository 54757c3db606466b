// Every call from the interpreter into native code (native calls, module
// keywords, a unit's __initcall) runs under a guard, so that exit() of
// native code can unwind guard by guard to the direct-mode restart point.
// Without a restart point (a program run by the headless runner, autoexec,
// a module loaded while a line is tokenised) the outermost guard simply
// returns, as if the native function had returned.
#pragma once
#include <csetjmp>
#include "error.h"

struct native_guard_t {
  jmp_buf jb;
  native_guard_t *outer;
};
extern native_guard_t *native_guard_top;
// The status that exit() passed; valid while the guards unwind.
extern int native_exit_status;

// Continues the unwinding after a guard caught an exit: on to the next guard,
// else to the restart point of the main interpreter, else back to the caller.
void native_exit_unwind();

// Runs f(); false when native code left it through exit().  The unwinding
// skips the caller's frames, so what they hold on the heap is handed over
// in cleanup, which runs first.  Unless propagate is set the unwinding ends
// here, and a status above 0x7F000000 sets its error.
template <class F, class C>
bool native_run(F &&f, C &&cleanup, bool propagate) {
  native_guard_t g;
  g.outer = native_guard_top;
  native_guard_top = &g;
  if (setjmp(g.jb) == 0) {
    f();
    native_guard_top = g.outer;
    return true;
  }
  native_guard_top = g.outer;
  cleanup();
  if (propagate) native_exit_unwind();
  else if ((unsigned)native_exit_status > 0x7F000000u) err = (uint8_t)(native_exit_status & 0xFF);
  return false;
}

template <class F, class C>
bool native_guarded(F &&f, C &&cleanup) {
  return native_run(f, cleanup, true);
}

template <class F>
bool native_guarded(F &&f) {
  return native_run(f, [] {}, true);
}

// Runs f(), in which an exit() of native code ends f() and nothing more: for
// steps that must finish whatever native code does (a unit's __initcall
// inside the link step, a module's loader program), because they run while
// the working directory or the module list is half changed.
template <class F>
bool native_contained(F &&f) {
  return native_run(f, [] {}, false);
}
