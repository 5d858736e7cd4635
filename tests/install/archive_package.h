#pragma once
// The .deb as a release makes it: built from the source tree that a release
// archive unpacks to, unpacked as root does it.
#include <filesystem>
#include <string>

namespace zwerk::test::replay {

struct ArchivePackage {
  std::filesystem::path deb;     // empty when it could not be made; `log` says why
  std::filesystem::path source;  // the unpacked tree it was built from
  std::filesystem::path build;   // that tree's build folder
  std::string log;
};

// The working tree as it is now (committed or not) through `git archive`,
// unpacked keeping the archive's modes, built with the compiler and options
// of the build under test and packed. Made once for each
// state of the tree, in <build>/tests/archive-package, and shared: a test that
// asks while another makes it waits.
ArchivePackage PackFromSourceArchive();

// Whether the build under test has the sanitizers in it (and so not the
// release's hardening).
bool SanitizedBuild();

}  // namespace zwerk::test::replay
