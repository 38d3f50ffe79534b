# Makes the recogniser's dictionary source OUT from the image cached under a hash of everything
# that goes into it (the builder's and the engine's sources, the pen-stroke package, opencc's
# tables, the prior's dictionary, the compiler); trains the image only when no image of that hash is cached.
#   cmake -DBUILDER=... -DDATA=... -DCACHE=... -DOUT=... -DSOURCE_DIR=... -DINPUTS=a|b|...
#         -DEXTRA=... -P dictionary_cache.cmake
set(key_text "${EXTRA}\n")
string(REPLACE "|" ";" INPUTS "${INPUTS}")
foreach(f IN LISTS INPUTS)
  file(SHA256 "${f}" h)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${f}")
  string(APPEND key_text "${name} ${h}\n")
endforeach()
foreach(f "${DATA}/package.json" /usr/share/opencc/s2t.json /usr/share/opencc/STCharacters.ocd2
        /usr/share/rime-data/pinyin_simp.dict.yaml)
  if(EXISTS "${f}")
    file(SHA256 "${f}" h)
    string(APPEND key_text "${f} ${h}\n")
  endif()
endforeach()
string(SHA256 key "${key_text}")
string(SUBSTRING "${key}" 0 24 key)
set(image "${CACHE}/handwrite/dictionary-${key}.img")

if(NOT EXISTS "${image}")
  if(NOT EXISTS "${DATA}/package.json")
    message(FATAL_ERROR "hanzi-writer-data is not at ${DATA}: run scripts/setup-deps")
  endif()
  file(MAKE_DIRECTORY "${CACHE}/handwrite")
  message(STATUS "Training the handwriting dictionary (${image})")
  execute_process(COMMAND "${BUILDER}" --data "${DATA}" --image "${image}" --report "${CACHE}/handwrite/dictionary-${key}.txt"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make-handwrite-dictionary failed")
  endif()
endif()
execute_process(COMMAND "${BUILDER}" --source "${image}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make-handwrite-dictionary could not write ${OUT}")
endif()
