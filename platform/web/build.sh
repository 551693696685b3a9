# Sourced by run.sh and test.sh: builds the browser version into
# build-web/site/ with Debian's Emscripten (offline: its JavaScript
# optimiser finds acorn among Debian's node modules).
salon_build_web() {
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
  cmake --build build-web -j"$(nproc)" || return 1
  echo "browser build: build-web/site/ ($(du -sh build-web/site | cut -f1))" >&2
}
