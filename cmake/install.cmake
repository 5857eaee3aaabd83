# cmake --install: the programs, their manual pages and the sample catalogue.
include(GNUInstallDirs)
install(TARGETS km3 km3tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/km3.1 ${CMAKE_SOURCE_DIR}/doc/km3tool.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/KM3.DAT DESTINATION ${CMAKE_INSTALL_DATADIR}/km3)

# The installed program finds the installed catalogue by the path from its own folder
# to the data folder, so that an installation under another prefix finds its own.
file(RELATIVE_PATH KM3_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/km3)
target_compile_definitions(km3core PRIVATE KM3_DATA_FROM_BIN="${KM3_DATA_FROM_BIN}")
