# Included from the CMakeLists.txt one folder up; paths are relative to it.
# Publishing the site: its settings, the files that go, the manifest of the last upload, the
# known hosts, the German faults (QtCore only), the transfers through libcurl (SFTP over libssh2,
# FTPS over OpenSSL), and the window.
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)

add_library(quorta_publish STATIC
  publish/CurlRemote.cpp publish/CurlRemote.h
  publish/Faults.cpp publish/Faults.h
  publish/KnownHosts.cpp publish/KnownHosts.h
  publish/Manifest.cpp publish/Manifest.h
  publish/PublishRun.cpp publish/PublishRun.h
  publish/Remote.h
  publish/Site.cpp publish/Site.h
  publish/UploadPlan.cpp publish/UploadPlan.h)
target_include_directories(quorta_publish PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_publish PUBLIC quorta_platform Qt6::Core PRIVATE CURL::libcurl OpenSSL::Crypto)

# The keyring through QtKeychain (the Secret Service over D-Bus).
find_package(Qt6Keychain REQUIRED)
add_library(quorta_keyring_qt STATIC platform/qt/QtKeyring.cpp platform/qt/QtKeyring.h)
target_link_libraries(quorta_keyring_qt PUBLIC quorta_platform Qt6::Core PRIVATE qt6keychain)

add_library(quorta_publish_widgets STATIC publish/qt/PublishWindow.cpp publish/qt/PublishWindow.h)
target_link_libraries(quorta_publish_widgets PUBLIC quorta_publish quorta_schedule quorta_platform Qt6::Widgets)
