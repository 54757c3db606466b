// Name tables and value stores of the six kinds of variables.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include "BString.h"
#include "error.h"

// Names of one kind, compared without regard to case.  Names at and above
// program_count were introduced only by direct-mode lines.
struct VarNames {
  uint32_t count = 0;
  uint32_t program_count = 0;
  uint32_t capacity = 0;
  char **names = nullptr;
  // The index of each name by its upper-case form, so that tokenising a
  // long program does not compare every name it meets with all the others.
  std::unordered_map<std::string, uint32_t> index;

  // The index of name (added when new), or -1 with error 39.
  int assign(const char *name, bool in_program);
  const char *name(uint32_t i) const { return i < count && names[i] ? names[i] : "?"; }
  // Frees the names from index n up.
  void truncate(uint32_t n);
  void clear() { truncate(0); free(names); names = nullptr; capacity = 0; program_count = 0; index.clear(); }
  ~VarNames() { clear(); }
};

struct NumVariables {
  uint32_t count = 0;
  double *var = nullptr;
  bool reserve(unsigned n);  // true on failure
  void clearValues() { for (uint32_t i = 0; i < count; i++) var[i] = 0; }
  ~NumVariables() { reserve(0); }
};

// A store of heap-allocated entries, one per name.
template <class E> struct PtrStore {
  uint32_t count = 0;
  E **var = nullptr;
  bool reserve(unsigned n) {  // true on failure
    if (n == 0) {
      for (uint32_t i = 0; i < count; i++) delete var[i];
      free(var); var = nullptr; count = 0;
      return false;
    }
    for (uint32_t i = n; i < count; i++) delete var[i];
    if (n < count) count = n;
    E **nv = (E **)realloc(var, sizeof(E *) * n);
    if (!nv) {
      for (uint32_t i = 0; i < count; i++) delete var[i];
      free(var); var = nullptr; count = 0;
      err = ERR_OOM;
      return true;
    }
    var = nv;
    for (uint32_t i = count; i < n; i++) {
      var[i] = new (std::nothrow) E();
      if (!var[i]) {
        for (uint32_t j = count; j < i; j++) delete var[j];
        err = ERR_OOM;
        return true;
      }
    }
    count = n;
    return false;
  }
  ~PtrStore() { reserve(0); }
};

// An array of up to four dimensions; the first index varies fastest.
template <class T> struct BasicArray {
  int32_t dims = 0;
  int32_t total = 0;
  int32_t *sizes = nullptr;
  T *data = nullptr;
  T dummy{};

  // (Re)dimensions the array; every element starts at zero or empty.
  // Sizes are already one more than the DIM numbers.  True on failure.
  bool reserve(int n, const int *sz);
  void clear() { delete[] data; data = nullptr; free(sizes); sizes = nullptr; dims = 0; total = 0; }
  // The element of the n indexes, or dummy with error 41 or 4.
  T *var(int n, const int *idx);
  ~BasicArray() { clear(); }
};

template <class T> using NumArray = BasicArray<T>;
template <class T> using StringArray = BasicArray<T>;

template <class T> struct BasicList {
  struct Node { T value; Node *next; Node *prev; };
  int32_t count = 0;
  Node *head = nullptr;
  Node *tail = nullptr;
  T dummy{};

  void clear() {
    for (Node *n = head; n;) { Node *nx = n->next; delete n; n = nx; }
    head = tail = nullptr; count = 0;
  }
  bool append(const T &v);
  bool prepend(const T &v);
  // Element i, or null when outside the list.
  T *at(int i) {
    if (i < 0 || i >= count) return nullptr;
    Node *n = head;
    while (i--) n = n->next;
    return &n->value;
  }
  // Unlinks the first or last element into out; false when empty.
  bool popFront(T &out);
  bool popBack(T &out);
  ~BasicList() { clear(); }
};

typedef PtrStore<BString> StringVariables;
template <class T> using NumArrayVariables = PtrStore<BasicArray<T>>;
template <class T> using StringArrayVariables = PtrStore<BasicArray<T>>;
template <class T> using BasicListVariables = PtrStore<BasicList<T>>;

// Largest element count of one array (16 Mi): every byte count stays far
// inside 32 bits, and a DIM that asks for more is Out of memory at once
// instead of exhausting the host.
const int32_t MAX_ARRAY_ELEMENTS = 1 << 24;

template <class T> bool BasicArray<T>::reserve(int n, const int *sz) {
  int64_t prod = 1;
  for (int i = 0; i < n; i++) {
    prod *= sz[i] < 0 ? 0 : sz[i];
    if (prod > MAX_ARRAY_ELEMENTS) { clear(); err = ERR_OOM; return true; }
  }
  clear();
  sizes = (int32_t *)malloc(sizeof(int32_t) * (n ? n : 1));
  if (!sizes) { err = ERR_OOM; return true; }
  for (int i = 0; i < n; i++) sizes[i] = sz[i];
  total = (int32_t)prod;
  data = new (std::nothrow) T[total ? total : 1]();
  if (!data) { clear(); err = ERR_OOM; return true; }
  dims = n;
  return false;
}

template <class T> T *BasicArray<T>::var(int n, const int *idx) {
  if (!sizes) { err = ERR_UNDEFARR; return &dummy; }
  if (n != dims) { err = ERR_SOR; return &dummy; }
  int64_t pos = 0, mul = 1;
  for (int k = 0; k < n; k++) {
    if (idx[k] < 0 || idx[k] >= sizes[k]) { err = ERR_SOR; return &dummy; }
    pos += idx[k] * mul;
    mul *= sizes[k];
  }
  return &data[pos];
}

template <class T> bool BasicList<T>::append(const T &v) {
  Node *n = new (std::nothrow) Node{v, nullptr, tail};
  if (!n) { err = ERR_OOM; return false; }
  if (tail) tail->next = n; else head = n;
  tail = n; count++;
  return true;
}

template <class T> bool BasicList<T>::prepend(const T &v) {
  Node *n = new (std::nothrow) Node{v, head, nullptr};
  if (!n) { err = ERR_OOM; return false; }
  if (head) head->prev = n; else tail = n;
  head = n; count++;
  return true;
}

template <class T> bool BasicList<T>::popFront(T &out) {
  if (!head) return false;
  Node *n = head;
  out = n->value;
  head = n->next;
  if (head) head->prev = nullptr; else tail = nullptr;
  delete n; count--;
  return true;
}

template <class T> bool BasicList<T>::popBack(T &out) {
  if (!tail) return false;
  Node *n = tail;
  out = n->value;
  tail = n->prev;
  if (tail) tail->next = nullptr; else head = nullptr;
  delete n; count--;
  return true;
}
