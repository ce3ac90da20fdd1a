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

# Symbol edges from `nm -g -P` output: a library using a symbol that another defines depends on
# it, whether or not it links it.
set(core_nm "libcore.a[phase.o]:
_ZN5Phase6UpdateEv T 0 20
_ZN5Stats5ResetEv U
_ZN4Core4StepEv U
_Znwm U
_ZdlPvm U
_ZN4Weak4HookEv w

libcore.a[core.o]:
_ZN4Core4StepEv T 40 10
")
set(model_nm "libmodel.a[stats.o]:
_ZN5Stats5ResetEv T 0 8
_ZN5Phase6UpdateEv U
")
set(host_nm "libhost.a[new.o]:
_Znwm T 0 8
_ZdlPvm T 10 8
_ZN4Weak4HookEv W 20 8
")
link_cycle_read_symbols(core "${core_nm}")
link_cycle_read_symbols(model "${model_nm}")
link_cycle_read_symbols(host "${host_nm}")
if(NOT LINK_CYCLE_UNDEFINED_core STREQUAL "_ZN5Stats5ResetEv;_ZN4Core4StepEv")
  message(FATAL_ERROR "undefined symbols of core: '${LINK_CYCLE_UNDEFINED_core}'")
endif()
if(NOT LINK_CYCLE_DEFINED_core STREQUAL "_ZN5Phase6UpdateEv;_ZN4Core4StepEv")
  message(FATAL_ERROR "defined symbols of core: '${LINK_CYCLE_DEFINED_core}'")
endif()
# model links core and host; core links host only. The operators new and delete, a weak
# reference and core's own symbol make no edge; core's use of Stats::Reset closes a circle.
set(LINK_CYCLE_DEPS_model core host)
set(LINK_CYCLE_DEPS_core host)
set(LINK_CYCLE_DEPS_host "")
link_cycle_symbol_edges(core model host)
if(NOT LINK_CYCLE_DEPS_core STREQUAL "host;model")
  message(FATAL_ERROR "edges of core: '${LINK_CYCLE_DEPS_core}'")
endif()
if(NOT LINK_CYCLE_VIA_core_model STREQUAL "_ZN5Stats5ResetEv")
  message(FATAL_ERROR "symbol of core -> model: '${LINK_CYCLE_VIA_core_model}'")
endif()
expect_cycle(symbol_edge "core -> model -> core" core model host)

# Without that use the same libraries are in one direction.
string(REPLACE "_ZN5Stats5ResetEv U\n" "" core_nm "${core_nm}")
link_cycle_read_symbols(core "${core_nm}")
set(LINK_CYCLE_DEPS_core host)
link_cycle_symbol_edges(core model host)
expect_cycle(no_symbol_edge "" core model host)
