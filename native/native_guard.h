// Every call from the interpreter into native code (native calls, module
// keywords, a unit's __initcall) runs under a guard, so that exit() of
// native code can unwind guard by guard to the direct-mode restart point.
// Without a restart point (a program run by the headless runner, autoexec,
// a module loaded while a line is tokenised) the outermost guard simply
// returns, as if the native function had returned.
#pragma once
#include <csetjmp>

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
// in cleanup, which runs first.
template <class F, class C>
bool native_guarded(F &&f, C &&cleanup) {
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
  native_exit_unwind();
  return false;
}

template <class F>
bool native_guarded(F &&f) {
  return native_guarded(f, [] {});
}
