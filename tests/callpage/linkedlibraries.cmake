# The app starts without the web engine and without Qt Multimedia: neither the executable nor anything it links
# names a library of them; the plugins that load them when first needed do (the call page plugin at the first
# call, the audio input plugin at the first microphone check). Run as cmake -DAPP=… -DPLUGIN=… -DAUDIO=… -P
# this file.
foreach(binary IN ITEMS APP PLUGIN AUDIO)
    execute_process(COMMAND ldd ${${binary}} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ldd ${${binary}} failed (${status})")
    endif()
    set(${binary}_libraries "${libraries}")
endforeach()
foreach(library IN ITEMS "libQt6WebEngine[A-Za-z]*\\.so" "libQt6Multimedia[A-Za-z]*\\.so" "libpulse[A-Za-z-]*\\.so")
    if(APP_libraries MATCHES "${library}")
        message(FATAL_ERROR "${APP} loads ${CMAKE_MATCH_0} at start:\n${APP_libraries}")
    endif()
endforeach()
if(NOT PLUGIN_libraries MATCHES "libQt6WebEngineCore\\.so")
    message(FATAL_ERROR "${PLUGIN} does not link the web engine:\n${PLUGIN_libraries}")
endif()
if(NOT AUDIO_libraries MATCHES "libQt6Multimedia\\.so")
    message(FATAL_ERROR "${AUDIO} does not link Qt Multimedia:\n${AUDIO_libraries}")
endif()
