# tarvalin-batch on the fixture line lists, started the way CTest starts the
# program (under Wine for a Windows build): output and messages byte for
# byte, in a folder whose name has Chinese and spaces, and once with Chinese
# names with spaces for the input and the output file.
# -DBATCH=the program -DEMULATOR=what runs it, | between words -DFIXTURES -DWORK
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(folder "${WORK}/防腐 绝热/工程 量")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${folder}")

function(expect_same actual expected what)
  file(READ "${actual}" a HEX)
  file(READ "${expected}" e HEX)
  if(NOT a STREQUAL e)
    message(SEND_ERROR "${what}: ${actual} differs from ${expected}")
  endif()
endfunction()

foreach(run "lines.csv||expected.csv|expected.err"
            "mixed.csv||mixed-expected.csv|mixed-expected.err"
            "fittings.csv||fittings-expected.csv|fittings-expected.err"
            "fittings.csv|--edition,2015,--head-factor,1.5|fittings-2015-expected.csv|fittings-expected.err")
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 input)
  list(GET fields 1 options)
  list(GET fields 2 output)
  list(GET fields 3 errors)
  string(REPLACE "," ";" options "${options}")
  file(COPY_FILE "${FIXTURES}/${input}" "${folder}/${input}")
  execute_process(COMMAND ${emulator} "${BATCH}" ${input} ${options}
    WORKING_DIRECTORY "${folder}"
    OUTPUT_FILE "${folder}/out.csv" ERROR_FILE "${folder}/err.txt"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 1)  # some lines are meant to fail
    message(SEND_ERROR "${input} ${options}: exit status ${status}, not 1")
  endif()
  expect_same("${folder}/out.csv" "${FIXTURES}/${output}" "${input} ${options}")
  expect_same("${folder}/err.txt" "${FIXTURES}/${errors}" "${input} ${options}: messages")
endforeach()

# Named by the user: absolute names, Chinese with spaces, a separate output file.
file(COPY_FILE "${FIXTURES}/fittings.csv" "${folder}/阀门 法兰.csv")
execute_process(COMMAND ${emulator} "${BATCH}" "${folder}/阀门 法兰.csv" -o "${folder}/工程量 结果.csv"
  ERROR_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 1)
  message(SEND_ERROR "Chinese names: exit status ${status}, not 1: ${said}")
endif()
expect_same("${folder}/工程量 结果.csv" "${FIXTURES}/fittings-expected.csv" "Chinese names")
string(FIND "${said}" "${folder}/阀门 法兰.csv:" named)
if(named EQUAL -1)
  message(SEND_ERROR "the messages do not name the input as given: ${said}")
endif()
file(REMOVE_RECURSE "${WORK}")
