// TCC file$, TCCLINK [name$] and TCCMODE n.
#include <cstdio>
#include "basic.h"
#include "native/qv_tcc.h"

void Basic::itcc() {
  // Successive TCC statements add files to one unit, which lasts until TCCLINK takes it or a
  // failed file discards it.
  if (!current_tcc) {
    current_tcc = qv_tcc_new(output_type);
    if (!current_tcc) {
      err = ERR_OOM;
      return;
    }
    if (output_type == TCC_OUTPUT_MEMORY) qv_tcc_initialize_symbols(current_tcc);
  }
  tcc_set_error_func(current_tcc, nullptr, print_tcc_error);
  BString file = getParamFname();
  if (err) return;
  unsigned errors = tcc_error_count;
  // A changed error count is a failure even when the library returned success.
  if (tcc_add_file(current_tcc, file.c_str()) < 0 || tcc_error_count != errors) {
    err = ERR_COMPILE;
    err_expected = "translation failed";
    tcc_delete(current_tcc);
    current_tcc = nullptr;
  }
}

void Basic::itcclink() {
  if (!current_tcc) {
    err = ERR_COMPILE;
    err_expected = "nothing to link";
    return;
  }
  BString name;
  if (is_strexp()) {
    name = getParamFname();
    if (err) {
      tcc_delete(current_tcc);
      current_tcc = nullptr;
      return;
    }
  } else {
    char n[24];
    // The default name follows the list length: with three modules loaded it is "mod3".
    snprintf(n, sizeof n, "mod%u", (unsigned)modules.size());
    name = n;
  }
  TCCState *s = current_tcc;
  // Cleared before linking, so the next TCC starts a new unit whatever the outcome here.
  current_tcc = nullptr;
  unsigned errors = tcc_error_count;
  int linked = qv_tcc_link(s, name.c_str() ? name.c_str() : "", output_type);
  if (linked == 0 && tcc_error_count != errors) {
    // The library reported an error but went on: the unit may not be used.
    err = ERR_COMPILE;
    err_expected = "relocation failed";
    if (output_type == TCC_OUTPUT_MEMORY) {
      modules.pop_back();
      return;  // its code may already have run; the state stays allocated
    }
    linked = -1;
  }
  if (linked < 0) {
    tcc_delete(s);
    output_type = TCC_OUTPUT_MEMORY;
  } else if (output_type != TCC_OUTPUT_MEMORY) {
    // A unit written to a file is finished with. One linked into memory keeps its state, since its
    // code lives there.
    tcc_delete(s);
  }
}

void Basic::itccmode() {
  int n;
  // A value outside 1 to 4 leaves the mode as it was.
  if (getParam(n, 1, 4, TOK_NONE)) return;
  output_type = n;
}
