# Tests of the download information alert, against small fakes of the home screen and the store.
# The artwork fixture is the uikit one.
zk_test(test_tweak_alert
  SOURCES DownloadInfoAlertTest.cpp
  DEPS ZentakAlert)
target_compile_definitions(test_tweak_alert PRIVATE ZK_ALERT_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/uikit")

zk_test(test_tweak_alert_concurrency
  SOURCES DownloadInfoAlertConcurrencyTest.cpp
  DEPS ZentakAlert
  CONCURRENCY)
target_compile_definitions(test_tweak_alert_concurrency PRIVATE
  ZK_ALERT_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/uikit")
