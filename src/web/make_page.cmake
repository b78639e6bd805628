cmake_minimum_required(VERSION 3.25)
# Makes the page from its sources: index.html from its template, with the title
# and the window's markup, and panyura.css, the style sheet followed by the
# rules for each control's place and the fonts. page_maker writes both parts
# from the program's own tables.
# The style sheet and the first script (start.js) go out without their
# comments, which are for their readers and not for the browser: a third of
# their compressed size.
#   -DNODE= -DMAKER=page_maker.js -DTEMPLATE=index.html -DSTYLE_SHEET=panyura.css -DFIRST_SCRIPT=start.js -DOUTPUT_DIR=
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
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" STYLE "${STYLE}")
string(REGEX REPLACE " +\n" "\n" STYLE "${STYLE}")
string(REGEX REPLACE "\n[ \n]*\n" "\n" STYLE "${STYLE}")
string(STRIP "${STYLE}" STYLE)
file(WRITE "${OUTPUT_DIR}/panyura.css" "${STYLE}\n${GEOMETRY}\n")

# Whole-line comments only: a line of code never starts with "//".
file(READ "${FIRST_SCRIPT}" SCRIPT)
string(REGEX REPLACE "(^|\n)[ ]*//[^\n]*" "" SCRIPT "${SCRIPT}")
string(STRIP "${SCRIPT}" SCRIPT)
file(WRITE "${OUTPUT_DIR}/start.js" "${SCRIPT}\n")
