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

# One file of the layout, staged and installed alike with a mode that nobody but its owner may
# write (the loader refuses anything else). `source` may be a generator expression; `name` is its
# file name in `destination`. The staged path is appended to `staged_var`.
set(zk_layout_data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(zk_layout_program_permissions ${zk_layout_data_permissions} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
set(zk_stage_file_script ${CMAKE_CURRENT_BINARY_DIR}/StageLayoutFile.cmake)
file(WRITE ${zk_stage_file_script} [=[
# Copies SOURCE into DESTINATION (made if missing) with FILE_MODE; the directory gets DIRECTORY_MODE.
# The modes are permission lists joined by commas.
string(REPLACE "," ";" file_mode "${FILE_MODE}")
string(REPLACE "," ";" directory_mode "${DIRECTORY_MODE}")
file(COPY ${SOURCE} DESTINATION ${DESTINATION} FILE_PERMISSIONS ${file_mode})
file(CHMOD ${DESTINATION} PERMISSIONS ${directory_mode})
]=])
function(zk_layout_file staged_var source destination name executable)
  if(executable)
    set(permissions ${zk_layout_program_permissions})
  else()
    set(permissions ${zk_layout_data_permissions})
  endif()
  install(FILES ${source} DESTINATION ${destination} PERMISSIONS ${permissions})
  string(REPLACE ";" "," file_mode "${permissions}")
  string(REPLACE ";" "," directory_mode "${zk_layout_program_permissions}")
  set(output ${zk_layout_stage}/${destination}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DDESTINATION=${zk_layout_stage}/${destination}
            -DFILE_MODE=${file_mode} -DDIRECTORY_MODE=${directory_mode} -P ${zk_stage_file_script}
    DEPENDS ${source} ${ARGN}
    COMMENT "Staging ${destination}/${name} for the simulated device"
    VERBATIM)
  set(${staged_var} ${${staged_var}} ${output} PARENT_SCOPE)
endfunction()

# A preference bundle as a device holds it, from the properties its target sets: the executable
# and the resources in ZK_BUNDLE_DIRECTORY (ZK_BUNDLE_RESOURCES, paths relative to
# ZK_BUNDLE_RESOURCE_DIR), and the Settings app's entry ZK_BUNDLE_ENTRY among PreferenceLoader's
# entries, where the Settings app finds the bundle.
set(zk_layout_entries Library/PreferenceLoader/Preferences)
function(zk_layout_bundle target)
  get_target_property(bundle ${target} ZK_BUNDLE_DIRECTORY)
  get_target_property(resource_dir ${target} ZK_BUNDLE_RESOURCE_DIR)
  get_target_property(resources ${target} ZK_BUNDLE_RESOURCES)
  get_target_property(entry ${target} ZK_BUNDLE_ENTRY)
  get_target_property(executable_name ${target} OUTPUT_NAME)
  set(staged)
  zk_layout_file(staged $<TARGET_FILE:${target}> ${bundle} ${executable_name} ON ${target})
  foreach(resource ${resources})
    get_filename_component(subdirectory ${resource} DIRECTORY)
    get_filename_component(name ${resource} NAME)
    set(destination ${bundle})
    if(subdirectory)
      set(destination ${bundle}/${subdirectory})
    endif()
    zk_layout_file(staged ${resource_dir}/${resource} ${destination} ${name} OFF)
  endforeach()
  # A second folder of resources only, such as a folder the bundle shares with its maker's others.
  get_target_property(extra_bundle ${target} ZK_BUNDLE_EXTRA_DIRECTORY)
  if(extra_bundle)
    get_target_property(extra_dir ${target} ZK_BUNDLE_EXTRA_RESOURCE_DIR)
    get_target_property(extra_resources ${target} ZK_BUNDLE_EXTRA_RESOURCES)
    foreach(resource ${extra_resources})
      zk_layout_file(staged ${extra_dir}/${resource} ${extra_bundle} ${resource} OFF)
    endforeach()
  endif()
  get_filename_component(entry_name ${entry} NAME)
  zk_layout_file(staged ${entry} ${zk_layout_entries} ${entry_name} OFF)
  add_custom_target(zk_layout_${target} ALL DEPENDS ${staged})
  add_dependencies(zentak-device zk_layout_${target})
endfunction()

if(TARGET ZentakSettings)
  zk_layout_bundle(ZentakSettings)
endif()
