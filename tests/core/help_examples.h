// The examples of the English help file, for the tests that run them, and
// the error report a run left on the screen.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>
#include "messages.h"

// The examples whose last line is the given note of what they need, that
// line taken off and each doubled backslash (the help's way of showing one)
// made single: pairs of command and code.
inline std::vector<std::pair<std::string, std::string>> help_examples_that(const std::string &need) {
  std::ifstream f(std::string(QV_SOURCE_DIR) + "/sys/help/helptext_en.json");
  std::stringstream text;
  text << f.rdbuf();
  auto doc = nlohmann::json::parse(text.str());
  const std::string marker = "\n" + need;
  std::vector<std::pair<std::string, std::string>> out;
  for (auto &e : doc["commands"]) {
    if (!e.contains("example")) continue;
    std::string code = e["example"];
    if (code.size() < marker.size() || code.compare(code.size() - marker.size(), marker.size(), marker))
      continue;
    code.erase(code.size() - marker.size());
    for (size_t p = 0; (p = code.find("\\\\", p)) != std::string::npos; p++) code.erase(p, 1);
    out.emplace_back(e["command"], code);
  }
  return out;
}

// The message of the first error report on the screen (an error message at
// the start of a row, alone or before " in " or " ("), or the empty string.
inline std::string error_reported(const std::string &screen) {
  for (size_t m = 1; m < ERRMSG_COUNT; m++) {
    std::string msg = errmsg[m];
    for (size_t p = screen.find(msg); p != std::string::npos; p = screen.find(msg, p + 1)) {
      if (p > 0 && screen[p - 1] != '\n') continue;
      std::string rest = screen.substr(p + msg.size(), 4);
      if (rest.empty() || rest[0] == '\n' || rest.rfind(" in ", 0) == 0 || rest.rfind(" (", 0) == 0)
        return msg;
    }
  }
  return "";
}
