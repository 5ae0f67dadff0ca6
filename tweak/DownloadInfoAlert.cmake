# The download information alert with its double-tap hook (its themes are in common/): static and
# position-independent, so the shared tweak library links it whole and the tests link the same
# objects. Nothing here refers to the hook table; the table refers to the hook.
add_library(ZentakAlert STATIC
  DownloadInfoAlert.cpp
)
set_target_properties(ZentakAlert PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(ZentakAlert PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(ZentakAlert PUBLIC ZentakCore zk_components)
zk_warnings(ZentakAlert)

# The hook table names the double-tap hook, so whatever links the hooks links the alert after them.
if(TARGET ZentakHooks)
  target_link_libraries(ZentakHooks PUBLIC ZentakAlert)
endif()
