# Every dependency is a Debian package (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# 3D: glm for the maths; tinygltf is header-only and built once in the glTF loader.
find_package(glm REQUIRED)
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
add_library(zlm_tinygltf INTERFACE)
target_include_directories(zlm_tinygltf SYSTEM INTERFACE ${TINYGLTF_INCLUDE_DIR})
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
# Window, GL and 2D display: SDL2 (window, input), libepoxy (GL ES functions), FreeType
# (TrueType text), pugixml (atlas and font XML), stb (PNG write, rect packing).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Sound: SDL2_mixer (MP3 decoding, mixing, the audio device).
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Pictures from outside are decoded by libraries made and fuzzed for it: libspng, libjpeg-turbo.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(pugixml REQUIRED)
