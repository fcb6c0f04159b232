# Settings every target of this project shares. The warning flags are this project's own business and
# never reach a target that links one of its libraries; the sanitizers must reach every program that
# links an instrumented library, or it would not link.
add_library(runner_warnings INTERFACE)
target_compile_options(runner_warnings INTERFACE -Wall -Wextra)

add_library(runner_sanitize INTERFACE)
if(RUNNER_SANITIZE)
  target_compile_options(runner_sanitize INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(runner_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# Gives `target` the project's warnings (privately) and the sanitizers (to everything that links it).
# Both stay out of the installed package: an installed library carries neither.
function(runner_target_defaults target)
  target_link_libraries(${target}
    PRIVATE $<BUILD_INTERFACE:runner_warnings>
    PUBLIC $<BUILD_INTERFACE:runner_sanitize>)
endfunction()
