# What a package puts on a device, twice: as `cmake --install` rules (into a device root given as
# the prefix), and as a copy in the build tree (device-layout/) that zentak-device lays into its
# device root by itself, so the demo and the scenario tests need no install step.
set(zk_layout_libraries Library/MobileSubstrate/DynamicLibraries)
set(zk_layout_preferences var/mobile/Library/Preferences)
set(zk_layout_dpkg var/lib/dpkg)
set(zk_layout_stage ${CMAKE_BINARY_DIR}/device-layout)
# The loader refuses a directory that others can write to, whatever the umask of the install.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The tweak's loading filter, an XML property list (Debian's libplist reads no OpenStep text form).
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/layout/Zentak.plist DESTINATION ${zk_layout_libraries}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY DESTINATION ${zk_layout_preferences})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/layout/Zentak.plist ${zk_layout_stage}/${zk_layout_libraries}/Zentak.plist COPYONLY)

# The package database that `dpkg -l` lists on the device: Zentak and what it depends on.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/layout/${zk_layout_dpkg}/status DESTINATION ${zk_layout_dpkg}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/layout/${zk_layout_dpkg}/status ${zk_layout_stage}/${zk_layout_dpkg}/status COPYONLY)

if(TARGET Zentak)
  install(FILES $<TARGET_FILE:Zentak> DESTINATION ${zk_layout_libraries} RENAME Zentak.dylib
          PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  add_custom_target(zk_device_layout ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Zentak> ${zk_layout_stage}/${zk_layout_libraries}/Zentak.dylib
    DEPENDS Zentak
    COMMENT "Staging Zentak.dylib for the simulated device"
    VERBATIM)
  add_dependencies(zentak-device zk_device_layout)
endif()
