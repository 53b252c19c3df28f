#pragma once
// A look at the program's process from outside: whether it uses the
// processor while it should only wait.

#include <gtest/gtest.h>
#include <sys/types.h>

// Success when the process used at most a tenth of the processor over
// one second.
::testing::AssertionResult Idles(pid_t pid);
