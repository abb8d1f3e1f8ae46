// GLib's one-time allocations, made once libsecret is loaded, outlive the test
// process by design; only frames inside GLib are matched.
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }
