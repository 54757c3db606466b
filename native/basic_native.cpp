// Native calls from BASIC: "|name" as a statement, a numeric function and a
// string function, the symbol lookups behind them, and GETSYM.
#include <cstdlib>
#include <cstring>
#include <vector>
#include "basic.h"
#include "native/call_vm.h"
#include "native/native_guard.h"
#include "native/qv_tcc.h"

// Bytes of argument room of each interpreter's call machine.
#define CALL_VM_SIZE 4096

static void *read_address(uint32_t *&p) {
  uint64_t a = (uint64_t)p[0] | ((uint64_t)p[1] << 32);
  p += 2;
  return (void *)(uintptr_t)a;
}

void *Basic::get_symbol(const char *name) {
  for (size_t i = modules.size(); i-- > 0;) {
    if (tcc_have_symbol(modules[i].tcc, name)) return tcc_get_symbol(modules[i].tcc, name);
  }
  return nullptr;
}

const char *Basic::get_name(void *address) {
  for (const module &m : modules)
    if (const char *n = tcc_get_name(m.tcc, address)) return n;
  return nullptr;
}

uint64_t Basic::do_nfc(void *address, uint8_t rtype) {
  call_vm_t *vm = (call_vm_t *)call_vm;
  if (!vm) {
    err = ERR_OOM;
    return 0;
  }
  call_vm_reset(vm);
  std::vector<char *> copies;
  token_t t = *cur_token;
  bool room = true;
  if (!(t == I_APOST || t == I_ELSE || t == TOK_EOL || t == I_COLON || t == TOK_IMPLICIT_ENDIF)) {
    for (;;) {
      t = *cur_token;
      if (t == I_EXCL || t == I_MUL || t == I_HASH) {
        cur_token++;
        double v = iexp();
        if (err) break;
        if (t == I_EXCL) room = call_vm_arg_float(vm, (float)v);
        else if (t == I_MUL) room = call_vm_arg_pointer(vm, to_uint64(v));
        else room = call_vm_arg_double(vm, v);
      } else if (is_strexp()) {
        BString s = istrexp();
        if (err) break;
        // The callee sees the text up to its first NUL byte.
        char *c = (char *)malloc(s.length() + 1);
        if (!c) { err = ERR_OOM; break; }
        if (s.length()) memcpy(c, s.c_str(), s.length());
        c[s.length()] = 0;
        copies.push_back(c);
        room = call_vm_arg_pointer(vm, (uint64_t)(uintptr_t)c);
      } else {
        double v = iexp();
        if (err) break;
        room = call_vm_arg_int(vm, to_int32(v));
      }
      if (!room) { err = ERR_ARGS; break; }
      if (*cur_token != I_COMMA) break;
      cur_token++;
    }
  }
  // A null pointer after the last argument: program entries read their
  // arguments up to it.
  if (!err && !call_vm_arg_pointer(vm, 0)) err = ERR_ARGS;
  volatile uint64_t result = 0;
  if (!err) {
    call_result_t kind = rtype == 2 ? CALL_POINTER : rtype == 3 ? CALL_FLOAT
                       : rtype == 4 ? CALL_DOUBLE : CALL_INT;
    native_guarded([&] { result = call_vm_call(vm, address, kind); });
  }
  for (char *c : copies) free(c);
  return result;
}

void Basic::infc() {
  void *address = read_address(cur_token);
  return_type = 0;
  do_nfc(address, 0);
}

double Basic::nnfc() {
  void *address = read_address(cur_token);
  uint8_t rt = 0;
  if (*cur_token == I_EXCL) { rt = 3; cur_token++; }
  else if (*cur_token == I_HASH) { rt = 4; cur_token++; }
  else if (*cur_token == I_MUL) { rt = 2; cur_token++; }
  return_type = rt;
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  if (err) return 0;
  uint64_t r = do_nfc(address, rt);
  if (err) return 0;
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  switch (rt) {
  case 2: return (double)r;
  case 3: { float f; memcpy(&f, (const void *)&r, sizeof f); return f; }
  case 4: { double d; memcpy(&d, (const void *)&r, sizeof d); return d; }
  default: return (double)(int32_t)r;
  }
}

BString Basic::snfc() {
  void *address = read_address(cur_token);
  if (*cur_token == I_MUL) cur_token++;
  return_type = 2;
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  if (err) return BString();
  uint64_t r = do_nfc(address, 2);
  if (err) return BString();
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  const char *text = (const char *)(uintptr_t)r;
  // The returned memory belongs to the callee and is not freed.
  return BString(text ? text : "");
}

double Basic::ngetsym() {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  BString name = istrexp();
  if (err) return 0;
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  void *a = get_symbol(name.c_str() ? name.c_str() : "");
  return (double)(uint64_t)(uintptr_t)a;
}

// Native-code state of every interpreter object: its own call machine, and
// the base unit of the module list once per process.
void Basic::init_tcc() {
  call_vm = call_vm_new(CALL_VM_SIZE);
  if (modules.empty()) {
    TCCState *s = qv_tcc_new_base(output_type);
    if (s) qv_tcc_initialize_symbols(s);
    modules.push_back(module{s, BString("system"), nullptr, 0});
  }
}
