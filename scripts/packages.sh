# Debian packages the build and the tests need; sourced by the scripts.
# libgtk-4-dev and libpipewire-0.3-dev: the GNOME back end (its window, and
# the screen's frames; GIO for the desktop portal comes with GTK).
BUILD_PACKAGES=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev
                libx11-dev libxtst-dev libxext-dev libxft-dev libstb-dev
                libgtk-4-dev libpipewire-0.3-dev)
# The end-to-end tests under a virtual display.
# fonts-dejavu-core: the font of the solver's report; openbox: the window
# manager of the end-to-end case that runs under one.
DISPLAY_PACKAGES=(xvfb xdotool x11-utils x11-xserver-utils xauth imagemagick
                  fonts-dejavu-core openbox)
# The GNOME end-to-end tests: headless mutter (with XWayland for the X11
# practice puzzle), PipeWire and WirePlumber, the desktop portal and its
# GNOME part, and the test's own hands: python3-gi for mutter's
# remote-desktop API, GStreamer's PipeWire source for its screenshots.
GNOME_PACKAGES=(mutter xwayland pipewire wireplumber dbus dbus-user-session
                xdg-desktop-portal xdg-desktop-portal-gnome python3-gi
                gstreamer1.0-pipewire gstreamer1.0-tools
                gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
# The Wayland back end (wlroots compositors) and its end-to-end tests: the
# client library, the protocols' XML and scanner, cairo and pango for the
# window, xkbcommon for the keys; headless sway with XWayland, grim for a capture from outside,
# wtype to type Esc on a virtual keyboard, xsetroot for XWayland's pointer.
WAYLAND_PACKAGES=(libwayland-dev wayland-protocols libcairo2-dev libpango1.0-dev
                  libxkbcommon-dev sway xwayland grim wtype x11-xserver-utils)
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
