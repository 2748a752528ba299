// A replaced operator new[] that a test can make fail on demand. It reaches
// the library only where program and library share one set of symbols, so
// not on Windows.
#pragma once

// The n-th array allocation from now on throws std::bad_alloc; 0 for none.
void FailArrayNewAt(int n);

// Array blocks allocated and not yet released.
int LiveArrays();
