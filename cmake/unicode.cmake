# The character tables of base/unicode, generated from the Unicode character database
# (Debian's unicode-data) when the build needs them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TORVANE_UNICODE_DATA /usr/share/unicode CACHE PATH "Folder of UnicodeData.txt and the other database files")

function(torvane_unicode_tables target)
  set(script ${PROJECT_SOURCE_DIR}/scripts/unicode_tables.py)
  set(inputs)
  foreach(file UnicodeData.txt SpecialCasing.txt PropList.txt DerivedCoreProperties.txt)
    if(NOT EXISTS ${TORVANE_UNICODE_DATA}/${file})
      message(FATAL_ERROR "${TORVANE_UNICODE_DATA}/${file} is missing: install unicode-data (scripts/setup.sh)")
    endif()
    list(APPEND inputs ${TORVANE_UNICODE_DATA}/${file})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/unicode_tables.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND Python3::Interpreter ${script} ${TORVANE_UNICODE_DATA} ${output}
    DEPENDS ${script} ${inputs}
    COMMENT "Generating the Unicode tables"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
