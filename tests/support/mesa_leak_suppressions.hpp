#pragma once
// The sanitizer build reports a few allocations that Mesa's driver never frees. They are
// suppressed by the driver's module names only, which is why the GL tests keep the driver
// loaded (keepGlDriverLoaded in support/offscreen_gl.hpp): its frames still carry those names
// when the leak check runs at exit. This defines the sanitizer's hook, so exactly one file of
// a test program includes it (a second one does not link).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libgallium\nleak:libLLVM\nleak:libglapi.so\n";
}
