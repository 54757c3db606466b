// The interpreter object: program store, variables, stacks and the handlers
// of the statements, functions and commands.
#pragma once
#include <csetjmp>
#include <cstdint>
#include <new>
#include <string>
#include <vector>
#include <unordered_map>
#include "BString.h"
#include "error.h"
#include "keywords.h"
#include "basic_var.h"
#include "trace.h"

#define SIZE_LINE 256
#define SIZE_IBUF 256
#define SIZE_GSTK 64
#define SIZE_LSTK 64
#define SIZE_ARGS 64
#define MAX_RET 4
// Marks a GOSUB frame and an unarmed event; never a procedure index.
#define NO_PROC 0xFFFFFFFFu
#define LINE_END_NUMBER 4294967295u

struct gosub_frame_t {
  uint32_t *line;
  uint32_t *token;
  uint32_t num_args;
  uint32_t str_args;
  uint32_t proc;
  // Procedure frames: the entries of the first argument on the two
  // argument stacks (locals follow the arguments), and the stack counters
  // that the return restores.
  uint32_t num_base, str_base;
  uint32_t num_sp, str_sp;
};

struct loop_entry_t {
  uint32_t *line;
  uint32_t *token;
  double limit;
  double step;
  int32_t var;    // FOR variable index; -1 DO, -2 WHILE
  uint8_t local;
  // Words from line to the line after a FOR statement that ends its line
  // in the program: the body, where NEXT goes on directly when TRON is
  // off; 0 otherwise.
  uint32_t body_offset = 0;
};
#define LOOP_DO (-1)
#define LOOP_WHILE (-2)

struct label_t {
  uint32_t *line;
  uint32_t *token;
};

struct proc_t {
  uint32_t *line;
  uint32_t *token;
  // Variable name indexes, kept whole so that names 256 apart stay apart.
  uint32_t num_params[32];
  uint32_t str_params[32];
  uint32_t num_locals[32];
  uint32_t str_locals[32];
  uint8_t num_param_count, str_param_count, num_local_count, str_local_count;
  uint32_t prof_start;
  uint32_t prof_total;
};

class Basic;
struct qv_param_t;
// One operation of a compiled numeric expression (basic_math.cpp): code
// and aux say what it does, idx is a variable or array index or the offset
// of the expression's end in the store, k a constant, fn the function
// applied, var the variables that index an array.
struct expr_op_t {
  uint8_t code, aux;
  uint32_t idx;
  union { double k; double (*fn)(double); uint32_t var[2]; };
};
// The values a compiled expression holds at once, at most.
const int EXPR_STACK_DEPTH = 16;
typedef void (Basic::*cmd_t)();
typedef double (Basic::*numfun_t)();
typedef BString (Basic::*strfun_t)();

class Basic {
public:
  enum encoding_t { UTF8 = 0, CP437 = 1, AMSTRADCPC = 2, PETASCII = 3 };

  uint8_t numbered_program = 1;
  uint32_t icode_buf[SIZE_IBUF];
  int32_t program_size = 0;

  NumVariables nvar;
  VarNames nvar_names;
  StringVariables svar;
  VarNames svar_names;
  NumArrayVariables<double> num_arr;
  VarNames num_arr_names;
  StringArrayVariables<BString> str_arr;
  VarNames str_arr_names;
  BasicListVariables<BString> str_lst;
  VarNames str_lst_names;
  BasicListVariables<double> num_lst;
  VarNames num_lst_names;

  VarNames proc_names;
  int32_t procs_count = 0;
  proc_t *procs = nullptr;

  VarNames label_names;
  int32_t labels_count = 0;
  label_t *labels = nullptr;
  // Whether a procedure or label record may hold a position in the store;
  // false after clear_positions, so that storing the lines of a long
  // program does not clear every record for each line.
  bool positions_set = true;
  // Forgets cont_pos and the positions of the procedures and labels.
  void clear_positions();

  uint32_t *program = nullptr;
  uint32_t *cur_line = nullptr;
  uint32_t *cur_token = nullptr;
  // The word offset of p in the stored program; false when p points
  // elsewhere (a line typed for immediate execution, whose buffer is used
  // again, or no store at all).  One unsigned comparison, for the caches of
  // the run loop and the evaluator.
  bool store_offset(const uint32_t *p, uint32_t &offset) const {
    uintptr_t bytes = (uintptr_t)p - (uintptr_t)program;
    if (bytes >= (uintptr_t)(uint32_t)program_size * sizeof *program) return false;
    offset = (uint32_t)(bytes / sizeof *program);
    return true;
  }
  bool in_program(const uint32_t *p) const {
    uint32_t offset;
    return store_offset(p, offset);
  }

