// Linked into the sanitizer build's programs that open a GL context, and nowhere else: what they
// need for LeakSanitizer's check at exit to come out right.

// LeakSanitizer looks for leaks at exit, after the X display has been closed, and closing it
// unloads Mesa's DRI driver. Memory the driver still held from its own globals then looks leaked,
// and the stacks of those allocations point into a library that is gone, so no suppression can
// name it. With dlclose a no-op every library stays loaded to the end: the driver's globals are
// still scanned, and anything really lost is reported with the library it came from.
extern "C" int dlclose(void*) { return 0; }

// LeakSanitizer's own record of dynamic TLS blocks, kept from __tls_get_addr calls, now and then
// holds a bogus block for the main thread of these programs ("DTLS 9 at 0xe38-...", with
// LSAN_OPTIONS=verbosity=1), and the check crashes on it instead of reporting. Without that record
// the blocks are still scanned, as heap blocks reachable from the thread's own TLS table.
// ASAN_OPTIONS from the environment still override this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
