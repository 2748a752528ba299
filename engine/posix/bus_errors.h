// Keeps a file that shrinks while it is mapped from killing the process.
#pragma once

// Installs, once per process, the SIGBUS handler that lets reads past the
// new end of a mapped file see zeros; every other SIGBUS is handed on to the
// handler installed before it, or to the default action.
void InstallBusErrorHandler();
