cmake_minimum_required(VERSION 3.25)
# Writes the codes that number what crosses between the module and the page's
# scripts, as page_maker prints them from page_codes.h.
#   -DNODE= -DMAKER=page_maker.js -DOUTPUT=
execute_process(COMMAND "${NODE}" "${MAKER}" codes OUTPUT_VARIABLE codes RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "page_maker codes failed: ${result}")
endif()
file(WRITE "${OUTPUT}" "${codes}")
