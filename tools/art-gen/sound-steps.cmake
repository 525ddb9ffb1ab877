# The two generation steps the sound scripts share, included by them once OUT, SOX and ESPEAK are
# checked: sound() renders an effect with sox into OUT/sounds, voice() a spoken cue with espeak-ng
# into OUT/voice/<language>.
# sox runs repeatable (-R) without dither (-D), so two runs give the same bytes.

file(MAKE_DIRECTORY ${OUT}/sounds ${OUT}/voice/en ${OUT}/voice/ar)

function(sound name)
  execute_process(COMMAND ${SOX} -R -D -n -r 44100 -b 16 -c 1 ${OUT}/sounds/${name}.wav ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sox failed for ${name}: ${err}")
  endif()
endfunction()

function(voice language name text)
  execute_process(COMMAND ${ESPEAK} -v ${language} -s 150 -w ${OUT}/voice/${language}/${name}.wav ${text}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "espeak-ng failed for ${language}/${name}: ${err}")
  endif()
endfunction()
