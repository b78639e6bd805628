cmake_minimum_required(VERSION 3.25)
# Makes index.html from its template: the style sheet inlined (no request
# before the first paint), and the title, fonts and window markup that
# page_maker writes from the program's own tables; and the web app manifest,
# in the colours of the style sheet's window.
#   -DNODE= -DMAKER=page_maker.js -DTEMPLATE=index.html -DSTYLE_SHEET=panyura.css -DOUTPUT= -DMANIFEST=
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
make(fonts FONTS)
make(window WINDOW)
make(manifest MANIFEST_TEXT "${THEME}" "${BACKGROUND}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
file(CONFIGURE OUTPUT "${MANIFEST}" CONTENT "${MANIFEST_TEXT}\n" @ONLY)
