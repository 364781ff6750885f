# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The user's profile and the starting of other programs, both over QtCore.
target_sources(quorta_platform PRIVATE
  platform/Profile.h platform/ProfileSwitch.cpp platform/ProfileSwitch.h platform/IniProfile.cpp platform/IniProfile.h
  platform/ProgramStarter.h platform/ProcessStarter.cpp platform/ProcessStarter.h)
