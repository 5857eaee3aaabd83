# The bash completion of both programs, and `cpack -G DEB`: a Debian package of
# what `cmake --install` installs, its dependencies found by dpkg-shlibdeps from
# the libraries the programs link. The package holds what Debian asks of every
# package besides (cmake/debianfiles.cmake.in puts it in): the copyright file, the
# changelog, and the manual pages compressed.
install(FILES ${CMAKE_SOURCE_DIR}/completion/km3
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/completion/km3
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME km3tool)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME km3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's own revision of the program's version: 3.02-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# example.org stands in for the project's own address: a domain kept for examples,
# which no mail ever reaches by mistake.
set(KM3_CONTACT "km3 maintainers <km3@example.org>")
# A build folder configured before keeps the earlier default, km3@localhost, which
# names no one: it is replaced; a maintainer given by hand stays.
if(CPACK_PACKAGE_CONTACT STREQUAL "km3 maintainers <km3@localhost>")
    set(CPACK_PACKAGE_CONTACT "${KM3_CONTACT}" CACHE STRING "The maintainer that packages name" FORCE)
endif()
set(CPACK_PACKAGE_CONTACT "${KM3_CONTACT}" CACHE STRING "The maintainer that packages name")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "show a semiconductor maker's product catalogue from its data disk")
set(CPACK_PACKAGE_DESCRIPTION
    "km3 shows a semiconductor maker's interactive product catalogue, as it was
shipped on a data disk for DOS PCs, in any Linux terminal or in a window of
its own: the 80 x 25 text screen driven from the keyboard, its menus, document
pages, the device table with its searches, the device pages, printing, the
ten colour schemes and the start-up logo. km3tool builds such catalogues from
text sources; a sample catalogue comes with it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Printouts go to the spooler's lp when there is one.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, bash-completion")
# The window shows the PC's own fonts, which fonts-pc brings.
if(KM3_WINDOW)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-pc")
endif()
string(TIMESTAMP KM3_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debianfiles.cmake.in ${CMAKE_BINARY_DIR}/debianfiles.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/debianfiles.cmake)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
