# Tests of the downloads list, its row cell and its manager. The artwork fixture is the uikit one.
zk_test(test_tweak_downloads_list
  SOURCES
    ZentakCellTest.cpp
    ZentakDownloadsListTest.cpp
  DEPS ZentakDownloadsList)
target_compile_definitions(test_tweak_downloads_list PRIVATE
  ZK_TWEAK_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/uikit")

zk_test(test_tweak_downloads_list_concurrency
  SOURCES ZentakDownloadsListConcurrencyTest.cpp
  DEPS ZentakDownloadsList
  CONCURRENCY)
