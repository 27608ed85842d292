# The fuzz build (the `fuzz` preset): clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over the whole engine, the whole game and the game itself, and one
# fuzzer for each kind of file the game reads (tests/fuzz/*.cpp). It is also the project's clang
# build: everything the game is made of compiles with clang here.
#
#   cmake --preset fuzz && cmake --build --preset fuzz -j4
#   mkdir -p /tmp/new && build/fuzz/fuzz_svg /tmp/new tests/fuzz/corpus/svg   # fuzz; new inputs go to /tmp/new
#   build/fuzz/fuzz_svg -runs=0 tests/fuzz/regressions/svg   # replay the inputs kept from crashes
# A target with tests/fuzz/<target>.dict takes it as -dict=; tools/test.sh's fuzz step runs them all.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TESSARINE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(TESSARINE_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
foreach(target tessarine_engine tessarine_game tessarine)
  # Coverage instrumentation everywhere, so that the fuzzers see into the engine and the game.
  target_compile_options(${target} PRIVATE ${TESSARINE_FUZZ_SANITIZERS} -fsanitize=fuzzer-no-link)
endforeach()
target_link_options(tessarine PRIVATE -fsanitize=address,undefined)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS tests/fuzz/*.cpp)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE tessarine_game tessarine_engine)
  target_compile_options(fuzz_${name} PRIVATE ${TESSARINE_FUZZ_SANITIZERS} -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_compile_definitions(fuzz_${name} PRIVATE TESSARINE_SOURCE_ASSETS="${TESSARINE_SOURCE_ASSETS}")
endforeach()
