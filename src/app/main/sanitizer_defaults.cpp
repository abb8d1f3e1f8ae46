// Sanitizer builds only. The program opens its window module, and with it all
// of Qt and the graphics drivers, at run time, so their thread-local blocks are
// allocated from the heap. The leak checker's record of such a block guesses
// its bounds from a header this C library no longer writes: when the block
// happens to start 16 bytes past a page boundary it takes the allocator's own
// bookkeeping for the bounds, and the check at exit reads far outside the block
// and dies. Every other guess records the block as empty, so the check loses
// nothing without these records: what the blocks point to is still found.
// ASAN_OPTIONS still takes precedence.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
