# Writes the winget manifest of the installer (version, installer and
# default-locale files, schema 1.6) into OUT/<identifier>/<version>/, with the
# installer's SHA-256 as built. Run at build time by win/CMakeLists.txt:
#   cmake -DSETUP=... -DOUT=... -DTEMPLATES=... -DZEL_WINGET_ID=... -DPROJECT_VERSION=...
#         -DZEL_DOWNLOAD_URL=... -DZEL_PUBLISHER=... -DZEL_HOMEPAGE=... -DZEL_COPYRIGHT=...
#         -P manifest.cmake
file(SHA256 "${SETUP}" ZEL_SETUP_SHA256)
string(TOUPPER "${ZEL_SETUP_SHA256}" ZEL_SETUP_SHA256)
set(dir "${OUT}/${ZEL_WINGET_ID}/${PROJECT_VERSION}")
file(REMOVE_RECURSE "${OUT}")
configure_file("${TEMPLATES}/version.yaml.in" "${dir}/${ZEL_WINGET_ID}.yaml" @ONLY)
configure_file("${TEMPLATES}/installer.yaml.in" "${dir}/${ZEL_WINGET_ID}.installer.yaml" @ONLY)
configure_file("${TEMPLATES}/locale.yaml.in" "${dir}/${ZEL_WINGET_ID}.locale.ru-RU.yaml" @ONLY)