  gosub_frame_t gosub_stack[SIZE_GSTK];
  uint32_t gosub_sp = 0;
  double num_arg_stack[SIZE_ARGS];
  uint32_t num_arg_sp = 0;
  BString str_arg_stack[SIZE_ARGS];
  uint32_t str_arg_sp = 0;
  loop_entry_t loop_stack[SIZE_LSTK];
  uint32_t loop_sp = 0;

  struct { uint32_t *line; uint32_t *token; } cont_pos = {nullptr, nullptr};

  double ret_num[MAX_RET] = {0, 0, 0, 0};
  BString ret_str[MAX_RET];

  struct {
    uint8_t enabled;
    uint32_t *handler_line, *handler_token;
    uint32_t *resume_line, *resume_token;
  } on_error_handler = {0, nullptr, nullptr, nullptr, nullptr};
  uint8_t in_module_call = 0;
  uint8_t ignore_math_errors = 0;
  // The last Break from the key that the trap took: whether its handler
  // still runs (no RESUME yet) and when it came (ms of the steady clock).
  // A Ctrl-C while that handler runs, or within a second of it, is not
  // trapped, so that a handler that loops back cannot hold the program for
  // ever.
  struct { bool open, seen; int64_t ms; } trapped_break = {false, false, 0};
  bool break_trappable();

  struct { uint32_t *line; uint32_t *token; bool in_list; } data_pos = {nullptr, nullptr, false};

  void *call_vm = nullptr;
  jmp_buf jump_buffer;
  // Set while icom's restart point in jump_buffer may be jumped to.
  bool jump_ready = false;
  // Result kind of the native call being parsed: 0 int, 2 pointer, 3 float,
  // 4 double (1 counts as int).
  uint8_t return_type = 0;

  Basic();
  ~Basic();

  // Start-up and loops.
  void basic();
  void toploop();
  int icom();
  uint8_t irun(uint32_t *line = nullptr, bool cont = false, bool clear = true,
               uint32_t *token = nullptr);
  uint32_t *iexe(uint32_t min_depth = 0);
  uint32_t *run_statements(uint32_t min_depth, bool step_lines);
  uint8_t exec(const char *path);
  void exec_sub(const char *path);
  void autoexec();
  void clear_execution_state(bool clear_vars);
  void error(uint8_t direct = 0);
  // Stores a typed or loaded line; words 1 and 2 of icode_buf hold the
  // line number as a double.
  void inslist();
  // Runs one typed line: stored when numbered, executed otherwise.
  void enterLine();

  // Tokeniser and lister.
  // Tokenises text (lbuf when none is given) into icode_buf.
  int toktoi(bool program_mode = true, const char *text = nullptr);
  int putlist(uint32_t *ip, uint8_t devno = 0);
  void listed_start(const uint32_t *p, char *out, size_t size);
  bool blank_keeps_apart(token_t t, int last, const uint32_t *np);
  bool value_blank(token_t t, const uint32_t *p, int size);
  void recalc_indent();

  // Program store.
  int32_t list_free();
  uint32_t *getlp(uint32_t lineno);
  uint32_t *getlpByLineNum(uint32_t lineno);
  uint32_t *program_end();
  void inew(uint8_t mode = 0);
  bool get_range(uint32_t &start, uint32_t &end);
  void ilist(uint8_t devno = 0, BString *search = nullptr, bool show_lines = true);
  uint32_t getPrevLineNo(uint32_t lineno);
  uint32_t getNextLineNo(uint32_t lineno);
  char *getLineStr(uint32_t lineno, uint8_t devno = 3);
  // Positions into the store go stale when lines move: the jump index and
  // skip caches are dropped, and so are the return, loop and argument
  // stacks and the error trap, so that no RETURN, NEXT or trapped error can
  // continue at a position that no longer holds what it did.
  void program_changed() {
    program_generation++;
    store_end = -1;
    line_index_valid = false;
    program_may_call = true;
    changes_seen = true;
    // Clearing costs the map's bucket count even when it is empty, and this
    // runs for every line that a LOAD stores.
    for (auto &c : skip_cache)
      if (!c.empty()) c.clear();
    gosub_sp = loop_sp = num_arg_sp = str_arg_sp = 0;
    on_error_handler.enabled = 0;
    on_error_handler.resume_line = nullptr;
    data_pos.line = data_pos.token = nullptr;
    if (program) cur_line = program;
  }

