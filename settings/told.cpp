/*
 * Prints at most kWarningsShown warnings, each passed through ForTerminal; of ten it prints eight
 * and then "and 2 more warnings".
 */
#include "settings/told.h"

#include "os/terminal_text.h"

namespace zwerk::settings {

void TellWarnings(std::ostream& out, std::string_view lead,
                  const std::vector<std::string>& warnings) {
  for (std::size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i)
    out << lead << ForTerminal(warnings[i]) << '\n';
  if (warnings.size() > kWarningsShown)
    out << lead << "and " << warnings.size() - kWarningsShown << " more warnings\n";
}

}  // namespace zwerk::settings
