# The Linux build's Debian package, made by cpack (scripts/package): the four
# programs, the example puzzles, a launcher with the program's icon, manual
# pages, and the copyright and changelog every Debian package carries.
# Packages come from optimised builds only, and need help2man (the manual
# pages), ImageMagick (the icons) and dpkg-shlibdeps (the dependencies).
if(WIN32 OR NOT KARVENTO_HAVE_X11 OR KARVENTO_SANITIZE)
  return()
endif()
find_program(KARVENTO_HELP2MAN help2man)
find_program(KARVENTO_CONVERT convert)
find_program(KARVENTO_GZIP gzip)
find_program(KARVENTO_SHLIBDEPS dpkg-shlibdeps)
if(NOT KARVENTO_HELP2MAN OR NOT KARVENTO_CONVERT OR NOT KARVENTO_GZIP
   OR NOT KARVENTO_SHLIBDEPS)
  message(STATUS "No Debian package: it needs help2man, ImageMagick and "
                 "dpkg-dev (scripts/package installs them)")
  return()
endif()
# tests/ checks the package when there is one.
set(KARVENTO_DEBIAN_PACKAGE ON)

include(GNUInstallDirs)
set(KARVENTO_PACKAGE_MAINTAINER
    "Karvento solver maintainers <maintainers@karvento-solver.example>"
    CACHE STRING "Maintainer of the Debian package: name <e-mail>")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(made ${CMAKE_BINARY_DIR}/packaging)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/karvento-solver)
set(programs karvento-solver karvento-practice karvento-pack karvento-read)

install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB practice_puzzles ${CMAKE_SOURCE_DIR}/practice/puzzles/*.txt)
install(FILES ${practice_puzzles}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/karvento-solver/puzzles)
install(FILES ${packaging}/karvento-solver.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/copyright DESTINATION ${docdir})

set(made_files)

# The icon the Windows build embeds holds 16 x 16 pixels only: the larger
# sizes repeat each pixel, so menus and docks show it sharp, not blurred.
foreach(size 16 32 48 64 128 256)
  set(icon ${made}/icons/${size}x${size}/karvento-solver.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${made}/icons/${size}x${size}
    COMMAND ${KARVENTO_CONVERT} ${CMAKE_SOURCE_DIR}/platform/main_icon.ico
            -scale ${size}x${size} -define png:exclude-chunks=date,time ${icon}
    DEPENDS ${CMAKE_SOURCE_DIR}/platform/main_icon.ico
    VERBATIM)
  install(FILES ${icon}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND made_files ${icon})
endforeach()

# Manual pages from each program's usage text, with the sections that text
# leaves out from packaging/man/<program>.h2m; gzipped as Debian ships them.
foreach(program IN LISTS programs)
  set(page ${made}/man/${program}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${made}/man
    COMMAND ${KARVENTO_HELP2MAN} --no-info --no-discard-stderr
            --version-string "${program} ${PROJECT_VERSION}"
            --source "Karvento solver ${PROJECT_VERSION}"
            --include ${packaging}/man/${program}.h2m
            --output ${page} $<TARGET_FILE:${program}>
    COMMAND ${KARVENTO_GZIP} -9nf ${page}
    DEPENDS ${program} ${packaging}/man/${program}.h2m
    VERBATIM)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND made_files ${page}.gz)
endforeach()

# The package's changelog: a native package names it changelog.gz.
string(TIMESTAMP KARVENTO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${packaging}/changelog.in ${made}/changelog @ONLY)
add_custom_command(
  OUTPUT ${made}/changelog.gz
  COMMAND ${KARVENTO_GZIP} -9nkf ${made}/changelog
  DEPENDS ${made}/changelog
  VERBATIM)
install(FILES ${made}/changelog.gz DESTINATION ${docdir})
list(APPEND made_files ${made}/changelog.gz)

add_custom_target(karvento-package-files ALL DEPENDS ${made_files})

# cpack installs what the install rules name, built beforehand
# (scripts/package builds those targets alone), instead of building all of
# the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karvento-solver)
set(CPACK_PACKAGE_CONTACT "${KARVENTO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop helper that solves polyomino-packing puzzles on screen")
# Wrapped here: the control file keeps these lines as they are.
set(CPACK_PACKAGE_DESCRIPTION
    "Karvento solver sits beside a polyomino-packing puzzle played in another
application: a board of white square cells and a scrolling tray of coloured
pieces. On one hot key (Ctrl+Alt+Numpad 0) it reads the board and the tray
from the screen, finds a packing, drags every piece onto the board, and
reports the search time and step count in its window.

The package also holds karvento-practice, a practice puzzle to try it on,
karvento-pack, the search on its own for puzzle files, and karvento-read,
which reads a saved screenshot into a puzzle file. It needs an X11 desktop.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