  // Program text files.
  // Returns true when the load failed; then the program is as it was.  A
  // start line that the loaded program would not hold fails the load too.
  bool loadPrgText(const char *fname, uint8_t newmode = 0, encoding_t enc = UTF8,
                   uint32_t start_line = 0);
  void transcodeLineToUTF8(std::string &line, encoding_t enc);
  uint8_t do_save(const char *fname);
  // sdfiles::IsText for a program file, by which an empty file is text.
  static int8_t program_file_kind(const char *path);
  bool ilrun();
  BString getParamFname();
  // Stores one line of a program file; prev is the number of the line
  // before it, which a line without a number of its own follows.  Returns
  // false with err set when the line cannot be stored; the text of a line
  // that does not tokenise is printed.
  bool load_line(std::string &text, encoding_t enc, uint32_t &prev);
  uint8_t load_error = 0;  // the error of the last failed load

  // Expressions.
  double iexp();
  double iand();
  double irel();
  double iplus();
  double imul();
  double ivalue();
  BString istrexp();
  void istrexp_sum(BString &value);
  BString istrvalue();
  BString istrvalue_other(token_t t);
  double irel_string();
  double nsvar_a(BString &s);
  bool is_strexp();
  double getparam();
  uint8_t getParam(int &prm, token_t next_token);
  uint8_t getParam(int &prm, int v_min, int v_max, token_t next_token);
  uint8_t getParam(uint32_t &prm, token_t next_token);
  uint8_t getParam(uint32_t &prm, uint32_t v_min, uint32_t v_max, token_t next_token);
  uint8_t getParam(double &prm, token_t next_token);
  uint8_t getParam(double &prm, double v_min, double v_max, token_t next_token);
  int get_array_dims(int *idx);
  // An element of a with one or two subscripts written as plain variables
  // or numbers, inside its bounds: its address, p (at the first subscript)
  // moved behind the closing bracket and the indexes in idx.  Null, p
  // unmoved, for every other form, index and dimension count, which the
  // general path (get_array_dims and var) then takes with its errors.
  template <class T> T *plain_element(BasicArray<T> *a, const uint32_t *&p, int *idx) const;
  bool plain_index(const uint32_t *&q, int32_t size, int &i) const;
  // The element of a whose subscripts start at cur_token, cur_token moved
  // behind them, the indexes in idx (room for four) and their count in n;
  // null with err set.
  template <class T> T *element_target(BasicArray<T> *a, int *idx, int &n);
  static bool ends_statement(token_t t) {
    return t == I_APOST || t == I_COLON || t == I_ELSE || t == TOK_EOL || t == TOK_IMPLICIT_ENDIF;
  }
  bool end_of_statement() { return ends_statement(*cur_token); }

  // Variables.
  void set_svar(bool local);
  double *get_lvar(uint32_t name);
  BString *get_lsvar(uint32_t name);
  double *numlist_elem(int *index = nullptr);
  BString *strlist_elem(int *index = nullptr);
  bool byte_assignment(unsigned len, int &i, char &c);

  // Output.
  void iprint(uint8_t devno = 0, uint8_t nonewln = 0);

