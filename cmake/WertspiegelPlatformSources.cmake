# One way to choose a platform's source: <Subject><Platform>.cpp where the
# condition holds, <Subject><Otherwise>.cpp (None, or the other system) where
# not (README.md, "Platform files").
#
#   wertspiegel_platform_sources(<target> <Subject> <Platform> WHEN <condition>...
#     [SOURCES ...] [LIBRARIES ...]       with the platform's file
#     OTHERWISE <Otherwise> [OTHERWISE_SOURCES ...])
#
# The condition is if()'s, read in the caller's variables. <Subject>_PLATFORM
# tells the caller which was chosen.
function(wertspiegel_platform_sources target subject platform)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "OTHERWISE" "WHEN;SOURCES;LIBRARIES;OTHERWISE_SOURCES")
  if(NOT arg_WHEN OR NOT arg_OTHERWISE)
    message(FATAL_ERROR "wertspiegel_platform_sources(${subject}): WHEN and OTHERWISE are needed")
  endif()
  if(${arg_WHEN})
    target_sources(${target} PRIVATE ${subject}${platform}.cpp ${arg_SOURCES})
    if(arg_LIBRARIES)
      target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    endif()
    set(${subject}_PLATFORM ${platform} PARENT_SCOPE)
  else()
    target_sources(${target} PRIVATE ${subject}${arg_OTHERWISE}.cpp ${arg_OTHERWISE_SOURCES})
    set(${subject}_PLATFORM ${arg_OTHERWISE} PARENT_SCOPE)
  endif()
endfunction()
