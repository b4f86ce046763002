# The symbol icon item (the SVG files it draws are bundled in app/CMakeLists.txt).
marovelle_ui_folder()
