# Installs the build into a scratch prefix and checks that the program, its
# desktop entry and its icon land where desktops look for them.
#   cmake -DBUILD_DIR=<build> -DDEST=<scratch> -DICON_SIZES=16,24,... -P install_layout.cmake
file(REMOVE_RECURSE "${DEST}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${DEST}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(desktop "${DEST}/share/applications/org.example.zelcalc.desktop")
set(metainfo "${DEST}/share/metainfo/org.example.zelcalc.metainfo.xml")
foreach(path "${DEST}/bin/zelcalc" "${desktop}" "${metainfo}"
             "${DEST}/share/icons/hicolor/scalable/apps/zelcalc.svg")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# Qt's print support, a module the program loads on the first print, in the
# library folder's zelcalc/ (the program looks there from its own folder).
file(GLOB print_module "${DEST}/lib/zelcalc/zelcalc-print.so" "${DEST}/lib/*/zelcalc/zelcalc-print.so")
if(NOT print_module)
  message(FATAL_ERROR "not installed: lib/.../zelcalc/zelcalc-print.so")
endif()

# Each icon in the folder of its size: the PNG header's width and height
# (bytes 16 to 23, big-endian) match the folder's name.
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")
foreach(px IN LISTS ICON_SIZES)
  set(icon "${DEST}/share/icons/hicolor/${px}x${px}/apps/zelcalc.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "not installed: ${icon}")
  endif()
  file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)
  math(EXPR side "0x100000000 + ${px}" OUTPUT_FORMAT HEXADECIMAL)  # 16 -> 0x100000010
  string(SUBSTRING "${side}" 3 8 side)
  if(NOT header STREQUAL "${side}${side}")
    message(FATAL_ERROR "${icon} is not ${px}x${px}: header ${header}")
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
  # It reports a warning with status 0: no output at all is the pass.
  execute_process(COMMAND "${VALIDATE}" "${desktop}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out)
    message(FATAL_ERROR "desktop-file-validate ${desktop}:\n${out}")
  endif()
endif()
# No warning either: a software centre may drop a component that has one.
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "appstreamcli validate --no-net ${metainfo}:\n${out}")
  endif()
endif()
