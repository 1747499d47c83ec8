# Precompiled headers: the standard library and the engine's core headers are parsed
# once per target instead of once per file (parsing them is about half of compiling a
# typical file of the sanitiser build).
#
# On by default, except when a compiler launcher such as ccache is set: ccache caches
# nothing that includes a precompiled header unless its sloppiness is configured for it,
# and a cached build is faster than a precompiled one. -DLIMO_PCH=ON|OFF decides.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(limo_pch_default OFF)
else()
  set(limo_pch_default ON)
endif()
option(LIMO_PCH "Precompile the standard library and engine core headers" ${limo_pch_default})

set(LIMO_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <filesystem> <fstream> <functional>
  <map> <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map>
  <unordered_set> <utility> <vector>)
# Headers of the core module, which every engine module and the game build on.
set(LIMO_PCH_CORE
  ${PROJECT_SOURCE_DIR}/engine/core/component.h
  ${PROJECT_SOURCE_DIR}/engine/core/game_object.h
  ${PROJECT_SOURCE_DIR}/engine/core/log.h
  ${PROJECT_SOURCE_DIR}/engine/core/math.h
  ${PROJECT_SOURCE_DIR}/engine/core/world.h)

# limo_precompile(target headers...): precompiles the standard headers and `headers` for
# the files of `target`.
function(limo_precompile target)
  if(LIMO_PCH AND TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${LIMO_PCH_STD} ${ARGN})
  endif()
endfunction()