  // Control flow helpers.
  void do_goto(uint32_t line);
  void do_gosub(uint32_t line);
  void do_gosub_p(uint32_t *lp, uint32_t *ip);
  void on_go(bool is_gosub, int cas);
  void initialize_label_pointers();
  void initialize_proc_pointers();
  uint32_t *getELSEptr(uint32_t *from, bool endif_only = false, int depth = 1);
  uint32_t *getWENDptr(uint32_t *from);
  bool skip_branch(uint32_t *from, bool endif_only);
  bool label_target(uint32_t *&line, uint32_t *&token);
  // The line numbered lineno, or null.
  uint32_t *jump_line(uint32_t lineno) {
    if (!line_index_valid) build_line_index();
    const uint32_t mask = (1u << line_index_bits) - 1;
    for (uint32_t i = line_slot(lineno);; i = (i + 1) & mask) {
      const line_index_t &e = line_index[i];
      if (!e.offset) return nullptr;
      if (e.number == lineno) return program + (e.offset - 1);
    }
  }
  // TRON prints the number of every line that starts or is jumped to.
  void trace_line() { if (trace_enabled) trace_print(); }
  // The step of NEXT once its FOR frame l (the innermost) and variable v
  // are found: back to the loop's body, or the frame is taken off when the
  // variable has passed the limit in the direction of the step.
  // after is where the statement after NEXT starts.
  void step_for_loop(const loop_entry_t &l, double *v, uint32_t *after) {
    double x = *v + l.step;
    *v = x;
    if (l.step > 0 ? x > l.limit : l.step < 0 && x < l.limit) {
      loop_sp--;
      cur_token = after;
      return;
    }
    if (l.body_offset && !trace_enabled) {
      cur_line = l.line + l.body_offset;
      cur_token = cur_line + 3;
      return;
    }
    cur_line = l.line;
    cur_token = l.token;
    trace_line();
  }
  void trace_print();
  void resolve_target(bool &found, uint32_t *&lp, uint32_t *&ip);

  // Procedures and calls.
  void init_stack_frame();
  void push_num_arg(double x);
  void do_call(uint32_t proc);
  int get_num_local_offset(uint32_t name, bool &is_local);
  int get_str_local_offset(uint32_t name, bool &is_local);
  // Error when the line just run was the program's last while a procedure
  // is still running (it has no RETURN); true then.
  bool proc_ran_off_end(uint32_t *next) { return !*next && proc_past_end(); }
  bool proc_past_end();
  // Event calls made by init_stack_frame, push_num_arg and do_call wait
  // here until the statement loop reaches a statement boundary of the
  // running program, where start_event_calls starts them in order.
  struct event_call_t {
    uint32_t proc;
    uint32_t num_args;
    double args[4];
  };
  event_call_t event_calls[8];
  uint32_t event_calls_count = 0;
  bool event_call_open = false;
  uint8_t event_calls_error = 0;  // raised at the boundary: a call that did not fit
  uint8_t event_calls_waiting = 0;  // calls or an error wait for the boundary
  void start_event_calls();

  // Events and error trapping.
  void on_event(token_t source);
  void disarm_events();
  void event_handle_play(int ch);
  void event_handle_sprite();

  // DATA, READ and RESTORE.
  // Where RESUME continues after a failed READ item: behind the READ, while
  // the error report shows the DATA line.
  struct { uint32_t *line, *token; } trap_resume = {nullptr, nullptr};
  bool find_next_data();
  uint32_t *data_push();
  bool data_pop(uint32_t *read_pos);

  // Built-in functions.
  // ( string expression ): false with error 19 or the expression's error.
  bool getstrparam(BString &s);
  // ( string expression , : the first operand of a function of several.
  bool getstrparam_comma(BString &s);
  // ( string expression ) without a copy when it is a plain string
  // variable: the variable itself, else the value evaluated into tmp.  Null
  // with err set on an error.
  const BString *getstrparam_ref(BString &tmp) {
    if (cur_token[0] == I_OPENPAR && cur_token[1] == TOK_STRVAR && cur_token[3] == I_CLOSEPAR) {
      const BString *s = svar.var[cur_token[2]];
      cur_token += 4;
      return s;
    }
    return getstrparam(tmp) ? &tmp : nullptr;
  }
  // The innermost frame's argument count of one kind (0 outside calls).
  uint32_t frame_arg_count(bool str);
  void ilrstr_args(BString &s, int &count);
  BString ilrstr(bool right, bool bytes);
  void draw_profile();

