# Makes the sound effects with sox and the voice cues with espeak-ng into OUT/sounds and OUT/voice.
# Run as: cmake -DOUT=<folder> -DSOX=<sox> -DESPEAK=<espeak-ng> -P sounds.cmake
# sox runs repeatable (-R) without dither (-D), so two runs give the same bytes.

if(NOT OUT OR NOT SOX OR NOT ESPEAK)
  message(FATAL_ERROR "sounds.cmake needs OUT, SOX and ESPEAK")
endif()
file(MAKE_DIRECTORY ${OUT}/sounds ${OUT}/voice/en ${OUT}/voice/ar)

function(sound name)
  execute_process(COMMAND ${SOX} -R -D -n -r 44100 -b 16 -c 1 ${OUT}/sounds/${name}.wav ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sox failed for ${name}: ${err}")
  endif()
endfunction()

sound(card_play synth 0.09 brownnoise lowpass 2500 fade 0 0.09 0.07 gain -6)
sound(card_deal synth 0.05 whitenoise highpass 1500 fade 0 0.05 0.04 gain -12)
sound(button_click synth 0.04 square 1200 fade 0 0.04 0.035 gain -14)
sound(turn_alert synth 0.25 sine 660 sine 880 fade 0 0.25 0.1 gain -8)
sound(trick_win synth 0.4 pluck C5 pluck E5 pluck G5 delay 0 0.08 0.16 remix - fade 0 0.4 0.2 gain -6)
sound(game_win synth 0.9 pluck C5 pluck E5 pluck G5 pluck C6 delay 0 0.15 0.3 0.45 remix - fade 0 0.9 0.4 gain -6)
sound(game_lose synth 0.8 sine 440-220 fade 0 0.8 0.3 gain -8)

function(voice language name text)
  execute_process(COMMAND ${ESPEAK} -v ${language} -s 150 -w ${OUT}/voice/${language}/${name}.wav ${text}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "espeak-ng failed for ${language}/${name}: ${err}")
  endif()
endfunction()

voice(en your_turn "Your turn")
voice(en king_of_hearts "King of hearts")
voice(en queens "Queens")
voice(en diamonds "Diamonds")
voice(en collections "Collections")
voice(en trix "Trix")
voice(en double "Double")
voice(ar your_turn "دورك")
voice(ar king_of_hearts "شيخ الكبة")
voice(ar queens "البنات")
voice(ar diamonds "الديناري")
voice(ar collections "اللطوش")
voice(ar trix "تركس")
voice(ar double "دبل")
