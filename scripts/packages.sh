# Debian packages the build and the tests need; sourced by the scripts.
BUILD_PACKAGES=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev
                libx11-dev libxtst-dev libxext-dev libxft-dev libstb-dev)
# The end-to-end tests under a virtual display.
# fonts-dejavu-core: the font of the solver's report; openbox: the window
# manager of the end-to-end case that runs under one.
DISPLAY_PACKAGES=(xvfb xdotool x11-utils x11-xserver-utils xauth imagemagick
                  fonts-dejavu-core openbox)
# The Windows build, cross-compiled (the posix thread model, for std::thread).
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
# Running the Windows build's tests: 64-bit wine is enough for our .exe files.
WINE_PACKAGES=(wine wine64)
# The fuzz targets: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The Debian package: its dependencies from the programs' shared libraries
# (dpkg-shlibdeps, which cpack finds ELF files for with file), the manual
# pages (help2man), the icons (ImageMagick), and its check (the launcher's
# validator, man).
PACKAGE_PACKAGES=(dpkg-dev file help2man imagemagick desktop-file-utils man-db)
