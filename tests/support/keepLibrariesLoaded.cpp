// Linked into the sanitizer build's programs that open a GL context, and nowhere else.
//
// LeakSanitizer looks for leaks at exit, after the X display has been closed, and closing it
// unloads Mesa's DRI driver. Memory the driver still held from its own globals then looks leaked,
// and the stacks of those allocations point into a library that is gone, so no suppression can
// name it. With dlclose a no-op every library stays loaded to the end: the driver's globals are
// still scanned, and anything really lost is reported with the library it came from.
extern "C" int dlclose(void*) { return 0; }
