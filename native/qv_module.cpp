// Modules: installing from a ZIP archive, loading by name or directory
// path, the module list, and INSTALL, LOADMOD, LISTMOD and #REQUIRE.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "basic.h"
#include "output.h"
#include "qv_basic.h"
#include "native/native_guard.h"
#include "native/qv_tcc.h"
#include "system/qv_file.h"

namespace {

// Without the variable the root is the current directory, so the path is relative and must be used
// before the directory changes.
std::string root_dir() {
  const char *r = getenv("QUORVEL_ROOT");
  return r ? r : ".";
}

// An empty variable counts as unset.
const char *host_type() {
  const char *h = getenv("HOSTTYPE");
  return h && *h ? h : "x86_64";
}

// Sets code and detail together, so no detail of an earlier error lingers, and returns -1 for
// callers to pass on.
int fail(uint8_t code, const char *detail = nullptr) {
  err = code;
  err_expected = detail;
  return -1;
}

}  // namespace

extern "C" {

int qv_install_module(const char *path) {
  if (!path || !qv_file_exists(path)) return fail(ERR_FILE_OPEN);
  char cwd[1024];
  if (!getcwd(cwd, sizeof cwd)) return fail(ERR_SYS);
  // The directory changes before unpacking, so a relative path is fixed first: "a.zip" in /home/me
  // becomes /home/me/a.zip.
  std::string archive = path[0] == '/' ? std::string(path) : std::string(cwd) + "/" + path;
  std::string dir = root_dir() + "/sys/modules";
  if (chdir(dir.c_str()) != 0) {
    // The root's sys directory may be missing as well.
    mkdir((root_dir() + "/sys").c_str(), 0755);
    // A directory that already exists is no failure here; the second chdir decides whether it can
    // be used.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
      return fail(ERR_IO, gettext("cannot create module directory"));
    if (chdir(dir.c_str()) != 0) return fail(ERR_SYS);
  }
  qv_unzip(archive.c_str(), 0);
  if (chdir(cwd) != 0) return fail(ERR_SYS);
  return 0;
}

int qv_load_module(const char *name) {
  if (!name) return fail(ERR_VALUE);
  char cwd[1024];
  if (!getcwd(cwd, sizeof cwd)) return fail(ERR_SYS);
  std::string dir, modname;
  // A name with a slash is a directory path whose last part names the module: "mods/foo" looks in
  // mods/foo for foo's object. A bare name is looked up under the root.
  if (const char *slash = strrchr(name, '/')) {
    dir = name;
    modname = slash + 1;
  } else {
    dir = root_dir() + "/sys/modules/" + name;
    modname = name;
  }
  if (chdir(dir.c_str()) != 0) return fail(ERR_FILE_OPEN, gettext("module not found"));

  int result = 0;
  // A loader program takes precedence over an object file.
  if (access("loader.bas", F_OK) == 0) {
    void *ctx = qv_new_basic_context();
    if (!ctx) {
      fail(ERR_OOM);
    } else {
      // Contained, so that an exit() in native code still leads to the context being deleted and
      // the directory restored.
      native_contained([&] { qv_exec_basic(ctx, "loader.bas"); });
      qv_delete_basic_context(ctx);
    }
  } else {
    // For example foo_x86_64.o.
    std::string object = modname + "_" + host_type() + ".o";
    if (access(object.c_str(), F_OK) != 0) {
      result = fail(ERR_FILE_OPEN, gettext("module not found"));
    } else if (TCCState *s = qv_tcc_new(TCC_OUTPUT_MEMORY)) {
      tcc_set_error_func(s, nullptr, print_tcc_error);
      qv_tcc_initialize_symbols(s);
      unsigned errors = tcc_error_count;
      bool added = tcc_add_file(s, object.c_str()) == 0 && tcc_error_count == errors;
      if (!added || qv_tcc_link(s, name, TCC_OUTPUT_MEMORY) < 0) {
        // Deleted on failure only; after a successful link the module's code lives in this state.
        tcc_delete(s);
        // The link step's detail stays with the error.
        if (err != ERR_COMPILE) err_expected = nullptr;
        err = ERR_COMPILE;
        result = -1;
      }
    } else {
      result = fail(ERR_OOM);
    }
  }
  // A failed return to the old directory is reported only when no earlier error would be
  // overwritten.
  if (chdir(cwd) != 0 && !err) return fail(ERR_SYS);
  return result;
}

int qv_module_count(void) { return (int)modules.size(); }

const char *qv_module_name(int index) {
  // The null for an index past the end is what stops the loop in ilistmod.
  if (index < 0 || (size_t)index >= modules.size()) return nullptr;
  return modules[index].name.c_str();
}

}  // extern "C"

void Basic::iinstall() {
  BString path = getParamFname();
  if (err) return;
  qv_install_module(path.c_str() ? path.c_str() : "");
}

void Basic::iloadmod() {
  BString name = getParamFname();
  if (err) return;
  qv_load_module(name.c_str() ? name.c_str() : "");
}

void Basic::ilistmod() {
  for (int i = 0; const char *n = qv_module_name(i); i++) c_printf("%s\n", n);
}

// The module was loaded when the line was tokenised.
void Basic::irequire() { istrexp(); }
