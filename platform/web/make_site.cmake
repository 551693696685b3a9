# Copies the page's files into the site folder and writes the service
# worker's cache list, named after a hash of the build so each new build is
# cached afresh.
foreach(f ${FILES})
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
# Every file the worker keeps counts: a change to the assets or the page
# alone must reach returning players too.
set(hashes "")
foreach(f game.wasm game.data game.js ${FILES})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 stamp "${hashes}")
string(SUBSTRING ${stamp} 0 12 stamp)
file(WRITE ${SITE}/cache_list.js
  "// Written by the build: what the service worker keeps for offline play.\n"
  "self.SALON_CACHE = 'salon-${stamp}';\n"
  "self.SALON_FILES = ['./', 'index.html', 'salon_page.js', 'game.js', 'game.wasm', 'game.data', "
  "'manifest.webmanifest', 'icon.svg'];\n")
