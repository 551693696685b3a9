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
set(packages "")
foreach(p ${PACKAGES})
  foreach(n ${SETS})
    list(APPEND packages game_${p}_${n}x)
  endforeach()
endforeach()
# Every file the worker keeps counts: a change to the assets or the page
# alone must reach returning players too.
set(hashes "")
foreach(f game.wasm game.js ${FILES})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
endforeach()
foreach(p ${packages})
  foreach(ext data json)
    file(SHA256 ${SITE}/${p}.${ext} h)
    string(APPEND hashes "${h}")
  endforeach()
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
# The picture sets apart: a device keeps only the packages of the set its page
# loads; the page fetches them in this order, the first before the game starts.
set(sets "")
foreach(n ${SETS})
  string(APPEND sets "${n}: [")
  foreach(p ${PACKAGES})
    string(APPEND sets "'game_${p}_${n}x.json', 'game_${p}_${n}x.data', ")
  endforeach()
  string(APPEND sets "], ")
endforeach()
set(order "")
foreach(p ${PACKAGES})
  string(APPEND order "'${p}', ")
endforeach()
set(dirs "")
foreach(d ${DIRS})
  string(APPEND dirs "'${d}', ")
endforeach()
file(WRITE ${SITE}/cache_list.js
  "// Written by the build: what the service worker keeps for offline play.\n"
  "self.SALON_CACHE = 'salon-${stamp}';\n"
  "self.SALON_FILES = ['./', 'index.html', 'salon_page.js', 'cache_list.js', 'game.js', 'game.wasm', "
  "'manifest.webmanifest'${kept}];\n"
  "self.SALON_SETS = { ${sets}};\n"
  "self.SALON_PACKAGES = [${order}];\n"
  "self.SALON_ASSET_DIRS = [${dirs}];\n")
