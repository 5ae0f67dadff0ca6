# The downloads list, its row cell and its manager: static and position-independent, so the
# shared tweak library links it whole (its classes register themselves when the library loads,
# though no code of the library refers to them) and the tests link the same objects.
add_library(ZentakDownloadsList STATIC
  ZentakCell.cpp
  ZentakDownloadsViewController.cpp
  ZentakManager.cpp
)
set_target_properties(ZentakDownloadsList PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(ZentakDownloadsList PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(ZentakDownloadsList PUBLIC ZentakCore zk_foundation zk_uikit zk_components)
zk_warnings(ZentakDownloadsList)

# Whole archive: nothing in the tweak library calls into these objects, and a plain static link
# would drop them together with their class registrations.
if(TARGET Zentak)
  target_link_libraries(Zentak PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ZentakDownloadsList>")
endif()
