# Warnings for every target of the project.
function(dyzury_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(DYZURY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(DYZURY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
else()
  # Hardening as Debian builds its packages: checked string and memory functions (they need the
  # optimiser, so not in Debug builds), stack protection, and a read-only relocation table bound at start.
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro,-z,now)
endif()

# A library made of every .cpp of one source folder (a placeholder source while the folder is empty).
function(dyzury_folder_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "// ${folder} has no sources yet\n")
  endif()
  add_library(${name} STATIC ${sources})
  dyzury_export_headers(${name} ${PROJECT_SOURCE_DIR}/src ${folder})
  dyzury_target_options(${name})
endfunction()

# Makes only the headers of one folder visible to the target and to whatever links it, under their usual
# "folder/name.h" paths (links in the build tree). A header of a folder that the target may not use is then
# not found, so a wrong include fails to compile instead of slipping in.
function(dyzury_export_headers target base folder)
  set(exported ${PROJECT_BINARY_DIR}/exported/${target})
  file(GLOB headers CONFIGURE_DEPENDS ${base}/${folder}/*.h)
  file(REMOVE_RECURSE ${exported})
  file(MAKE_DIRECTORY ${exported}/${folder})
  foreach(header IN LISTS headers)
    cmake_path(GET header FILENAME file)
    file(CREATE_LINK ${header} ${exported}/${folder}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${exported})
endfunction()
