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

# km3 for a web browser, when scripts/build-web has made it: km3tool site then adds
# the program page without --program, finding it as km3 finds the catalogue.
set(KM3_WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "The web build (scripts/build-web)")
if(EXISTS ${KM3_WEB_BUILD}/km3.html)
    install(FILES ${KM3_WEB_BUILD}/km3.html ${KM3_WEB_BUILD}/page.js ${KM3_WEB_BUILD}/km3.js
            ${KM3_WEB_BUILD}/km3.wasm ${KM3_WEB_BUILD}/km3-wasm.js DESTINATION ${CMAKE_INSTALL_DATADIR}/km3/web)
    file(RELATIVE_PATH KM3_WEB_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/km3/web)
    target_compile_definitions(km3toollib PRIVATE KM3_WEB_FROM_BIN="${KM3_WEB_FROM_BIN}")
endif()

# The window console's module, its desktop entry, which starts km3 in a window on
# the installed sample catalogue, and its icon. The entry names the installed paths, so it is
# written when installing, into the prefix given then.
if(KM3_WINDOW)
    # The module is the program's own, loaded by its path: a folder below lib/km3 keeps
    # it out of the linker cache, which cpack would otherwise refresh on installing.
    install(TARGETS km3-window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/km3/modules)
    file(RELATIVE_PATH KM3_WINDOW_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/km3/modules)
    target_compile_definitions(km3core PRIVATE KM3_WINDOW_FROM_BIN="${KM3_WINDOW_FROM_BIN}")
    install(FILES ${CMAKE_BINARY_DIR}/km3.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
    install(CODE "
        set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
        set(entry \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_DATADIR}/applications/km3.desktop\")
        message(STATUS \"Installing: \${entry}\")
        file(WRITE \"\${entry}\" \"[Desktop Entry]
Type=Application
Name=km3
GenericName=Product Catalogue
Comment=The product catalogue of its data disk, in the PC's own display
Exec=\\\"\${prefix}/${CMAKE_INSTALL_BINDIR}/km3\\\" --window \\\"--data=\${prefix}/${CMAKE_INSTALL_DATADIR}/km3\\\"
Icon=km3
Terminal=false
Categories=Office;Viewer;
Keywords=catalogue;catalog;products;semiconductors;devices;datasheet;DOS;
\")
    ")
endif()
