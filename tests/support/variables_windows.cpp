#include <cstdlib>

#include "tests/support/variables.h"

namespace zwerk::test {

void SetVariable(const char* name, const char* value) { _putenv_s(name, value); }
// An empty value removes the variable on Windows.
void UnsetVariable(const char* name) { _putenv_s(name, ""); }

}  // namespace zwerk::test
