# Included from tests/CMakeLists.txt; paths are relative to it.
# Against real servers on loopback, started and removed by servers.py.
add_executable(quorta_publish_server_tests publish/publish_servers_test.cpp)
target_include_directories(quorta_publish_server_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_publish_server_tests PRIVATE quorta_publish GTest::gtest GTest::gtest_main)
add_test(NAME publish_servers
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/publish/servers.py --sshd --ftps --
          $<TARGET_FILE:quorta_publish_server_tests>)
set_tests_properties(publish_servers PROPERTIES TIMEOUT 300)

quorta_qt_test(publish_window_test publish/publish_window_test.cpp quorta_publish_widgets)
add_test(NAME publish_window_servers
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/publish/servers.py --sshd -- $<TARGET_FILE:publish_window_test>)
set_tests_properties(publish_window_servers PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)

add_executable(quorta_keyring_tests publish/keyring_test.cpp)
target_include_directories(quorta_keyring_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_keyring_tests PRIVATE quorta_keyring_qt GTest::gtest)
add_test(NAME publish_keyring COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/publish/keyring_session.sh $<TARGET_FILE:quorta_keyring_tests>)
set_tests_properties(publish_keyring PROPERTIES TIMEOUT 120)

add_executable(quorta_publish_tests publish/publish_logic_test.cpp)
target_include_directories(quorta_publish_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_publish_tests PRIVATE quorta_publish GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_publish_tests DISCOVERY_TIMEOUT 60)
