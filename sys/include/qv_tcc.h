/* The compiler library as native code sees it, with the system's compiler
 * states and link step. */
#ifndef QV_TCC_H
#define QV_TCC_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TCCState TCCState;
typedef void (*TCCErrorFunc)(void *opaque, const char *msg);

#define TCC_OUTPUT_MEMORY 1
#define TCC_OUTPUT_EXE 2
#define TCC_OUTPUT_DLL 3
#define TCC_OUTPUT_OBJ 4
#define TCC_RELOCATE_AUTO (void *)1

TCCState *tcc_new(void);
void tcc_delete(TCCState *s);
void tcc_set_lib_path(TCCState *s, const char *path);
void tcc_set_error_func(TCCState *s, void *opaque, TCCErrorFunc fn);
void tcc_set_options(TCCState *s, const char *options);
int tcc_add_include_path(TCCState *s, const char *path);
int tcc_add_sysinclude_path(TCCState *s, const char *path);
void tcc_define_symbol(TCCState *s, const char *sym, const char *value);
void tcc_undefine_symbol(TCCState *s, const char *sym);
int tcc_add_file(TCCState *s, const char *filename);
int tcc_compile_string(TCCState *s, const char *source);
int tcc_set_output_type(TCCState *s, int type);
int tcc_add_library_path(TCCState *s, const char *path);
int tcc_add_library(TCCState *s, const char *name);
int tcc_add_symbol(TCCState *s, const char *name, const void *value);
int tcc_output_file(TCCState *s, const char *filename);
int tcc_run(TCCState *s, int argc, char **argv);
int tcc_relocate(TCCState *s, void *ptr);
void *tcc_get_symbol(TCCState *s, const char *name);
/* 1 when the state defines the name, else 0. */
int tcc_have_symbol(TCCState *s, const char *name);
/* The name of a symbol at that address, or null. */
const char *tcc_get_name(TCCState *s, const void *address);

/* A compiler state with the system's options, include paths and macros. */
TCCState *qv_tcc_new(int type);
/* Adds the system's export table to a state. */
void qv_tcc_initialize_symbols(TCCState *s);
/* Links a compiled state: 0, or -1 with the error set. In memory mode the
 * unit joins the module list under the name and its __initcall runs. */
int qv_tcc_link(TCCState *s, const char *name, int mode);

#ifdef __cplusplus
}
#endif

#endif
