# The engine's services as QML finds them from any item.
marovelle_ui_folder()
