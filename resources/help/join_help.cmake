# cmake -DOUTPUT=file -DINPUTS=a;b;c -P join_help.cmake: writes the inputs one after another,
# each ending with a line break, so that no topic runs into the next file's first line.
set(joined "")
foreach(input ${INPUTS})
    file(READ ${input} text)
    string(APPEND joined "${text}")
    if(NOT text MATCHES "\n$")
        string(APPEND joined "\n")
    endif()
endforeach()
file(WRITE ${OUTPUT}.tmp "${joined}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
