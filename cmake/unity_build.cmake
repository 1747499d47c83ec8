# limo_unity_build(target): the target's files compile eight to a unit, which parses the
# shared headers and generates their inline code once for the eight instead of once per
# file. It pays where a target is built without optimisation (the game's components, the
# tests): their compile time is mostly that repeated work. The optimised engine modules
# gain little from it, since optimising each function once dominates there.
#
# The files of a unit share one scope: names in a file's anonymous namespace (and its
# file-local statics) must differ from those of every other file of its target. Every
# build does this, so that a clash shows in the build of the change that makes it.
function(limo_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()
