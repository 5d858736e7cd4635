/*
 * Changes the test process's own environment through the POSIX calls; an empty value still leaves
 * the variable set.
 */
#include <cstdlib>

#include "tests/support/variables.h"

namespace zwerk::test {

void SetVariable(const char* name, const char* value) { ::setenv(name, value, /*overwrite=*/1); }
void UnsetVariable(const char* name) { ::unsetenv(name); }

}  // namespace zwerk::test
