# Debian packages the build and the tests need; sourced by the scripts.
BUILD_PACKAGES=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev
                libx11-dev libxtst-dev libxext-dev)
# The end-to-end tests under a virtual display.
DISPLAY_PACKAGES=(xvfb xdotool x11-utils x11-xserver-utils xauth imagemagick)
