# cmake --install: the programs, their manual pages and the sample catalogue.
include(GNUInstallDirs)
install(TARGETS km3 km3tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/km3.1 ${CMAKE_SOURCE_DIR}/doc/km3tool.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/KM3.DAT DESTINATION ${CMAKE_INSTALL_DATADIR}/km3)
