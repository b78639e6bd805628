cmake_minimum_required(VERSION 3.25)
# Makes index.html from its template: the style sheet inlined (no request
# before the first paint), and the title, fonts and window markup that
# page_maker writes from the program's own tables.
#   -DNODE= -DMAKER=page_maker.js -DTEMPLATE=index.html -DSTYLE_SHEET=panyura.css -DOUTPUT=
function(make what into)
  execute_process(COMMAND "${NODE}" "${MAKER}" ${what} OUTPUT_VARIABLE out RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "page_maker ${what} failed: ${result}")
  endif()
  string(STRIP "${out}" out)
  set(${into} "${out}" PARENT_SCOPE)
endfunction()

make(title TITLE)
make(fonts FONTS)
make(window WINDOW)
file(READ "${STYLE_SHEET}" STYLE)
string(STRIP "${STYLE}" STYLE)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
