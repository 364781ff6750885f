# Included from the CMakeLists.txt one folder up. Faults of the file system around Open and Save;
# some cases run as an unprivileged user in a child process or on a small tmpfs, both need root.
add_executable(quorta_file_faults_tests ${CMAKE_CURRENT_LIST_DIR}/file_faults_test.cpp)
target_include_directories(quorta_file_faults_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quorta_file_faults_tests PRIVATE quorta_document GTest::gtest GTest::gtest_main)
# The large files take a while to write and read back under the sanitizers.
gtest_discover_tests(quorta_file_faults_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
