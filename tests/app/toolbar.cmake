# Included from the CMakeLists.txt one folder up; paths are relative to it.
