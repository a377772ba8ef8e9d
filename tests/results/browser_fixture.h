#pragma once
// A browser working in a test folder that holds a result file and two
// questionnaires, whose texts each test writes.
#include <gtest/gtest.h>

#include <string>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"

namespace testing_results {

struct BrowserInAFolder : ::testing::Test {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  results::Browser browser{view, view, dialogs, dir.path(), French()};
  std::string q = (dir / "q.txt").string();
  std::string r = (dir / "r.txt").string();
  std::string file = (dir / "bilan.qcm").string();
};

}  // namespace testing_results
