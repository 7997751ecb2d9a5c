// Leaks that the leak checker reports in libraries we do not build. The session bus library keeps
// a buffer for the life of the process by design; a finding there says nothing about our code.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
