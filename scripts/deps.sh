# Sourced by run.sh and test.sh: makes sure the Debian packages that the build,
# the game and the tests need are installed. As root it installs what is
# missing with apt-get; otherwise it prints the exact install line and stops.
SALON_PACKAGES="build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  openjdk-17-jdk-headless python3 xvfb x11-utils imagemagick xfonts-base clang-format"
# The browser build and its test (./run.sh --web, the last step of ./test.sh),
# which plays in Chromium, Firefox ESR and WebKitGTK (MiniBrowser through
# WebKitWebDriver; gstreamer1.0-libav decodes its AAC music), the last two on
# Xvfb with a PulseAudio null sink.
# Node.js and npm count as there when their commands are: a machine may have
# them from another source (NodeSource's nodejs carries npm, and Debian's npm
# package cannot be installed beside it).
SALON_WEB_PACKAGES="emscripten node-acorn libstb-dev chromium firefox-esr webkit2gtk-driver gstreamer1.0-libav
  pulseaudio xvfb"
command -v node >/dev/null || SALON_WEB_PACKAGES="$SALON_WEB_PACKAGES nodejs"
command -v npm >/dev/null || SALON_WEB_PACKAGES="$SALON_WEB_PACKAGES npm"

salon_missing_packages() {
  local missing=""
  for p in ${1:-$SALON_PACKAGES}; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

salon_ensure_packages() {
  local missing
  missing=$(salon_missing_packages "${1:-$SALON_PACKAGES}")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing:$missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 || true
    apt-get install -y -qq --no-install-recommends $missing >&2 || { echo "apt-get failed" >&2; exit 1; }
  else
    echo "missing packages; install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
  fi
}

# True when the web toolchain is there (installed now as root); otherwise
# says what is missing and returns false, so the caller can skip loudly.
salon_ensure_web_packages() {
  if [ "$(id -u)" -ne 0 ] && [ -n "$(salon_missing_packages "$SALON_WEB_PACKAGES")" ]; then
    echo "missing web packages; install them with:" >&2
    echo "  sudo apt-get install -y$(salon_missing_packages "$SALON_WEB_PACKAGES")" >&2
    return 1
  fi
  (salon_ensure_packages "$SALON_WEB_PACKAGES")
}
