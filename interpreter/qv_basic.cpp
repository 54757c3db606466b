// Keywords added at run time, the shared handlers through which they run,
// and the BASIC contexts and error access of the C interface.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "basic.h"
#include "qv_basic.h"
#include "native/native_guard.h"

std::vector<qv_command_t> custom_commands;
std::vector<qv_numfun_t> custom_numfuns;
std::vector<qv_strfun_t> custom_strfuns;

namespace {

// Appends the keyword text and one row to each dispatch table; the token is
// the table size before.  Names may repeat: each registration is new.
token_t add_keyword(const char *name, cmd_t cmd, numfun_t num, strfun_t str) {
  // The texts stay for the life of the process, also when the keyword table
  // is built afresh.
  static std::vector<char *> &texts = *new std::vector<char *>;
  token_t token = (token_t)kwtbl.size();
  texts.push_back(strdup(name ? name : ""));
  kwtbl.push_back(texts.back());
  Basic::funtbl.resize(token + 1, nullptr);
  Basic::numfuntbl.resize(token + 1, nullptr);
  Basic::strfuntbl.resize(token + 1, nullptr);
  Basic::funtbl[token] = cmd;
  Basic::numfuntbl[token] = num;
  Basic::strfuntbl[token] = str;
  return token;
}

template <class R>
const uint32_t *syntax_of(const std::vector<R> &records, uint32_t token) {
  for (const R &r : records)
    if (r.token == token) return r.syntax;
  return nullptr;
}

}  // namespace

extern "C" {

int qv_add_command(const char *name, const uint32_t *syntax, qv_command_fn handler) {
  token_t t = (token_t)kwtbl.size();
  custom_commands.push_back({t, syntax, handler});
  add_keyword(name, &Basic::iextcmd, nullptr, nullptr);
  return 0;
}

int qv_add_numfun(const char *name, const uint32_t *syntax, qv_numfun_fn handler) {
  token_t t = (token_t)kwtbl.size();
  custom_numfuns.push_back({t, syntax, handler});
  add_keyword(name, nullptr, &Basic::iextvalue, nullptr);
  return 0;
}

int qv_add_strfun(const char *name, const uint32_t *syntax, qv_strfun_fn handler) {
  token_t t = (token_t)kwtbl.size();
  custom_strfuns.push_back({t, syntax, handler});
  add_keyword(name, nullptr, nullptr, &Basic::iextstrvalue);
  return 0;
}

const uint32_t *qv_command_syntax(uint32_t token) { return syntax_of(custom_commands, token); }
const uint32_t *qv_numfun_syntax(uint32_t token) { return syntax_of(custom_numfuns, token); }
const uint32_t *qv_strfun_syntax(uint32_t token) { return syntax_of(custom_strfuns, token); }

const char **qv_kwtbl(void) { return kwtbl.data(); }
int qv_kwtbl_size(void) { return (int)kwtbl.size(); }

void *qv_new_basic_context(void) {
  return new (std::nothrow) Basic();
}

int qv_exec_basic(void *context, const char *path) {
  if (!context || !path) {
    err = ERR_VALUE;
    return err;
  }
  return ((Basic *)context)->exec(path);
}

void qv_delete_basic_context(void *context) { delete (Basic *)context; }

void qv_set_error(int code, const char *detail) {
  err = (uint8_t)code;
  err_expected = detail;
}

int qv_get_error(void) { return err; }

}  // extern "C"

// The operands of a module keyword, parsed by its syntax list.  An error in
// one operand does not stop the walk; a later literal mismatch replaces it.
void Basic::parse_params(token_t token, const token_t *syntax, std::vector<qv_param_t> &params) {
  if (!syntax) {
    err = ERR_SYNTAX;
    err_expected = "type mismatch";
    return;
  }
  for (const token_t *s = syntax; *s != TOK_EOL; s++) {
    qv_param_t p;
    memset(&p, 0, sizeof p);
    if (*s == TOK_NUMBER || *s == TOK_NUMVAR) {
      p.type = *s;
      p.num = iexp();
      params.push_back(p);
    } else if (*s == TOK_STRING) {
      BString v = istrexp();
      p.type = TOK_STRING;
      p.str = (char *)malloc(v.length() + 1);
      if (!p.str) {
        err = ERR_OOM;
        continue;
      }
      if (v.length()) memcpy(p.str, v.c_str(), v.length());
      p.str[v.length()] = 0;
      params.push_back(p);
    } else {
      // A literal token; the end of the line is never stepped over.
      token_t got = *cur_token;
      if (got != TOK_EOL) cur_token++;
      if (got != *s) {
        err = ERR_SYNTAX;
        err_expected = nullptr;
        if (*s < kwtbl.size() && kwtbl[*s]) {
          snprintf(tbuf, sizeof tbuf, "%s%s\"", gettext("expected \""), kwtbl[*s]);
          err_expected = tbuf;
        }
        return;
      }
    }
  }
}

void Basic::delete_params(std::vector<qv_param_t> &params) {
  for (qv_param_t &p : params)
    if (p.type == TOK_STRING) {
      free(p.str);
      p.str = nullptr;
    }
  params.clear();
}

void Basic::handle_command(token_t token, qv_param_t *params) {
  for (const qv_command_t &c : custom_commands)
    if (c.token == token) {
      native_guarded([&] { c.handler(params); });
      return;
    }
  err = ERR_SYS;
}

double Basic::handle_numfun(token_t token, qv_param_t *params) {
  for (const qv_numfun_t &f : custom_numfuns)
    if (f.token == token) {
      volatile double v = 0;
      native_guarded([&] { v = f.handler(params); });
      return v;
    }
  err = ERR_SYS;
  return 0;
}

const char *Basic::handle_strfun(token_t token, qv_param_t *params) {
  for (const qv_strfun_t &f : custom_strfuns)
    if (f.token == token) {
      const char *volatile v = nullptr;
      native_guarded([&] { v = f.handler(params); });
      return v ? v : "";
    }
  err = ERR_SYS;
  return "";
}

// The three dispatch rows of every module keyword.  The statement loop and
// the expression evaluators have stepped past the keyword's token.
void Basic::iextcmd() {
  token_t token = cur_token[-1];
  std::vector<qv_param_t> params;
  parse_params(token, qv_command_syntax(token), params);
  if (!err) {
    in_module_call = 1;
    handle_command(token, params.empty() ? nullptr : params.data());
    in_module_call = 0;
  }
  delete_params(params);
}

double Basic::iextvalue() {
  token_t token = cur_token[-1];
  std::vector<qv_param_t> params;
  double v = 0;
  parse_params(token, qv_numfun_syntax(token), params);
  if (!err) {
    in_module_call = 1;
    v = handle_numfun(token, params.empty() ? nullptr : params.data());
    in_module_call = 0;
  }
  delete_params(params);
  return err ? 0 : v;
}

BString Basic::iextstrvalue() {
  token_t token = cur_token[-1];
  std::vector<qv_param_t> params;
  BString v;
  parse_params(token, qv_strfun_syntax(token), params);
  if (!err) {
    in_module_call = 1;
    const char *text = handle_strfun(token, params.empty() ? nullptr : params.data());
    in_module_call = 0;
    v = text;
  }
  delete_params(params);
  return err ? BString() : v;
}
