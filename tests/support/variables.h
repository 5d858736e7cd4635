#pragma once
// Setting and removing environment variables in a test, as each system does it.

namespace zwerk::test {

void SetVariable(const char* name, const char* value);
void UnsetVariable(const char* name);

}  // namespace zwerk::test
