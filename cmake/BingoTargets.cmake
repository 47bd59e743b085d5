# Helpers shared by the folders' CMakeLists: warnings, sanitizers and the library pattern.

set(BINGO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)

function(bingo_target_defaults target)
  target_compile_options(${target} PRIVATE ${BINGO_WARNINGS})
  if(BINGO_SANITIZE)
    # The suite's build (./test.sh) also treats every warning as an error.
    target_compile_options(${target} PRIVATE -Werror -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# bingo_library(NAME DIR deps...): every .cpp under DIR becomes part of library NAME; the
# project root is its include root, so headers are included as "engine/scene/SceneObject.h".
# A sub-folder of DIR with a CMakeLists.txt of its own is a target of its own and left out.
function(bingo_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE _own_lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(_list ${_own_lists})
    get_filename_component(_own_dir ${_list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${_own_dir}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  bingo_target_defaults(${name})
  if(BINGO_SANITIZE)
    target_compile_options(${name} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

