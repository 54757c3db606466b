// The keyword registry of modules and the records behind it.
#pragma once
#include <vector>
#include "sys/include/qv_basic.h"

struct qv_command_t { token_t token; const token_t *syntax; qv_command_fn handler; };
struct qv_numfun_t { token_t token; const token_t *syntax; qv_numfun_fn handler; };
struct qv_strfun_t { token_t token; const token_t *syntax; qv_strfun_fn handler; };

extern std::vector<qv_command_t> custom_commands;
extern std::vector<qv_numfun_t> custom_numfuns;
extern std::vector<qv_strfun_t> custom_strfuns;
