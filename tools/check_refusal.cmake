# Runs the converter on a table whose calories do not fit 16 bits and
# checks that it fails, says why, and leaves no food file behind.
# cmake -DCONVERTER=... -DWORK_DIR=... -P check_refusal.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
set(table ${WORK_DIR}/wide.csv)
set(output ${WORK_DIR}/FOOD.NTX)
file(REMOVE ${output})
file(WRITE ${table}
  "ndb_number,food_group,name,comment,calories,sodium,cholesterol,fat,source\n"
  "1,G,Small,100 g,10,1,0,1,USDA SR\n"
  "2,G,Huge,100 g,70000,1,0,1,USDA SR\n")
execute_process(COMMAND ${CONVERTER} ${table} ${output}
  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the converter accepted calories of 70000")
endif()
if(NOT errors MATCHES "line 3 \\(USDA 2\\): calories 70000 does not fit 16 bits")
  message(FATAL_ERROR "unclear message: ${errors}")
endif()
if(EXISTS ${output})
  message(FATAL_ERROR "a food file was written")
endif()
