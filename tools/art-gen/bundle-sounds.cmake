# Makes the further effects and voice cues that the authored sound bundles (data/ui/sound) use,
# beside the engine's own set, into OUT/sounds and OUT/voice.
# Run as: cmake -DOUT=<folder> -DSOX=<sox> -DESPEAK=<espeak-ng> -P bundle-sounds.cmake
# sox runs repeatable (-R) without dither (-D), so two runs give the same bytes.

if(NOT OUT OR NOT SOX OR NOT ESPEAK)
  message(FATAL_ERROR "bundle-sounds.cmake needs OUT, SOX and ESPEAK")
endif()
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

# Four more card plays, so a random pick is heard to vary.
sound(card_play_2 synth 0.08 brownnoise lowpass 2000 fade 0 0.08 0.06 gain -6)
sound(card_play_3 synth 0.1 brownnoise lowpass 3000 fade 0 0.1 0.08 gain -7)
sound(card_play_4 synth 0.09 pinknoise lowpass 2200 fade 0 0.09 0.07 gain -10)
sound(card_play_5 synth 0.07 brownnoise lowpass 2800 fade 0 0.07 0.05 gain -6)
sound(swoosh synth 0.3 pinknoise bandpass 1500 2000 fade 0.1 0.3 0.15 gain -10)
sound(coin synth 0.3 sine 1320 sine 1760 delay 0 0.06 remix - fade 0 0.3 0.2 gain -10)
sound(chime synth 0.6 pluck E5 pluck B5 delay 0 0.12 remix - fade 0 0.6 0.3 gain -6)
sound(pop synth 0.12 whitenoise lowpass 800 fade 0 0.12 0.1 gain -4)

# One cue per spoken call of a character's voice, named as the voice templates ask for them.
voice(en Taunt1 "Too easy")
voice(en Taunt2 "Is that all?")
voice(en Taunt3 "Watch and learn")
voice(en Taunt4 "Better luck next time")
voice(en Taunt5 "Ha ha")
voice(en FeedQueen "Take the queen")
voice(en FeedKing "Take the king")
voice(en DoubleKing "Double king")
voice(en DoubleQS "Double queen of spades")
voice(en DoubleQD "Double queen of diamonds")
voice(en DoubleQC "Double queen of clubs")
voice(en DoubleQH "Double queen of hearts")
voice(en Score "Score")
voice(en Goodbye "Goodbye")
voice(en Pass "Pass")
voice(ar Taunt1 "سهلة")
voice(ar Taunt2 "هذا كل شي؟")
voice(ar Taunt3 "تعلم مني")
voice(ar Taunt4 "حظ أوفر")
voice(ar Taunt5 "ها ها")
voice(ar FeedQueen "خذ البنت")
voice(ar FeedKing "خذ الشيخ")
voice(ar DoubleKing "دبل الشيخ")
voice(ar DoubleQS "دبل بنت البستوني")
voice(ar DoubleQD "دبل بنت الديناري")
voice(ar DoubleQC "دبل بنت السباتي")
voice(ar DoubleQH "دبل بنت الكبة")
voice(ar Score "النتيجة")
voice(ar Goodbye "مع السلامة")
voice(ar Pass "باص")
