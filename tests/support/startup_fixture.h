#pragma once
// A test that starts the program in a folder of its own: the configuration, the
// home folder and the temporary folder below it, the agreement accepted, English; the
// process-wide state reset before and after.
#include <gtest/gtest.h>

#include "shell/config_store.h"
#include "shell/shell_paths.h"
#include "shell/startup.h"
#include "tests/support/process_state.h"
#include "tests/support/temp_dir.h"

class StartupFixture : public ProcessStateTest {
 protected:
  StartupFixture() : config_(dir_ / "config" / "Brenic" / "registry.conf") {
    WriteEulaAccepted(config_, "kalvo", "");
    inputs_.exePath = dir_ / "bin" / "kalvo";
    inputs_.configFolder = dir_ / "config";
    inputs_.tempFolder = dir_.path();
    inputs_.userName = "tester";
    inputs_.systemLanguageId = 1033;
  }

  TempDir dir_;
  ConfigStore config_;
  StartupInputs inputs_;
};
