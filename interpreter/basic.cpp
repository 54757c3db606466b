// The interpreter object's life and the small shared helpers.
#include <cmath>
#include <cstring>
#include <cctype>
#include "basic.h"
#include "native/call_vm.h"

// Sets up and releases the interpreter, and maintains the name tables and numeric storage it works
// with. A table gives each name an index, ignoring letter case, which holds until truncate drops
// it; storage is sized separately by reserve. Failures set the shared err as well as the return
// value.
Basic *bc = nullptr;

Basic::Basic() {
  memset(icode_buf, 0, sizeof icode_buf);
  memset(gosub_stack, 0, sizeof gosub_stack);
  for (loop_entry_t &l : loop_stack) l = loop_entry_t{};
  memset(num_arg_stack, 0, sizeof num_arg_stack);
  init_tcc();
}

Basic::~Basic() {
  free(program);
  free(procs);
  free(labels);
  call_vm_free((call_vm_t *)call_vm);
}

static std::string name_key(const char *name) {
  std::string k(name);
  for (char &c : k) c = (char)toupper((unsigned char)c);
  return k;
}

int VarNames::assign(const char *name, bool in_program) {
  std::string key = name_key(name);
  auto found = index.find(key);
  if (found != index.end()) {
    uint32_t i = found->second;
    // A high-water mark: with 3 counted, index 5 raises it to 6, taking in 3 and 4 too.
    if (in_program && program_count <= i) program_count = i + 1;
    return (int)i;
  }
  if (capacity < count + 1) {
    uint32_t cap = capacity < 16 ? 16 : capacity * 2;
    char **nn = (char **)realloc(names, sizeof(char *) * cap);
    if (!nn) { err = ERR_OOM; return -1; }
    names = nn;
    for (uint32_t i = count; i < cap; i++) names[i] = nullptr;
    capacity = cap;
  }
  names[count] = strdup(name);
  if (!names[count]) { err = ERR_OOM; return -1; }
  try {
    index.emplace(std::move(key), count);
  } catch (const std::bad_alloc &) {
    free(names[count]);
    // count has not moved yet, so clearing the slot leaves names and index in agreement.
    names[count] = nullptr;
    err = ERR_OOM;
    return -1;
  }
  count++;
  if (in_program) program_count = count;
  return (int)(count - 1);
}

void VarNames::truncate(uint32_t n) {
  for (uint32_t i = n; i < count; i++) {
    // The key is rebuilt from the stored name, so this must come before the free.
    if (names[i]) index.erase(name_key(names[i]));
    free(names[i]);
    names[i] = nullptr;
  }
  if (n < count) count = n;
  if (program_count > count) program_count = count;
}

bool NumVariables::reserve(unsigned n) {
  if (n == 0) { free(var); var = nullptr; count = 0; return false; }
  double *nv = (double *)realloc(var, sizeof(double) * n);
  // A failed realloc keeps the old block, so it is freed here; the existing values are lost too.
  if (!nv) { free(var); var = nullptr; count = 0; err = ERR_OOM; return true; }
  var = nv;
  for (uint32_t i = count; i < n; i++) var[i] = 0;
  count = n;
  return false;
}

// The statement ends at the current token.
void Basic::ecom() { err = ERR_COM; }
// Steps back one word, for callers that have already moved past the token at fault.
void Basic::esyntax() { cur_token--; err = ERR_SYNTAX; }
void Basic::eunimp() { err = ERR_NOT_SUPPORTED; }
void Basic::iflash() { err = ERR_NOT_SUPPORTED; }
void Basic::inil() {}
void Basic::iclt() {}
void Basic::iskip() {
  while (*cur_token != TOK_EOL) cur_token++;
}
void Basic::ilabel() { cur_token++; }
void Basic::iendif() {}
