cmake_minimum_required(VERSION 3.25)
# Makes the page from its sources: index.html from its template, with the title
# and the window's markup, and panyura.css, the style sheet followed by the
# rules for each control's place and the fonts. page_maker writes both parts
# from the program's own tables.
#   -DNODE= -DMAKER=page_maker.js -DTEMPLATE=index.html -DSTYLE_SHEET=panyura.css -DOUTPUT_DIR=
function(make what into)
  execute_process(COMMAND "${NODE}" "${MAKER}" ${what} OUTPUT_VARIABLE out RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "page_maker ${what} failed: ${result}")
  endif()
  string(STRIP "${out}" out)
  set(${into} "${out}" PARENT_SCOPE)
endfunction()

make(title TITLE)
make(window WINDOW)
configure_file("${TEMPLATE}" "${OUTPUT_DIR}/index.html" @ONLY)

make(style GEOMETRY)
file(READ "${STYLE_SHEET}" STYLE)
string(STRIP "${STYLE}" STYLE)
file(WRITE "${OUTPUT_DIR}/panyura.css" "${STYLE}\n\n/* The window's geometry and fonts. */\n${GEOMETRY}\n")
