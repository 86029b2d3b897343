# The fuzz configuration: every library is built with coverage for
# libFuzzer and with AddressSanitizer and UndefinedBehaviorSanitizer, so
# that the fuzzers are led by the branches of the readers themselves and
# not only by those of the harnesses. The fuzz targets add libFuzzer's
# main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZELVORA_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
