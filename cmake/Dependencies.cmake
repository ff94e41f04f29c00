# Every library is a Debian package; scripts/lib/packages.txt names them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Boost 1.81 CONFIG REQUIRED COMPONENTS json)
find_package(eclipse-paho-mqtt-c REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM) # the library needs only jni.h
find_package(OpenSSL 3 REQUIRED)
find_package(PNG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(utf8cpp REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(Curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(Pcre2 REQUIRED IMPORTED_TARGET libpcre2-8 libpcre2-32)
pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)

# Whether the sandbox and the tests can embed a JVM. None runs under the thread sanitizer, or is at hand for Arm.
if(CMAKE_CROSSCOMPILING OR TAVIMOR_SANITIZERS MATCHES thread)
  set(TAVIMOR_EMBEDS_JVM OFF)
else()
  set(TAVIMOR_EMBEDS_JVM ON)
endif()

find_package(Java 17 REQUIRED COMPONENTS Development)
include(UseJava)

# Packs the Java sources below the given folder as build/<preset>/java/<name>.jar. Further arguments are the jars it uses.
function(tavimor_jar name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.java)
  set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -encoding UTF-8 -Xlint:all,-path -Werror)
  add_jar(${name} SOURCES ${sources} INCLUDE_JARS ${ARGN} OUTPUT_DIR ${PROJECT_BINARY_DIR}/java)
endfunction()
