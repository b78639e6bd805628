cmake_minimum_required(VERSION 3.25)
# Makes the page from its sources, with what page_maker computes from the
# program's own tables: index.html and the web app manifest from their
# templates, with their values filled in; panyura.css, the style sheet without
# its comments, followed by the rules for the window's colours, geometry and
# fonts; and the first script, start.js, as it is (the build minifies it next).
#   -DNODE= -DMAKER=page_maker.js -DTEMPLATE=index.html -DMANIFEST=manifest.webmanifest
#   -DSTYLE_SHEET=panyura.css -DFIRST_SCRIPT=start.js -DOUTPUT_DIR=
function(make output)
  execute_process(COMMAND "${NODE}" "${MAKER}" ${ARGN} OUTPUT_FILE "${output}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE "${output}")
    message(FATAL_ERROR "page_maker ${ARGN} failed: ${result}")
  endif()
endfunction()

make("${OUTPUT_DIR}/index.html" page "${TEMPLATE}")
make("${OUTPUT_DIR}/manifest.webmanifest" page "${MANIFEST}")
make("${OUTPUT_DIR}/panyura.css" style "${STYLE_SHEET}")
file(COPY_FILE "${FIRST_SCRIPT}" "${OUTPUT_DIR}/start.js")
