# The notifications settings screen.
marovelle_ui_folder()
