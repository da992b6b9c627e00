# SPDX-License-Identifier: MIT
# Writes the site's service worker, at build time:
#   cmake -DSITE=FOLDER -DFILES="NAME;..." -DTEMPLATE=service-worker.js.in -DOUTPUT=FILE -P service_worker.cmake
# It keeps the files named, and its version changes with any of their contents, so that a browser
# that kept the site fetches it afresh whenever it changed.
set(contents "")
foreach(name IN LISTS FILES)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND contents "${name} ${hash}\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
list(TRANSFORM FILES PREPEND "'")
list(TRANSFORM FILES APPEND "'")
list(JOIN FILES ", " SITE_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
