# What `cmake --install` puts under the prefix: the runner and the ranking server in bin/, the asset
# pack in share/runner/assets, and the engine and game libraries with their headers and a package
# config, so that another project can find_package(runner_game) and link runner::engine or
# runner::gamelib (the same names work in a tree that embeds this one with add_subdirectory).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RUNNER_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/runner)
set(RUNNER_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/runner/assets)
set(RUNNER_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/runner_game)
# The installed pack as the installed runner sees it from its own folder; the prefix may change at
# install time, the relation between bin/ and share/ does not.
file(RELATIVE_PATH RUNNER_INSTALLED_ASSETS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/runner/assets)

# Installs the library `target` of the package with the headers of the source folders that follow.
function(runner_install_library target)
  add_library(runner::${target} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${RUNNER_INSTALL_INCLUDEDIR}>)
  install(TARGETS ${target} EXPORT runner_gameTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  foreach(dir ${ARGN})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${RUNNER_INSTALL_INCLUDEDIR}
            FILES_MATCHING PATTERN "*.h")
  endforeach()
endfunction()

# The package config and the exported targets; called once every library has been declared.
function(runner_install_package)
  install(EXPORT runner_gameTargets NAMESPACE runner:: DESTINATION ${RUNNER_INSTALL_CMAKEDIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/runner_gameConfig.cmake.in
    ${PROJECT_BINARY_DIR}/runner_gameConfig.cmake INSTALL_DESTINATION ${RUNNER_INSTALL_CMAKEDIR})
  install(FILES ${PROJECT_BINARY_DIR}/runner_gameConfig.cmake
                ${PROJECT_SOURCE_DIR}/cmake/runner_gameDependencies.cmake
          DESTINATION ${RUNNER_INSTALL_CMAKEDIR})
endfunction()
