// Under the address sanitizer: the software GPU driver keeps allocations per context and is
// unloaded when the window closes, before the leak check runs, so what it keeps can be neither
// attributed nor suppressed by name. Leak checking is off for this binary only; every other
// check of the sanitizers stays on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
