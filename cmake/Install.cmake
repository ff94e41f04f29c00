# `cmake --install` lays out what an app and a game module need, with a package for `find_package(Tavimor)`.
include(CMakePackageConfigHelpers)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Tavimor)
set(data_folder ${CMAKE_INSTALL_DATADIR}/tavimor)

install(TARGETS tavimor EXPORT TavimorTargets)
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavimor FILES_MATCHING PATTERN *.h PATTERN java EXCLUDE)
install(DIRECTORY assets DESTINATION ${data_folder})
install(FILES ${PROJECT_BINARY_DIR}/java/tavimor-player.jar DESTINATION ${data_folder})

install(EXPORT TavimorTargets NAMESPACE Tavimor:: DESTINATION ${package_folder})
configure_package_config_file(cmake/TavimorConfig.cmake.in TavimorConfig.cmake
                              INSTALL_DESTINATION ${package_folder} PATH_VARS data_folder)
# A module and the library share C++ types, so only versions that differ in their last number fit together.
write_basic_package_version_file(TavimorConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TavimorConfig.cmake ${PROJECT_BINARY_DIR}/TavimorConfigVersion.cmake
              cmake/GameModule.cmake
        DESTINATION ${package_folder})
