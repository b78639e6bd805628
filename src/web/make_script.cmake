cmake_minimum_required(VERSION 3.25)
# Makes the script the module carries in front of its runtime: the codes that
# page_maker writes from page_codes.h, then page.js, which uses them.
#   -DNODE= -DMAKER=page_maker.js -DSCRIPT=page.js -DOUTPUT=
execute_process(COMMAND "${NODE}" "${MAKER}" codes OUTPUT_VARIABLE codes RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "page_maker codes failed: ${result}")
endif()
file(READ "${SCRIPT}" script)
file(WRITE "${OUTPUT}" "${codes}\n${script}")
