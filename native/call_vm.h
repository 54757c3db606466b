// The call machine behind native calls: collects 32-bit int, float, double
// and pointer arguments at run time and calls a C function at an address in
// the platform's C calling convention (through libffi).
#pragma once
#include <cstddef>
#include <cstdint>

struct call_vm_t;

// size: bytes of argument room (each argument takes 8).
call_vm_t *call_vm_new(size_t size);
void call_vm_free(call_vm_t *vm);
void call_vm_reset(call_vm_t *vm);
// Each returns false when the argument room is full.
bool call_vm_arg_int(call_vm_t *vm, int32_t v);
bool call_vm_arg_float(call_vm_t *vm, float v);
bool call_vm_arg_double(call_vm_t *vm, double v);
bool call_vm_arg_pointer(call_vm_t *vm, uint64_t v);

enum call_result_t { CALL_INT = 0, CALL_POINTER = 2, CALL_FLOAT = 3, CALL_DOUBLE = 4 };
// The raw result: an int sign-extended, a pointer as such, a float or a
// double in the bytes of the word.
uint64_t call_vm_call(call_vm_t *vm, void *fn, call_result_t kind);
