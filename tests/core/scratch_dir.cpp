// The tests write files; they do it in a fresh directory of their own,
// removed when the tests end.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class ScratchDir : public testing::Environment {
public:
  void SetUp() override {
    char tmpl[] = "/tmp/core_test_XXXXXX";
    if (mkdtemp(tmpl) && chdir(tmpl) == 0) dir = tmpl;
  }
  void TearDown() override {
    if (dir.empty()) return;
    if (chdir("/") == 0) {
      std::string cmd = "rm -rf '" + dir + "'";
      if (system(cmd.c_str()) != 0) {}
    }
  }

private:
  std::string dir;
};

testing::Environment *const scratch = testing::AddGlobalTestEnvironment(new ScratchDir);

}  // namespace
