# cmake -P: the cycle finder on small graphs (run by CTest).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../LinkCycles.cmake)

function(expect_cycle name expected)
  find_link_cycle(found ${ARGN})
  if(NOT "${found}" STREQUAL "${expected}")
    message(FATAL_ERROR "${name}: expected '${expected}', found '${found}'")
  endif()
endfunction()

# One direction, with a shared base reached twice: no cycle.
set(LINK_CYCLE_DEPS_app sys sim ui core)
set(LINK_CYCLE_DEPS_ui sys core)
set(LINK_CYCLE_DEPS_sys core platform_io)
set(LINK_CYCLE_DEPS_sim core)
set(LINK_CYCLE_DEPS_core "")
expect_cycle(layered "" app ui sys sim core)

# A lower library linking back up closes a circle through the middle.
set(LINK_CYCLE_DEPS_sys core ui)
expect_cycle(back_link "sys -> ui -> sys" app ui sys sim core)

# A library linking itself.
set(LINK_CYCLE_DEPS_sys core)
set(LINK_CYCLE_DEPS_sim sim)
expect_cycle(self_link "sim -> sim" sim core)

# Edges to names outside the graph are not followed.
set(LINK_CYCLE_DEPS_a outside)
set(LINK_CYCLE_DEPS_outside a)
expect_cycle(outside_names "" a)
