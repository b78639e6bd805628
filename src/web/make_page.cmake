cmake_minimum_required(VERSION 3.25)
# Makes the page from its sources: index.html from its template, with the title,
# the description and the window's markup; panyura.css, the style sheet
# followed by the rules for each control's place and the fonts; the first
# script, start.js, as it is (the build minifies it next); and the web app
# manifest, in the colours of the style sheet's window. page_maker writes the
# parts from the program's own tables. The style sheet goes out without its
# comments, which are for its readers and not for the browser: a third of its
# compressed size.
#   -DNODE= -DMAKER=page_maker.js -DTEMPLATE=index.html -DSTYLE_SHEET=panyura.css -DFIRST_SCRIPT=start.js -DOUTPUT_DIR=
function(make what into)
  execute_process(COMMAND "${NODE}" "${MAKER}" ${what} ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "page_maker ${what} failed: ${result}")
  endif()
  string(STRIP "${out}" out)
  set(${into} "${out}" PARENT_SCOPE)
endfunction()

# A colour of the window, as the style sheet names it: --name: #rrggbb;
function(window_colour name into)
  string(REGEX MATCH "--${name}: *(#[0-9a-fA-F]+);" found "${STYLE}")
  if(NOT found)
    message(FATAL_ERROR "${STYLE_SHEET} names no colour --${name}")
  endif()
  set(${into} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

file(READ "${STYLE_SHEET}" STYLE)
string(STRIP "${STYLE}" STYLE)
window_colour(active-caption THEME)
window_colour(face BACKGROUND)

make(title TITLE)
make(description DESCRIPTION)
make(window WINDOW)
configure_file("${TEMPLATE}" "${OUTPUT_DIR}/index.html" @ONLY)

make(style GEOMETRY)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" STYLE "${STYLE}")
string(REGEX REPLACE " +\n" "\n" STYLE "${STYLE}")
string(REGEX REPLACE "\n[ \n]*\n" "\n" STYLE "${STYLE}")
string(STRIP "${STYLE}" STYLE)
file(WRITE "${OUTPUT_DIR}/panyura.css" "${STYLE}\n${GEOMETRY}\n")

file(COPY_FILE "${FIRST_SCRIPT}" "${OUTPUT_DIR}/start.js")

make(manifest MANIFEST_TEXT "${THEME}" "${BACKGROUND}")
file(CONFIGURE OUTPUT "${OUTPUT_DIR}/manifest.webmanifest" CONTENT "${MANIFEST_TEXT}\n" @ONLY)
