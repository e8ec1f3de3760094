// The sanitizer runtime's defaults, built into every program of the sanitizer build
// (PIMBOLO_SANITIZE). A flag named in ASAN_OPTIONS when a program runs overrides its default here.
//
// intercept_tls_get_addr=0 works around a fault of the runtime itself, not of Pimbolo. The
// runtime records where each thread's dynamic thread-local storage lies (the blocks of libraries
// loaded at run time, such as libjpeg under Qt's JPEG plug-in), so that LeakSanitizer can search
// them at exit. In GCC's runtime before GCC 14 (LLVM's before 17) it takes a block that begins 16
// bytes into a page for one of glibc 2.19 to 2.24, and reads the two words before it as the
// block's start and length; since glibc 2.25 a block is a plain malloc block, and those words are
// the allocator's own chunk header. About one block in 128 lands there, depending on what was
// allocated before; the range recorded is then garbage ("__tls_get_addr: glibc >=2.19 suspected;
// tls={0x550 0x800001102}"), and at exit LeakSanitizer's tracer reads it and dies: "Tracer caught
// signal 11 ... LeakSanitizer has encountered a fatal error", whatever the test's result. Any
// thread alive at exit can hold such a block, the main thread always is.
//
// Without the recording nothing goes unchecked: LeakSanitizer still counts every block the
// dynamic linker allocated, the thread-local storage among them, as reachable, and searches it,
// so a pointer held only there is no leak and a block lost elsewhere is still reported.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