  // Statement handlers (rows of the dispatch table).
#define CMD(name) void name();
#include "basic_handlers.def"
#undef CMD
  // Files, directories and settings.
  void iopen(); void iclose(); void iseek(); void icmd(); void ichdir();
  void imkdir(); void irmdir(); void irename(); void iremove(); void icopy();
  void ifiles(); void ibsave(); void ibload(); void itype(); void iunzip();
  void iconfig(); void config_color();
  double neof(); double nlof(); double nloc(); double ncompare(); double ncmd();
  BString sinput(); BString sdir(); BString scwd();
  // Backgrounds, sprites and images.
  void ibg(); void isprite(); void imove(); void iplot(); void iframeskip();
  void iloadbg(); void isavebg(); void ildbmp(); void isavepcx(); void iimginfo();
  double ntilecoll(); double nsprcoll(); double nsprx(); double nspry();
  double nsprw(); double nsprh(); double nbscrx(); double nbscry();
  // System statements: environment, memory, date and time, shell, help.
  void iwait(); void ipoke(); void ipokew(); void ipoked(); void ipokestr();
  void isys(); void iget(); void idate(); void iset(); void isysinfo();
  void ihash(); void ixyzzy(); void icredits(); void icpuspeed();
  void iboot(); void isystem(); void ishell(); void idtbload(); void ihelp();
  double npeek(); double npeekw(); double npeekd(); double nsys();
  double nfree(); double ntick();
  BString senviron(); BString speek(); BString ssys();
  // Hardware I/O: pins, buses and the serial port.
  void idwrite(); void igpmode(); void ii2cbus(); void ispidev(); void ispiw();
  void ispiconfig(); void iswrite(); void ismode();
  double ngpin(); double nana(); double ni2cw(); double nsread(); double nsready();
  BString si2cr(); BString sspirw();
  // Pads, keys and the mouse.
  double npad(); double nkey(); double ninkey(); BString sinkey();
  double nup(); double ndown(); double nleft(); double nright();
  double nmousex(); double nmousey(); double nmousedx(); double nmousedy();
  double nmousebutton(); double nmousewheel();
  void event_handle_pad();
  // Numeric and string functions of this core.
  double npopf();
  double npopb();
  BString spopf();
  BString spopb();
  double nfn();
#define NUMFUN(tok, name) double name();
#define STRFUN(tok, name) BString name();
#include "builtins.def"
#undef NUMFUN
#undef STRFUN
  // Sound functions.
  double nplay();
  BString sinst();

  // Native code: compiler statements, native calls, modules and the
  // keywords that modules add.
  void init_tcc();
  void itcc(); void itcclink(); void itccmode();
  void infc(); double nnfc(); BString snfc();
  // text: for the string form, receives a copy of the result's text.
  uint64_t do_nfc(void *address, uint8_t rtype, BString *text = nullptr);
  static void *get_symbol(const char *name);
  static const char *get_name(void *address);
  double ngetsym();
  void iinstall(); void iloadmod(); void ilistmod(); void irequire();
  void iextcmd(); double iextvalue(); BString iextstrvalue();
  void parse_params(token_t token, const token_t *syntax, std::vector<qv_param_t> &params);
  static void delete_params(std::vector<qv_param_t> &params);
  void handle_command(token_t token, qv_param_t *params);
  double handle_numfun(token_t token, qv_param_t *params);
  const char *handle_strfun(token_t token, qv_param_t *params);
  // Screen and graphics statements and functions.
#define VIDEO_CMD(tok, name) void name();
#define VIDEO_NUM(tok, name) double name();
#include "screen/video_handlers.def"
#undef VIDEO_CMD
#undef VIDEO_NUM
  double ncharfun(); double nvreg(); void iloadfont();

