# cmake -DMKDISC=... -DMOVIEMAKER=... -DOUT=DIR -P PlaySampleDisc.cmake
# Writes the sample disc and plays each of its movies twice through `moviemaker play`; every
# run must end at the movie's end with screenshots and sound, and both runs must give the same
# frame hashes and the same WAV.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${MKDISC} ${OUT}/disc RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkdisc failed: ${rc}")
endif()
foreach(movie MV00 TRIAL)
  foreach(run a b)
    set(dir ${OUT}/${movie}-${run})
    file(MAKE_DIRECTORY ${dir}/shots)
    execute_process(
      COMMAND ${MOVIEMAKER} play --disc ${OUT}/disc --shots ${dir}/shots --shot-every 10
              --wav ${dir}/sound.wav --frame-hashes ${dir}/hashes
              disc0:/PSP_GAME/USRDIR/append/tarn/${movie}.PMF
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${movie} (${run}) did not play to its end: ${rc}\n${out}${err}")
    endif()
    file(GLOB shots ${dir}/shots/*.png)
    list(LENGTH shots count)
    file(SIZE ${dir}/sound.wav wav)
    if(count LESS 3 OR wav LESS 100000)
      message(FATAL_ERROR "${movie} (${run}): ${count} screenshots, ${wav} bytes of WAV")
    endif()
  endforeach()
  foreach(f hashes sound.wav)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${movie}-a/${f}
                            ${OUT}/${movie}-b/${f} RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      message(FATAL_ERROR "${movie}: the two runs differ in ${f}")
    endif()
  endforeach()
  message(STATUS "${movie}: ${out}")
endforeach()
