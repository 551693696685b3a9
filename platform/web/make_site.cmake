# Copies the page's files into the site folder and writes the service
# worker's cache list, named after a hash of the build so each new build is
# cached afresh. The page's pictures (icons, the no-WebGL and turn-me
# pictures, drawn by tools/art/web_art.py) come along with its files.
file(GLOB pictures RELATIVE ${SRC} ${SRC}/*.png ${SRC}/*.svg)
list(APPEND FILES ${pictures})
list(REMOVE_DUPLICATES FILES)
foreach(f ${FILES})
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
set(packages game_common)
foreach(n ${SETS})
  list(APPEND packages game_${n}x)
endforeach()
# Every file the worker keeps counts: a change to the assets or the page
# alone must reach returning players too.
set(hashes "")
foreach(f game.wasm game.js ${FILES})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
endforeach()
foreach(p ${packages})
  file(SHA256 ${SITE}/${p}.data h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 stamp "${hashes}")
string(SUBSTRING ${stamp} 0 12 stamp)
# Offline the page needs its SVG pictures; the PNG icons serve installing, online.
set(kept "")
foreach(p ${pictures})
  if(p MATCHES "\\.svg$")
    string(APPEND kept ", '${p}'")
  endif()
endforeach()
# The picture sets apart: a device keeps only the one its page loads.
set(sets "")
foreach(n ${SETS})
  string(APPEND sets "${n}: ['game_${n}x.js', 'game_${n}x.data'], ")
endforeach()
file(WRITE ${SITE}/cache_list.js
  "// Written by the build: what the service worker keeps for offline play.\n"
  "self.SALON_CACHE = 'salon-${stamp}';\n"
  "self.SALON_FILES = ['./', 'index.html', 'salon_page.js', 'game.js', 'game.wasm', 'game_common.js', "
  "'game_common.data', 'manifest.webmanifest'${kept}];\n"
  "self.SALON_SETS = { ${sets}};\n")