  // Dispatch tables, indexed by token.
  static std::vector<cmd_t> funtbl;
  static std::vector<numfun_t> numfuntbl;
  static std::vector<strfun_t> strfuntbl;
  static void init_tables();

private:
  double ivalue_atom();
  __attribute__((noinline)) double ivalue_other(token_t t);
  bool simple_atom(double &v, const bool *table);
  bool plain_operand(const uint32_t *&p, double &v) const;
  bool plain_expression(double &v);
  double iexp_levels();
  bool call_comparison(double &v);
  // Numeric expressions of the stored program, compiled on first use into
  // a postfix form by the position of their first token (basic_math.cpp);
  // an entry holds for the program generation it was made in.  code is
  // the index of the first operation in expr_code, NO_CODE for an
  // expression that the levels evaluate; calls, whether an operation
  // calls a function.
  // key is the program generation in the high word, 1 + the offset of
  // the site in the store in the low word (0: unused).
  struct expr_site_t { uint64_t key; uint32_t code; bool calls; };
  static const unsigned EXPR_SITES = 4096;
  static const uint32_t NO_CODE = UINT32_MAX;
  expr_site_t expr_sites[EXPR_SITES] = {};
  std::vector<expr_op_t> expr_code;
  uint32_t expr_code_generation = 0;
  __attribute__((noinline)) double iexp_first(uint32_t offset);
  __attribute__((noinline)) double iexp_uncompiled();
  template <bool calls> double run_compiled(const expr_op_t *op, double *s);
  double expr_stack[EXPR_STACK_DEPTH];
  __attribute__((noinline)) void compile_expression(expr_site_t &site, uint32_t offset);
  double pop_num(bool front);
  BString pop_str(bool front);
  double *numvar_target(bool &ok);
  uint32_t num_target_index();
  void call_bases(uint32_t &num_base, uint32_t &str_base);
  bool append_in_place(uint32_t idx, BString &target);
  // The string literal last found to hold only ASCII bytes, at its place
  // in the stored program, and the program_generation it was found in.
  const uint32_t *ascii_literal = nullptr;
  uint32_t ascii_literal_generation = 0;
public:
  // Whether the program holds an FN, a native call or a module function,
  // which may run code in the middle of an expression; found when the
  // procedure table is built, and assumed after every change.
  bool program_may_call = true;
private:
  void enter_proc(uint32_t proc);
  void do_list_assign(bool numeric);
  uint8_t skip_to_end_of_list();
  // Line number and 1 + the line's word offset in the store; offset 0
  // marks a free slot.
  struct line_index_t { uint32_t number, offset; };
  std::vector<line_index_t> line_index;
  uint32_t line_index_bits = 4;
  uint32_t line_slot(uint32_t lineno) const {
    return (uint32_t)((lineno * 0x9E3779B1u) >> (32 - line_index_bits));
  }
  // Where the skips of IF, ELSE and WHILE land, by their start position:
  // 0 to ELSE or ENDIF, 1 to ENDIF, 2 to behind WEND.  Valid until the
  // program changes.
  struct skip_t { uint32_t *line, *token; };
  std::unordered_map<const uint32_t *, skip_t> skip_cache[3];
  // A direct-mapped front of skip_cache, so that the false IF or WHILE of a
  // loop finds its skip with a few compares instead of a hash lookup: by
  // kind and word offset of the start position, site 1 + 3 * offset + kind
  // (0 for none), line and token word offsets into the store; an entry holds
  // for the program generation it was found in.
  struct skip_front_t { uint32_t site, line, token, generation; };
  static const unsigned SKIP_FRONT_SIZE = 1024;
  skip_front_t skip_front[SKIP_FRONT_SIZE] = {};
  uint32_t *known_skip(int kind, uint32_t *from);
  void remember_skip(int kind, uint32_t *from, uint32_t *token);
  bool line_index_valid = false;
  // Word offsets of the store's end mark and of its last line (-1: the
  // store is empty), found by program_end and kept by inslist when it
  // appends; store_end is -1 while unknown, so every other change of the
  // store only has to call program_changed.
  int32_t store_end = -1, store_last = -1;
  // Targets of GOTO and GOSUB by the position of their line number in the
  // store, direct-mapped; an entry holds for the program generation it was
  // found in.
  // Offsets in words into the store; line is 1 + the offset, 0 for none.
  struct jump_cache_t { uint32_t site, line, generation; };
  static const unsigned JUMP_CACHE_SIZE = 4096;
  jump_cache_t jump_cache[JUMP_CACHE_SIZE] = {};
  uint32_t *jump_target();
  // The cached target of the GOTO or GOSUB operand at cur_token, with
  // cur_token behind it; null, cur_token unmoved, when there is none.
  // Inline, for the run loop's GOSUB.
  uint32_t *cached_jump() {
    uint32_t offset;
    if (!store_offset(cur_token, offset)) return nullptr;
    const jump_cache_t &c = jump_cache[offset % JUMP_CACHE_SIZE];
    if (!c.line || c.site != offset || c.generation != program_generation) return nullptr;
    cur_token += 3;
    return program + (c.line - 1);
  }
public:
  bool changes_seen = false;  // set by program_changed
  // Counted up by every change of the program (program_changed) and every
  // clearing of the variables (inew).  A statement holds positions and
  // variable storage across its expressions; an FN whose procedure changed
  // either leaves the statement nothing it may go on with (nfn).
  uint32_t program_generation = 0;
  uint32_t variables_generation = 0;
  // Counts FN calls: a target taken before the value is looked up again
  // when an FN ran in between (it may have dimensioned an array anew or
  // taken elements off a list).
  uint32_t fn_calls = 0;
private:
  void build_line_index();
  uint32_t *scan_else(uint32_t *from, bool endif_only, int depth);
  uint32_t *scan_wend(uint32_t *from);
};

