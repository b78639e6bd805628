cmake_minimum_required(VERSION 3.25)
# Makes worker.js from its template: the files it keeps, the pictures of its
# store, and a version named by the bytes of the kept files, so that every
# build that changes one of them is a new worker to the browser. The build
# minifies it next.
#   -DTEMPLATE=worker.js -DFOLDER=build/web -DPICTURES=cg -DOUTPUT= -DKEPT=a;b;c
set(hashes "")
set(KEPT_LIST "")
foreach(file IN LISTS KEPT)
  file(SHA256 "${FOLDER}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND KEPT_LIST "'${file}'")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
list(JOIN KEPT_LIST ", " KEPT)

file(GLOB names RELATIVE "${PICTURES}" "${PICTURES}/*.bmp")
list(SORT names)
set(PICTURE_LIST "")
foreach(name IN LISTS names)
  list(APPEND PICTURE_LIST "'cg/${name}'")
endforeach()
list(JOIN PICTURE_LIST ", " PICTURES)
file(READ "${TEMPLATE}" SCRIPT)
string(CONFIGURE "${SCRIPT}" SCRIPT @ONLY)
file(WRITE "${OUTPUT}" "${SCRIPT}")
