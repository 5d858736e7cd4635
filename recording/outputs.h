#pragma once
// The files a program writes as the game plays: the key recording (--record)
// and the trace (--trace), checked before the game starts, opened (emptied)
// only when it starts, and told about once should a write fail.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "recording/output_file.h"

namespace zwerk::recording {

struct OutputPaths {
  std::optional<std::filesystem::path> record, trace;
};

class Outputs {
 public:
  // Throws OutputError naming the option and the file when one could not be
  // written; touches neither.
  static void Check(const std::string& program, const OutputPaths& paths);
  // Opens them, the record first; throws OutputError.
  Outputs(const std::string& program, const OutputPaths& paths);

  std::ostream* record() { return record_ ? &record_->stream() : nullptr; }
  std::ostream* trace() { return trace_ ? &trace_->stream() : nullptr; }
  // Flushes and closes both; false when one could not be written whole.
  bool Close();

 private:
  std::unique_ptr<OutputFile> record_, trace_;
};

}  // namespace zwerk::recording
