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

// The arguments are collected first and handed to the call machine only
// when all are read: an argument may itself be a native call, which uses the
// same machine.
uint64_t Basic::do_nfc(void *address, uint8_t rtype, BString *text) {
  call_vm_t *vm = (call_vm_t *)call_vm;
  if (!vm) {
    err = ERR_OOM;
    return 0;
  }
  struct arg_t { token_t kind; double num; uint64_t ptr; };
  std::vector<arg_t> args;
  std::vector<char *> copies;
  token_t t = *cur_token;
  if (!(t == I_APOST || t == I_ELSE || t == TOK_EOL || t == I_COLON || t == TOK_IMPLICIT_ENDIF)) {
    for (;;) {
      t = *cur_token;
      if (t == I_EXCL || t == I_MUL || t == I_HASH) {
        cur_token++;
        double v = iexp();
        if (err) break;
        args.push_back({t, v, t == I_MUL ? to_uint64(v) : 0});
      } else if (is_strexp()) {
        BString s = istrexp();
        if (err) break;
        // The callee sees the text up to its first NUL byte.
        char *c = (char *)malloc(s.length() + 1);
        if (!c) { err = ERR_OOM; break; }
        if (s.length()) memcpy(c, s.c_str(), s.length());
        c[s.length()] = 0;
        copies.push_back(c);
        args.push_back({I_MUL, 0, (uint64_t)(uintptr_t)c});
      } else {
        double v = iexp();
        if (err) break;
        args.push_back({TOK_NUMBER, v, 0});
      }
      if (*cur_token != I_COMMA) break;
      cur_token++;
    }
  }
  volatile uint64_t result = 0;
  if (!err) {
    call_vm_reset(vm);
    bool room = true;
    for (const arg_t &a : args) {
      if (a.kind == I_EXCL) room = call_vm_arg_float(vm, (float)a.num);
      else if (a.kind == I_HASH) room = call_vm_arg_double(vm, a.num);
      else if (a.kind == I_MUL) room = call_vm_arg_pointer(vm, a.ptr);
      else room = call_vm_arg_int(vm, to_int32(a.num));
      if (!room) break;
    }
    // A null pointer after the last argument: program entries read their
    // arguments up to it.
    if (room) room = call_vm_arg_pointer(vm, 0);
    if (!room) err = ERR_ASTKOF;
  }
  if (!err) {
    call_result_t kind = rtype == 2 ? CALL_POINTER : rtype == 3 ? CALL_FLOAT
                       : rtype == 4 ? CALL_DOUBLE : CALL_INT;
    native_guarded([&] { result = call_vm_call(vm, address, kind); },
                   [&] {
                     for (char *c : copies) free(c);
                     copies.clear();
                     copies.shrink_to_fit();
                     args.clear();
                     args.shrink_to_fit();
                   });
    // The text is copied while the argument copies still stand: a function
    // may return one of its arguments.
    if (text) {
      const char *r = (const char *)(uintptr_t)result;
      *text = r ? r : "";
    }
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
  // The returned memory belongs to the callee and is not freed.
  BString text;
  do_nfc(address, 2, &text);
  if (err) return BString();
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  return text;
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
