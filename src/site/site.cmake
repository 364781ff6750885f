# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The site: the page's references checked against its folder (over the check's rules), the
# folder check and the command-line check (QtCore only), with the folder window in site/qt.
add_library(quorta_site STATIC
  site/FolderCache.cpp site/FolderCache.h
  site/FolderRun.cpp site/FolderRun.h
  site/FolderCheck.cpp site/FolderCheck.h
  site/LinkResolver.cpp site/LinkResolver.h
  site/PageReferences.cpp site/PageReferences.h
  site/SiteDisk.h
  site/SiteLinks.cpp site/SiteLinks.h
  site/SiteRules.cpp site/SiteRules.h)
target_include_directories(quorta_site PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_site PUBLIC quorta_check quorta_schedule quorta_document quorta_files quorta_html quorta_text Qt6::Core)

add_library(quorta_site_widgets STATIC
  site/qt/FolderWindow.cpp site/qt/FolderWindow.h
  site/qt/FolderHost.cpp site/qt/FolderHost.h)
target_link_libraries(quorta_site_widgets PUBLIC quorta_site quorta_platform Qt6::Widgets)
