if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "Build with clang (see CMakePresets.json): g++ 12 destroys the temporaries of a co_await twice.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

add_compile_options(
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wimplicit-fallthrough -Werror
  -Wno-missing-field-initializers # records are filled by designated initialisers, and the rest keep their defaults
  -ffp-contract=off # Arm and x86 must compute the same floats
)

if(TAVIMOR_SANITIZERS)
  add_compile_options(-fsanitize=${TAVIMOR_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${TAVIMOR_SANITIZERS})
endif()

# A build that runs once, as in CI, gains nothing from ccache and nearly half its time from precompiled headers. Everyday
# builds go without them, for they hide a missing include and keep checkouts from sharing their cached objects.
option(TAVIMOR_COLD_BUILD "Precompile the third-party headers, and do without ccache" $ENV{TAVIMOR_COLD_BUILD})
if(TAVIMOR_COLD_BUILD)
  set(CMAKE_CXX_COMPILER_LAUNCHER "")
endif()

# Precompiles what nearly every source includes, and the further headers that are named.
function(tavimor_precompile target)
  if(TAVIMOR_COLD_BUILD)
    target_precompile_headers(${target} PRIVATE
      <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <mutex>
      <optional> <set> <span> <string> <variant> <vector>
      <boost/describe/enum.hpp> <fmt/core.h> <glm/vec2.hpp> <glm/vec3.hpp> ${ARGN})
  endif()
endfunction()
