# Copies the page's files into the site folder and writes the service
# worker's cache list, named after a hash of the build so each new build is
# cached afresh.
foreach(f ${FILES})
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
file(SHA256 ${SITE}/game.wasm wasm_hash)
file(SHA256 ${SITE}/game.data data_hash)
file(SHA256 ${SITE}/game.js js_hash)
string(SUBSTRING "${wasm_hash}${data_hash}${js_hash}" 0 64 stamp)
string(SHA256 stamp "${stamp}")
string(SUBSTRING ${stamp} 0 12 stamp)
file(WRITE ${SITE}/cache_list.js
  "// Written by the build: what the service worker keeps for offline play.\n"
  "self.SALON_CACHE = 'salon-${stamp}';\n"
  "self.SALON_FILES = ['./', 'index.html', 'salon_page.js', 'game.js', 'game.wasm', 'game.data', "
  "'manifest.webmanifest', 'icon.svg'];\n")
