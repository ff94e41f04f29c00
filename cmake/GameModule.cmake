# Builds the given sources as a game module, under the file name that the launcher looks for in an app's package.
function(tavimor_game_module target)
  add_library(${target} MODULE ${ARGN})
  target_link_libraries(${target} PRIVATE Tavimor::tavimor)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ZellHotUpdate SUFFIX .dll.bytes
                        CXX_VISIBILITY_PRESET hidden)
endfunction()
