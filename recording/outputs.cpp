/*
 * Checks, opens and closes the two optional output files as a pair, where a path that is not set
 * leaves its pointer null and is skipped.
 */
#include "recording/outputs.h"

#include "os/terminal_text.h"

namespace zwerk::recording {

void Outputs::Check(const std::string& program, const OutputPaths& paths) {
  for (const auto& [option, path] :
       {std::pair{"--record", &paths.record}, {"--trace", &paths.trace}})
    if (*path)
      if (const std::string why = WhyNotWritable(**path); !why.empty())
        throw OutputError(program + ": " + option + " " + ForTerminal((*path)->string()) + ": " +
                          why);
}

Outputs::Outputs(const std::string& program, const OutputPaths& paths) {
  if (paths.record) record_ = std::make_unique<OutputFile>(program, "--record", *paths.record);
  // If this throws, record_ is closed again, but its file has been emptied already.
  if (paths.trace) trace_ = std::make_unique<OutputFile>(program, "--trace", *paths.trace);
}

bool Outputs::Close() {
  bool whole = true;
  for (OutputFile* file : {record_.get(), trace_.get()}) {
    if (!file) continue;
    // Close comes before failed(), since the last flush may be what fails.
    file->Close();
    whole = whole && !file->failed();
  }
  return whole;
}

}  // namespace zwerk::recording
