// Symbol queries on compiler states, built on the library's walk over the
// global symbols.  Before relocation a symbol's value is its offset in its
// section; qv_tcc_new compiles a little padding into every state first, so
// that no global symbol of a unit sits at offset 0 and reads as undefined.
#include <cstring>
#include "native/qv_tcc.h"

namespace {

struct find_name_t {
  const char *name;
  bool found;
};

struct find_addr_t {
  const void *addr;
  const char *name;
};

struct walk_t {
  void (*callback)(const char *, const void *, void *);
  void *user;
};

}  // namespace

extern "C" {

int tcc_have_symbol(TCCState *state, const char *name) {
  if (!state || !name) return 0;
  if (tcc_get_symbol(state, name)) return 1;
  find_name_t f = {name, false};
  tcc_list_symbols(state, &f, [](void *ctx, const char *n, const void *) {
    find_name_t *f = (find_name_t *)ctx;
    if (!f->found && strcmp(n, f->name) == 0) f->found = true;
  });
  return f.found ? 1 : 0;
}

const char *tcc_get_name(TCCState *state, const void *address) {
  if (!state) return nullptr;
  find_addr_t f = {address, nullptr};
  tcc_list_symbols(state, &f, [](void *ctx, const char *n, const void *v) {
    find_addr_t *f = (find_addr_t *)ctx;
    if (!f->name && v == f->addr) f->name = n;
  });
  return f.name;
}

void tcc_enumerate_symbols(TCCState *state,
                           void (*callback)(const char *name, const void *value, void *user),
                           void *user) {
  if (!state || !callback) return;
  walk_t w = {callback, user};
  tcc_list_symbols(state, &w, [](void *ctx, const char *n, const void *v) {
    walk_t *w = (walk_t *)ctx;
    w->callback(n, v, w->user);
  });
}

}  // extern "C"
