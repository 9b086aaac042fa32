# Writes SITE/sw.js from TEMPLATE: the list of every file of the site and a
# version made of their contents.
#   cmake -DSITE=build-web/site -DTEMPLATE=web/sw.js -P web/version.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(list "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} d)
  string(APPEND digests "${f}:${d}\n")
  # The page is listed as './' (sw.js), not under its file name too.
  if(NOT f STREQUAL "index.html")
    string(APPEND list "  './${f}',\n")
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 12 version)
file(READ ${TEMPLATE} text)
string(REPLACE "@VERSION@" "${version}" text "${text}")
string(REPLACE "  '@FILES@',\n" "${list}" text "${text}")
file(WRITE ${SITE}/sw.js "${text}")
