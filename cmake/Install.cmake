# Installation, desktop integration, manual pages and the Debian package.
#
# Layout under the prefix (GNUInstallDirs):
#   bin/pvorvano, bin/pvorvano-cli
#   share/pvorvano/          the shipped data: weather files, Defaults.PVO, help/, the manual,
#                            examples/, epw/ when it ships. The program finds it as ../share/pvorvano from
#                            its own folder, so a moved prefix keeps working.
#   share/applications, share/metainfo, share/mime/packages, share/icons/hicolor
#   share/man/man1, share/doc/pvorvano (copyright, changelog)
include(GNUInstallDirs)

set(PVORVANO_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PVORVANO_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/pvorvano)
set(PVORVANO_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/pvorvano)
# The package's contact and web address.
set(PVORVANO_MAINTAINER "PV Orvano maintainers <maintainers@pvorvano.example.org>")
set(PVORVANO_HOMEPAGE "https://pvorvano.example.org")

# ---- programs -----------------------------------------------------------------------------
install(TARGETS pvorvano-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pvorvano)
  install(TARGETS pvorvano RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# ---- shipped data, from the build folder where the build puts it beside the program -------
foreach(wea ${SHIPPED_WEATHER})
  get_filename_component(name ${wea} NAME)
  install(FILES ${PVORVANO_BIN_DIR}/${name} DESTINATION ${PVORVANO_DATA_INSTALL_DIR})
endforeach()
install(FILES ${PVORVANO_BIN_DIR}/Defaults.PVO DESTINATION ${PVORVANO_DATA_INSTALL_DIR})
install(FILES ${PVORVANO_BIN_DIR}/PVORVANO_MANUAL.PDF DESTINATION ${PVORVANO_DATA_INSTALL_DIR}
        OPTIONAL)
install(DIRECTORY ${PVORVANO_BIN_DIR}/help DESTINATION ${PVORVANO_DATA_INSTALL_DIR} OPTIONAL)
# The examples the manual's walk-throughs open.
install(DIRECTORY ${PVORVANO_BIN_DIR}/examples DESTINATION ${PVORVANO_DATA_INSTALL_DIR})
# Hourly EPW weather files, when the build ships them.
install(DIRECTORY ${PVORVANO_BIN_DIR}/epw DESTINATION ${PVORVANO_DATA_INSTALL_DIR} OPTIONAL)

# ---- desktop integration ------------------------------------------------------------------
if(TARGET pvorvano)
  install(FILES ${PVORVANO_PACKAGING_DIR}/pvorvano.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${PVORVANO_PACKAGING_DIR}/org.pvorvano.PVOrvano.metainfo.xml
                 ${CMAKE_BINARY_DIR}/packaging/org.pvorvano.PVOrvano.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/org.pvorvano.PVOrvano.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PVORVANO_PACKAGING_DIR}/pvorvano-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME pvorvano.xml)
  install(FILES ${PVORVANO_PACKAGING_DIR}/pvorvano.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PVORVANO_PACKAGING_DIR}/icons/pvorvano-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME pvorvano.png)
  endforeach()
endif()

# ---- manual pages, from the programs' own --help and --version ----------------------------
find_program(HELP2MAN_PROGRAM help2man)
find_program(GZIP_PROGRAM gzip)
if(HELP2MAN_PROGRAM AND GZIP_PROGRAM)
  set(PVORVANO_MAN_DIR ${CMAKE_BINARY_DIR}/man)
  set(PVORVANO_MAN_PAGES)
  # pvorvano-cli.1 holds every sub-command's own --help, nested ones too, collected by
  # cmake/ManCommands.cmake; pvorvano.1 the folders and files the program reads and writes.
  set(cli_commands ${PVORVANO_MAN_DIR}/pvorvano-cli-commands.h2m)
  add_custom_command(OUTPUT ${cli_commands}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PVORVANO_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:pvorvano-cli> -DOUTPUT=${cli_commands}
            -P ${CMAKE_SOURCE_DIR}/cmake/ManCommands.cmake
    DEPENDS pvorvano-cli ${CMAKE_SOURCE_DIR}/cmake/ManCommands.cmake VERBATIM)
  set(man_programs pvorvano-cli)
  set(man_names "photovoltaic system calculations and file tools")
  set(man_includes ${cli_commands})
  if(TARGET pvorvano)
    list(APPEND man_programs pvorvano)
    list(APPEND man_names "photovoltaic system design")
    list(APPEND man_includes ${PVORVANO_PACKAGING_DIR}/pvorvano.h2m)
  endif()
  foreach(program name include IN ZIP_LISTS man_programs man_names man_includes)
    add_custom_command(OUTPUT ${PVORVANO_MAN_DIR}/${program}.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PVORVANO_MAN_DIR}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${HELP2MAN_PROGRAM} --no-info --no-discard-stderr --section=1 --name=${name}
              --include=${include} --output=${PVORVANO_MAN_DIR}/${program}.1
              $<TARGET_FILE:${program}>
      COMMAND ${GZIP_PROGRAM} -9nf ${PVORVANO_MAN_DIR}/${program}.1
      DEPENDS ${program} ${include} VERBATIM)
    list(APPEND PVORVANO_MAN_PAGES ${PVORVANO_MAN_DIR}/${program}.1.gz)
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${PVORVANO_MAN_PAGES})
  install(FILES ${PVORVANO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man or gzip not found: no manual pages")
endif()

# ---- package documents: copyright and the Debian change log -------------------------------
install(FILES ${PVORVANO_PACKAGING_DIR}/copyright DESTINATION ${PVORVANO_DOC_INSTALL_DIR})
configure_file(${PVORVANO_PACKAGING_DIR}/changelog.Debian.in
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian VERBATIM)
  add_custom_target(package_changelog ALL
                    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
          DESTINATION ${PVORVANO_DOC_INSTALL_DIR})
endif()

# What an install needs built, without the tests: `cmake --build . --target packaged`.
add_custom_target(packaged)
add_dependencies(packaged pvorvano-cli shipped_data)
foreach(target pvorvano manpages package_changelog)
  if(TARGET ${target})
    add_dependencies(packaged ${target})
  endif()
endforeach()

# ---- Debian package: cpack -G DEB in the build folder --------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pvorvano)
set(CPACK_PACKAGE_VENDOR "PV Orvano")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PVORVANO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photovoltaic system design and analysis")
# The long description, wrapped for 80-column terminals (Debian shows each line as given).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "PV Orvano designs and analyses photovoltaic systems: grid-connected, with"
  "battery storage or stand-alone, with a flat-plate, concentrating or tracking"
  "array. From the system, its hourly electrical load and its site it gives,"
  "month by month and hour by hour of the average day, the solar energy on the"
  "array, the array output, the fraction of the load covered and the energy sold"
  "to and bought from the utility, and optionally a life-cycle economic analysis."
  "."
  "The package holds the desktop program, the command-line tool pvorvano-cli,"
  "weather data for several hundred locations, the help and the manual.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PVORVANO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PVORVANO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Measured load series are placed in time through the system's time zone database.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata")
# Printouts and plots are laid out with these metric-compatible faces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
# The EPW years are gzip files already: xz would spend a minute gaining nothing on them.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
