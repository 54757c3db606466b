// Compiler states with the system's options, and the link step that adds a
// unit to the module list.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include "basic.h"
#include "output.h"
#include "native/native_guard.h"
#include "native/qv_tcc.h"

std::vector<module> &modules = *new std::vector<module>;
TCCState *current_tcc = nullptr;
unsigned tcc_error_count = 0;
int output_type = TCC_OUTPUT_MEMORY;

namespace {

const char *root_dir() {
  const char *r = getenv("QUORVEL_ROOT");
  return r ? r : ".";
}

const char *host_type() {
  const char *h = getenv("HOSTTYPE");
  return h && *h ? h : "x86_64";
}

// Compiled into every state before anything else: it takes offset 0 of the
// code, data and zero-filled sections, so that every symbol of the unit has
// a non-zero value before relocation (the library reports a value of 0 as
// "not defined").  The weak function marks the start of the unit's code for
// the debugger hint.
const char unit_padding[] =
    "__attribute__((weak)) void __quorvel_unit_start(void) {}\n"
    "static char __quorvel_data_pad = 1;\n"
    "static char __quorvel_bss_pad;\n";

bool is_identifier(const char *s) {
  if (!s || !(isalpha((unsigned char)*s) || *s == '_')) return false;
  for (; *s; s++)
    if (!(isalnum((unsigned char)*s) || *s == '_')) return false;
  return true;
}

// The entry of a program with a main(): int NAME(const char *opt, ...)
// builds the argument vector from opt and the arguments after it up to a
// null pointer, restores the unit's data as it was right after linking,
// runs main and hands its result to exit().
std::string entry_wrapper(const char *name) {
  char env[64];
  snprintf(env, sizeof env, "(*(char ***)%p)", (void *)&environ);
  std::string n = name;
  return std::string(
             "#include <stdarg.h>\n#include <stdlib.h>\n#include <string.h>\n#include <unistd.h>\n"
             "extern int optind;\nextern char _etext[], _end[];\n"
             "void *volatile _initial_data;\n"
             "int main(int argc, char **argv, char **environ);\n"
             "int ") + n + "(const char *opt, ...) {\n"
         "  char *argv[16];\n  int argc = 1;\n  argv[0] = \"" + n + "\";\n"
         "  if (opt) {\n    va_list ap;\n    argv[argc++] = (char *)opt;\n    va_start(ap, opt);\n"
         "    while (argc < 15) {\n      char *a = va_arg(ap, char *);\n      if (!a) break;\n"
         "      argv[argc++] = a;\n    }\n    va_end(ap);\n  }\n"
         "  argv[argc] = 0;\n  optind = 1;\n"
         "  if (_initial_data) {\n    void *keep = _initial_data;\n"
         "    memcpy(_etext, keep, _end - _etext);\n    _initial_data = keep;\n  }\n"
         "  exit(main(argc, argv, " + env + "));\n  return 0;\n}\n";
}

TCCState *linking_state;

void add_exports_cb(const char *name, const void *value, void *user) {
  static const char prefix[] = "__export_";
  TCCState *older = (TCCState *)user;
  if (strncmp(name, prefix, sizeof prefix - 1) != 0) return;
  const char *x = name + sizeof prefix - 1;
  if (!*x || tcc_have_symbol(linking_state, x)) return;
  void *addr = tcc_get_symbol(older, x);
  if (addr) tcc_add_symbol(linking_state, x, addr);
}

}  // namespace

extern "C" {

void print_tcc_error(void *opaque, const char *message) {
  if (!strstr(message, "warning: ")) tcc_error_count++;
  c_puts(message);
  newline();
}

TCCState *qv_tcc_new(int type) {
  TCCState *s = qv_tcc_new_base(type);
  if (s) tcc_compile_string(s, unit_padding);
  return s;
}

}  // extern "C"

TCCState *qv_tcc_new_base(int type) {
  TCCState *s = tcc_new();
  if (!s) return nullptr;
  tcc_set_output_type(s, type);
  tcc_set_options(s, "-nostdlib");
  std::string inc = std::string(root_dir()) + "/sys/include";
  tcc_add_include_path(s, inc.c_str());
  tcc_add_include_path(s, (inc + "/tcc").c_str());
  tcc_define_symbol(s, "QUORVEL", "1");
  tcc_define_symbol(s, "_GNU_SOURCE", "1");
  tcc_define_symbol(s, "__DYNAMIC_REENT__", "1");
  tcc_define_symbol(s, "PIXEL_TYPE", "uint32_t");
  tcc_define_symbol(s, "IPIXEL_TYPE", "uint32_t");
  return s;
}

extern "C" {

void qv_tcc_initialize_symbols(TCCState *state) {
  for (const export_sym_t *e = export_syms; e->name; e++)
    tcc_add_symbol(state, e->name, e->addr);
}

int qv_tcc_link(TCCState *state, const char *name, int mode) {
  if (!state || !name) {
    err = ERR_COMPILE;
    err_expected = "nothing to link";
    return -1;
  }
  if (tcc_have_symbol(state, "main") && !tcc_have_symbol(state, name) && is_identifier(name)) {
    if (tcc_compile_string(state, entry_wrapper(name).c_str()) < 0) {
      err = ERR_COMPILE;
      err_expected = "translation failed";
      return -1;
    }
  }
  if (mode != TCC_OUTPUT_MEMORY) {
    if (tcc_output_file(state, name) < 0) {
      err = ERR_COMPILE;
      err_expected = "failed to output file";
      return -1;
    }
    return 0;
  }

  // Symbols that older units export as __export_X: the newest wins, and a
  // definition in this unit wins over all.
  linking_state = state;
  for (size_t i = modules.size(); i-- > 1;)
    tcc_enumerate_symbols(modules[i].tcc, add_exports_cb, modules[i].tcc);
  linking_state = nullptr;

  if (tcc_relocate(state, TCC_RELOCATE_AUTO) < 0) {
    err = ERR_COMPILE;
    err_expected = "relocation failed";
    return -1;
  }
  if (void (*init)(void) = (void (*)(void))tcc_get_symbol(state, "__initcall"))
    native_contained([&] { init(); });

  // The data right after linking (and after __initcall), from which every
  // run of the program's entry starts again.
  char *etext = (char *)tcc_get_symbol(state, "_etext");
  char *end = (char *)tcc_get_symbol(state, "_end");
  void *snapshot = nullptr;
  uint32_t size = 0;
  if (etext && end && end > etext) {
    size = (uint32_t)(end - etext);
    snapshot = malloc(size);
    if (snapshot) {
      memcpy(snapshot, etext, size);
      if (void **initial = (void **)tcc_get_symbol(state, "_initial_data")) *initial = snapshot;
    } else {
      size = 0;
    }
  }
  modules.push_back(module{state, BString(name), snapshot, size});

  void *start = tcc_get_symbol(state, "__quorvel_unit_start");
  if (start)
    printf("add-symbol-file-all %s/sys/modules/%s/%s_%s.o %p\n", root_dir(), name, name,
           host_type(), start);
  return 0;
}

}  // extern "C"
