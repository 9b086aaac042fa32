# Installs the build into a scratch prefix and checks that the program, its
# desktop entry and its icon land where desktops look for them.
#   cmake -DBUILD_DIR=<build> -DDEST=<scratch> -P install_layout.cmake
file(REMOVE_RECURSE "${DEST}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${DEST}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(desktop "${DEST}/share/applications/zelcalc.desktop")
foreach(path "${DEST}/bin/zelcalc" "${desktop}"
             "${DEST}/share/icons/hicolor/128x128/apps/zelcalc.png")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(READ "${desktop}" entry)
set(entry "\n${entry}")
foreach(line_re "Exec=zelcalc\n" "Icon=zelcalc\n" "Categories=Utility;Calculator;\n"
                "Name=[^\n]" "Name\\[ru\\]=[^\n]" "Comment=[^\n]" "Comment\\[ru\\]=[^\n]")
  if(NOT entry MATCHES "\n${line_re}")
    message(FATAL_ERROR "${desktop}: no line matching ${line_re}")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${desktop}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate rejects ${desktop}")
  endif()
endif()
