/*
 * Builds a C call at run time from arguments pushed one by one. Each push records a libffi type
 * and an 8-byte value at the same index, and the call turns both lists into a libffi description
 * and jumps to the function. The argument lists are sized once and reused, so a reset must come
 * before the first push of each call.
 */
#include "native/call_vm.h"
#include <cstring>
#include <new>
#include <vector>
#include <ffi.h>

struct call_vm_t {
  size_t capacity;  // arguments
  size_t count = 0;
  std::vector<ffi_type *> types;
  std::vector<uint64_t> values;  // one word per argument, the value at its start
  std::vector<void *> slots;
};

call_vm_t *call_vm_new(size_t size) {
  call_vm_t *vm = new (std::nothrow) call_vm_t;
  if (!vm) return nullptr;
  // Eight bytes per argument: a size of 4096 allows 512 arguments, including a closing null
  // pointer.
  vm->capacity = size / 8;
  vm->types.resize(vm->capacity);
  vm->values.resize(vm->capacity);
  vm->slots.resize(vm->capacity);
  return vm;
}

void call_vm_free(call_vm_t *vm) { delete vm; }
void call_vm_reset(call_vm_t *vm) { vm->count = 0; }

static bool push(call_vm_t *vm, ffi_type *t, const void *v, size_t n) {
  if (vm->count >= vm->capacity) return false;
  vm->types[vm->count] = t;
  // Clearing the word first leaves no bytes of an earlier argument behind a 4-byte int or float.
  vm->values[vm->count] = 0;
  memcpy(&vm->values[vm->count], v, n);
  vm->count++;
  return true;
}

bool call_vm_arg_int(call_vm_t *vm, int32_t v) { return push(vm, &ffi_type_sint32, &v, sizeof v); }
bool call_vm_arg_float(call_vm_t *vm, float v) { return push(vm, &ffi_type_float, &v, sizeof v); }
bool call_vm_arg_double(call_vm_t *vm, double v) { return push(vm, &ffi_type_double, &v, sizeof v); }
bool call_vm_arg_pointer(call_vm_t *vm, uint64_t v) {
  void *p = (void *)(uintptr_t)v;
  return push(vm, &ffi_type_pointer, &p, sizeof p);
}

uint64_t call_vm_call(call_vm_t *vm, void *fn, call_result_t kind) {
  ffi_type *rtype;
  switch (kind) {
  case CALL_POINTER: rtype = &ffi_type_pointer; break;
  case CALL_FLOAT: rtype = &ffi_type_float; break;
  case CALL_DOUBLE: rtype = &ffi_type_double; break;
  default: rtype = &ffi_type_sint32; break;
  }
  // libffi takes pointers to the values, not the values themselves.
  for (size_t i = 0; i < vm->count; i++) vm->slots[i] = &vm->values[i];
  ffi_cif cif;
  // A failed preparation returns 0 without calling fn, which the caller can't tell from a zero
  // result.
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, (unsigned)vm->count, rtype, vm->types.data()) != FFI_OK)
    return 0;
  // libffi widens results narrower than a register to ffi_arg.
  union {
    ffi_arg word;
    uint64_t bits;
    float f;
    double d;
    void *p;
  } r;
  r.bits = 0;
  ffi_call(&cif, FFI_FN(fn), &r, vm->slots.data());
  uint64_t out = 0;
  switch (kind) {
  case CALL_POINTER: out = (uint64_t)(uintptr_t)r.p; break;
  // The float's bits are copied, not converted: 1.0f yields 0x3F800000, and the caller must copy
  // them back into a float.
  case CALL_FLOAT: memcpy(&out, &r.f, sizeof r.f); break;
  case CALL_DOUBLE: memcpy(&out, &r.d, sizeof r.d); break;
  default: out = (uint64_t)(int64_t)(int32_t)r.word; break;
  }
  return out;
}
