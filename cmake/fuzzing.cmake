# Fuzz builds: every library gets libFuzzer's coverage hooks and the address and undefined-behaviour
# checks, so the fuzz targets in fuzz/ see inside the readers they drive. libFuzzer needs clang.
if(DYZURY_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    # clang 14 crashes while printing the constexpr call stack of some code page 852 literals
    # (std::string("..."_cp) as a local's initialiser); one frame is enough for a fuzz build.
    add_compile_options(-fconstexpr-backtrace-limit=1)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "DYZURY_FUZZ needs clang (CXX=clang++); the fuzz targets are not built")
    set(DYZURY_FUZZ OFF)
  endif()
endif()
