# Every dependency is a Debian package (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
if(ZLM_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Loopback HTTP servers in tests.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(ZLM_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Json values convert only when asked (get<T>()), so overloads taking a Json never guess.
add_compile_definitions(JSON_USE_IMPLICIT_CONVERSIONS=0)
# Asset formats: pugixml (XML documents), stb (PNG/JPEG decode).
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(pugixml REQUIRED)
