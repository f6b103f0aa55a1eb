# The toolkit (its core and its platform) and the physics addon as a package for other projects:
# aliases for the add_subdirectory route, and install rules that put the static libraries and the Box2D they
# are built with (cmake/box2d), their public headers, a CMake package config for find_package(ofxPhysics) and a pkg-config file for plain
# Makefiles in a prefix.

# The names other projects link, the same whichever way they got this tree.
add_library(ofxPhysics::toolkit ALIAS toolkit)
add_library(ofxPhysics::toolkitPlatform ALIAS toolkitPlatform)
add_library(ofxPhysics::ofxPhysics ALIAS ofxPhysics)
# A bare libtoolkit.a in a shared prefix would say nothing about whose it is, and a libbox2d.a
# would stand in for Debian's.
set_target_properties(toolkit PROPERTIES OUTPUT_NAME ofxPhysicsToolkit)
set_target_properties(toolkitPlatform PROPERTIES OUTPUT_NAME ofxPhysicsToolkitPlatform)
set_target_properties(box2d PROPERTIES OUTPUT_NAME ofxPhysicsBox2D EXPORT_NAME box2d)

# On when this tree is the top project; a project that adds it with add_subdirectory installs
# its own things.
if(CMAKE_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
  set(ofxPhysicsInstallDefault ON)
else()
  set(ofxPhysicsInstallDefault OFF)
endif()
option(SANDBOX_INSTALL "Install rules for the toolkit and the physics addon" ${ofxPhysicsInstallDefault})
if(NOT SANDBOX_INSTALL)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Headers go under include/ofxPhysics/ so names like ofMain.h cannot meet another library's.
set(ofxPhysicsIncludeDir ${CMAKE_INSTALL_INCLUDEDIR}/ofxPhysics)
set(ofxPhysicsConfigDir ${CMAKE_INSTALL_LIBDIR}/cmake/ofxPhysics)

install(TARGETS toolkit toolkitPlatform EXPORT ofxPhysicsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${ofxPhysicsIncludeDir}/toolkit)
# Our Box2D goes with them, headers and all, so that a project gets the very Box2D the addon was
# built with, and no second one.
install(TARGETS box2d EXPORT ofxPhysicsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${ofxPhysicsIncludeDir})
install(DIRECTORY ${box2dHeaders} DESTINATION ${ofxPhysicsIncludeDir})
install(TARGETS ofxPhysics EXPORT ofxPhysicsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        PUBLIC_HEADER DESTINATION ${ofxPhysicsIncludeDir}
        INCLUDES DESTINATION ${ofxPhysicsIncludeDir})

# The toolkit's interface is its include/ folder; toolkit/src stays inside this tree.
install(DIRECTORY toolkit/include/ DESTINATION ${ofxPhysicsIncludeDir}/toolkit FILES_MATCHING PATTERN "*.h")
install(EXPORT ofxPhysicsTargets NAMESPACE ofxPhysics:: DESTINATION ${ofxPhysicsConfigDir})
configure_package_config_file(cmake/ofxPhysicsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ofxPhysicsConfig.cmake
  INSTALL_DESTINATION ${ofxPhysicsConfigDir})
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ofxPhysicsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ofxPhysicsConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/ofxPhysicsConfigVersion.cmake
        DESTINATION ${ofxPhysicsConfigDir})

# pkg-config looks in LIBDIR/pkgconfig; the file reaches the prefix from there.
file(RELATIVE_PATH ofxPhysicsPcToPrefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ofxPhysicsPcToPrefix "${ofxPhysicsPcToPrefix}")
configure_file(cmake/ofxPhysics.pc.in ${CMAKE_CURRENT_BINARY_DIR}/ofxPhysics.pc @ONLY)
configure_file(cmake/ofxPhysicsPlatform.pc.in ${CMAKE_CURRENT_BINARY_DIR}/ofxPhysicsPlatform.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ofxPhysics.pc ${CMAKE_CURRENT_BINARY_DIR}/ofxPhysicsPlatform.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
