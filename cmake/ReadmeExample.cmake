# Compiles the C++ example of README.md, so that it cannot fall behind the headers.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
file(READ README.md readme)
string(REGEX REPLACE ".*```cpp\n([^`]*)```.*" "\\1" example "${readme}")
file(CONFIGURE OUTPUT readme_example.cpp CONTENT "@example@" @ONLY)

add_library(readme_example OBJECT ${PROJECT_BINARY_DIR}/readme_example.cpp)
target_link_libraries(readme_example PRIVATE tavimor)
