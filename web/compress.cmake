# Writes a brotli (.br) and a gzip (.gz) copy beside each file of the site in DIR, for a server
# to send in its place to a browser that takes them (tools/web.sh serve does; the README says
# what another server needs). The PNG icons are compressed already, and the folder's other files
# are the build's, not the site's. A copy is made again only when its file is newer. BROTLI and
# GZIP name the programs.
foreach(name index.html page.js sw.js manifest.webmanifest tessarine.js tessarine.wasm tessarine.data tessarine.svg)
  set(f "${DIR}/${name}")
  if(NOT EXISTS "${f}.br" OR "${f}" IS_NEWER_THAN "${f}.br")
    execute_process(COMMAND "${BROTLI}" --force --quality=11 --output=${f}.br "${f}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not compress ${f}")
    endif()
  endif()
  if(NOT EXISTS "${f}.gz" OR "${f}" IS_NEWER_THAN "${f}.gz")
    execute_process(COMMAND "${GZIP}" -9 -n -c "${f}" OUTPUT_FILE "${f}.gz" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress ${f}")
    endif()
  endif()
endforeach()
