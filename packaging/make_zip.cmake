# CPack's package script (External generator): CPack has installed the
# program's files into CPACK_TEMPORARY_DIRECTORY, a folder named after the
# package; this packs that folder into the zip.
#
# The zip is reproducible: entries in sorted order, no owner fields, and one
# time for all of them: SOURCE_DATE_EPOCH when the caller sets it, else the
# time of the last commit, else a fixed date.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  set(epoch "")
  find_program(PANYURA_GIT git)
  if(PANYURA_GIT)
    execute_process(COMMAND ${PANYURA_GIT} -C "${CPACK_PANYURA_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch 1704067200)  # 2024-01-01 00:00:00 UTC
  endif()
endif()

set(zip "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
execute_process(
  COMMAND "${CPACK_PANYURA_PYTHON}" "${CPACK_PANYURA_PACKAGING_DIR}/deterministic_zip.py"
          "${zip}" "${CPACK_TEMPORARY_DIRECTORY}" "${epoch}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "packing ${zip} failed")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")
