# Smoke run of the benchmark programs: generate a small part as .vd and STL, then time the single-ray method on the .vd file once. Fails on any non-zero exit status.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATE} --kind bracket --triangles 10000
                        --output ${OUT}/bracket.vd --output ${OUT}/bracket.stl
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vdGenerateParts failed: ${rc}")
endif()
foreach(f bracket.vd bracket.stl)
  if(NOT EXISTS ${OUT}/${f})
    message(FATAL_ERROR "vdGenerateParts wrote no ${f}")
  endif()
endforeach()
execute_process(COMMAND ${BENCH} --input ${OUT}/bracket.vd --methods 1ray RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vdBenchThickness failed: ${rc}")
endif()
