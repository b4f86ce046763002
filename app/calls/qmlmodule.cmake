# Calls: the call screen, its overlay and minimised bubble, the hotline log, the recording player, and the
# call page's host (a web engine page without a view), dialer, talk timer and microphone check. The page's
# scripts are bundled in app/CMakeLists.txt.
marovelle_ui_folder()
