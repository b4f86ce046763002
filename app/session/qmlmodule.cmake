# The session's types as QML sees them.
marovelle_ui_folder()
