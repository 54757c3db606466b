// The run-time C compiler: compiler states with the system's options, the
// link step, the module list of linked units and the symbol queries.
#pragma once
#include <cstdint>
#include <vector>
#include <libtcc.h>
#include "BString.h"

// One linked unit.  Entry 0 of `modules` is the base unit "system", which
// holds only the symbols of the export table.
struct module {
  TCCState *tcc;
  BString name;
  void *initial_data;   // snapshot of the writable data after linking, or null
  uint32_t initial_size;
};

// Lives until the process ends, past the destructors of static objects:
// linked code may run until then.
extern std::vector<module> &modules;
extern TCCState *current_tcc;
extern int output_type;
// Errors that print_tcc_error has shown.  The library goes on after some
// errors (a symbol defined twice when an object is added) without failing
// the call, so callers compare the count before and after.
extern unsigned tcc_error_count;

struct export_sym_t {
  const char *name;
  const void *addr;
};
// Ended by a row with a null name.
extern const export_sym_t export_syms[];

// A state with the options, include paths and macros of qv_tcc_new but
// nothing compiled into it: the base unit.
TCCState *qv_tcc_new_base(int type);

extern "C" {
TCCState *qv_tcc_new(int type);
void qv_tcc_initialize_symbols(TCCState *state);
int qv_tcc_link(TCCState *state, const char *name, int mode);
void print_tcc_error(void *opaque, const char *message);

// What the compiler library does not offer: whether a state defines a name,
// the name at an address, and a walk over all global symbols.
int tcc_have_symbol(TCCState *state, const char *name);
const char *tcc_get_name(TCCState *state, const void *address);
void tcc_enumerate_symbols(TCCState *state,
                           void (*callback)(const char *name, const void *value, void *user),
                           void *user);

int qv_install_module(const char *path);
int qv_load_module(const char *name);
int qv_module_count(void);
const char *qv_module_name(int index);
}
