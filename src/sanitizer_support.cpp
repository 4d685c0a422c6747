// Under AddressSanitizer, the GL driver's own one-off allocations would be
// reported as leaks from an unknown module, because Mesa unloads its driver
// before the leak check runs. Keeping the driver libraries loaded lets the
// report name them, and the suppressions below leave the drivers' share out;
// a leak of ours still fails the run. Built into the game and every test.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libEGL_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libLLVM\n"
         "leak:libSDL2\n"
         "leak:libdbus\n";
}

namespace {

const bool kDriversStayLoaded = [] {
  for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                          "libLLVM-15.so.1"}) {
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace
#endif
