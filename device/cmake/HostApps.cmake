# zk_host_app(NAME SOURCES ... [DEPS ...])
# A host app's module, libzk_host_NAME.so in the build's lib directory. `zentak-host --host NAME`
# loads it by that name, so a host process has the classes of its own host and of no other.
# The sources register the app with ZK_REGISTER_HOST_APP("NAME", Type) (device/host/HostApp.h).
function(zk_host_app name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target zk_host_${name})
  add_library(${target} SHARED ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zk_device_host ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  zk_warnings(${target})
  if(TARGET zentak-host)
    add_dependencies(zentak-host ${target})
  endif()
endfunction()
