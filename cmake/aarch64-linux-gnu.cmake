# Cross-build for 64-bit ARM (the phones' CPU) with Debian's cross compiler
# and the arm64 libraries of a multiarch system:
#   cmake -S . -B build-arm64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake
# Built programs (the generators at build time, the tests) run through
# qemu-user. `-L /` makes the emulator load the multiarch libraries under
# /usr/lib/aarch64-linux-gnu with the system's own arm64 loader; the cross
# package's loader under /usr/aarch64-linux-gnu meets that libc badly and
# hangs in pthread_create.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)

# Libraries and pkg-config files of the target only; headers may be the
# host's (the header-only packages are installed for the host architecture).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(pkg_dirs /usr/lib/aarch64-linux-gnu/pkgconfig /usr/share/pkgconfig)
list(JOIN pkg_dirs ":" pkg_path)
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_path}")
set(ENV{PKG_CONFIG_PATH} "")
unset(pkg_dirs)
unset(pkg_path)
