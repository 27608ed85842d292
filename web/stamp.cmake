# Stamps the built files in DIR: the service worker with a version made from their contents,
# so that a new build replaces the old files at once, and the page with the game's files' sizes,
# which its loading bar counts against.
set(sum "")
foreach(f tessarine.js tessarine.wasm tessarine.data page.js index.html)
  file(SHA256 "${DIR}/${f}" h)
  string(APPEND sum "${h}")
endforeach()
string(SHA256 version "${sum}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${DIR}/sw.js" text)
string(REPLACE "@VERSION@" "${version}" text "${text}")
file(WRITE "${DIR}/sw.js" "${text}")

set(sizes "")
foreach(f tessarine.js tessarine.wasm tessarine.data)
  file(SIZE "${DIR}/${f}" n)
  string(APPEND sizes "${sep}'${f}': ${n}")
  set(sep ", ")
endforeach()
file(READ "${DIR}/page.js" text)
string(REPLACE "@SIZES@" "{ ${sizes} }" text "${text}")
file(WRITE "${DIR}/page.js" "${text}")
