// The system's error channel for tests. GoogleTest pulls in <locale> and
// with it libintl's gettext, whose declaration clashes with the system's;
// the tests never call gettext, so its declaration is renamed here.
#pragma once
#include <gtest/gtest.h>
#define gettext quorvel_gettext
#include "error.h"
#undef gettext