extern Basic *bc;
extern int8_t indent_level;
void recalc_indent_line(uint32_t *lp);

// Keyword lookup and identifier parsing used by the tokeniser.
int lookup(const char *str);
uint8_t parse_identifier(const char *ptr, char *buf);
uint16_t hex2value(char c);
bool sstyle(token_t code, const token_t *l, int sz);

// The text of n bytes of a string literal, one byte a word; false when
// out of memory.
static inline bool get_literal_text(BString &out, const uint32_t *p, uint32_t n) {
  if (!out.reserve(n)) return false;
  char *b = out.wbuffer();
  uint32_t any = 0;
  for (uint32_t i = 0; i < n; i++) {
    b[i] = (char)p[i];
    any |= p[i];
  }
  out.setLength(n, any < 0x80);
  return true;
}

// Reads the double of a number literal (two words, low word first).
static inline double get_number(const uint32_t *p) {
  uint64_t v = (uint64_t)p[0] | ((uint64_t)p[1] << 32);
  double d;
  __builtin_memcpy(&d, &v, sizeof d);
  return d;
}
static inline void put_number(uint32_t *p, double d) {
  uint64_t v;
  __builtin_memcpy(&v, &d, sizeof v);
  p[0] = (uint32_t)v;
  p[1] = (uint32_t)(v >> 32);
}

// Conversions with fixed results for NaN and values out of range; inline,
// for the compiled expressions, which then need no call.
inline int64_t to_int64(double d) {  // NaN and out of range: INT64_MIN
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
  return (int64_t)d;
}
inline uint64_t to_uint64(double d) {  // NaN, below -2^63, 2^64 up: 2^63
  if (!(d >= -9223372036854775808.0 && d < 18446744073709551616.0)) return 1ull << 63;
  if (d < 0) return (uint64_t)(int64_t)d;
  return (uint64_t)d;
}
inline int32_t to_int32(double d) {  // NaN and out of range: INT32_MIN
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return (int32_t)d;
}

// Whether to_int32 takes the subscript x to 0 .. size-1, the index in i.
// NaN and the infinities fail the comparisons.
inline bool index_in(double x, int32_t size, int &i) {
  if (!(x > -1.0 && x < (double)size)) return false;
  i = (int)x;
  return i < size;  // a size of 0 takes no index
}

// A subscript written as a plain variable or number that index_in takes,
// q moved behind it.
inline bool Basic::plain_index(const uint32_t *&q, int32_t size, int &i) const {
  double x;
  if (*q == TOK_NUMVAR) { x = nvar.var[q[1]]; q += 2; }
  else if (*q == TOK_NUMBER) { x = get_number(q + 1); q += 3; }
  else return false;
  return index_in(x, size, i);
}

template <class T> inline T *Basic::plain_element(BasicArray<T> *a, const uint32_t *&p, int *idx) const {
  const uint32_t *q = p;
  if (a->dims == 1) {
    if (!plain_index(q, a->sizes[0], idx[0]) || *q != I_CLOSEPAR) return nullptr;
    p = q + 1;
    return &a->data[idx[0]];
  }
  if (a->dims == 2) {
    if (!plain_index(q, a->sizes[0], idx[0]) || *q != I_COMMA) return nullptr;
    q++;
    if (!plain_index(q, a->sizes[1], idx[1]) || *q != I_CLOSEPAR) return nullptr;
    p = q + 1;
    return &a->data[idx[0] + (int64_t)idx[1] * a->sizes[0]];
  }
  return nullptr;
}

template <class T>
inline __attribute__((always_inline)) T *Basic::element_target(BasicArray<T> *a, int *idx, int &n) {
  const uint32_t *q = cur_token;
  if (T *p = plain_element(a, q, idx)) {
    n = a->dims;
    cur_token = const_cast<uint32_t *>(q);
    return p;
  }
  n = get_array_dims(idx);
  if (n < 0) return nullptr;
  T *p = a->var(n, idx);
  return err ? nullptr : p;
}
